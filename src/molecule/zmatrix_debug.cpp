/*
 * Reports the stages of a z-matrix compilation: the cards and variables as read, the parameter
 * counts that the subtypes imply, and the finished draft. The three trace functions compare the
 * debug level first and return at once if it is too low. Counts appear from level 1, whole
 * listings only from level 3. Field and draft are read and never changed, so a trace has no effect
 * on the compilation.
 */
#include "molecule/zmatrix_debug.h"

#include <algorithm>
#include <map>

#include "base/count.h"

namespace gado {
namespace {

// The entries of draft.use run parallel to field.vars, so use[i].par is the index of the parameter
// that variable i became, or -1 if no line named it.
void PrintCardsInShort(Report& report, const std::string& name, const ZmField& field, const ZmDraft& draft) {
  report.OutPrint("  %s> molecule Zm info: \n", name.c_str());
  for (const ZmCard& card : field.cards) {
    // The binding always yields three values. Those that the card did not fill print their
    // defaults: reference -1, value 0 and an empty name.
    const auto& [a, b, c] = card.values;
    report.OutPrint("  %d  %c%c ", card.Num, card.AtSymb.first, card.AtSymb.second);
    report.OutPrint("%d %d %d ", a.RefAt, b.RefAt, c.RefAt);
    report.OutPrint("%f %f %f ", a.Par, b.Par, c.Par);
    report.OutPrint("%s %s %s %d \n", a.ParName.c_str(), b.ParName.c_str(), c.ParName.c_str(), card.Typ);
  }
  for (int i = 0; i < Count(field.vars); ++i) {
    const ZmVar& var = field.vars[i];
    report.OutPrint("  %s %f (%f) %d use=%d \n", var.Name.c_str(), var.Value, var.Sigma, var.Group,
                    draft.use[i].par);
  }
}

void PrintParams(Report& report, const char* label, const std::vector<ZmParam>& params) {
  for (int i = 0; i < Count(params); ++i) {
    const ZmParam& param = params[i];
    report.OutPrint("  RFZM> %s %d(%s) = %f (%d) \n", label, i + 1, param.name.c_str(), param.value,
                    param.group);
  }
}

/// 1 bond, 2 angle, 3 dihedral; 0 on a Cartesian line.
int ClassCode(const ZmSlot& slot) {
  // The subtraction gives these codes only while Bond, Angle and Dihedral follow each other in
  // PrmType.
  return slot.type == PrmType::Cart ? 0 : static_cast<int>(slot.type) - static_cast<int>(PrmType::Bond) + 1;
}

/// In the order of the atoms, and each from its last pair to its first.
void PrintLines(Report& report, std::vector<ZmLine> lines) {
  // The lines came in by value, so sorting reorders a copy and the draft keeps the order of the
  // field.
  std::ranges::sort(lines, {}, &ZmLine::atom);
  report.OutPrint("  a1/a2/a3/agn/t1/t2/t3/par1/par2/par3 \n");
  for (const ZmLine& line : lines) {
    const auto& [a, b, c] = line.slots;
    report.OutPrint("  %d/%d/%d %d %d/%d/%d %d/%d/%d \n", c.atom, b.atom, a.atom, line.agn, ClassCode(c),
                    ClassCode(b), ClassCode(a), std::max(c.par, 0), std::max(b.par, 0), std::max(a.par, 0));
  }
}

}  // namespace

void TraceZmInput(Report& report, int debug, const std::string& name, const ZmField& field) {
  if (debug <= 2) return;
  report.OutPrint("  %s> molecule Zm info: \n", name.c_str());
  for (const ZmCard& card : field.cards) {
    const auto& [a, b, c] = card.values;
    report.OutPrint("  %d  %c%c Mass=%f ", card.Num, card.AtSymb.first, card.AtSymb.second, card.Mass);
    report.OutPrint("RefAt=(%d,%d,%d) ", a.RefAt, b.RefAt, c.RefAt);
    report.OutPrint("Par=(%f,%f,%f) ", a.Par, b.Par, c.Par);
    report.OutPrint("ParName=([%s],[%s],[%s]) Typ=%d Cart=%d \n", a.ParName.c_str(), b.ParName.c_str(),
                    c.ParName.c_str(), card.Typ, card.Cart);
  }
  if (!field.vars.empty()) report.OutPrint("  Z-matrix parameters:\n");
  for (const ZmVar& var : field.vars) {
    // No draft is at hand here, so the use column holds a constant -1.
    report.OutPrint("  %s %f %f %d use=%d \n", var.Name.c_str(), var.Value, var.Sigma, var.Group, -1);
  }
}

void TraceZmExpectedCounts(Report& report, int debug, const ZmField& field) {
  if (debug <= 0) return;
  std::map<PrmType, int> counts;
  for (int k = 0; k < Count(field.cards); ++k) {
    const ZmCard& card = field.cards[k];
    // A Cartesian card adds nothing to the counts but still advances k, so it takes up one of the
    // first three places.
    if (card.Cart) continue;
    // Four internal cards of subtype 0 need 0, 1, 2 and 3 pairs, which makes 3 bonds, 2 angles and
    // 1 dihedral. From the fourth card on, the subtype is an index into a table and must lie
    // within -4..4.
    for (int slot = 0; slot < ZmPairsNeeded(k); ++slot) ++counts[ZmSlotClass(k < 3 ? 0 : card.Typ, slot)];
  }
  report.OutPrint("  RFZM> From Types of strings: \n");
  // Indexing the map inserts a 0 for a class that no line called for, so it prints as 0.
  report.OutPrint("  RFZM> Number of bonds must be           %d  \n", counts[PrmType::Bond]);
  report.OutPrint("  RFZM> Number of bond angles must be     %d  \n", counts[PrmType::Angle]);
  report.OutPrint("  RFZM> Number of dihedral angles must be %d  \n", counts[PrmType::Dihedral]);
}

void TraceZmDraft(Report& report, int debug, const std::string& name, const ZmField& field,
                  const ZmDraft& draft) {
  if (debug <= 0) return;
  const ZMatrix& zm = draft.zm;
  if (debug > 2) PrintCardsInShort(report, name, field, draft);
  report.OutPrint("  RFZM> Number of founded parameters:\n");
  // These can be lower than the expected counts, since a shared variable is one parameter: two
  // bonds that name the same variable count as 2 there and as 1 here.
  report.OutPrint("  RFZM> Number of bonds                 %3d  \n", Count(zm.bonds));
  report.OutPrint("  RFZM> Number of bond angles           %3d  \n", Count(zm.angles));
  report.OutPrint("  RFZM> Number of dihedral angles       %3d  \n", Count(zm.dihedrals));
  report.OutPrint("  RFZM> Number of cartesian coordinates %3d  \n", Count(zm.carts));
  if (debug <= 2) return;
  report.OutPrint("  RFZM> Var/Num/Name/Value/Group: \n");
  PrintParams(report, "Bond", zm.bonds);
  PrintParams(report, "Angle", zm.angles);
  PrintParams(report, "Dangle", zm.dihedrals);
  PrintLines(report, zm.lines);
}

}  // namespace gado
