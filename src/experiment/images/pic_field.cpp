/*
 * Lets an image's field in the job file complete or override what the TIFF header gave.
 * PicReadInfo passes the key lines of that field to a table, whose entries write accepted values
 * straight into the Pic. LoadPics runs it after the headers are read and before the images are
 * checked, so a key can still supply a missing resolution or replace the bit depth.
 */
#include "experiment/images/pic_field.h"

#include "base/field_reader.h"
#include "base/format.h"
#include "base/keys.h"

namespace gado {
namespace {

constexpr KeyRange kFogRange = {.low = 0, .high = 3};
constexpr KeyWord<StepType> kStepTypes[] = {{"sconst", StepType::Sconst}, {"rconst", StepType::Rconst}};

/// The keys give resolutions per inch, whatever unit the file has.
template <auto member>
void ReadResolution(const KeyLine& line, Pic& pic) {
  if (const auto value = line.Real(kNotNegative)) {
    pic.*member = *value;
    // One unit serves both axes, so either key makes Inch the unit of both.
    pic.ResolutionUnit = LengthUnit::Inch;
  }
}

void ReadVarCentre(const KeyLine& line, Pic& pic) {
  // One switch for two members: 5 sets both to 1, and 0 sets both to 0. An IntVarSecCentre key
  // applied after it replaces the second.
  if (const auto value = line.Int(kNotNegative)) pic.IntVarCentre = pic.IntVarSecCentre = *value > 0;
}

void ReadBitsPerPixel(const KeyLine& line, Pic& pic) {
  const auto bits = line.Int(kAnyValue);
  if (!bits) return;
  if (*bits == 8 || *bits == 16) {
    // Only the first sample size is set, the one that the checks and the raster go by. For a value
    // such as 12 the size from the header stays.
    pic.BitsPerSample[0] = *bits;
  } else {
    line.Incorrect(Format("%d", *bits));
  }
}

constexpr Key<Pic> kPicKeys[] = {
    {"XResolution", ReadResolution<&Pic::XResolution>},
    {"YResolution", ReadResolution<&Pic::YResolution>},
    {"BitsPerPixel", ReadBitsPerPixel},
    {"IntLambda", RealKey<&Pic::IntLambda, kPositive>},
    {"NozToPlate", RealKey<&Pic::NozToPlate, kPositive>},
    {"SecToPlate", RealKey<&Pic::SecToPlate, kPositive>},
    {"fog", RealKey<&Pic::fog, kFogRange>},
    {"UseSector", IntKey<&Pic::UseSector, kNotNegative>},
    {"Xc", IntKey<&Pic::Xc, kPositive>},
    {"Yc", IntKey<&Pic::Yc, kPositive>},
    {"rXs", RealKey<&Pic::rXs, kNotNegative>},
    {"rYs", RealKey<&Pic::rYs, kNotNegative>},
    {"IntRfr", RealKey<&Pic::IntRfr, kNotNegative>},
    {"IntRto", RealKey<&Pic::IntRto, kPositive>},
    {"IntStep", RealKey<&Pic::IntStep, kPositive>},
    {"IntStepType", WordKey<&Pic::IntStepType, kStepTypes>},
    {"MinT", IntKey<&Pic::MinT, kNotNegative>},
    {"MaxT", IntKey<&Pic::MaxT, kPositive>},
    {"IntVarCentre", ReadVarCentre},
    {"IntVarSecCentre", IntKey<&Pic::IntVarSecCentre, kNotNegative>},
    {"IntVarAsymBgl", IntKey<&Pic::IntVarAsymBgl, kNotNegative>},
    {"ImgNbglX", IntKey<&Pic::ImgNbglX, kPositive>},
    {"ImgNbglY", IntKey<&Pic::ImgNbglY, kPositive>},
    {"MaxBgl", RealKey<&Pic::MaxBgl, kPositive>},
};

}  // namespace

void PicReadInfo(Report& report, const std::string& jobFileName, Pic& pic) {
  report.OutPrint("  Reading %s information field.\n", pic.FileName.c_str());
  report.Screen("Reading %s information field....", pic.FileName.c_str());
  FieldReader field(report, NamedField(jobFileName, pic.FileName));
  ForEachKeyLine(report, field, "Error reading Image field (ret=%d) str: %10s ...\n",
                 [&](const KeyLine& line) { return ApplyKey(kPicKeys, line, pic); });
  report.Screen("Ok\n");
}

}  // namespace gado
