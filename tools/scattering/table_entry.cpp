/*
 * Computes the table entry of one element and writes it as C++ text. ComputeTableEntry solves the
 * atom once and hands it to FillElastic and FillIncoherent, which work in atomic units and store
 * the results as float. HasAmplitudes and HasIncoherent steer both the computing and the printing,
 * so that a part left out of the one is also empty in the other.
 */
#include "scattering/table_entry.h"

#include <span>
#include <vector>

#include "base/count.h"
#include "base/elements.h"
#include "base/format.h"
#include "scattering/atomic_units.h"
#include "scattering/elastic.h"
#include "scattering/free_atom.h"
#include "scattering/incoherent.h"
#include "scattering/phase_shifts.h"

namespace gado {
namespace {

constexpr int kRowsPerLine = 4;  // so that each line starts at a whole s

bool IsLanthanide(int Z) { return Z >= 57 && Z <= 71; }

/// The table ends at uranium and has only Nd, Gd and Tm of the lanthanides.
bool HasAmplitudes(int Z) { return Z <= 92 && (!IsLanthanide(Z) || Z == 60 || Z == 64 || Z == 69); }

// Nd, Gd and Tm have amplitudes but no incoherent part: for Z = 60 both grids are printed,
// followed by an empty S.
bool HasIncoherent(int Z) { return HasAmplitudes(Z) && !IsLanthanide(Z) && Z != 91; }

/// In 1/bohr, for a step in 1/Angstrom.
std::vector<double> NodesOfS(int count, double step) {
  return even_points(0, step * kAngstromPerBohr, count);
}

void FillElastic(const FreeAtom& atom, IatElement& entry) {
  // The screened charge doesn't depend on the beam, so one serves for every voltage; the phase
  // shifts are computed anew for each.
  const std::vector<double> charge = ScreenedCharge(atom), s = NodesOfS(kIatRowCount, kIatRowStep);
  for (int column = 0; column < kIatVoltageCount; ++column) {
    const Beam beam = BeamAt(kIatVoltages[column]);
    const auto amplitudes = ElasticAmplitudes(PhaseShifts(atom.grid, charge, beam), beam.k, s);
    // Unwrapping needs the amplitudes of the whole column in order of s, so it comes before the
    // loop over rows.
    const std::vector<double> phases = UnwrappedPhases(amplitudes);
    for (int row = 0; row < kIatRowCount; ++row) {
      // Amplitudes come in bohr and are stored in Angstrom; phases have no length in them and need
      // no factor.
      entry.Amp[row][column] = static_cast<float>(std::abs(amplitudes[row]) * kAngstromPerBohr);
      entry.Phase[row][column] = static_cast<float>(phases[row]);
    }
  }
}

void FillIncoherent(const FreeAtom& atom, IatElement& entry) {
  const std::vector<double> S = IncoherentFunction(atom, NodesOfS(kIatIncoherentCount, kIatIncoherentStep));
  for (int i = 0; i < kIatIncoherentCount; ++i) entry.S[i] = static_cast<float>(S[i]);
}

std::string ListText(std::span<const float> values) {
  std::string text;
  for (const float value : values) text += Format("%s%.7g", text.empty() ? "" : ",", value);
  return "{" + text + "}";
}

std::string GridText(const IatElement::Grid& grid) {
  std::string text;
  for (int row = 0; row < Count(grid); ++row) {
    // Rows 4, 8, 12 and so on start a new line; the others follow on the same one.
    if (row > 0) text += row % kRowsPerLine == 0 ? ",\n" : ",";
    text += ListText(grid[row]);
  }
  return "{{" + text + "}}";
}

}  // namespace

IatElement ComputeTableEntry(int Z) {
  IatElement entry;
  // Tested before SolveAtom, so that no atom is solved for an entry that stays empty.
  if (!HasAmplitudes(Z)) return entry;
  const FreeAtom atom = SolveAtom(Z);
  FillElastic(atom, entry);
  if (HasIncoherent(Z)) FillIncoherent(atom, entry);
  return entry;
}

std::string TableEntryText(int Z, const IatElement& entry) {
  const std::string heading = Format("// %d %s\n", Z, ElementSymbol(Z).Text().c_str());
  if (!HasAmplitudes(Z)) return heading + "{},\n";
  // C++ takes designators only in the order in which the members are declared, so these parts
  // can't change places here alone.
  return heading + "{.Amp =\n" + GridText(entry.Amp) + ",\n.Phase =\n" + GridText(entry.Phase) +
         ",\n.S = " + (HasIncoherent(Z) ? ListText(entry.S) : "{}") + "},\n";
}

}  // namespace gado
