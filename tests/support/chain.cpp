/*
 * Writes the text of a job for a fluorinated carbon chain of a chosen length. ChainJob puts the
 * molecule's settings first and then one model, or two named ones and a potential if the chain is
 * dynamic. Each model joins a z-matrix, a table of amplitudes and a GF command. Both tables number
 * the atoms alike, carbons before fluorines, and must stay in step.
 */
#include "support/chain.h"

#include <algorithm>
#include <vector>

#include "base/count.h"
#include "base/format.h"
#include "support/program.h"

namespace gado {
namespace {

/// Each kind of parameter has this many groups, which repeat along the chain.
constexpr int kPeriod = 10;

/// The carbon atom that each atom is, or is bonded to. The carbon atoms come first; all count from 1.
std::vector<int> Carriers(int carbons) {
  // For three carbons this gives 1 2 3, then 1 1 1 2 2 3 3 3 for the fluorines.
  std::vector<int> carriers;
  for (int c = 1; c <= carbons; ++c) carriers.push_back(c);
  for (int c = 1; c <= carbons; ++c) carriers.insert(carriers.end(), c == 1 || c == carbons ? 3 : 2, c);
  return carriers;
}

std::string ZMatrixLines(int carbons, const std::string& middleTwist) {
  std::string lines;
  for (int c = 1; c <= carbons; ++c) {
    const int k = c % kPeriod;
    lines += "C";
    if (c > 1) lines += Format(" %d rcc%d", c - 1, k);
    if (c > 2) lines += Format(" %d accc%d", c - 2, k);
    if (c > 3) lines += Format(" %d tau%d", c - 3, c);
    // Atom c turns about the bond between c − 2 and c − 1. With 20 carbons the chosen atom is 12
    // and the bond 10–11, the middle one.
    const std::string twist =
        c == carbons / 2 + 2 && !middleTwist.empty() ? middleTwist : Format("165.0 %d", 31 + k);
    lines += c > 3 ? Format("\ntau%d %s\n", c, twist.c_str()) : "\n";
  }
  for (int c = 1; c <= carbons; ++c) {
    // Fluorines refer to carbons towards the middle, so the references don't run off the ends.
    // This takes at least four carbons: with three, atom 2 would refer to atom 0.
    const int inward = c <= carbons / 2 ? 1 : -1;
    const int count = c == 1 || c == carbons ? 3 : 2;
    for (int f = 0; f < count; ++f) {
      constexpr double kDihedrals[] = {45, -75, 165};
      lines +=
          Format("F %d rcf%d %d 109.0 %d %.1f\n", c, c % kPeriod, c + inward, c + 2 * inward, kDihedrals[f]);
    }
  }
  for (int k = 0; k < kPeriod; ++k) {
    // Groups go in tens: for k = 3 the bonds have 4 and 14, the angle 24, and the twist written
    // above 34.
    lines += Format("rcc%d 1.56 %d\nrcf%d 1.34 %d\naccc%d 114.0 %d\n", k, 1 + k, k, 11 + k, k, 21 + k);
  }
  return lines;
}

/// The amplitude and its group follow the number of carbon atoms in between.
std::string AmplitudeLines(int carbons) {
  const std::vector<int> carriers = Carriers(carbons);
  // The index counts from 0 and the label from 1, without a restart at the fluorines: after 20
  // carbons comes F21.
  const auto label = [&](int atom) { return Format("%s%d", atom < carbons ? "C" : "F", atom + 1); };
  std::string lines;
  for (int i = 0; i < Count(carriers); ++i) {
    for (int j = 0; j < i; ++j) {
      // The cap keeps the groups within 101 to 120. Atoms on one carbon get 0.050 and group 101,
      // those five carbons apart 0.090 and 106.
      const int apart = std::min(std::abs(carriers[i] - carriers[j]), 19);
      lines += Format("%s %s - %.3f 0.0 %d\n", label(i).c_str(), label(j).c_str(), 0.05 + 0.008 * apart,
                      101 + apart);
    }
  }
  return lines;
}

std::string Model(const std::string& name, int carbons, const std::string& middleTwist) {
  return WithField("ZMATRIX=" + name + ",FREEZM", "zm" + name, ZMatrixLines(carbons, middleTwist)) +
         WithField("AMPLITUDES=" + name + ",FREEU", "u" + name, AmplitudeLines(carbons)) + "GF=" + name +
         ",AUTO,0.05\n";
}

}  // namespace

std::string ChainJob(int carbons, int pseudoconformers) {
  const std::string head = BaseField("molecules=Chain\n GFstep=0.05\n GFsmax=36.0\n") +
                           Format("<Chain>\nformula=C%dF%d\n", carbons, 2 * carbons + 2);
  if (pseudoconformers == 1) return head + "</Chain>\n" + Model("Chain", carbons, "");
  return head +
         Format("gedmodel=dynamic\npsconfs=A,B\npcnum=%d\nDynRelaxPln=2\n</Chain>\n", pseudoconformers) +
         Model("A", carbons, "150.0 -1") + Model("B", carbons, "180.0 -1") +
         WithField("POTENTIAL=Chain,FUNC", "pot", "Fourier1\nV3 -5.0\n");
}

}  // namespace gado
