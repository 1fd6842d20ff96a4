/*
 * Works out how the symmetry operations permute the internal coordinates, and prints the resulting
 * classes and projections. SymCoords first has the symmetry settled through SymGvib, then builds
 * the table of images that both printing functions read. The columns of that table follow
 * AllElements, as do the character columns from SymAssignCharColumns, and the projections rely on
 * this match.
 */
#include "symmetry/projection.h"

#include <algorithm>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/pause.h"
#include "molecule/measure.h"
#include "symmetry/b_matrix.h"
#include "symmetry/point_group_search.h"
#include "symmetry/representation.h"

namespace gado {
namespace {

/// Row l: the coordinate into which each element turns coordinate l.
using Images = std::vector<std::vector<int>>;

/// The position in the list of the coordinate's image; -1 without one.
int FindImage(const std::vector<IntCoord>& coords, IntCoord coord, const Permutation& perm) {
  const int atoms = CoordAtomCount(coord.type);
  for (int k = 0; k < atoms; ++k) coord.atoms[k] = perm[coord.atoms[k]];
  // A coordinate over two or three atoms is the same read from either end: if atoms 0 and 2 change
  // places, 0-1-2 becomes 2-1-0 and still finds itself. All four slots are compared, so unused
  // ones must be filled alike.
  std::array<int, 4> reversed = coord.atoms;
  if (atoms < 4) std::reverse(reversed.begin(), reversed.begin() + atoms);

  const auto image = std::ranges::find_if(coords, [&](const IntCoord& other) {
    return other.type == coord.type && (other.atoms == coord.atoms || other.atoms == reversed);
  });
  return image == coords.end() ? -1 : static_cast<int>(image - coords.begin());
}

Images FindImages(const Molecule& mol, const std::vector<SymElement>& elements) {
  const std::vector<IntCoord> coords = CoordsOverRealAtoms(mol);
  Images images(coords.size());
  for (int l = 0; l < Count(coords); ++l) {
    PausePoint();
    for (const SymElement& element : elements) {
      images[l].push_back(FindImage(coords, coords[l], element.perm));
      if (images[l].back() >= 0) continue;
      // The message uses the molecule's own atom numbers, not those over the real atoms. An image
      // of -1 must not get past this point, since the printing functions use it as an index.
      const auto [a, b, c, d] = mol.vibCoords[l].atoms;
      FatalError("SymCoords> Can't find symmetrical element for element [%d,%d,%d,%d] \n", a + 1, b + 1,
                 c + 1, d + 1);
    }
  }
  return images;
}

void PrintClasses(Report& report, const std::vector<IntCoord>& coords, const Images& images) {
  std::vector<int> classOf(coords.size());
  for (int l = 0, classes = 0; l < Count(coords); ++l) {
    if (classOf[l] != 0) continue;
    classOf[l] = ++classes;
    // The elements are a whole group, so one row of images holds everything that coordinate l can
    // turn into, and a single pass completes the class.
    for (const int image : images[l]) classOf[image] = classes;
  }
  report.OutPrint("Classes of internal coordinates.\n");
  for (int l = 0; l < Count(coords); ++l) {
    const auto [a, b, c, d] = coords[l].atoms;
    report.OutPrint("Coord %3d: type=%d  N1=%3d  N2=%3d  N3=%3d  N4=%3d class=%d \n", l + 1,
                    static_cast<int>(coords[l].type), a + 1, b + 1, c + 1, d + 1, classOf[l]);
  }
}

void PrintProjections(Report& report, const MolSymmetry& symmetry, const Images& images) {
  for (const Irrep& irrep : GroupOf(symmetry).irreps) {
    const std::vector<int> columns = SymAssignCharColumns(symmetry);
    for (int l = 0; l < Count(images); ++l) {
      PausePoint();
      std::vector<double> projection(images.size());
      // The usual constant factor is left out. Three equivalent bonds under C3 give 1, 1, 1 for A
      // and 2, -1, -1 for the first row of E.
      for (int e = 0; e < Count(columns); ++e) projection[images[l][e]] += irrep.characters[columns[e]];
      report.OutPrint("Ctemp[%d]: \n", l + 1);
      for (int k = 0; k < Count(projection); ++k) report.OutPrint("%3d: %f \n", k + 1, projection[k]);
    }
  }
}

}  // namespace

void SymCoords(Report& report, const Settings& settings, Molecule& mol) {
  if (mol.vibCoords.empty()) {
    return report.OutPrint("SymCoords> The set of internal coordinates is not defined.\n");
  }
  // The returned species are not needed. The call brings mol.symmetry up to date before the next
  // line dereferences it.
  SymGvib(report, settings, mol);
  const Images images = FindImages(mol, AllElements(*mol.symmetry));
  if (settings.debug > 0) {
    PrintClasses(report, mol.vibCoords, images);
    PrintProjections(report, *mol.symmetry, images);
  }
  FatalError("SymCoords");
}

}  // namespace gado
