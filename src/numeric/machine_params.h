#pragma once

namespace gado {

/// The floating-point arithmetic of the machine, under the names that W. J. Cody gave its parameters.
struct MachineParams {
  int ibeta = 0;               // the radix
  int it = 0;                  // digits of the significand
  int irnd = 0;                // 0 chopping, 1 rounding, 2 rounding to even; 3 more for gradual underflow
  int ngrd = 0;                // guard digits of a chopping multiplication
  int machep = 0, negep = 0;   // the exponents of eps and epsneg
  int iexp = 0;                // bits of the exponent
  int minexp = 0, maxexp = 0;  // the exponent of xmin, and the smallest that overflows
  double eps = 0, epsneg = 0;  // the smallest powers of the radix that show when added to and taken from 1
  double xmin = 0, xmax = 0;   // the smallest normalised and the largest number
};

/// Finds the parameters by experiment.
MachineParams machine_params();

}  // namespace gado
