#include "jobcontrol/commands/curve_commands.h"

#include "base/fatal_error.h"
#include "diffraction/average.h"
#include "diffraction/int_field.h"
#include "diffraction/sms_field.h"

namespace gado {
namespace {

/// The code that the message gives for an average of a single curve.
constexpr int kTooFewCurvesCode = 1;

/// The field of a line KEYWORD=TYPE,tag1,tag2.
FieldSource TaggedField(const Job& job, const JobString& line, const char* keyword) {
  if (line.strs.size() != 3)
    FatalError("Bad %s string. (incorrect number of tags or field types).\n", keyword);
  return {job.JobFileName, line.strs[1], line.strs[2]};
}

}  // namespace

void IntCommand(Job& job, const JobString& line) {
  const FieldSource source = TaggedField(job, line, "INT");
  if (line.strs[0] != "INT") FatalError("Bad INT string. (incorrect field type=%s).\n", line.strs[0].c_str());
  IntRead(job.report, job.molecules, job.curves, source);
}

void SectorCommand(Job& job, const JobString& line) {
  const FieldSource source = TaggedField(job, line, "SECTOR");
  const std::string& type = line.strs[0];
  if (type == "TOTAL") return SecRead(job.report, job.settings, job.sector, SectorKind::Total, source);
  if (type == "R3DIV") return SecRead(job.report, job.settings, job.sector, SectorKind::R3Div, source);
  if (type == "REGSEC") return SectorReg(job.report, job.sector, source);
  FatalError("Bad SECTOR string. (incorrect field type=%s).\n", type.c_str());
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
  if (type != "INT" && type != "SMS") return;
  CheckCurveRefs("AVERAGE", job.curves, line);
  if (line.curves.size() < 2) FatalError("AVERAGE> Incorrect (ret=%d) \n", kTooFewCurvesCode);
  if (type == "INT") return IntAverage(job.report, job.settings, job.molecules, job.curves, line.curves);
  SmsAverage(job.report, job.molecules, job.curves, line.curves);
}

}  // namespace gado
