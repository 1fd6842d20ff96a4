/*
 * Reads a square set of labelled symmetry coordinates, checks it and hands it to the molecule. The
 * rows pass through fixed stages: completeness, labels, norms, order by species and
 * orthonormality, and the first stage that fails ends the reading with a message. The molecule is
 * written to only after the last check, so a failed reading leaves its earlier set in place. The
 * coefficients stay whole numbers throughout, and the factor that normalizes a row is held beside
 * them.
 */
#include "symmetry/symmetry_coordinates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "base/constants.h"
#include "base/count.h"
#include "base/tokens.h"
#include "numeric/matrix.h"
#include "symmetry/irreps.h"

namespace gado {
namespace {

/// A label belongs to the row that takes the next coefficient. Nothing unless n rows of n are complete.
std::optional<std::vector<SymCoord>> ReadRows(FieldReader& field, int n) {
  // The last row is the one being filled. Line ends mean nothing: with n = 2, the tokens A1 1 1 B1
  // 1 -1 make the rows (1, 1) and (1, -1), on one line or on several.
  std::vector<SymCoord> rows(1);
  for (std::string line; field.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    for (const std::string& token : Split(line)) {
      if (const IrrepCode code = SymIrrepCode(token)) rows.back().code = code;
      if (IsInt(token)) {
        const std::optional<int> coef = ToInt(token);
        if (!coef) return std::nullopt;  // beyond 32 bits
        rows.back().coefs.push_back(*coef);
      }
      if (Count(rows.back().coefs) < n) continue;
      // Reading stops at the last coefficient needed, so whatever follows it is ignored.
      if (Count(rows) == n) return rows;
      rows.emplace_back();
    }
  }
  return std::nullopt;
}

bool CheckLabels(Report& report, const std::vector<SymCoord>& rows) {
  bool labelled = true;
  // This runs before the sorting, so the number printed is the row's place in the field. The loop
  // goes on after a miss, to name all such rows at once.
  for (int k = 0; k < Count(rows); ++k) {
    if (rows[k].code != 0) continue;
    report.OutPrint("  The symmetry type of symmetry coordinate %d is unknown.\n", k + 1);
    labelled = false;
  }
  return labelled;
}

/// A row of zeros gets the factor 0, and so fails the test of orthonormality.
void Normalize(SymCoord& row) {
  const double square = dot(row.coefs, row.coefs);
  // The row (2, -1, -1) has the square 6 and gets the factor 0.408.
  row.norm = square > 0 ? 1 / std::sqrt(square) : 0;
}

void PrintRows(Report& report, const std::vector<SymCoord>& rows) {
  Matrix coefs(0, Count(rows) - 1, 0, Count(rows) - 1);
  for (int k = 0; k < Count(rows); ++k) std::ranges::copy(rows[k].coefs, coefs.row(k).begin());
  report.OutPrint("  Symmetry coordinates coefs:\n");
  PrnMatrix(report, coefs);
  report.OutPrint("  Normalization coefs:\n");
  for (int k = 0; k < Count(rows); ++k) report.OutPrint("%4d %f \n", k + 1, rows[k].norm);
}

/// The order within a species says which rows are of the same component, so it must not change.
void SortBySpecies(Report& report, std::vector<SymCoord>& rows) {
  // Rows of equal code count as sorted, so the message appears only when the order of species
  // really changes.
  if (std::ranges::is_sorted(rows, std::greater(), &SymCoord::code)) return;
  std::ranges::stable_sort(rows, std::greater(), &SymCoord::code);
  report.OutPrint("  Coordinates have been sorted by symmetry type.\n");
}

bool CheckOrthonormal(Report& report, const Settings& settings, const std::vector<SymCoord>& rows) {
  Matrix overlap(0, Count(rows) - 1, 0, Count(rows) - 1);
  bool orthonormal = true;
  for (int m = 0; m < Count(rows); ++m) {
    for (int l = 0; l <= m; ++l) {
      overlap(m, l) = rows[m].norm * rows[l].norm * dot(rows[m].coefs, rows[l].coefs);
      // A row that is not all zeros has length 1 here by its factor, so it is the pairs that are
      // really tested: (1, 1) gives 0 with (1, -1), but 0.707 with (1, 0). The overlap is
      // symmetric, so the lower triangle is enough.
      if (std::abs(overlap(m, l) - (m == l ? 1 : 0)) > 10 * kEps) orthonormal = false;
    }
  }
  if (settings.debug > 0) {
    report.OutPrint("  Check symmetry coords coefs:\n");
    PrnMatrix(report, overlap);
  }
  if (!orthonormal) {
    report.OutPrint("  The matrix of coefs is not orthogonal!\n");
    report.OutPrint("  Symmetry coordinates are not correct.\n");
  }
  return orthonormal;
}

bool ReadAndStore(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  const int n = Count(mol.vibCoords);
  if (n < 2) {
    report.OutPrint("  The set of internal coordinates is not defined.\n");
    return false;
  }
  FieldReader field(report, source);
  if (!field.IsOpen()) return false;
  std::optional<std::vector<SymCoord>> rows = ReadRows(field, n);
  if (!rows) {
    report.OutPrint("  Too few coefficients: %d rows of %d whole numbers are needed.\n", n, n);
    return false;
  }
  if (!CheckLabels(report, *rows)) return false;

  std::ranges::for_each(*rows, Normalize);
  if (settings.debug > 0) PrintRows(report, *rows);
  SortBySpecies(report, *rows);
  if (!CheckOrthonormal(report, settings, *rows)) return false;
  mol.symCoords = std::move(*rows);
  return true;
}

}  // namespace

bool ReadSymCoords(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source) {
  return ReadInFrame(report, "Reading symmetry coordinates field of " + mol.name,
                     [&] { return ReadAndStore(report, settings, mol, source); });
}

}  // namespace gado
