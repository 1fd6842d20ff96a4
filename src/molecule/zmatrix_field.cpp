/*
 * Reads a z-matrix field into cards and variables and hands them to RFZM, which checks them and
 * updates the molecule. Each line is split into tokens and tried as a Cartesian atom, an internal
 * atom and a variable, in that order; the first form that uses up every token wins. The parsers
 * take their Cursor by value, so a failed attempt leaves the position unchanged for the next. A
 * line that fits no form adds nothing to the field.
 */
#include "molecule/zmatrix_field.h"

#include <algorithm>
#include <optional>

#include "base/count.h"
#include "base/tokens.h"
#include "molecule/pseudoconformers.h"
#include "molecule/zmatrix_compile.h"

namespace gado {
namespace {

constexpr int kMaxTokens = 11;
// Names that agree in their first 19 characters become the same name.
constexpr int kMaxZmTokenLength = 49, kMaxNameLength = 19;

/// Walks along the tokens of a line. Each query takes the next token if it is of that kind.
class Cursor {
 public:
  explicit Cursor(const std::vector<std::string>& tokens) : tokens_(tokens) {}

  int Left() const { return Count(tokens_) - next_; }

  std::optional<int> Int() { return Take(Left() > 0 ? ToInt(tokens_[next_]) : std::nullopt); }
  std::optional<double> Real() { return Take(Left() > 0 ? ToReal(tokens_[next_]) : std::nullopt); }

  std::optional<AtomSymbol> Element() {
    if (Left() == 0 || !IsAtomSymbol(tokens_[next_])) return std::nullopt;
    return ToSymbol(tokens_[next_++]);
  }

  /// Any token that is no number and no element.
  std::optional<std::string> Name() {
    if (Left() == 0) return std::nullopt;
    const std::string& token = tokens_[next_];
    // A variable therefore cannot bear the symbol of an element.
    if (IsInt(token) || IsReal(token) || IsAtomSymbol(token)) return std::nullopt;
    return tokens_[next_++].substr(0, kMaxNameLength);
  }

 private:
  template <class Number>
  std::optional<Number> Take(std::optional<Number> number) {
    // Only a successful query moves on, so a token that is not of one kind can still be tried as
    // another.
    if (number) ++next_;
    return number;
  }

  // Copies of a cursor share this vector but have their own position. The tokens must outlive them
  // all.
  const std::vector<std::string>& tokens_;
  int next_ = 0;
};

/// Adds a real or a name to the values of the card.
bool TakeValue(Cursor& cursor, ZmCard& card, int reference = -1) {
  const auto literal = cursor.Real();
  const auto name = literal ? std::nullopt : cursor.Name();
  if (!literal && !name) return false;
  // The array holds three values, and both callers make sure that there is room. A literal leaves
  // the name empty and a name leaves the value 0; the empty name is how the line compiler later
  // recognises a literal.
  card.values[card.valueCount++] = {reference, literal.value_or(0), name.value_or("")};
  return true;
}

/// [mass] x y z
std::optional<ZmCard> AsCartesian(Cursor cursor, ZmCard card) {
  // Four tokens can only be a mass and three coordinates. If the first is not a real, the cursor
  // stays put and the next test rejects the line.
  if (cursor.Left() == 4) card.Mass = cursor.Real().value_or(0);
  if (cursor.Left() != 3) return std::nullopt;
  while (cursor.Left() > 0) {
    if (!TakeValue(cursor, card)) return std::nullopt;
  }
  card.Cart = true;
  return card;
}

/// [mass], up to three pairs of a reference atom and a value, and after two or three of them [subtype]
std::optional<ZmCard> AsInternal(Cursor cursor, ZmCard card) {
  card.Mass = cursor.Real().value_or(0);
  // A single token left after two pairs ends the loop and is read as the subtype below. After
  // fewer pairs it stays unread and rejects the line.
  while (cursor.Left() >= 2 && card.valueCount < 3) {
    const auto number = cursor.Int();
    if (!number || !TakeValue(cursor, card, FromZero(*number))) return std::nullopt;
  }
  if (card.valueCount >= 2) card.Typ = cursor.Int().value_or(0);
  if (cursor.Left() > 0) return std::nullopt;
  return card;
}

/// [number] element ...
std::optional<ZmCard> AsCard(Cursor cursor) {
  ZmCard card;
  card.Num = cursor.Int().value_or(0);
  const auto symbol = cursor.Element();
  if (!symbol) return std::nullopt;
  card.AtSymb = *symbol;
  // Both attempts work on copies, so the mass and values that a failed Cartesian reading has taken
  // do not reach AsInternal.
  if (auto cartesian = AsCartesian(cursor, card)) return cartesian;
  return AsInternal(cursor, card);
}

/// name value [sigma] [group]
std::optional<ZmVar> AsVariable(Cursor cursor) {
  const auto name = cursor.Name();
  const auto value = cursor.Real();
  const auto sigma = cursor.Real();
  const auto group = cursor.Int();
  // A token that no query accepted is still left over here, so one malformed optional entry
  // rejects the whole line.
  if (!name || !value || cursor.Left() > 0) return std::nullopt;
  return ZmVar{*name, *value, sigma.value_or(0), group.value_or(0)};
}

ZmField ReadLines(Report& report, FieldReader& reader) {
  ZmField field;
  for (std::string line; reader.ReadFieldLine(line);) {
    if (IsComment(line)) continue;
    const auto parsed = ZmParseLine(report, line);
    // The order of the cards matters later, because the position of a card decides how many
    // reference pairs it needs.
    if (const auto* card = std::get_if<ZmCard>(&parsed)) field.cards.push_back(*card);
    if (const auto* var = std::get_if<ZmVar>(&parsed)) field.vars.push_back(*var);
  }
  return field;
}

}  // namespace

std::variant<std::monostate, ZmCard, ZmVar> ZmParseLine(Report& report, std::string_view line) {
  std::vector<std::string> tokens = Split(line);
  for (std::string& token : tokens) token.resize(std::min(Count(token), kMaxZmTokenLength));
  // The longest readable line has 10 tokens: number, element, mass, three pairs and a subtype. A
  // line that draws this warning thus fails both parsers below and needs no return here.
  if (Count(tokens) > kMaxTokens) {
    report.OutPrint("Warning: strange string (%s) in z-matrix. Ignored.\n", tokens[kMaxTokens].c_str());
  }
  // Such a number would otherwise leave the line unread, and the message would name what it lacks.
  const auto beyond =
      std::ranges::find_if(tokens, [](const std::string& t) { return IsInt(t) && !ToInt(t); });
  if (beyond != tokens.end()) {
    report.OutPrint("   Integer (%s) beyond 32 bits in z-matrix line: %s\n", beyond->c_str(),
                    std::string(Trimmed(line)).c_str());
    return {};
  }
  if (const auto card = AsCard(Cursor(tokens))) return *card;
  if (const auto var = AsVariable(Cursor(tokens))) return *var;
  return {};
}

bool ReadFreeZM(Report& report, const Settings& settings, Molecule& mol, const FieldSource& source,
                Molecule* parent) {
  return ReadInFrame(report, "Reading z-matrix field of " + mol.name, [&] {
    FieldReader reader(report, source);
    if (!reader.IsOpen()) return false;
    const ZmField field = ReadLines(report, reader);
    if (settings.debug > 0) {
      report.OutPrint("  %d strings in base field of Zm. \n", Count(field.cards));
      report.OutPrint("  %d strings in var  field of Zm. \n", Count(field.vars));
    }
    if (!RFZM(report, settings, mol, field)) {
      report.OutPrint("  Z-matrix check error.\n");
      return false;
    }
    // Has to come after RFZM has succeeded, since whatever waits for this geometry would otherwise
    // find the old one.
    GdynAfterZMatrix(report, settings, parent);
    return true;
  });
}

}  // namespace gado
