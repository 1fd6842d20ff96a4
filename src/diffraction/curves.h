#pragma once

#include <optional>
#include <vector>

#include "base/count.h"
#include "base/settings.h"
#include "base/tokens.h"
#include "molecule/registry.h"

namespace gado {

/// One measured curve. Every array has a value for each point.
struct IntCurve {
  std::vector<double> s;           // 1/Angstrom; ascending from above 0, unless an SMS field has spoilt that
  std::vector<double> I;           // total intensity as measured
  std::vector<double> Icalc;       // total intensity of the standards fit
  std::vector<double> weight;      // 1 / variance
  std::vector<double> background;  // the last background line
  std::vector<double> sMth;        // theoretical sM(s), without the scale
  std::vector<double> sMexp;       // experimental sM(s)
  std::vector<double> Iat;         // atomic intensity of the sample or its standard
  std::vector<double> sector;      // the sector function at the radius of the point

  double Scale = 1;                // brings sMth onto sMexp
  int Group = 0;                   // refinement group of the scale; 0 is fixed
  double NtoP = 0, StoP = 0;       // distances of the plate from nozzle and sector, mm; 0 when not given
  double Lambda = 0;               // electron wavelength, Angstrom; 0 when not given
  std::optional<StandardGas> Std;  // the calibration gas on this plate
  double t = 1;                    // the scale that the sector background has divided out
};

/// Gives the curve these points, with weight and background 1 and every other value 0.
void IntAllocCurve(IntCurve& curve, const std::vector<double>& s);

/// Where the electrons of an s of the curve pass the plane of the sector, in mm from the axis.
double SectorRadius(const IntCurve& curve, double s);

/// For whoever lays a spline over the curve: fatal unless s ascends. `who` begins the message.
void RequireAscending(const char* who, const IntCurve& curve, CurveRef ref);

/// "CCl4", "C6H6" or "None".
const char* StandardName(std::optional<StandardGas> standard);

/// The curves of one nozzle-to-plate distance.
struct IntDistance {
  std::vector<IntCurve> curves;
};

/// All curves of the job. No distance is without a curve, and no curve without a point.
struct IntTable {
  std::vector<IntDistance> distances;

  bool Has(CurveRef ref) const;
  IntCurve& operator[](CurveRef ref) { return distances[ref.dist].curves[ref.curve]; }
  const IntCurve& operator[](CurveRef ref) const { return distances[ref.dist].curves[ref.curve]; }
};

inline bool IntDataReady(const IntTable& table) { return !table.distances.empty(); }

/// Every curve in the order of the table, distance by distance.
std::vector<CurveRef> AllCurves(const IntTable& table);

/// Fatal unless the line names at least one curve, and only curves that exist. `command` is for the message.
void CheckCurveRefs(const char* command, const IntTable& table, const JobString& line);

/// The largest refinement group of any parameter or scale.
int IntMaxGroup(const Molecules& molecules, const IntTable& table);

/// The next group number. Fatal when the numbers have run out.
int GroupAfter(int group);

/// Least-squares scale of the theory onto the experiment. Anticorrelated curves keep their scale.
void IntScaleFit(IntCurve& curve);

}  // namespace gado
