#include "refinement/geometry_derivatives.h"

#include <functional>

#include "base/fatal_error.h"
#include "molecule/inertia.h"
#include "molecule/placement.h"
#include "numeric/derivative.h"

namespace gado {
namespace {

/// The first steps of the extrapolations, in Angstrom or radians.
constexpr double kDistanceStep = 0.01, kConstantStep = 1e-7;

/// Near the edge of the geometries that a z-matrix can describe the step must shrink, but not below this.
constexpr double kSmallestStep = 1e-8;

/// Rotational constants are measured a million times more precisely than distances.
constexpr double kConstantAccuracy = 1e-6;

/// A copy of one record's geometry, to be moved along one variable.
class Probe {
 public:
  Probe(const Molecule& record, RecordRef ref, const MinVar& var) : record_(record), group_(var.Group) {
    for (const MinLink& link : var.moves) {
      if (link.record != ref || !IsZmClass(link.Type)) continue;
      if (link.Index < Count(record.zm.Params(link.Type))) moves_.push_back(link);
    }
    if (!Moves()) return;
    zm_ = record.zm;
    atoms_ = record.atoms;
  }

  bool Moves() const { return !moves_.empty(); }

  /// The derivatives of what `measure` takes from the atoms.
  std::vector<double> Differentiate(double step, double accuracy,
                                    const std::function<std::vector<double>(std::span<Atom>)>& measure) {
    for (; step >= kSmallestStep; step /= 10) {
      bool placed = true;
      const auto measureAt = [&](double shift) {
        placed = placed && Place(shift);
        return measure(atoms_);
      };
      std::vector<double> derivatives = dfridr_all(measureAt, 0, step, accuracy);
      if (placed) return derivatives;
    }
    FatalError("NumDer> Group %d can't be varied: the least change leaves %s without a geometry.", group_,
               record_.name.c_str());
  }

 private:
  bool Place(double shift) {
    for (const MinLink& link : moves_) {
      zm_.Params(link.Type)[link.Index].value = record_.zm.Params(link.Type)[link.Index].value + shift;
    }
    if (!Spesr(zm_, atoms_)) return true;
    atoms_ = record_.atoms;
    return false;
  }

  const Molecule& record_;
  int group_;
  std::vector<MinLink> moves_;
  ZMatrix zm_;
  std::vector<Atom> atoms_;
};

}  // namespace

std::vector<double> NumDer(const Molecule& record, int molecule, const MinVar& var, double accuracy) {
  Probe probe(record, {molecule}, var);
  if (!probe.Moves()) return {};
  return probe.Differentiate(kDistanceStep, accuracy, [&](std::span<Atom> atoms) {
    std::vector<double> distances(record.terms.size());
    for (int t = 0; t < Count(distances); ++t) {
      distances[t] = length(atoms[record.terms[t].i].r - atoms[record.terms[t].j].r);
    }
    return distances;
  });
}

std::vector<double> MinMwDer(const MinContext& ctx, const MinVar& var, double accuracy) {
  std::vector<double> derivatives;
  for (const MwTerm& term : ctx.MwTerms) {
    Probe probe(ctx.Record(term.record), term.record, var);
    const auto constant = [&](std::span<Atom> atoms) { return std::vector{MolInertia(atoms)[term.axis]}; };
    derivatives.push_back(
        probe.Moves() ? probe.Differentiate(kConstantStep, accuracy * kConstantAccuracy, constant).front()
                      : 0);
  }
  return derivatives;
}

}  // namespace gado
