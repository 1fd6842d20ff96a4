#pragma once

#include <array>
#include <span>

#include "molecule/symmetry_records.h"

namespace gado {

/// So many symmetry elements of one type and order. An axis counts once, whatever its powers.
struct ElemKind {
  ElemType type = ElemType::Identity;
  int order = 0, count = 0;
};

/// The head of a column of a character table.
struct SymClass {
  ElemType type;
  int size;
};

/// A row of a character table.
struct Irrep {
  IrrepCode code;
  std::array<int, 5> characters;
};

struct PointGroup {
  const char* groupName;
  int symNumber;                  // rotational symmetry number
  std::array<ElemKind, 9> kinds;  // those not in use have the count 0

  // Only a few groups have a character table.
  std::span<const SymClass> classes = {};
  std::span<const Irrep> irreps = {};
  bool complexPair = false;  // its E is a pair of complex representations, stored as two real rows
};

/// The groups up to an eightfold axis, and the cubic, icosahedral and continuous ones. C1 comes first.
/// Where the plane of a planar molecule can be one of its elements, a group has two entries.
std::span<const PointGroup> PointGroups();

/// Whether it is the group of a linear molecule or of an atom.
bool IsContinuous(const PointGroup& group);

enum class Rotor { Linear, Spherical, Symmetric, Asymmetric };

/// The kind of top that the group makes of a molecule.
Rotor RotorOf(const PointGroup& group);

}  // namespace gado
