/*
 * Turns the cards of a field into z-matrix lines whose slots refer to parameters by class and
 * index. A literal gets a parameter of its own, while a variable gets one at its first use and
 * shares it with later slots through the draft's use list. Cards must be added in order, because
 * the number of lines already stored decides how many pairs the next one needs. The first error is
 * reported and ends the work, and the caller then receives no draft.
 */
#include "molecule/zmatrix_lines.h"

#include <cstdlib>
#include <map>
#include <string>

#include "base/count.h"

namespace gado {
namespace {

using enum PrmType;

/// By the subtype without its sign.
constexpr PrmType kSlotClasses[5][3] = {
    {Bond, Angle, Dihedral}, {Bond, Angle, Angle},   {Bond, Bond, Angle},
    {Bond, Bond, Bond},      {Bond, Bond, Dihedral},
};

/// The number by which the message about a missing variable tells the kind of line and the place on it.
int PlaceCode(int k, int agn, int slot) {
  if (k == 1) return 1;
  if (k == 2) return (agn == 0 ? 2 : 4) + slot;
  // From the fourth line on, each subtype has three codes of its own: subtype -2 with slot 1 gives
  // 6 + 6 + 1 = 13.
  return 6 + 3 * std::abs(agn) + slot;
}

/// Only a dihedral and a Cartesian coordinate can be negated; elsewhere a "-" is part of the name.
bool IsNegated(const ZmValue& value, PrmType type) {
  return (type == Dihedral || type == Cart) && value.ParName.starts_with('-');
}

/// Builds the draft line by line.
class LineCompiler {
 public:
  LineCompiler(Report& report, const ZmField& field) : report_(report), field_(field) {
    draft_.use.resize(field.vars.size());
    // With equal names emplace keeps the first, and the second variable would never be found.
    for (int i = 0; i < Count(field.vars); ++i) varIndex_.emplace(field.vars[i].Name, i);
  }

  bool AddLine(const ZmCard& card, int atom) {
    const int slots = card.Cart ? 3 : ZmPairsNeeded(LineIndex());
    if (!card.Cart && !CheckPairs(card, slots)) return false;
    ZmLine line{.atom = atom, .cartesian = card.Cart, .agn = card.Typ, .slots = {}};
    for (int i = 0; i < 3; ++i) {
      // Slots beyond those needed get a class too, but no parameter: their index stays negative,
      // and ZmFromXyz passes over them.
      line.slots[i].type = card.Cart ? Cart : ZmSlotClass(card.Typ, i);
      if (i < slots && !FillSlot(card, i, line.slots[i])) return false;
    }
    draft_.zm.lines.push_back(line);
    return true;
  }

  const ZmDraft& Draft() const { return draft_; }

 private:
  int LineIndex() const { return Count(draft_.zm.lines); }

  bool CheckPairs(const ZmCard& card, int needed) const {
    const int number = LineIndex() + 1;
    // A second line without its pair has a bond of 0, and is rejected for that.
    if (needed > 1 && card.valueCount < needed) {
      report_.OutPrint("  Atom in %d line of Zm needs %d reference atoms.\n", number, needed);
      return false;
    }
    // Subtype 1 differs from subtype 0 only in its third value, which the third line does not
    // have.
    if (needed == 2 && std::abs(card.Typ) == 1) {
      report_.OutPrint("  Atom in %d line of Zm is too early for type %d.\n", number, card.Typ);
      return false;
    }
    for (int i = 0; i < needed && i < card.valueCount; ++i) {
      const int reference = card.values[i].RefAt;
      if (reference >= 0 && reference < Count(field_.cards)) continue;
      report_.OutPrint("  Reference atom %d in %d line of Zm does not exist.\n", reference + 1, number);
      return false;
    }
    return true;
  }

  bool FillSlot(const ZmCard& card, int i, ZmSlot& slot) {
    const ZmValue& value = card.values[i];
    slot.atom = value.RefAt;
    if (value.ParName.empty()) {
      slot.par = AddParam(slot.type, {"", value.Par});
      return true;
    }
    // On a dihedral, "-T1" looks up T1 and stores the factor -1, so two dihedrals can share one
    // variable with opposite signs. On a bond, the whole "-T1" is looked up.
    const bool negated = IsNegated(value, slot.type);
    if (negated) slot.coef = -1;
    const std::string name = value.ParName.substr(negated ? 1 : 0);
    if (const auto var = ZmFindVar(name)) return Bind(*var, slot);

    if (card.Cart) {
      report_.OutPrint("  Parameter [%s] in Z-matrix was not found.\n", name.c_str());
    } else {
      report_.OutPrint("  Parameter (%s) in %d line of Zm not found(%d').\n",
                       (card.Typ == 0 ? name : value.ParName).c_str(), LineIndex() + 1,
                       PlaceCode(LineIndex(), card.Typ, i));
    }
    return false;
  }

  std::optional<int> ZmFindVar(const std::string& name) const {
    const auto found = varIndex_.find(name);
    return found == varIndex_.end() ? std::nullopt : std::optional(found->second);
  }

  /// Gives the slot the parameter of a variable, which its first use makes.
  bool Bind(int index, ZmSlot& slot) {
    const ZmVar& var = field_.vars[index];
    // The reference stays valid during AddParam, because the use list gets its full size in the
    // constructor and only the parameter lists grow.
    ZmSlot& use = draft_.use[index];
    if (use.par < 0) {
      use = {.type = slot.type, .par = AddParam(slot.type, {var.Name, var.Value, var.Sigma, var.Group})};
    }
    // An index has a meaning only within the list of its class. A variable first used as a bond
    // has its parameter among the bonds, so an angle cannot refer to it.
    if (use.type != slot.type) {
      report_.OutPrint("  Parameter (%s) in %d line of Zm is already used for another kind of coordinate.\n",
                       var.Name.c_str(), LineIndex() + 1);
      return false;
    }
    slot.par = use.par;
    return true;
  }

  int AddParam(PrmType type, const ZmParam& param) {
    std::vector<ZmParam>& params = draft_.zm.Params(type);
    params.push_back(param);
    // Parameters are only appended, so the indices handed out stay valid while the lists grow.
    return Count(params) - 1;
  }

  Report& report_;
  const ZmField& field_;
  std::map<std::string, int> varIndex_;
  ZmDraft draft_;
};

}  // namespace

PrmType ZmSlotClass(int agn, int slot) { return kSlotClasses[std::abs(agn)][slot]; }

std::optional<ZmDraft> ZmCompileLines(Report& report, const ZmField& field, std::span<const int> atoms) {
  LineCompiler compiler(report, field);
  for (int k = 0; k < Count(field.cards); ++k) {
    // The span must hold at least one atom for each card.
    if (!compiler.AddLine(field.cards[k], atoms[k])) return std::nullopt;
  }
  return compiler.Draft();
}

}  // namespace gado
