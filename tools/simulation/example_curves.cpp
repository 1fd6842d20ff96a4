#include "simulation/example_curves.h"

#include <map>

#include "base/fatal_error.h"
#include "base/file.h"
#include "base/tokens.h"
#include "diffraction/sms_theory.h"
#include "jobcontrol/interpreter.h"
#include "simulation/raw_plate.h"

namespace gado {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTruthFile = "truth.job";

/// Makes a folder the working directory for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() {
    std::error_code ignored;
    fs::current_path(before_, ignored);
  }

 private:
  fs::path before_ = fs::current_path();
};

std::vector<std::string> LinesOf(const fs::path& path) {
  const File file = OpenInput(path);
  if (!file) FatalError("Cannot open %s.", path.c_str());
  std::vector<std::string> lines;
  for (std::string line; ReadLine(file.get(), line);) lines.push_back(line);
  return lines;
}

Molecules TrueModel() {
  const File unread(std::tmpfile());
  if (!unread) FatalError("Cannot make a temporary file.");
  Job job(unread.get());
  job.JobFileName = kTruthFile;
  Main(job);
  SmsUpdateTerms(job.report, job.molecules);
  return job.molecules;
}

IntCurve SimulateKind(const std::string& kind, const Molecules& truth, const Plate& plate,
                      double trueLambda) {
  if (kind == "PLATE-RAW") return SimulateRawCurve(truth, plate);
  if (kind == "PLATE-CCl4") return SimulateStandard(StandardGas::CCl4, trueLambda, plate);
  return SimulateCurve(truth, plate);
}

std::string SimulatePlateLine(const Molecules& truth, const std::string& line) {
  Plate plate;
  double distance = 1, seed = 1, trueLambda = 0;
  const std::map<std::string, double*> keys = {
      {"distance", &distance}, {"NtoP", &plate.NtoP},   {"Lam", &plate.Lambda},  {"from", &plate.from},
      {"to", &plate.to},       {"step", &plate.step},   {"scale", &plate.scale}, {"noise", &plate.noise},
      {"seed", &seed},         {"trueLam", &trueLambda}};
  const std::vector<std::string> words = Split(line);
  for (int i = 1; i < Count(words); i += 2) {
    const std::optional<double> value = i + 1 < Count(words) ? ToNumber(words[i + 1]) : std::nullopt;
    if (!value || !keys.contains(words[i])) FatalError("Bad key %s in %s", words[i].c_str(), line.c_str());
    *keys.at(words[i]) = *value;
  }
  if (!(plate.from > 0 && plate.to > plate.from && plate.step > 0)) {
    FatalError("No points in %s", line.c_str());
  }
  plate.seed = static_cast<int>(seed);
  return IntFieldLines(static_cast<int>(distance), SimulateKind(words[0], truth, plate, trueLambda));
}

std::string SimulatedField(const fs::path& folder) {
  const InFolder inside(folder);
  const Molecules truth = TrueModel();
  std::string field;
  for (const std::string& line : LinesOf(kTruthFile)) {
    if (line.starts_with("PLATE")) field += SimulatePlateLine(truth, line);
  }
  return field;
}

}  // namespace

fs::path ExampleJobFile(const fs::path& folder) {
  return folder / (fs::canonical(folder).filename().string() + ".job");
}

std::string WithSimulatedCurves(const fs::path& folder) {
  std::string text;
  bool inField = false, found = false;
  for (const std::string& line : LinesOf(ExampleJobFile(folder))) {
    if (line.starts_with("</curves>")) inField = false;
    if (!inField) text += line;
    if (line.starts_with("<curves>")) {
      text += SimulatedField(folder);
      inField = found = true;
    }
  }
  if (!found || inField) {
    FatalError("%s has no field <curves> ... </curves>.", ExampleJobFile(folder).c_str());
  }
  return text;
}

}  // namespace gado
