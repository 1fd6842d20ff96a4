/*
 * Turns the lines of an input field into internal coordinates and hands them over as a whole or
 * not at all. The lines are parsed into a separate list, which is checked against the atoms of the
 * molecule and copied to the caller only if every entry passes. Atoms are numbered from 1 in the
 * text and in messages, but from 0 in the list.
 */
#include "molecule/int_coords_field.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/number_scanner.h"
#include "base/tokens.h"
#include "molecule/measure.h"

namespace gado {
namespace {

/// In the order of CoordType.
constexpr const char* kTypeWords[] = {"stretch", "bend", "torsion", "o.o.p"};

/// A number that is missing counts as 0, like all that follow it.
std::optional<IntCoord> ParseCoord(const std::string& line) {
  const std::vector<std::string> words = Split(line, kWhiteSpace);
  if (words.empty()) return std::nullopt;
  const auto* word = std::ranges::find(kTypeWords, words.front());
  // A line that starts with another word is skipped without a message.
  if (word == std::end(kTypeWords)) return std::nullopt;

  // CoordType starts at 1: "torsion" has position 2 in the table and becomes 3.
  IntCoord coord{.type = static_cast<CoordType>(word - kTypeWords + 1)};
  NumberScanner numbers(line.substr(line.find(*word) + words.front().size()));
  // The line "bend 2 1 3 1" gives atoms 1, 0, 2 and group 1. A missing atom number becomes -1,
  // which CheckCoords rejects; a missing group becomes 0, a fixed coordinate.
  for (int i = 0; i < CoordAtomCount(coord.type); ++i) coord.atoms[i] = numbers.Int().value_or(0) - 1;
  coord.group = numbers.Int().value_or(0);
  return coord;
}

std::vector<IntCoord> ReadCoords(Report& report, const FieldSource& source) {
  std::vector<IntCoord> coords;
  FieldReader field(report, source);
  for (std::string line; field.ReadFieldLine(line);) {
    if (const auto coord = ParseCoord(line)) coords.push_back(*coord);
  }
  field.Close();
  return coords;
}

// Stops at the first fault. The number it reports counts the coordinates that were parsed, not the
// lines of the field.
bool CheckCoords(Report& report, const Molecule& mol, const std::vector<IntCoord>& coords) {
  for (int k = 0; k < Count(coords); ++k) {
    // Only the atoms that the type uses are checked, since the others hold -1.
    for (int i = 0; i < CoordAtomCount(coords[k].type); ++i) {
      const int atom = coords[k].atoms[i];
      if (atom >= 0 && atom < Count(mol.atoms)) continue;
      report.OutPrint("  Atom number (%d) incorrect in %d coord.\n", atom + 1, k + 1);
      return false;
    }
  }
  for (int k = 0; k < Count(coords); ++k) {
    if (coords[k].group >= 0) continue;
    report.OutPrint("  Group number %d incorrect in %d coord.\n", coords[k].group, k + 1);
    return false;
  }
  return true;
}

void PrintCoords(Report& report, const std::vector<IntCoord>& coords) {
  for (int k = 0; k < Count(coords); ++k) {
    // The names bind by position and must follow the order of the members in IntCoord. Unused
    // atoms print as 0.
    const auto& [type, group, atoms] = coords[k];
    report.OutPrint("  Coord %3d: type=%d  N1=%3d  N2=%3d  N3=%3d  N4=%3d (Gr=%d)\n", k + 1,
                    static_cast<int>(type), atoms[0] + 1, atoms[1] + 1, atoms[2] + 1, atoms[3] + 1, group);
  }
}

}  // namespace

const char* CoordTypeWord(CoordType type) { return kTypeWords[static_cast<int>(type) - 1]; }

bool ReadIntCoords(Report& report, const Settings& settings, const Molecule& mol, const FieldSource& source,
                   std::vector<IntCoord>& list) {
  const Stopwatch watch;
  ReportTitle(report, "Reading internal coordinates of " + mol.name);
  if (!mol.hasCoords) {
    report.OutPrint("  Cartesian coordinates of %s are not ready.\n", mol.name.c_str());
    return ReportOutcome(report, false);
  }
  // Emptied before the field is read, so both failures below leave no old coordinates behind.
  list.clear();
  const std::vector<IntCoord> coords = ReadCoords(report, source);
  if (coords.empty()) {
    report.OutPrint("  No internal coordinates were found.\n");
    report.Screen("Warn\n");
    return false;
  }
  if (!CheckCoords(report, mol, coords)) return ReportOutcome(report, false);
  if (settings.debug > 0) PrintCoords(report, coords);
  list = coords;
  return ReportOutcome(report, true, watch);
}

}  // namespace gado
