/*
 * Sets up measured curves, guards access to them and derives small quantities from them.
 * CheckCurveRefs vets the references of a command line, after which the table can be indexed
 * without further tests. References count from 0, and messages add 1.
 */
#include "diffraction/curves.h"

#include <algorithm>
#include <climits>

#include "base/fatal_error.h"
#include "diffraction/camera.h"
#include "molecule/parameters.h"
#include "numeric/matrix.h"

namespace gado {

void IntAllocCurve(IntCurve& curve, const std::vector<double>& s) {
  curve.s = s;
  curve.weight = curve.background = std::vector<double>(s.size(), 1.0);
  curve.I = curve.Icalc = curve.sMth = curve.sMexp = curve.Iat = curve.sector = std::vector<double>(s.size());
}

// NtoP - StoP is the way from nozzle to sector: 500 and 100 mm give 400 mm.
double SectorRadius(const IntCurve& curve, double s) {
  return RadiusAtS(curve.NtoP - curve.StoP, curve.Lambda, s);
}

void RequireAscending(const char* who, const IntCurve& curve, CurveRef ref) {
  if (!is_ascending(curve.s)) {
    FatalError("%s> The s of curve %d-%d do not ascend.", who, ref.dist + 1, ref.curve + 1);
  }
}

// An empty `standard` equals no gas and so falls through to "None".
const char* StandardName(std::optional<StandardGas> standard) {
  for (const auto& [name, gas] : kStandardGases) {
    if (standard == gas) return name.data();  // a literal, so it ends in a zero
  }
  return "None";
}

// The distance is tested first, because its curves are read in the last condition.
bool IntTable::Has(CurveRef ref) const {
  return ref.dist >= 0 && ref.dist < Count(distances) && ref.curve >= 0 &&
         ref.curve < Count(distances[ref.dist].curves);
}

std::vector<CurveRef> AllCurves(const IntTable& table) {
  std::vector<CurveRef> refs;
  for (int dist = 0; dist < Count(table.distances); ++dist) {
    for (int curve = 0; curve < Count(table.distances[dist].curves); ++curve) refs.push_back({dist, curve});
  }
  return refs;
}

void CheckCurveRefs(const char* command, const IntTable& table, const JobString& line) {
  if (!IntDataReady(table)) FatalError("There are no intensity data.");
  if (line.curves.empty()) FatalError("Data curves not found in %s string.", command);
  for (const CurveRef ref : line.curves) {
    // As no distance is without a curve, a missing curve 0 means a missing distance.
    if (!table.Has({ref.dist, 0})) FatalError("%s> Bad distance: %d.", command, ref.dist + 1);
    if (!table.Has(ref)) FatalError("%s> Bad curve: %d (%d distance).", command, ref.curve + 1, ref.dist + 1);
  }
}

int IntMaxGroup(const Molecules& molecules, const IntTable& table) {
  int largest = MolMaxGroup(molecules);
  for (const CurveRef ref : AllCurves(table)) largest = std::max(largest, table[ref].Group);
  return largest;
}

// Tested before the addition, since signed overflow is undefined.
int GroupAfter(int group) {
  if (group == INT_MAX) FatalError("No group number is left above %d.", group);
  return group + 1;
}

// Minimizes the unweighted sum of (sMexp - Scale sMth)^2. For sMexp = (2, 4) and sMth = (1, 2)
// that is 10 / 5 = 2. A positive overlap also rules out an sMth of zeros, so the divisor is not 0.
void IntScaleFit(IntCurve& curve) {
  const double overlap = dot(curve.sMexp, curve.sMth);
  if (overlap > 0) curve.Scale = overlap / dot(curve.sMth, curve.sMth);
}

}  // namespace gado
