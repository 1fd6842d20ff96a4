/*
 * Replaces the first points of an existing curve by the "s sM" lines of a tagged block. ReadSMS
 * passes each line to StorePoint, which either stores it or reports why not, and a shared counter
 * gives the next free place. The curve must have its arrays already, because their size limits how
 * many lines are taken.
 */
#include "diffraction/sms_field.h"

#include <cmath>

#include "base/fatal_error.h"
#include "base/file.h"
#include "base/number_scanner.h"
#include "base/word_block.h"

namespace gado {
namespace {

constexpr BlockSyntax kSmsBlock = {
    {.length = 98, .shown = 99, .prefix = "GintRSMS> "},
    "Experimental sM(s) field for not found.\n",
    "Multiple experimental sM(s) fields found.\n",
    "Experimental sM(s) field for not closed! End Tag (%s) not found!\n",
};

/// 1/Angstrom
constexpr double kMaxS = 70, kMaxSms = 300;

/// Stores the line as point `k` if it is a good one.
bool StorePoint(Report& report, IntCurve& curve, int k, const std::string& line) {
  NumberScanner numbers(line);
  const std::optional<double> s = numbers.Real(), sM = numbers.Real();
  // Tested first, because with k at the end of the arrays there is no place left to write to.
  if (k == Count(curve.s)) {
    report.OutPrint(" ReadSMS> line %d ignored! (Points number exceeded) \n", k);
  } else if (!s || !sM) {
    report.OutPrint(" ReadSMS> line %d ignored! (Two numbers expected) \n", k);
  } else if (*s < 0 || *s > kMaxS) {
    report.OutPrint(" ReadSMS> line %d ignored! (S=%f) \n", k, *s);
  } else if (std::abs(*sM) > kMaxSms) {
    report.OutPrint(" ReadSMS> line %d ignored! (sMs=%f) \n", k, *sM);
  } else {
    curve.s[k] = *s;
    curve.sMexp[k] = *sM;
    return true;
  }
  return false;
}

}  // namespace

void ReadSMS(Report& report, IntCurve& curve, CurveRef ref, const FieldSource& source) {
  const int d = ref.dist + 1, c = ref.curve + 1;
  report.OutPrint("Reading experimental sM(s). [%d-%d]. \n", d, c);
  const File file = OpenInput(source.path);
  if (!file) FatalError("ReadSMS> Error while open file %s \n", source.path.c_str());
  report.Screen("Reading %d distance %d curve sMs....", d, c);
  report.ShowCoolChar(Report::CoolChar::Restart);
  // Advances only when a line was stored, so the points have no holes: a good, a bad and a good
  // line fill places 0 and 1. With fewer good lines than points, the rest of the curve keeps its
  // old values.
  int stored = 0;
  ForEachBlockLine(report, file.get(), source, kSmsBlock, [&](const std::string& line) {
    if (StorePoint(report, curve, stored, line)) ++stored;
  });
  // Looks at the whole curve, including old points behind the new ones, and only warns.
  if (!is_ascending(curve.s)) {
    report.OutPrint(" ReadSMS> Warning! The s of curve %d-%d do not ascend. \n", d, c);
  }
  report.ShowCoolChar(Report::CoolChar::Erase);
  report.Screen("Ok\n");
}

}  // namespace gado
