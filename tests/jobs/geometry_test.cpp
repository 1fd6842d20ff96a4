// The geometry commands and reports, through the real program.

#include <gmock/gmock.h>

#include <cmath>

#include "base/constants.h"
#include "base/count.h"
#include "base/format.h"
#include "numeric/vec3.h"
#include "support/molecules.h"
#include "support/program.h"

namespace gado {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A job up to the point where the molecule "Mol" has this z-matrix.
std::string JobWith(const std::string& zmatrix, const std::string& keys = "") {
  // The formula is derived from the z-matrix itself, so that a test need not state it and the two
  // agree.
  return BaseField("molecules = Mol\n" + keys) + "<Mol>\nformula = " + MoleculeFor(zmatrix).formula +
         "\n</Mol>\nZMATRIX=Mol,FREEZM,<zm>,</zm>\n<zm>\n" + zmatrix + "\n</zm>\n";
}

TEST(GeometryJobs, TheExampleShowsItsDistancesAndErrors) {
  const std::string report = RunExample(TempDir(), "geometry").report;
  EXPECT_THAT(report,
              HasSubstr("    1 stretch    1    2    0    0    1.20610  1.20724  1.20310   0.00050 \n"));
  EXPECT_THAT(report,
              HasSubstr("    6 bend       3    1    4    0                    116.76000   0.40000 \n"));
  EXPECT_THAT(report,
              HasSubstr("    9 o.o.p      2    3    1    4                      0.00000   0.00000 \n"));
  EXPECT_THAT(report, HasSubstr(" H2CO> Angle(3,1,4)=116.0000000000 (0.400000) \n"));

  // Only the hydrogens turn about the a axis.
  const double arm = 1.1003 * std::sin(121.62 * kRadiansPerDegree), A = 505376 / (2 * 1.007825 * arm * arm);
  // The two hydrogens at the distance arm from the axis give the moment 2 m arm², about 1.77, and
  // so a constant of about 285600. The row holds the given constant, the computed one and, at its
  // end, given less computed, here about -3600.
  EXPECT_THAT(NumbersAfter(From(report, "Delta = "), "281970.560000"),
              ElementsAre(DoubleNear(A, 0.1), 0, 1, DoubleNear(281970.56 - A, 0.1)));
}

// SET changes the z-matrix parameter but not yet the geometry. The first PRINT=BOND therefore
// still gives 0.9572, and only after SPESR comes 1.1. Bond 2-1 was set and 3-1 is printed, which
// shows that both bonds share one parameter.
TEST(GeometryJobs, ReportsShowStoredValuesUntilTheyAreRefreshed) {
  const std::string report =
      RunJob(JobWith(kWaterZMatrix) + "PRINT=ALLGEOM,Mol\nSET=BOND,Mol,2,1,1.1\nPRINT=BOND,Mol,1,3\n" +
             "SPESR=Mol\nPRINT=BOND,Mol,3,1\nSET=BOND,Mol,1,3,1.05\nPRINT=ALLGEOM,Mol\nPRINT=ROTCONSTS,Mol\n")
          .report;
  EXPECT_THAT(report,
              HasSubstr(" Mol> r_c(1,3)=0.9572000000 r_a(1,3)=0.957200 r_g(1,3)=0.957200  (0.000000) \n"));
  EXPECT_THAT(report, HasSubstr("r_c(3,1)=1.1000000000"));
  // The second SET has no SPESR after it, yet ALLGEOM shows 1.05: this report, unlike PRINT=BOND,
  // brings the values up to date itself.
  EXPECT_THAT(From(report, "r_c(3,1)"), HasSubstr("1.05000  1.05000  1.05000"));
  EXPECT_THAT(report,
              HasSubstr("         0.000000         0.000000     0.000000    1.0000e+00    0.000000 \n"));
}

// The printed z-matrix is in the unit in which the job reads one, so that it reads back as the same molecule.
TEST(GeometryJobs, AnglesFollowTheirUnit) {
  // The torsion is set as 3,1,2,4 and printed as 4,2,1,3. Read from either end it is the same
  // angle with the same sign.
  const std::string radians = "AngleUnits = radian\n", torsion = "PRINT=TORSION,Mol,4,2,1,3\n";
  const std::string report =
      RunJob(JobWith("O\nO 1 1.4\nH 1 1.0 2 1.7\nH 2 1.0 1 1.7 3 tau\ntau 2.0 0.1 1", radians) +
             "SET=TORSION,Mol,3,1,2,4,-1.5\nSPESR=Mol\n" + torsion + "PRINT=GADOZM,Mol\nPRINT=PARAMS,Mol\n")
          .report;
  EXPECT_THAT(report, HasSubstr(" Mol> Torsion(4,2,1,3)=-1.5000000000 (0.100000) \n"));
  EXPECT_THAT(report, HasSubstr("\n 3 H  1    1.00000000 2    1.70000000\n"));
  EXPECT_THAT(report, HasSubstr("\n tau      -1.50000000         1\n"));
  // PARAMS prints degrees whatever the unit of the job: -1.5 radians are -85.94 degrees, and the
  // error of 0.1 is 5.73.
  EXPECT_THAT(report, HasSubstr("\n tau     -85.94366927       5.72957795         1\n"));

  // Cuts the z-matrix out of the report, from its first atom to the rule below it, to serve as the
  // field of a second job.
  const std::string printed = From(From(report, "GADO Z-Matrix\n"), " 1 O");
  const std::string again =
      RunJob(JobWith(printed.substr(0, printed.find(" ---")), radians) + torsion).report;
  // The angle survives, but the error is now zero, because the printed z-matrix carries the value
  // and the group and no error.
  EXPECT_THAT(again, HasSubstr(" Mol> Torsion(4,2,1,3)=-1.5000000000 (0.000000) \n"));
}

TEST(GeometryJobs, MainInertOrientNamesTheColumns) {
  // Half the distance between the hydrogens of water, which is how far each lies from the middle
  // along the A axis.
  const double z = 0.9572 * std::sin(52.26 * kRadiansPerDegree);
  const std::pair<std::string, int> columnsOfA[] = {
      {"zyx", 2}, {"zxy", 2}, {"xzy", 1}, {"yzx", 1}, {"xyz", 0}};
  // The word is read from its last letter: the letter z marks the A axis, so "zyx" puts A into
  // column 2 and "xyz" into column 0.
  for (const auto& [word, column] : columnsOfA) {
    const std::string keys = "PrintMainInertXYZ = 1\nMainInertOrient = " + word + "\n";
    const std::vector<double> row =
        NumbersAfter(RunJob(JobWith(kWaterZMatrix, keys) + "PRINT=XYZ,Mol\n").report, " 2  H ");
    ASSERT_EQ(Count(row), 5);
    // Two numbers stand before the coordinates in the row, hence the 2. The direction of a
    // principal axis is arbitrary, so only the size is compared.
    EXPECT_NEAR(std::abs(row[2 + column]), z, 1e-11) << word;
    // The letter x marks the axis at right angles to the plane of the molecule, where the
    // coordinate is zero. In "zxy" it has index 1, so row[3] is checked, the middle coordinate.
    EXPECT_NEAR(row[4 - word.find('x')], 0, 1e-11) << word;
  }
}

// The volume that the bonds of the carbon atom span keeps its sign in every order of the columns, and the
// principal frame of the report is not kept.
TEST(GeometryJobs, EveryOrderOfTheColumnsKeepsTheHandOfTheMolecule) {
  // Four different neighbours make the molecule differ from its mirror image. The labels are
  // spelled as the report prints them, to find the rows by.
  const std::vector<std::pair<std::string, Vec3>> atoms = {{" 1  C ", {0, 0, 0}},
                                                           {" 2  H ", {0.63, 0.63, 0.63}},
                                                           {" 3  F ", {-0.78, -0.78, 0.78}},
                                                           {" 4  Cl", {-1.02, 1.02, -1.02}},
                                                           {" 5  Br", {1.11, -1.11, -1.11}}};
  std::string xyz;
  // Cutting four characters drops the number and leaves the element.
  for (const auto& [label, r] : atoms) xyz += Format("%s %f %f %f\n", label.substr(4).c_str(), r.x, r.y, r.z);
  const auto volume = [](const std::vector<Vec3>& r) {
    // The triple product of the bonds to F, Cl and Br, about +3.53 for the given atoms. A turn
    // leaves it alone, while exchanging two columns without changing a sign would make it
    // negative.
    return dot(r[2] - r[0], cross(r[3] - r[0], r[4] - r[0]));
  };
  std::vector<Vec3> given;
  for (const auto& atom : atoms) given.push_back(atom.second);

  for (const char* word : {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"}) {
    // The molecule is printed twice, first in its principal axes and then, after a second base
    // field has switched them off, as it is stored.
    const std::string report =
        RunJob(BaseField(Format("molecules = M\nPrintMainInertXYZ = 1\nMainInertOrient = %s\n", word)) +
               "<M>\nformula = CHFClBr\n</M>\n" + WithField("MOLXYZ=M,XYZGADO", "xyz", xyz) +
               "PRINT=XYZ,M\n" + WithField("BASE=BASE", "again", "PrintMainInertXYZ = 0\n") + "PRINT=XYZ,M\n")
            .report;
    std::vector<Vec3> printed, stored;
    for (const auto& [label, r] : atoms) {
      const std::vector<double> principal = NumbersAfter(report, label);
      // The same labels occur in both tables, so the search for the stored one must start at its
      // own heading.
      const std::vector<double> kept = NumbersAfter(From(report, "z-matrix orientation"), label);
      ASSERT_EQ(Count(principal), 5) << word;
      ASSERT_EQ(Count(kept), 5) << word;
      printed.push_back({principal[2], principal[3], principal[4]});
      stored.push_back({kept[2], kept[3], kept[4]});
    }
    EXPECT_NEAR(volume(printed), volume(given), 1e-9) << word;
    // The stored coordinates must equal the input exactly, with no tolerance: a turn there and
    // back would leave rounding errors.
    EXPECT_EQ(stored, given) << word;
  }
}

TEST(GeometryJobs, ThePrintedZMatrixReadsBackAsTheSameMolecule) {
  // Brings together the forms that are easy to lose in printing: atoms out of order, atoms placed
  // by coordinates, a dummy atom X, parameters used with a minus sign, and parameters with and
  // without errors and groups.
  const std::string zmatrix = R"(2 C 0.1 -yc 0.25
1 N 2 rcn
3 O 2 1.3 1 rno -2
4 H 2 rch 1 a1 3 -tau
5 H 2 rch 1 a1 3 tau
6 D 1 1.01 2 108.5 3 95.0 -1
7 F 3 1.4 2 2.2 1 100.0 2
8 X 1 1.5 2 1.6 3 1.7 -3
10 Cl 3 1.7 2 2.5 1 -tau 4
9 Br xb 2.0 -xb
yc 0.5 4
xb 3.0
rcn 1.45 0.01 1
rno 2.2
rch 1.09 2
a1 109.0 3
tau 118.5 -1)";
  const std::string reports = "PRINT=GADOZM,Mol\nPRINT=XYZ,Mol\n";
  const std::string first = From(RunJob(JobWith(zmatrix) + reports).report, " Mol> GADO Z-Matrix");
  // Makes sure that the report holds the z-matrix at all; otherwise the comparison at the end
  // could be one of two empty texts.
  ASSERT_THAT(first, HasSubstr(" 10  Cl   17 "));
  // The first report up to its Cartesian coordinates becomes the z-matrix of the second job.
  const std::string second = RunJob(JobWith(first.substr(0, first.find("Mol> Cartesian"))) + reports).report;
  // The texts are compared from the heading of the z-matrix to the end, coordinates included, so
  // even a changed last digit fails.
  EXPECT_EQ(From(second.substr(second.find("...Ok")), " Mol> GADO Z-Matrix"), first);
}

TEST(GeometryJobs, DebuggingShowsHowTheZMatrixWasUnderstood) {
  const std::string report = RunJob(JobWith(kEthaneZMatrix, "debug = 3\n")).report;
  // The debug lines count atoms from 0, so RefAt=(0,1,2) means atoms 1, 2 and 3. The third name is
  // empty because the torsion of 120 is a plain number and not a parameter.
  for (const char* line :
       {"RefAt=(0,1,2)  Par=(0.000000,0.000000,120.000000)  ParName=([rch],[acch],[])",
        "Number of bonds must be           7  \n", "Number of bonds                   2  \n",
        "RFZM> Angle 1(acch) = 111.200000 (3) \n", "   2/0/1 0 3/2/1 4/0/1 \n"}) {
    EXPECT_THAT(report, HasSubstr(line));
  }
}

TEST(GeometryJobs, CoordinateFieldsAreReadByTheirCommands) {
  const TempDir dir;
  // Coordinates left out count as zero, which puts O at the origin and the hydrogens on two
  // different axes.
  dir.Write("water.xyz", "O\nH 0.96\nH 0.0 0.97\n");
  const std::string report = RunJob(dir, BaseField("molecules = Mol\ndebug = 1\n") + R"(<Mol>
formula = H2O
</Mol>
FCXYZ=Mol,XYZGADO,<xyz>,</xyz>
GEOMPRN=Mol,INTCGADO,<coords>,</coords>
PRINT=XYZ,Mol
MOLXYZ=Mol,XYZGADO,water.xyz
VIBINTC=Mol,INTCGADO,<coords>,</coords>
PRINT=ANGLE,Mol,2,1,3
PRINT=XYZERR,Mol
SET=BOND,Mol,1,2,1.0
SPESR=Mol
<xyz>
O
H 1.0
H -1.0
</xyz>
<coords>
bend 2 1 3 4
</coords>
)")
                                 .report;
  // PRINT=XYZ follows FCXYZ but comes before MOLXYZ, so the coordinates for the force field do not
  // count as the geometry of the molecule.
  EXPECT_THAT(report, HasSubstr("  Cartesian coordinates of Mol are not ready.\n"));
  EXPECT_THAT(report, Not(HasSubstr("z-matrix orientation")));
  EXPECT_THAT(report, HasSubstr("  Coord   1: type=2  N1=  2  N2=  1  N3=  3  N4=  0 (Gr=4)\n"));
  // A right angle is that of water.xyz. The FCXYZ field has its hydrogens on opposite sides, which
  // would give 180 degrees.
  EXPECT_THAT(report, HasSubstr("Angle(2,1,3)=90.0000000000 (0.000000)"));
  // Cartesian coordinates alone give SET and SPESR nothing to work on, since there is no z-matrix
  // with parameters to change.
  EXPECT_THAT(
      report,
      HasSubstr(" SET> Molecule (Mol) geometry is not ready.\n Molecule (Mol) geometry is not ready.\n"));
}

TEST(GeometryJobs, BadLinesAreReportedAndSkipped) {
  // The order matters: the expected text is the messages joined in this order, and the comparison
  // starts at the first " Bad SET". Only the last message may lack its line break, as it ends the
  // report.
  const std::pair<const char*, const char*> cases[] = {
      {"SET=1", "Bad SET string. (job type not found).\n"},
      {"SET=BOND,1,2,1.0", "Bad SET string. (molecule name not found).\n"},
      {"SET=BOND,Mol,1,2,1", "Bad SET string. (incorrect atoms number).\n"},
      {"SET=BOND,Other,1,2", "Bad SET string. (data not found).\n"},
      {"SET=BOND,Other,1,2,1.0", "Bad SET string. (incorrect molecule name (Other)).\n"},
      {"SET=ANGLE,Mol,1,9,0,1.0", "Bad SET string. (incorrect atom number (9)).\n"},
      {"SET=BOND,Mol,3,4,1.0", "Bad SET string. (dependent distance).\n"},
      {"SET=ANGLE,Mol,3,1,4,100.0", "Bad SET string. (dependent angle).\n"},
      {"SET=TORSION,Mol,4,1,2,6,10.0", "Bad SET string. (dependent torsion).\n"},
      {"SET=BOND,Mol,1,2,-1.0", "Bad SET string. (bad bond length (-1.000000)).\n"},
      {"SET=ANGLE,Mol,3,1,2,200.0", "Bad SET string. (bad bond angle (200.000000000000000)).\n"},
      {"SET=TORSION,Mol,6,2,1,3,360.0", "Bad SET string. (bad dihedral angle (360.000000)).\n"},
      {"SPESR=1", "Bad SPESR string. (mol name not found).\n"},
      {"PRINT=BOND,Other,1,2,3", "Bad PRINT string. (incorrect atoms number).\n"},
      {"PRINT=TORSION,Mol,1,2,3,0", "Bad PRINT string. (incorrect atom number (0)).\n"},
      {"PRINT=GADOZM,Other", "Bad PRINT=GADOZM string. (incorrect molecule name).\n"},
      {"ZMATRIX=Mol,FREEZM,absent", "Reading z-matrix field of Mol. \n Error while open file absent\n"},
      {"ZMATRIX=Mol,OTHER,file", "Bad ZMATRIX string. (incorrect field type=OTHER)."},
  };
  std::string job = JobWith(kEthaneZMatrix), expected;
  for (const auto& [line, message] : cases) {
    job.append(line).append("\n");
    expected.append(" ").append(message);
  }
  // All the lines go into one job, so each message also proves that the bad lines before it did
  // not stop the program.
  const RunResult run = RunJob(job);
  EXPECT_EQ(run.exitCode, 0);
  // Equality, not a search, so an additional message from any of the lines would fail the test.
  EXPECT_EQ(From(run.report, " Bad SET"), expected);
}

// SET takes no value that the z-matrix field would refuse (the messages are among the bad lines above), so
// that the printed z-matrix still reads back.
TEST(GeometryJobs, SetRefusesWhatTheZMatrixReaderRefuses) {
  // Zero length, a negative bond angle and a full turn are each just outside what is allowed. The
  // torsion of -359.5 is inside and must be taken.
  const std::string report = RunJob(JobWith(kEthaneZMatrix) +
                                    "SET=BOND,Mol,2,1,0.0\nSET=ANGLE,Mol,2,1,3,-0.5\n"
                                    "SET=TORSION,Mol,3,1,2,6,-360.0\nSET=TORSION,Mol,3,1,2,6,-359.5\n"
                                    "PRINT=GADOZM,Mol\n")
                                 .report;
  EXPECT_THAT(report, HasSubstr(" Bad SET string. (bad bond length (0.000000)).\n"
                                " Bad SET string. (bad bond angle (-0.500000000000000)).\n"
                                " Bad SET string. (bad dihedral angle (-360.000000)).\n \n Mol> GADO"));
  // The torsion is printed as it was set, not brought to 0.5, and the refused values have left the
  // parameters below unchanged.
  EXPECT_THAT(report, HasSubstr(" 6 H  2            rch 1           acch 3 -359.50000000\n"));
  EXPECT_THAT(report, HasSubstr("  rcc       1.53500000         1\n  rch       1.09400000         2\n"
                                " acch     111.20000000         3\n"));

  // The limits follow the unit of the job: 3.2 is beyond pi and refused, 3.1 is below it and
  // taken. In degrees both would be small, valid angles.
  const std::string radians =
      RunJob(JobWith("O\nH 1 1.0\nH 1 1.0 2 1.8", "AngleUnits = radian\n") +
             "SET=ANGLE,Mol,2,1,3,3.2\nSET=ANGLE,Mol,2,1,3,3.1\nSPESR=Mol\nPRINT=ANGLE,Mol,2,1,3\n")
          .report;
  EXPECT_THAT(radians, HasSubstr(" Bad SET string. (bad bond angle (3.200000000000000)).\n"
                                 " Mol> Angle(2,1,3)=3.1000000000"));
}

// The constants of the molecule do not depend on whether its isotopomer has a geometry; a fit to a constant
// that has nothing to be computed from is refused.
TEST(GeometryJobs, AnIsotopomerWithoutGeometryIsNamed) {
  const std::string water = R"(<W>
formula = OH2
ExpRotA = 800000.0
isotopmols = D2O
</W>
<D2O>
formula = OD2
ExpRotB = 200000.0
</D2O>
ZMATRIX=W,FREEZM,<zm>,</zm>
<zm>
O
H 1 r
H 1 r 2 a
r 0.96 1
a 104.5 0
</zm>
PRINT=XYZ,W
)";
  const std::string settings = "molecules = W\nPrintMainInertXYZ = 1\n";
  // Only W gets a z-matrix. D2O brings a measured constant into the fit without a geometry to
  // compute it from, so MINIMIZE is refused, but the program goes on to STOP with exit code 0.
  const RunResult run = RunJob(BaseField(settings) + water + "MINIMIZE=MOLMW\nSTOP\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::string constants = " Rotational constants (MHz):";
  EXPECT_THAT(From(run.report, constants),
              HasSubstr(" Isotopomer D2O has no geometry: its rotational constants are not computed.\n"));
  EXPECT_THAT(run.report, HasSubstr(" Min> D2O has a measured rotational constant but no geometry.\n"
                                    "  Experiment Init failed (ret=1)\n"));

  std::string alone = water;
  // Removes the only mention of the isotopomer in the field of W, so that this second job treats W
  // alone; the D2O field itself remains.
  alone.replace(alone.find("isotopmols"), std::string("isotopmols = D2O").size(), "");
  const std::string expected = From(RunJob(BaseField(settings) + alone).report, constants);
  // The line of constants from the job without the isotopomer must appear unchanged in the job
  // with it.
  EXPECT_THAT(run.report, HasSubstr(expected.substr(0, expected.find('\n'))));
}

TEST(GeometryJobs, ADynamicMoleculeTakesNoGeometryAndNoTerms) {
  // Mol has a pseudoconformer One, so what describes a geometry belongs there. Five commands offer
  // such data to Mol itself, and each has to be refused without ending the run.
  const std::string report = RunJob(BaseField("molecules = Mol\n") + R"(<Mol>
formula = H2
gedmodel = dynamic
psconfs = One
</Mol>
<One>
</One>
ZMATRIX=Mol,FREEZM,<h2>,</h2>
MOLXYZ=Mol,XYZGADO,<h2>,</h2>
GEDTERMS=Mol,GTRM,<terms>,</terms>
AMPLITUDES=Mol,FREEU,<terms>,</terms>
AMPLITUDES=Mol,SHRINKU,<shrink>,</shrink>
PRINT=XYZ,Mol
PRINT=ALLGEOM,all
<h2>
H 0.0 0.0 0.0
H 0.74 0.0 0.0
</h2>
<terms>
H1 H2 0.74 0.05 0.0
</terms>
<shrink>
  1  H1  H2  0.74  0.05  0.0  0.0  0.0  0
</shrink>
)")
                                 .report;
  EXPECT_THAT(From(report, "z-matrix field"),
              HasSubstr("Mol is dynamic: give the geometry to its pseudoconformers.\n   Z-"));
  EXPECT_THAT(From(report, "xyz field"), HasSubstr("Mol is dynamic"));
  EXPECT_THAT(From(report, "GED terms field"),
              HasSubstr("\n Mol is dynamic: give the GED terms to its pseudoconformers.\n Reading GED "));
  const std::string amplitudes = From(report, "GED amplitudes field");
  const std::string refusal = "\n   Mol is dynamic: give the amplitudes to its pseudoconformers.\n";
  EXPECT_THAT(amplitudes, HasSubstr(refusal + " Reading GED amplitudes"));
  // Both AMPLITUDES commands print the same heading. Dropping the first character breaks the one
  // at the start, so the search finds the second, which must be followed by a refusal of its own.
  EXPECT_THAT(From(amplitudes.substr(1), "GED amplitudes field"), HasSubstr(refusal));
  // The refused fields must leave no trace: PRINT=XYZ finds no coordinates to print.
  EXPECT_THAT(report, Not(HasSubstr("Cartesian coordinates")));
}

}  // namespace
}  // namespace gado
