/*
 * Checks the readers of second and third order Cartesian force constants on a molecule of two
 * atoms. The constants are simply the numbers 1, 2, 3 and so on, so that a stored value tells
 * which place in the field it was read from. Numbers and Archive build the fields, a Capture holds
 * the file and the report, and the tests look at both the matrices and the messages.
 */
#include "symmetry/force_fields.h"

#include <gmock/gmock.h>

#include "support/capture.h"

namespace gado {
namespace {

using testing::HasSubstr;

/// The numbers 1. to `count`.
std::string Numbers(int count, const std::string& separator) {
  std::string text = "1.";
  for (int k = 2; k <= count; ++k) text += separator + std::to_string(k) + ".";
  return text;
}

/// An archive entry, cut into lines of this width.
std::string Archive(const std::vector<std::string>& sections, char mark = '\\', std::size_t width = 70) {
  // Two marks open each section and three close the entry. The cut into lines heeds neither
  // numbers nor marks, so a reader must join the lines again before it looks for either.
  std::string entry = "1.5,2.5" + std::string(2, mark) + "NImag=0";
  for (const std::string& section : sections) entry += std::string(2, mark) + section;
  entry += std::string(3, mark) + "@";
  std::string lines;
  for (std::size_t at = 0; at < entry.size(); at += width) lines += " " + entry.substr(at, width) + "\r\n";
  return lines;
}

Molecule Diatomic() {
  Molecule mol;
  // The readers get their sizes from this count: 6 coordinates have 6*7/2 = 21 distinct second and
  // 6*7*8/6 = 56 distinct third derivatives.
  mol.nReal = 2;
  return mol;
}

void ExpectCountingTriangle(const Matrix& f) {
  ASSERT_EQ(f.rows(), 6);
  // Row by row through the lower triangle, f(1,0) is 2, f(1,1) is 3 and f(5,5) is 21; the upper
  // triangle must mirror it.
  for (int i = 0, k = 0; i < 6; ++i) {
    for (int j = 0; j <= i; ++j) {
      EXPECT_EQ(f(i, j), ++k);
      EXPECT_EQ(f(j, i), k);
    }
  }
}

TEST(ForceFields, AnArchiveMayBeCutAnywhere) {
  for (const auto& [mark, width] : {std::pair{'\\', 70}, {'\\', 1}, {'|', 3}}) {
    Capture capture;
    Settings settings;
    settings.debug = 2;
    Molecule mol = Diatomic();
    const FieldSource source =
        capture.dir.Field(Archive({Numbers(21, ","), "0.,0.", Numbers(56, ",")}, mark, width));
    ASSERT_TRUE(ReadF2cArch(capture.report, settings, mol, source));
    ASSERT_TRUE(ReadF3cArch(capture.report, settings, mol, source));
    ExpectCountingTriangle(mol.cartFc2);
    // Indices descend in the file: 000, 100, 110, 111, 200, 210, which makes this the sixth.
    EXPECT_EQ(mol.cartFc3(2, 1, 0), 6);
    EXPECT_EQ(mol.cartFc3(5, 5, 5), 56);
    EXPECT_THAT(capture.Text(), HasSubstr("\n   Fc20=[6][5]=20.000000 \n"));
    EXPECT_THAT(capture.Text(), HasSubstr("\n Fc6=[3][2][1]=6.000000 \n"));
  }
}

TEST(ForceFields, FreeFormatPassesOverWords) {
  Capture capture;
  Molecule mol = Diatomic();
  // The last number is 21 with a Fortran exponent.
  const std::string field = "information on nanotubes\n" + Numbers(19, " and\n") + " 20, 0.21D+02";
  ASSERT_TRUE(ReadF2cFree(capture.report, {}, mol, capture.dir.Field(field)));
  ExpectCountingTriangle(mol.cartFc2);
}

TEST(ForceFields, AFaultyFieldIsReportedAndNotStored) {
  const struct {
    decltype(&ReadF2cArch) read;
    std::string field;
    const char* message;
  } cases[] = {
      {ReadF2cFree, Numbers(20, " ") + "\n</f>\n21.\n", "Expected 21 force constants, but found 20 \n"},
      {ReadF2cArch, "</f>\n" + Archive({Numbers(21, ",")}), "Expected 21 force constants, but found 0 \n"},
      {ReadF2cArch, Archive({Numbers(6, ","), Numbers(21, ",")}), "but found 6 \n"},
      {ReadF2cArch, Archive({"1.,2,3."}), "   [2] is not real number. (n=2)\n"},
      {ReadF2cArch, Archive({"0.123456789012345678"}), "   [0.123456789012345678] is strange number.\n"},
      {ReadF3cArch, Archive({Numbers(21, ","), "0.,0."}), "Expected 56 force constants, but found 0 \n"},
  };
  for (const auto& [read, field, message] : cases) {
    Capture capture;
    Molecule mol = Diatomic();
    // A closing tag inside the text ends the field early, so what follows it must not count: the
    // first case has a 21st number there, the second its whole archive.
    EXPECT_FALSE(read(capture.report, {}, mol, {capture.dir.Write("job", "<f>\n" + field), "<f>", "</f>"}));
    EXPECT_THAT(capture.Text(), HasSubstr(message));
    EXPECT_THAT(capture.Screen(), testing::EndsWith("....Err\n"));
    EXPECT_TRUE(mol.cartFc2.empty() && mol.cartFc3.size == 0);
  }
}

}  // namespace
}  // namespace gado
