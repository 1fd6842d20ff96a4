#include "refinement/dependent_errors.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "base/constants.h"
#include "base/count.h"
#include "base/pause.h"
#include "molecule/inertia.h"
#include "molecule/measure.h"
#include "molecule/placement.h"
#include "molecule/registry.h"
#include "numeric/derivative.h"
#include "refinement/group_shift.h"

namespace gado {
namespace {

constexpr double kFirstStep = 1e-5;  // Angstrom or radians

/// Of a derivative: far below what the errors printed from it can show.
constexpr double kDerivativeTarget = 1e-6;

/// Two axes along which the masses spread alike to within this part belong to a symmetric top.
constexpr double kSameSpread = 1e-4;

/// Two axes with less than this part of the whole spread (square Angstrom times mass) cross a linear
/// molecule.
constexpr double kNoSpread = 1e-8;

struct Group {
  int number = 0;
  PrmType type = PrmType::Bond;
  double sigma = 0;
};

/// Every group of the record, each as its first parameter describes it.
std::vector<Group> CollectGroups(const ZMatrix& zm) {
  std::vector<Group> groups;
  for (const PrmType type : kZmClassesCartFirst) {
    for (const ZmParam& param : zm.Params(type)) {
      if (param.group < 1 || std::ranges::count(groups, param.group, &Group::number) > 0) continue;
      groups.push_back({param.group, type, param.sigma});
    }
  }
  return groups;
}

/// What the last refinement left, if the z-matrix is still the one that it was found for.
const GroupCovariance* CurrentCovariance(const Molecule& record) {
  return record.covariance && record.covariance->zm == record.zm ? &*record.covariance : nullptr;
}

/// The groups that contribute, with their covariance.
struct GroupErrors {
  std::vector<Group> groups;
  Matrix covariance;  // in the order of `groups`, from 1
  ErrorSource source = ErrorSource::None;
};

/// Where the group stands in the covariance, from 1; 0 where it does not.
int IndexIn(const GroupCovariance* refined, int group) {
  if (!refined) return 0;
  const auto found = std::ranges::find(refined->groups, group);
  return found == refined->groups.end() ? 0 : 1 + static_cast<int>(found - refined->groups.begin());
}

GroupErrors ErrorsOfGroups(const Molecule& record) {
  const GroupCovariance* refined = CurrentCovariance(record);
  std::vector<Group> groups;
  std::vector<int> indices;  // as IndexIn gives them
  bool fromCovariance = false, fromSigmas = false;
  for (const Group& group : CollectGroups(record.zm)) {
    const int index = IndexIn(refined, group.number);
    if (index > 0 ? refined->covariance(index, index) <= 0 : group.sigma == 0) continue;
    (index > 0 ? fromCovariance : fromSigmas) = true;
    groups.push_back(group);
    indices.push_back(index);
  }
  GroupErrors errors{groups, Matrix(1, Count(groups), 1, Count(groups))};
  for (int a = 0; a < Count(groups); ++a) {
    for (int b = 0; b < Count(groups); ++b) {
      if (indices[a] > 0 && indices[b] > 0) {
        errors.covariance(a + 1, b + 1) = refined->covariance(indices[a], indices[b]);
      } else if (a == b) {
        errors.covariance(a + 1, a + 1) = groups[a].sigma * groups[a].sigma;
      }
    }
  }
  errors.source = fromCovariance ? (fromSigmas ? ErrorSource::Both : ErrorSource::Covariance)
                                 : (fromSigmas ? ErrorSource::Sigmas : ErrorSource::None);
  return errors;
}

/// A record with the geometry alone, placed from the z-matrix.
Molecule PlacedCopy(Report& report, const Molecule& mol, const Group& shifted = {}, double shift = 0) {
  Molecule copy;
  copy.atoms = mol.atoms;
  copy.zm = mol.zm;
  copy.coordsOutdated = true;
  MinAddToGroup(copy, shifted.number, shifted.type, shift);
  MolSpesr(report, copy);
  return copy;
}

/// Measures all quantities at once on a geometry that lies close to `base`.
using Measure = std::function<std::vector<double>(const Molecule& shifted)>;

/// The derivative of each quantity along the group. All derivatives try the same shifts, so each is placed
/// only once.
std::vector<double> Slopes(Report& report, const Molecule& base, const Group& group, const Measure& measure,
                           int count) {
  std::map<double, std::vector<double>> measured;
  std::vector<double> slopes;
  for (int q = 0; q < count; ++q) {
    const auto rFromParam = [&](double shift) {
      std::vector<double>& values = measured[shift];
      if (values.empty()) values = measure(PlacedCopy(report, base, group, shift));
      return values[q];
    };
    slopes.push_back(dfridr(rFromParam, 0, kFirstStep, kDerivativeTarget).value);
  }
  return slopes;
}

/// `measureAround` is given the unshifted geometry, and only if there is anything to propagate.
DependentErrors Propagate(Report& report, const Molecule& mol, int count,
                          const std::function<Measure(const Molecule& base)>& measureAround) {
  const GroupErrors errors = ErrorsOfGroups(mol);
  DependentErrors result{std::vector<double>(count), errors.source};
  if (errors.groups.empty()) return result;
  const Molecule base = PlacedCopy(report, mol);
  const Measure measure = measureAround(base);
  std::vector<std::vector<double>> slopes;
  for (const Group& group : errors.groups) {
    PausePoint();
    slopes.push_back(Slopes(report, base, group, measure, count));
  }
  for (int q = 0; q < count; ++q) {
    double variance = 0;
    for (int a = 0; a < Count(slopes); ++a) {
      for (int b = 0; b < Count(slopes); ++b) {
        variance += slopes[a][q] * errors.covariance(a + 1, b + 1) * slopes[b][q];
      }
    }
    // A covariance is never negative definite; rounding may make it look so where it is singular.
    result.sigmas[q] = std::sqrt(std::max(variance, 0.0));
  }
  return result;
}

/// How much the quantities have changed. A torsion takes the short way round, so that it passes smoothly
/// through 180 degrees.
std::vector<double> Changes(std::span<const GeomItem> before, const Molecule& shifted) {
  std::vector<double> changes;
  for (const GeomItem& item : before) {
    const double change = GeomValue(item.type, item.atoms, shifted) - item.value;
    changes.push_back(item.type == CoordType::Torsion ? std::remainder(change, 2 * kPi) : change);
  }
  return changes;
}

/// The small angle, from axis i towards axis j, by which the principal axes of the shifted atoms are turned.
/// Both sets of atoms are given about their centre of mass in the principal axes of the first.
double TurnOfAxes(std::span<const Atom> base, std::span<const Atom> shifted, int i, int j) {
  double spreadI = 0, spreadJ = 0, spread = 0, product = 0, spin = 0;
  for (int atom = 0; atom < Count(base); ++atom) {
    const double mass = base[atom].mass;
    const Vec3 before = base[atom].r, after = shifted[atom].r;
    spreadI += mass * before[i] * before[i];
    spreadJ += mass * before[j] * before[j];
    spread += mass * dot(before, before);
    product += mass * after[i] * after[j];
    spin += mass * (before[i] * after[j] - before[j] * after[i]);
  }
  if (spreadI + spreadJ <= kNoSpread * spread) return 0;
  // Inertia leaves the axes of a symmetric top free; there they turn with the body as a whole.
  if (std::abs(spreadI - spreadJ) < kSameSpread * (spreadI + spreadJ)) return spin / (spreadI + spreadJ);
  return product / (spreadI - spreadJ);
}

/// The coordinates of slightly shifted atoms in their own principal axes, x, y and z of each in turn. These
/// axes are followed from those of the base, since axes found anew could flip or change places.
std::vector<double> InFollowedAxes(PrincipalAxes frame, std::span<const Atom> base,
                                   std::vector<Atom> shifted) {
  frame.centre = CentreOfMass(shifted);
  for (Atom& atom : shifted) atom.r = frame.ToFrame(atom.r);
  const Vec3 turn = {TurnOfAxes(base, shifted, 1, 2), TurnOfAxes(base, shifted, 2, 0),
                     TurnOfAxes(base, shifted, 0, 1)};
  std::vector<double> coordinates;
  for (const Atom& atom : shifted) {
    const Vec3 r = atom.r - cross(turn, atom.r);
    coordinates.insert(coordinates.end(), {r.x, r.y, r.z});
  }
  return coordinates;
}

}  // namespace

DependentErrors DepSigma(Report& report, const Molecule& mol, std::span<const GeomItem> quantities) {
  return Propagate(report, MolFirstStatic(mol), Count(quantities), [&](const Molecule& base) {
    std::vector<GeomItem> before(quantities.begin(), quantities.end());
    for (GeomItem& item : before) item.value = GeomValue(item.type, item.atoms, base);
    return [before](const Molecule& shifted) { return Changes(before, shifted); };
  });
}

XyzErrors DepSigmaOfXyz(Report& report, const Molecule& mol) {
  // A dynamic molecule stands for its first pseudoconformer. Atoms of its own that the pseudoconformer lacks
  // (made from the labels of a term field) have no parameter that could give them an error.
  const Molecule& first = MolFirstStatic(mol);
  const Molecule& record = Count(first.atoms) == Count(mol.atoms) ? first : mol;
  const DependentErrors propagated =
      Propagate(report, record, 3 * Count(record.atoms), [](const Molecule& base) {
        const PrincipalAxes frame = FindPrincipalAxes(base.atoms);
        std::vector<Atom> inFrame = base.atoms;
        for (Atom& atom : inFrame) atom.r = frame.ToFrame(atom.r);
        return [frame, inFrame](const Molecule& shifted) {
          return InFollowedAxes(frame, inFrame, shifted.atoms);
        };
      });
  const std::vector<double>& sigmas = propagated.sigmas;
  XyzErrors errors{{}, propagated.source};
  for (int i = 0; i < Count(sigmas); i += 3) {
    errors.sigmas.push_back({sigmas[i], sigmas[i + 1], sigmas[i + 2]});
  }
  return errors;
}

}  // namespace gado
