#include "numeric/machine_params.h"

#include <bit>
#include <cmath>

namespace gado {
namespace {

/// Forces a result into memory, so that it is rounded to a double and not worked out by the compiler.
double Stored(double value) {
  const volatile double stored = value;
  return stored;
}

bool HoldsUnits(double value) { return Stored(value + 1) - value == 1; }

/// Where 1 gets lost in a sum, neighbouring numbers are one radix apart.
void FindDigits(MachineParams& params) {
  double large = 1;
  while (HoldsUnits(large)) large *= 2;
  double gap = 1;
  while (Stored(large + gap) == large) gap *= 2;
  const double radix = Stored(large + gap) - large;
  params.ibeta = static_cast<int>(radix);
  for (double power = 1; HoldsUnits(power); power *= radix) ++params.it;

  if (Stored(large + radix / 2) != large) {
    params.irnd = 1;
  } else if (Stored(large + radix + radix / 2) != large + radix) {
    params.irnd = 2;
  }
}

void FindPrecision(MachineParams& params) {
  const double radix = params.ibeta;
  for (params.eps = 1; Stored(1 + params.eps / radix) != 1; params.eps /= radix) --params.machep;
  for (params.epsneg = 1; Stored(1 - params.epsneg / radix) != 1; params.epsneg /= radix) --params.negep;
  params.ngrd = params.irnd == 0 && Stored(1 + params.eps) * 1 != 1;
}

/// A number is normalised as long as its last digit still counts.
void FindRange(MachineParams& params) {
  const double radix = params.ibeta;
  const auto normalised = [&](double value) { return Stored(value * (1 + params.eps)) != value; };
  for (params.xmin = 1; normalised(Stored(params.xmin / radix)); params.xmin /= radix) --params.minexp;
  if (Stored(params.xmin / radix) != 0) params.irnd += 3;

  params.xmax = 1 - params.epsneg;
  for (; std::isfinite(Stored(params.xmax * radix)); params.xmax *= radix) ++params.maxexp;
  params.iexp = static_cast<int>(std::bit_width(static_cast<unsigned>(params.maxexp - params.minexp)));
}

}  // namespace

MachineParams machine_params() {
  MachineParams params;
  FindDigits(params);
  FindPrecision(params);
  FindRange(params);
  return params;
}

}  // namespace gado
