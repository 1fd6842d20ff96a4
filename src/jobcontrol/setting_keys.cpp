/*
 * Maps the keys of the base field to members of Settings. ApplySettingKey hands a line to ApplyKey
 * together with kSettingKeys, where each row pairs a key with the function that reads its value.
 * Most rows use the ready-made readers for integers, reals and words, given the member and the
 * range or word list it accepts. The three functions written out here serve keys that need more:
 * free text, a choice between word and number, or several members set from one value.
 */
#include "jobcontrol/setting_keys.h"

#include <algorithm>

namespace gado {
namespace {

/// A graph takes a character for each cell.
constexpr KeyRange kPlotSizes = {.low = 1, .high = 2000};

// The word lists are template arguments of WordKey, so they must be constants with static storage,
// as they are at namespace scope. Yes and no serve ShowScanInfo, PrintScanResults and MoveWedArea;
// the settings read by IntKey take numbers instead.
constexpr KeyWord<bool> kYesNo[] = {{"yes", true}, {"no", false}};
constexpr KeyWord<AngleUnit> kAngleUnits[] = {{"degree", AngleUnit::Degree}, {"radian", AngleUnit::Radian}};
// The word "au" selects the hartree, the atomic unit of energy.
constexpr KeyWord<EnergyUnit> kEnergyUnits[] = {
    {"au", EnergyUnit::Hartree}, {"kcal", EnergyUnit::Kcal}, {"kJ", EnergyUnit::KJ}};
// DampType::Constant is missing on purpose of the list's use: it is chosen by giving a number,
// which ReadDamp handles.
constexpr KeyWord<DampType> kDampTypes[] = {{"sigma", DampType::Sigma}, {"linear", DampType::Linear}};
constexpr KeyWord<FurKind> kFurTypes[] = {
    {"modern", FurKind::Modern}, {"old", FurKind::Old}, {"classic", FurKind::Classic}};
constexpr KeyWord<MinimizeMethod> kMinMethods[] = {{"lsqgoldsec", MinimizeMethod::LsqGoldSec},
                                                   {"goldsec", MinimizeMethod::GoldSec},
                                                   {"lsq", MinimizeMethod::Lsq}};
constexpr KeyWord<BglApprox> kBglTypes[] = {
    {"spline", BglApprox::Spline}, {"polynom", BglApprox::Polynom}, {"chebpolynom", BglApprox::ChebPolynom}};
// These are all 3 * 2 * 1 = 6 orders of the three axes.
constexpr KeyWord<AxisOrder> kAxisOrders[] = {{"xyz", AxisOrder::Xyz}, {"xzy", AxisOrder::Xzy},
                                              {"yxz", AxisOrder::Yxz}, {"yzx", AxisOrder::Yzx},
                                              {"zxy", AxisOrder::Zxy}, {"zyx", AxisOrder::Zyx}};

/// The name is the rest of the line as it stands, commas and blanks included.
void ReadJobName(const KeyLine& line, Settings& settings) {
  // The name must stand in the text just as Name() returns it, since the search result is used
  // without a test. For "jobname = Run 1, hot" the rest is first " = Run 1, hot" and, once the
  // leading blanks and equals signs are gone, "Run 1, hot".
  std::string_view rest = line.text.substr(line.text.find(line.Name()) + line.Name().size());
  // If nothing but separators follows, the search returns npos, and removing that many characters
  // would be undefined. The minimum cuts it to the length, which leaves an empty name.
  rest.remove_prefix(std::min(rest.find_first_not_of(" =\r\n"), rest.size()));
  // Without a line break, find returns npos and substr takes everything that is left.
  settings.jobname = rest.substr(0, rest.find('\n'));
}

/// A word picks a damping schedule, a real a constant factor.
void ReadDamp(const KeyLine& line, Settings& settings) {
  // A second string on the line is taken as the schedule's word, and dampValue then stays as it
  // was. With neither a word nor a number the line changes nothing.
  if (line.tokens.strs.size() > 1) return WordKey<&Settings::dampType, kDampTypes>(line, settings);
  if (line.tokens.reals.empty()) return;
  // Both members change only once the number is accepted, so a refused one leaves the earlier
  // damping whole. An accepted 0.5 gives DampType::Constant with dampValue 0.5.
  if (const auto factor = line.Real(kNotNegative)) {
    settings.dampType = DampType::Constant;
    settings.dampValue = *factor;
  }
}

/// Derivatives must be known better than the limit that they are held against.
void ReadStopMaxDer(const KeyLine& line, Settings& settings) {
  const auto limit = line.Real(kPositive);
  if (!limit) return;
  settings.StopMaxDer = *limit;
  // A limit of 0.01 gives 0.001 for MaxDerErr and DerErr, and 0.000001 for MinDerErr. The keys
  // MaxDerErr and MinDerErr write to the same members, so whichever line is applied last wins: to
  // keep values of their own, they must come after StopMaxDer.
  settings.MaxDerErr = settings.DerErr = 0.1 * *limit;
  // This reads the MaxDerErr set just above, so the two lines can't change places.
  settings.MinDerErr = 0.001 * settings.MaxDerErr;
}

// A new setting needs a row here, and its range decides what is accepted: kPositive refuses 0,
// which suits step counts and tolerances, while kNotNegative lets it through. FurTermDif is the
// one key that takes any real, negative ones included. In the rows that name a member the key is
// spelled like it, except that "std" fills Settings::standard. jobname, damp and StopMaxDer name a
// function instead, so look there for what they change.
constexpr Key<Settings> kSettingKeys[] = {
    {"jobname", ReadJobName},
    {"coolchar", IntKey<&Settings::coolchar, kZeroToOne>},
    {"debug", IntKey<&Settings::debug, kNotNegative>},
    {"MaxIter", IntKey<&Settings::MaxIter, kNotNegative>},
    {"damp", ReadDamp},
    {"GFsmin", RealKey<&Settings::GFsmin, kNotNegative>},
    {"GFsmax", RealKey<&Settings::GFsmax, kNotNegative>},
    {"GFstep", RealKey<&Settings::GFstep, kNotNegative>},
    {"Wplot", IntKey<&Settings::Wplot, kPlotSizes>},
    {"Hplot", IntKey<&Settings::Hplot, kPlotSizes>},
    {"AngleUnits", WordKey<&Settings::AngleUnits, kAngleUnits>},
    {"PotEUnits", WordKey<&Settings::PotEUnits, kEnergyUnits>},
    {"ShowScanInfo", WordKey<&Settings::ShowScanInfo, kYesNo>},
    {"PrintScanResults", WordKey<&Settings::PrintScanResults, kYesNo>},
    {"MaxDerErr", RealKey<&Settings::MaxDerErr, kPositive>},
    {"MinDerErr", RealKey<&Settings::MinDerErr, kPositive>},
    {"FurType", WordKey<&Settings::FurType, kFurTypes>},
    {"std", WordKey<&Settings::standard, kStandardGases>},
    {"MoveWedArea", WordKey<&Settings::MoveWedArea, kYesNo>},
    {"StopMaxDer", ReadStopMaxDer},
    {"StopDeltaMaxDer", RealKey<&Settings::StopDeltaMaxDer, kPositive>},
    {"StopDeltaQs", RealKey<&Settings::StopDeltaQs, kPositive>},
    {"StopMaxAdd", RealKey<&Settings::StopMaxAdd, kPositive>},
    {"StopDeltaMaxAdd", RealKey<&Settings::StopDeltaMaxAdd, kPositive>},
    {"Nibgl", IntKey<&Settings::Nibgl, kPositive>},
    {"StdMaxIter", IntKey<&Settings::StdMaxIter, kPositive>},
    {"FurMultR", IntKey<&Settings::FurMultR, kNotNegative>},
    {"IntScanIter", IntKey<&Settings::IntScanIter, kPositive>},
    {"MinOrthoParams", IntKey<&Settings::MinOrthoParams, kNotNegative>},
    {"WriteAsymBglImg", IntKey<&Settings::WriteAsymBglImg, kNotNegative>},
    {"WriteCurveImg", IntKey<&Settings::WriteCurveImg, kNotNegative>},
    {"WriteWeightsImg", IntKey<&Settings::WriteWeightsImg, kNotNegative>},
    {"CpuNum", IntKey<&Settings::CpuNum, kPositive>},
    {"ImgPrintIntR", IntKey<&Settings::ImgPrintIntR, kNotNegative>},
    {"PrintMainInertXYZ", IntKey<&Settings::PrintMainInertXYZ, kNotNegative>},
    {"MinMethod", WordKey<&Settings::MinMethod, kMinMethods>},
    {"MinRobMaxIter", IntKey<&Settings::MinRobMaxIter, kPositive>},
    {"SrchTime", IntKey<&Settings::SrchTime, kPositive>},
    {"ImgPrintIntCorrs", IntKey<&Settings::ImgPrintIntCorrs, kNotNegative>},
    {"ImgPrintAllCorrs", IntKey<&Settings::ImgPrintAllCorrs, kNotNegative>},
    {"FurRfrom", RealKey<&Settings::FurRfrom, kPositive>},
    {"FurRto", RealKey<&Settings::FurRto, kPositive>},
    {"IntScanRobNum", RealKey<&Settings::IntScanRobNum, kPositive>},
    {"StdSecRegNum", RealKey<&Settings::StdSecRegNum, kPositive>},
    {"ImgIntVecNorm", RealKey<&Settings::ImgIntVecNorm, kNotNegative>},
    {"ImgCenVecNorm", RealKey<&Settings::ImgCenVecNorm, kNotNegative>},
    {"ImgSecVecNorm", RealKey<&Settings::ImgSecVecNorm, kNotNegative>},
    {"ImgBglVecNorm", RealKey<&Settings::ImgBglVecNorm, kNotNegative>},
    {"FurDamp", RealKey<&Settings::FurDamp, kNotNegative>},
    {"FurDivGf", IntKey<&Settings::FurDivGf, kNotNegative>},
    {"StdFindLambda", IntKey<&Settings::StdFindLambda, kNotNegative>},
    {"StdVarLambda", IntKey<&Settings::StdVarLambda, kNotNegative>},
    {"StdVarSector", IntKey<&Settings::StdVarSector, kNotNegative>},
    {"StdVarScale", IntKey<&Settings::StdVarScale, kNotNegative>},
    {"StdVarBgl", IntKey<&Settings::StdVarBgl, kNotNegative>},
    {"StdSectorR0", RealKey<&Settings::StdSectorR0, kPositive>},
    {"StdPrintCorrs", IntKey<&Settings::StdPrintCorrs, kNotNegative>},
    {"StdPrintResSec", IntKey<&Settings::StdPrintResSec, kNotNegative>},
    {"StdPrintFinBgl", IntKey<&Settings::StdPrintFinBgl, kNotNegative>},
    {"GedBglApproxType", WordKey<&Settings::GedBglApproxType, kBglTypes>},
    {"StdBglPolPow", IntKey<&Settings::StdBglPolPow, kNotNegative>},
    {"StdScaVecNorm", RealKey<&Settings::StdScaVecNorm, kNotNegative>},
    {"StdLamVecNorm", RealKey<&Settings::StdLamVecNorm, kNotNegative>},
    {"StdSecVecNorm", RealKey<&Settings::StdSecVecNorm, kNotNegative>},
    {"StdBglVecNorm", RealKey<&Settings::StdBglVecNorm, kNotNegative>},
    {"ImgPrintBlc", IntKey<&Settings::ImgPrintBlc, kNotNegative>},
    {"SymTol", RealKey<&Settings::SymTol, kPositive>},
    {"FurTermDif", RealKey<&Settings::FurTermDif, kAnyValue>},
    {"Temperature", RealKey<&Settings::Temperature, kNotNegative>},
    {"Pressure", RealKey<&Settings::Pressure, kNotNegative>},
    {"MainInertOrient", WordKey<&Settings::MainInertOrient, kAxisOrders>},
};

}  // namespace

bool ApplySettingKey(const KeyLine& line, Settings& settings) {
  return ApplyKey(kSettingKeys, line, settings);
}

}  // namespace gado
