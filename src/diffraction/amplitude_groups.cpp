#include "diffraction/amplitude_groups.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "base/count.h"
#include "base/fatal_error.h"
#include "diffraction/g_functions.h"
#include "diffraction/sms_theory.h"
#include "molecule/measure.h"
#include "molecule/parameters.h"
#include "numeric/fourier.h"

namespace gado {
namespace {

/// The first new group lies this far above the last one in use.
constexpr int kGroupGap = 10;

/// f(r) at r = 0, rstep, 2 rstep, ...
struct Distribution {
  double rstep = 0;
  std::vector<double> f;

  double rmax() const { return (Count(f) - 1) * rstep; }
};

/// The stretch of r under one peak, in Angstrom.
struct AmplRange {
  int ampGroup = 0;
  double rLow = 0, rHigh = 0;
};

void ListValues(Report& report, const char* title, double first, double step, Values values) {
  report.OutPrint("%s", title);
  for (int k = 0; k < Count(values); ++k) report.OutPrint("%f %f \n", first + k * step, values[k]);
}

Distribution TheoreticalDistribution(Report& report, const Settings& settings, Molecules& molecules) {
  std::vector<double> s = RegularGrid(settings);
  const unsigned count = std::bit_floor(s.size());
  if (count < 2) FatalError("AutoAmplGroup> The s grid from GFsmin to GFsmax has fewer than 2 points.");
  if (settings.debug > 0) report.OutPrint("AutoAmplGroup> %u points of sM(s) will be used. \n", count);
  s.resize(count);

  Distribution d = {kPi / ((count - 1) * settings.GFstep), SmsTheory(report, molecules, s)};
  if (settings.debug > 0) {
    report.OutPrint("AutoAmplGroup> rmin=%f rmax=%f rstep=%f \n", 0.0, d.rmax(), d.rstep);
  }
  if (settings.debug > 2) {
    ListValues(report, "AutoAmplGroup> Theoretical sM(s): \n", settings.GFsmin, settings.GFstep, d.f);
  }
  sine_transform(d.f);
  if (settings.debug > 2) ListValues(report, "AutoAmplGroup> FFT frequences: \n", 0, d.rstep, d.f);
  return d;
}

std::vector<double> Minima(const Distribution& d) {
  std::vector<double> minima;
  const int last = Count(d.f) - 1;
  for (int k = 0; k <= last; ++k) {
    if ((k == 0 || d.f[k] < d.f[k - 1]) && (k == last || d.f[k] < d.f[k + 1])) minima.push_back(k * d.rstep);
  }
  return minima;
}

/// The ranges from 0 to rmax between the minima, as yet without groups.
std::vector<AmplRange> CutAtMinima(Values minima, double rmax) {
  std::vector<AmplRange> ranges;
  double rLow = 0;
  for (const double r : minima) {
    if (r == 0 || r == rmax) continue;
    ranges.push_back({0, rLow, r});
    rLow = r;
  }
  ranges.push_back({0, rLow, rmax});
  return ranges;
}

/// The first of `count` free groups. Above the molecules' groups lie those of the scales; with many curves
/// they reach across the gap, and an amplitude must not move with a scale.
int FirstNewGroup(const Molecules& molecules, const IntTable& table, int count) {
  const int lastUsed = MolMaxGroup(molecules);
  const bool clash = std::ranges::any_of(AllCurves(table), [&](CurveRef ref) {
    const int above = std::max(table[ref].Group, 0) - lastUsed;
    return above >= kGroupGap && above < kGroupGap + count;
  });
  const int base = clash ? IntMaxGroup(molecules, table) : lastUsed;
  if (base > std::numeric_limits<int>::max() - kGroupGap - count) {
    FatalError("AutoAmplGroup> No group numbers are left above %d.", base);
  }
  return base + kGroupGap;
}

/// A distance on the border of two ranges belongs to the lower one.
int GroupAt(const std::vector<AmplRange>& ranges, double distance) {
  const auto range = std::ranges::lower_bound(ranges, distance, {}, &AmplRange::rHigh);
  if (range == ranges.end()) FatalError("AutoAmplGroup> Error happened.");
  return range->ampGroup;
}

/// The first pseudoconformer decides for all, since a refinement moves a term's amplitude in all at once.
void AssignGroups(const std::vector<AmplRange>& ranges, Molecule& mol) {
  const Molecule& first = MolFirstStatic(mol);
  for (int t = 0; t < Count(first.terms); ++t) {
    const GedTerm& term = first.terms[t];
    if (term.Gu != 0) continue;
    const int group = GroupAt(ranges, GeomDistance(term.i, term.j, first));
    if (first.atoms[term.i].Z == 1 || first.atoms[term.j].Z == 1) continue;
    ForEachStatic(mol, [&](Molecule& record) {
      if (t < Count(record.terms)) record.terms[t].Gu = group;
    });
  }
}

void ListRanges(Report& report, Values minima, const std::vector<AmplRange>& ranges) {
  report.OutPrint("AutoAmplGroup> The found minima on fr: \n");
  for (const double r : minima) report.OutPrint("%f \n", r);
  report.OutPrint("AutoAmplGroup> f(r) areas of peaks. \n");
  for (const AmplRange& range : ranges) {
    report.OutPrint("Group[%d] %f - %f \n", range.ampGroup, range.rLow, range.rHigh);
  }
}

}  // namespace

void AutoAmplGroup(Report& report, const Settings& settings, Molecules& molecules, const IntTable& table) {
  const Distribution distribution = TheoreticalDistribution(report, settings, molecules);
  if (settings.debug > 0) {
    report.OutPrint("AutoAmplGroup> Last (in magnitude) used group: %d \n", MolMaxGroup(molecules));
  }
  const std::vector<double> minima = Minima(distribution);
  std::vector<AmplRange> ranges = CutAtMinima(minima, distribution.rmax());
  int group = FirstNewGroup(molecules, table, Count(ranges));
  for (AmplRange& range : ranges) range.ampGroup = group++;
  if (settings.debug > 1) ListRanges(report, minima, ranges);
  for (Molecule& mol : molecules) AssignGroups(ranges, mol);
}

}  // namespace gado
