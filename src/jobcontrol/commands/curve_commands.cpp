/*
 * Runs the job lines that read curves and sector functions, average curves and draw backgrounds.
 * The reading commands check their words and hand a field of the job file to a reader, which fills
 * the job's curves or sector. The three background commands share BglJob, which walks the curves
 * of the line and calls the drawing function it was given.
 */
#include "jobcontrol/commands/curve_commands.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "base/key_word.h"
#include "base/pause.h"
#include "diffraction/average.h"
#include "diffraction/background.h"
#include "diffraction/int_field.h"
#include "diffraction/sms_field.h"
#include "diffraction/sms_theory.h"
#include "experiment/images/background_surface.h"
#include "molecule/terms.h"

namespace gado {
namespace {

/// The sector functions that SECTOR reads; its REGSEC reads the data that the standards fit draws towards.
constexpr KeyWord<SectorKind> kSectorKinds[] = {{"TOTAL", SectorKind::Total}, {"R3DIV", SectorKind::R3Div}};

/// The code that the message gives for an average of a single curve.
constexpr int kTooFewCurvesCode = 1;

/// The field of a line KEYWORD=TYPE,tag1,tag2.
FieldSource TaggedField(const Job& job, const JobString& line, const char* keyword) {
  if (line.strs.size() != 3) {
    FatalError("Bad %s string. (incorrect number of tags or field types).\n", keyword);
  }
  return {job.JobFileName, line.strs[1], line.strs[2]};
}

void BglMultiplicative(Job& job, CurveRef ref, int order) {
  if (!MolGedModelReady(job.report, job.molecules)) FatalError("BGL> GED model is not ready.");
  // The theory is computed anew before the line is drawn, since a command such as SET may have
  // changed the model in the meantime.
  SmsCurveTheory(job.report, job.molecules, job.curves[ref]);
  BglLine(job.report, job.settings, job.curves[ref], ref, order, BglOutput::Shown);
}

void BglImproved(Job& job, CurveRef ref, int order) {
  SmsCurveTheory(job.report, job.molecules, job.curves[ref]);
  ISpline(job.report, job.settings, job.curves[ref], ref, order);
}

/// The atomic intensity of the mixture at grid points.
std::vector<double> SampleIat(const Molecules& molecules, Values s) {
  std::vector<double> sum(s.size());
  for (const Molecule& mol : molecules) {
    // Each molecule counts by its amount: amounts of 0.7 and 0.3 with intensities of 10 and 20
    // give 7 + 6 = 13.
    for (int k = 0; k < Count(s); ++k) sum[k] += mol.amount * IatGet(MolFirstStatic(mol), s[k]);
  }
  return sum;
}

void BglWithSector(Job& job, CurveRef ref, int limit) {
  IntCurve& curve = job.curves[ref];
  // Tested before anything is written, so that a sector that is not ready leaves the curve's
  // theory and Iat as they were.
  if (!BglSectorReady(job.report, job.sector, curve, ref)) return;
  SmsCurveTheory(job.report, job.molecules, curve);
  curve.Iat = SampleIat(job.molecules, curve.s);
  BglSector(job.report, job.sector, curve, ref, limit, BglOutput::Shown);
}

/// Draws a background line for every curve of the line. False if the rest of the line is to be dropped.
bool BglJob(Job& job, const JobString& line, void (*draw)(Job&, CurveRef, int order)) {
  // The loop below reads the integer at Count(line.ints) - 1 at the latest, which would be -1 for
  // an empty list.
  if (line.ints.empty()) {
    job.report.OutPrint(" Warning! The integer number is not present.\n");
    return false;
  }
  // A line without curves passes this test, so that BGL can go on to the images it names even if
  // no intensities were read.
  if (!line.curves.empty() && !IntDataReady(job.curves)) {
    job.report.OutPrint(" Warning! There are no intensity data.\n");
    return false;
  }
  for (int k = 0; k < Count(line.curves); ++k) {
    PausePoint();
    const CurveRef ref = line.curves[k];
    if (job.curves.Has(ref)) {
      // Integers 5 and 7 with three curves give the orders 5, 7 and 7. Integers beyond the number
      // of curves are not used.
      draw(job, ref, line.ints[std::min(k, Count(line.ints) - 1)]);
    } else {
      job.report.OutPrint(" BGL> Non-existent curve [%d-%d]\n", ref.dist + 1, ref.curve + 1);
    }
  }
  return true;
}

}  // namespace

void IntCommand(Job& job, const JobString& line) {
  // Comes before the type is tested, because it makes sure that strs[0] exists.
  const FieldSource source = TaggedField(job, line, "INT");
  if (line.strs[0] != "INT") FatalError("Bad INT string. (incorrect field type=%s).\n", line.strs[0].c_str());
  IntRead(job.report, job.molecules, job.curves, source);
}

void SectorCommand(Job& job, const JobString& line) {
  const FieldSource source = TaggedField(job, line, "SECTOR");
  const std::string& type = line.strs[0];
  // REGSEC has a reader of its own and no row in kSectorKinds, so it must be caught before the
  // lookup, which would end in a fatal error.
  if (type == "REGSEC") return SectorReg(job.report, job.sector, source);
  const auto kind = FindWord(kSectorKinds, type);
  if (!kind) FatalError("Bad SECTOR string. (incorrect field type=%s).\n", type.c_str());
  SecRead(job.report, job.settings, job.sector, *kind, source);
}

void SmsCommand(Job& job, const JobString& line) {
  CheckCurveRefs("SMS", job.curves, line);
  if (line.strs.size() != 2) FatalError("Bad SMS string. (incorrect number of tags).\n");
  if (line.curves.size() != 1) FatalError("Bad SMS string. (incorrect number of curves).\n");
  const CurveRef ref = line.curves[0];
  ReadSMS(job.report, job.curves[ref], ref, {job.JobFileName, line.strs[0], line.strs[1]});
}

void AverageCommand(Job& job, const JobString& line) {
  if (line.strs.empty()) return job.report.OutPrint("Bad AVERAGE string. (job type not found).\n");
  const std::string& type = line.strs[0];
  // Another type is passed over in silence, before its curve references are checked.
  if (type != "INT" && type != "SMS") return;
  CheckCurveRefs("AVERAGE", job.curves, line);
  if (line.curves.size() < 2) FatalError("AVERAGE> Incorrect (ret=%d) \n", kTooFewCurvesCode);
  if (type == "INT") return IntAverage(job.report, job.settings, job.molecules, job.curves, line.curves);
  SmsAverage(job.report, job.molecules, job.curves, line.curves);
}

void BglCommand(Job& job, const JobString& line) {
  // When BglJob gives up, the images of the line are dropped too. A single missing curve does not
  // make it give up.
  if (!BglJob(job, line, BglMultiplicative)) return;
  for (const std::string& name : line.strs) {
    if (Pic* pic = PicFind(job.images, name)) {
      ImgBglSurface(job.report, job.wedge, job.molecules, *pic);
    } else {
      job.report.OutPrint(" BGL> Incorrect image file name [%s]\n", name.c_str());
    }
  }
}

void IbglCommand(Job& job, const JobString& line) { BglJob(job, line, BglImproved); }
void SbglCommand(Job& job, const JobString& line) { BglJob(job, line, BglWithSector); }

}  // namespace gado
