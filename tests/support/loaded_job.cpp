/*
 * Runs job text through the interpreter in this process, with screen and report going to files in
 * the object's folder.
 */
#include "support/loaded_job.h"

#include "diffraction/sms_theory.h"
#include "jobcontrol/interpreter.h"

namespace gado {

LoadedJob::LoadedJob(const std::string& text)
    : screen(std::fopen((dir.Path() / "screen").c_str(), "w")), job(screen.get()) {
  job.report.Attach(File(std::fopen((dir.Path() / "report").c_str(), "w")));
  Run(text);
}

void LoadedJob::Run(const std::string& text) {
  // Each run overwrites the same file, so the fields of an earlier text are gone.
  job.JobFileName = dir.Write("job", text);
  Main(job);
}

IntCurve& LoadedJob::AddCurve(const Plate& plate) {
  // The scattering terms must match the current molecules before the curve is simulated from them.
  SmsUpdateTerms(job.report, job.molecules);
  job.curves.distances.push_back({{SimulateCurve(job.molecules, plate)}});
  return job.curves.distances.back().curves[0];
}

std::string LoadedJob::Text() {
  job.report.Flush();
  return dir.Read("report");
}

}  // namespace gado
