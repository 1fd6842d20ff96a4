// The checks that commands have in common, and the lists of the base field.

#include <gmock/gmock.h>

#include "base/format.h"
#include "base/tokens.h"
#include "support/images.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The number beside each list is the exit code: 1 where the bare keyword ends the program, 0 where
// it is only reported. A new command belongs in the list that matches its kind.
TEST(CommandLines, AKeywordAloneIsFatalOrReportedByItsKind) {
  const std::pair<const char*, int> kinds[] = {
      {"AUTOGROUP AVERAGE BASE BGL CALCTHERMO FCXYZ FUR GF IBGL IMAGE INT PLOT POTENTIAL PRINT SBGL SECTOR "
       "SET SMS SPESR VIBPBM WEDGE",
       1},
      {"AMPLITUDES F2C F3C GEDTERMS GEOMPRN MINIMIZE MOLXYZ ROBUSTM SEARCH SYMCOORDS THERMOFREQ VIBINTC "
       "ZMATRIX",
       0},
  };
  for (const auto& [keywords, exitCode] : kinds) {
    for (const std::string& keyword : Split(keywords)) {
      // Each keyword needs a job of its own, because a fatal one would keep the rest from being
      // tried.
      const RunResult run = RunJob(keyword + "=\n");
      EXPECT_EQ(run.exitCode, exitCode) << keyword;
      // The full stop after "string" is optional in the pattern, as the commands differ in it.
      EXPECT_THAT(run.report, ContainsRegex(" Bad " + keyword + " string\\.? \\(ret=5\\)\\.\n"));
    }
  }
}

TEST(CommandLines, AFieldCommandChecksSyntaxThenMoleculeThenType) {
  const std::string start = BaseField("molecules = M") + "<M>\nformula = HF\n</M>\n";
  for (const std::string& keyword :
       Split("AMPLITUDES F2C F3C GEDTERMS GEOMPRN MOLXYZ SYMCOORDS THERMOFREQ VIBINTC ZMATRIX")) {
    std::string job = start;
    // Three tags and five tags both break the syntax. The third line names the unknown molecule N
    // and also the unknown type T, and only the name is reported, which fixes the order of the
    // checks. The last names the real molecule M, so that its type is reached.
    for (const char* arguments : {"=N,T\n", "=N,T,a,b,c\n", "=N,T,file\n", "=M,T,a,b\n"}) {
      job += keyword + arguments;
    }
    const RunResult run = RunJob(job);
    const std::string bad = " Bad " + keyword + " string. \\(incorrect ";
    EXPECT_EQ(run.exitCode, 0) << keyword;
    // The end of the pattern anchors the report's end, so a second complaint about the same line
    // would fail the test.
    EXPECT_THAT(run.report, ContainsRegex("(" + bad + "syntax\\).\n){2} [^\n]* name \\(N\\) in " + keyword +
                                          " [^\n]*\n" + bad + "field type=T\\).\n?$"));
  }
}

// The names share their first 90 characters and differ only in the number behind them. If they
// were cut there, all twelve would become one name.
TEST(BaseLists, LoseNoNameHoweverLong) {
  const TempDir dir;
  std::string keys, fields, name;
  for (int i = 1; i <= 12; ++i) {
    name = std::string(90, 'n') + std::to_string(i);
    WriteImage(dir, name + ".tif", RasterOf({{i}}));
    keys += Format("molecules = %s\npicfiles = %s.tif\n", name.c_str(), name.c_str());
    fields += ImageField(name, "formula = HF\namount = 0.05") + ImageField(name + ".tif", "");
  }
  const RunResult run = RunJob(dir, BaseField(keys) + fields + "PRINT=INFO\nPRINT=IMGINFO\n");
  EXPECT_EQ(run.exitCode, 0);
  // After the loop the name is that of the twelfth entry, so finding it shows that the whole list
  // was kept, and "Image 12" that no picture before it was lost.
  EXPECT_THAT(run.report, HasSubstr("   [" + name + "]\n"));
  EXPECT_THAT(run.report, HasSubstr("    Image 12: \n      File: " + name + ".tif \n"));
}

TEST(BaseLists, AMoleculeNamedTwiceIsMadeOnce) {
  const std::string report = RunJob(BaseField("molecules = A, B, A") +
                                    "<A>\nformula = HF\n</A>\n<B>\nformula = CO\n</B>\nPRINT=INFO\n")
                                 .report;
  EXPECT_THAT(report, HasSubstr(" Warning! Molecule A is named twice in [molecules]. The second is ignored.\n"
                                "   Reading A information field.\n   Reading B information field.\n ...Ok"));
  // The part of the report from the heading of A on must hold B, and the part from B on must hold
  // no second A. Together they fix the order and the number of the molecules.
  EXPECT_THAT(From(report, "   [A]\n"), HasSubstr("   [B]\n"));
  EXPECT_THAT(From(report, "   [B]\n"), Not(HasSubstr("[A]")));
}

// The field <1> names no molecules, so A is still there for the first PRINT=INFO. The field <2>
// names B, which warns and then puts B in the place of A.
TEST(BaseLists, ALaterFieldReplacesTheMoleculesOnlyIfItNamesSome) {
  const std::string report = RunJob(BaseField("molecules = A") + R"(<A>
formula = HF
</A>
BASE=BASE,<1>,</1>
<1>
</1>
PRINT=INFO
BASE=BASE,<2>,</2>
<2>
molecules = B
</2>
<B>
formula = CO
</B>
PRINT=INFO
)")
                                 .report;
  const std::string warning = "Warning! All molecules will be destroyed.\n";
  EXPECT_THAT(report, HasSubstr("   [A]\n    Brutto: HF\n"));
  EXPECT_THAT(From(report, warning), HasSubstr("   [B]\n    Brutto: CO\n"));
  // The search starts at the warning because A rightly stands in the report before it.
  EXPECT_THAT(From(report, warning), Not(HasSubstr("[A]")));
}

TEST(Typos, AreWarnedOfWithTheirLineAndThenPassedOver) {
  const TempDir dir;
  WriteImage(dir, "p.tif", RasterOf({{1}}));
  const RunResult run = RunJob(dir, R"(BASE=BASE,<base>,</base>
<base>
molecules = M
picfiles = p.tif
GedBglAproxType = polynom
  # a comment, indented
</base>
<M>
  formula = HF
  fromula = HF
</M>
<p.tif>
NozToPlat = 250.0
</p.tif>
MINIMISE=GEDSMS,1-1,2-1
PRINT=PARAM,all
PLOT=SMSS
PRINT=INT,TSMX
PLOT=SMS,XX
PRINT=PARAMS,M,XX
PRINT=INFO
)");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* warning : {
           " Warning! [GedBglAproxType] key is unknown. Line 5 ignored: GedBglAproxType = polynom\n",
           " Warning! [fromula] key is unknown. Line 10 ignored: fromula = HF\n",
           " Warning! [NozToPlat] key is unknown. Line 13 ignored: NozToPlat = 250.0\n",
           " Warning! [MINIMISE] is no command. Line 15 ignored: MINIMISE=GEDSMS,1-1,2-1\n",
           " Warning! [PARAM] is no PRINT word. Line 16 ignored: PRINT=PARAM,all\n",
           " Warning! [SMSS] is no PLOT word. Line 17 ignored: PLOT=SMSS\n",
           " Warning! [TSMX] is no PRINT word. Line 18: PRINT=INT,TSMX\n",
           " Warning! [XX] is no PLOT word. Line 19: PLOT=SMS,XX\n",
           " Warning! [XX] is no PRINT word. Line 20: PRINT=PARAMS,M,XX\n",
       }) {
    EXPECT_THAT(run.report, HasSubstr(warning));
  }
  EXPECT_THAT(From(run.report, "Line 18: "),
              HasSubstr(" GED curves. \n"));  // a later unknown word is left out
  // The misspelt key asked for a polynom, so the spline shows that it had no effect.
  EXPECT_THAT(run.report, HasSubstr("Bgl approximation type: cubic spline"));
  EXPECT_THAT(run.report, Not(HasSubstr("indented")));
}

// Cut to 32 bits, 4294967298 would be the atom 2147483647 and two such groups one group.
TEST(CommandLines, AnIntegerBeyond32BitsLeavesItsLineUndone) {
  const RunResult run = RunJob(BaseField("molecules = M") + R"(<M>
formula = HF
</M>
MOLXYZ=M,XYZGADO,<xyz>,</xyz>
<xyz>
H 0.0 0.0 0.0
F 0.92 0.0 0.0
</xyz>
PRINT=BOND,M,1,4294967298
BGL=1,1-99999999999
PRINT=BOND,M,-0x80000000,2
PRINT=BOND,M,1,2
STOP
)");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(
      run.report,
      HasSubstr(" Warning! [4294967298] is beyond 32 bits. Line 13 ignored: PRINT=BOND,M,1,4294967298\n"
                " Warning! [99999999999] is beyond 32 bits. Line 14 ignored: BGL=1,1-99999999999\n"
                " Bad PRINT string. (incorrect atom number (-2147483648)).\n"));
  // The last PRINT=BOND still gives the distance between the two atoms of the field, so the bad
  // lines before it did no harm.
  EXPECT_THAT(run.report, HasSubstr(" M> r_c(1,2)=0.9200000000"));
}

// The counterpart of the test above: a MINIMISE at the start of a line is warned of, but written
// small or indented it passes as text, like a sentence or a PLATE line. A false warning on any of
// these would fail the last check.
TEST(Typos, NoWarningForLinesThatMeanWhatTheySay) {
  const std::string job = BaseField("molecules = M\n # settings\nMaxIter = 5  # five") + R"(<M>
formula = HF
</M>
minimise=GEDSMS,1-1
 MINIMISE=GEDSMS,1-1
Round 1: refine the bonds
PLATE distance=1 NtoP=500 Lam=0.05
V2 = -7.7  10
RENUM=1-2,2-1
POTCOEFG=2-3
PRINT=INFO
PRINT=SMS,TSMS,DSMS
PRINT=PARAMS,M
PRINT=PARAMS,all
# PRINT=PARAM ; of all
STOP # the end
)";
  const RunResult run = RunJob(job);
  EXPECT_EQ(run.exitCode, 0);
  // STOP is obeyed although a comment follows it on its line.
  EXPECT_THAT(run.report, HasSubstr("Normal program stop."));
  EXPECT_THAT(run.report, Not(HasSubstr("Warning")));
}

}  // namespace
}  // namespace gado
