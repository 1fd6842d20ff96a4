#pragma once

#include <optional>
#include <string>

#include "base/constants.h"
#include "base/key_word.h"
#include "platform/machine.h"

namespace gado {

/// Two values of s that differ by no more than this (1/Angstrom) are the same point.
inline constexpr double GfTolerance = 1e-7;

/// A least-squares step takes singular values below this part of the largest for zero.
inline constexpr double SvdTol = 1000 * kEps;

enum class AngleUnit { Degree, Radian };
enum class EnergyUnit { Kcal, Hartree, KJ };
enum class DampType { Constant, Sigma, Linear };
enum class MinimizeMethod { LsqGoldSec, Lsq, GoldSec };
enum class FurKind { Modern, Classic, Old };
enum class BglApprox { Spline, Polynom, ChebPolynom };
enum class StandardGas { CCl4 = 0, C6H6 = 1 };
enum class AxisOrder { Xyz, Xzy, Yxz, Yzx, Zxy, Zyx };

/// The calibration gases by the names that the key "std" and the header of a curve give them.
inline constexpr KeyWord<StandardGas> kStandardGases[] = {{"CCl4", StandardGas::CCl4},
                                                          {"C6H6", StandardGas::C6H6}};

/// The switches, limits and tolerances of a run, named as the keys of the base field that set them.
/// Where an optional one is not given, its user derives a value from the data.
struct Settings {
  std::string jobname;
  bool coolchar = false;
  int debug = 0;
  int CpuNum = CpuCount();
  AngleUnit AngleUnits = AngleUnit::Degree;
  EnergyUnit PotEUnits = EnergyUnit::KJ;
  double Temperature = 298.15;    // K
  double Pressure = 0.986923267;  // atm
  double SymTol = 2.0;

  // Reports
  int Wplot = 79, Hplot = 25;  // characters, lines
  bool PrintMainInertXYZ = false;
  AxisOrder MainInertOrient = AxisOrder::Zyx;
  double FurTermDif = -1;

  // The s grid of the g-functions, 1/Angstrom
  double GFsmin = 0, GFsmax = 60, GFstep = 0.2;

  // Background lines
  BglApprox GedBglApproxType = BglApprox::Spline;
  int Nibgl = 5;

  // Radial distribution
  FurKind FurType = FurKind::Classic;
  bool FurMultR = true, FurDivGf = true;
  std::optional<double> FurRfrom, FurRto;  // Angstrom
  std::optional<double> FurDamp;           // square Angstrom

  // Refinement
  MinimizeMethod MinMethod = MinimizeMethod::LsqGoldSec;
  int MaxIter = 20, MinRobMaxIter = 10;
  DampType dampType = DampType::Sigma;
  double dampValue = 1;  // for DampType::Constant
  bool MinOrthoParams = false;
  double StopMaxDer = 1e-4, StopDeltaMaxDer = 1e-5, StopDeltaQs = 1e-5;
  double StopMaxAdd = 1e-6, StopDeltaMaxAdd = 1e-6;
  double MaxDerErr = 1e-5, MinDerErr = 1e-8;
  double DerErr = 1e-5;  // the present accuracy target of numerical derivatives; refinements adapt it

  // Search
  int SrchTime = 3600;  // seconds
  bool ShowScanInfo = true, PrintScanResults = true;

  // Images
  bool MoveWedArea = true;
  int IntScanIter = 50;
  double IntScanRobNum = 4.685;
  std::optional<double> ImgIntVecNorm, ImgCenVecNorm, ImgSecVecNorm, ImgBglVecNorm;
  bool WriteAsymBglImg = false, WriteCurveImg = true, WriteWeightsImg = false;
  bool ImgPrintIntR = false, ImgPrintIntCorrs = false, ImgPrintAllCorrs = false, ImgPrintBlc = false;

  // Standards
  StandardGas standard = StandardGas::CCl4;  // the key "std"
  int StdMaxIter = 100, StdBglPolPow = 4;
  double StdSecRegNum = 0.001;
  std::optional<double> StdSectorR0;  // mm
  bool StdFindLambda = true, StdVarLambda = false, StdVarSector = true, StdVarScale = true, StdVarBgl = true;
  bool StdPrintCorrs = false, StdPrintResSec = false, StdPrintFinBgl = false;
  std::optional<double> StdScaVecNorm, StdLamVecNorm, StdSecVecNorm, StdBglVecNorm;
};

/// An angle of the job file in radians.
constexpr double ToRadians(AngleUnit unit, double angle) {
  return unit == AngleUnit::Degree ? angle * kRadiansPerDegree : angle;
}

/// An angle in the unit of the reports.
constexpr double FromRadians(AngleUnit unit, double radians) {
  return unit == AngleUnit::Degree ? radians * kDegreesPerRadian : radians;
}

}  // namespace gado
