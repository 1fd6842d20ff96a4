/*
 * Tests the text layer: how numbers are formatted, what a report writes to its file and to the
 * screen, how fields are read from tagged files, and how element symbols and atom labels are
 * understood. Capture supplies the report, a screen and a temporary directory, so the tests
 * compare whole outputs, blanks and line ends included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/elements.h"
#include "base/field_reader.h"
#include "base/format.h"
#include "support/capture.h"

namespace gado {
namespace {

// In the long format -1e7 would need 13 characters with three decimals, one more than the 12 of
// the other values, so it changes to an exponent. In the short format 999.9999 stays in fixed form
// although it rounds to 1000, while 1000.0 itself gets an exponent.
TEST(NumberFormats, KeepThePointInItsColumn) {
  EXPECT_EQ(FmtNumber(1.5, 3), "       1.500");
  EXPECT_EQ(FmtNumber(-10.0, 3), "     -10.000");
  EXPECT_EQ(FmtNumber(9999999.0, 3), " 9999999.000");
  EXPECT_EQ(FmtNumber(-1e7, 3), "-1.000e+07");
  EXPECT_EQ(FmtNumberShort(-1.5, 3), "  -1.500");
  EXPECT_EQ(FmtNumberShort(999.9999, 3), " 1000.000");
  EXPECT_EQ(FmtNumberShort(12345.6, 6), " 1.2346e+04");
  EXPECT_EQ(FmtNumberShort(1000.0, 2), " 1.00e+03");
}

// The percent sign is in the argument, not in the format, and must not be interpreted again. The
// blank before the expected text is the one OutPrint puts in front of a line.
TEST(Report, PassesOnLongTextsAndPercentSignsUnchanged) {
  Capture out;
  const std::string text = "100%s" + std::string(1000, 'x') + "\n";
  out.report.OutPrint("%s", text.c_str());
  EXPECT_EQ(out.dir.Read("report"), " " + text);
}

// This report has a screen but no file. Only the blank that OutPrint adds is dropped; the one
// passed to Write stays.
TEST(Report, ShowsOnTheScreenWhatTheFileDoesNotTakeWithoutTheLeadingBlank) {
  Capture out;
  Report unwritten(out.screen.get());
  unwritten.OutPrint("Error %d\n", 1);
  unwritten.Write(" table");
  unwritten.OutPrint("line\n");
  EXPECT_TRUE(unwritten.WriteFailed());
  EXPECT_EQ(out.Screen(), "Error 1\n tableline\n");
}

// Only numbers count: not the words of names and quoted lines, however they stand.
TEST(Report, CountsTheNumbersThatAreNotFinite) {
  Capture out;
  const double nan = std::nan(""), inf = HUGE_VAL;
  const auto counted = [&](const std::function<void()>& write) {
    // The count runs on over the whole life of the report, so each case is measured as a
    // difference.
    const long before = out.report.NotFiniteCount();
    write();
    return out.report.NotFiniteCount() - before;
  };
  EXPECT_EQ(counted([&] { out.report.OutPrint("%f %e\n", nan, -inf); }), 2);
  // The star in a width or a precision uses up an argument of its own. If it were not counted, the
  // later arguments would be matched with the wrong conversions; here only the infinite long
  // double may count.
  EXPECT_EQ(counted([&] {
              out.report.Write("%*s|%.*f|%ld|%c|%p|%5.2Lf\n", 3, "a", 2, 1.0, 7L, 'x', &out, -1.0L / 0.0L);
            }),
            1);
  // Numbers that were formatted beforehand arrive as strings, yet they count.
  EXPECT_EQ(counted([&] {
              out.report.Write("%12s %s\n", FmtNumberShort(nan, 6).c_str(), FmtNumber(-inf, 3).c_str());
            }),
            2);
  EXPECT_EQ(counted([&] {
              out.report.OutPrint("%s %s [%s] (%s) %d%%\n", "test of inf and nan", "nan.tif", "1 nan 3 1.2",
                                  "inf", 5);
            }),
            0);
  // The cases above add up to 2 + 1 + 2 + 0 = 5, so the nan in the first of these lines makes 6
  // and the second line adds nothing.
  out.report.NoteComputed("  3  X^2:  nan  La = 1.0e-03");
  out.report.NoteComputed("C1  H2  1.0");
  EXPECT_EQ(out.report.NotFiniteCount(), 6);
}

// The first call comes before the bar is enabled and must leave no trace. Each sign is followed by
// a backspace, so that the next one overwrites it.
TEST(Report, TurnsTheBarOnlyWhenAsked) {
  Capture out;
  out.report.ShowCoolChar();
  out.report.EnableCoolChar(true);
  out.report.ShowCoolChar(Report::CoolChar::Restart);
  for (int i = 0; i < 5; ++i) out.report.ShowCoolChar();
  out.report.ShowCoolChar(Report::CoolChar::Erase);
  EXPECT_EQ(out.Screen(), "-\b\\\b|\b/\b-\b\\\b-\b\b");
}

// The brackets show where each delivered line begins and ends, which makes empty lines and missing
// line ends visible.
std::string Lines(Capture& out, const std::string& content) {
  FieldReader field(out.report, NamedField(out.dir.Write("file", content), "a"));
  std::string lines;
  for (std::string line; field.ReadFieldLine(line);) lines += "[" + line + "]";
  return lines;
}

// A tag counts only at the start of a line: the indented one, the one after 98 characters and the
// end tag behind the filler are plain text. The rest of the line after an opening tag is skipped,
// CR LF becomes a single line end, and a second field of the same name is not read.
TEST(FieldReader, DeliversWholeLinesOfTheFirstField) {
  Capture out;
  const std::string filler(297, 'x');
  EXPECT_EQ(Lines(out, " <a>\n<a> rest\r\none\r\n\n</a>\n<a>\ntwo\n</a>\n"), "[one\n][\n]");
  EXPECT_EQ(Lines(out, filler.substr(0, 98) + "<a>\nnot yet\n<a>" + filler + "\n" + filler + "</a>\n</a>"),
            "[" + filler + "</a>\n]");
  EXPECT_EQ(out.Text(), "");
}

TEST(FieldReader, EndsAFieldWithoutEndTagAtTheEndOfTheFileAndSaysWhereItBegan) {
  Capture out;
  EXPECT_EQ(Lines(out, "x\r\n<a\n\n<a>\nno end tag"), "[no end tag]");
  EXPECT_EQ(out.Text(),
            "   End tag (</a>) not found: the field from <a> in line 4 runs to the end of the file.\n");
}

// A file that cannot be opened is only reported by the constructor; closing it is what becomes
// fatal.
TEST(FieldReader, ReportsWhatItCannotOpen) {
  Capture out;
  EXPECT_EQ(Lines(out, "<ab>\n"), "");
  FieldReader device(out.report, {"/dev/zero"});
  EXPECT_EQ(out.Text(), "   First tag (<a>) not found.\n Error while open file /dev/zero\n");
  EXPECT_EQ(FatalMessage([&] { device.Close(); }), "Error close file!");
}

TEST(Elements, MassesLieNearWholeNumbersAndSymbolsLeadBack) {
  for (int Z = 1; Z <= kElementCount; ++Z) {
    EXPECT_EQ(AtomNumber(ElementSymbol(Z)), Z);
    EXPECT_NEAR(IsotopeMass(Z), std::round(IsotopeMass(Z)), 0.11);
  }
  EXPECT_EQ(AtomNumber({'A', 'u'}), 79);
  EXPECT_EQ(AtomNumber({'c', ' '}), 0);
  EXPECT_EQ(DefaultMass({'D', ' '}), 2.0141017778);
  EXPECT_EQ(DefaultMass({'X', ' '}), 0);
}

// The expected text begins with the error, 0 for a good label. The number follows the octal
// prefix, so x010 gives 8, and C08 is an error because 8 is no octal digit.
TEST(Elements, LabelsAreTakenApart) {
  const std::pair<const char*, const char*> cases[] = {
      {"C12", "0 C 12"}, {"12C", "0 C 12"}, {"CL2", "0 CL 2"}, {"x010", "0 x 8"}, {"", "1   0"},
      {"12", "2   0"},   {"Cl", "3 Cl 0"},  {"Xx1", "4   0"},  {"C08", "5 C 0"},
  };
  for (const auto& [text, expected] : cases) {
    const auto [error, sym, number] = ParseAtomLabel(text);
    EXPECT_EQ(Format("%d %s %d", static_cast<int>(error), sym.Text().c_str(), number), expected);
  }
}

}  // namespace
}  // namespace gado
