/*
 * Simulates the curves of the examples and puts them into their job files. SimulateCurvesProgram
 * passes each folder to RenewCurves, which writes the text that WithSimulatedCurves builds. On the
 * way SimulatedField enters the folder, runs truth.job once for the true model and turns each
 * PLATE line into a block of INT lines. Errors rise as exceptions to SimulateCurvesProgram, which
 * reports them with the folder's name.
 */
#include "simulation/example_curves.h"

#include <algorithm>
#include <fstream>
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
  // A copy would set the working directory back a second time, at the end of its own life.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() {
    // With an error code the call doesn't throw. The destructor may run while another exception is
    // on its way, and a second one would end the program.
    std::error_code ignored;
    fs::current_path(before_, ignored);
  }

 private:
  // Initialised before the constructor's body changes the directory, so it holds the previous one.
  fs::path before_ = fs::current_path();
};

std::vector<std::string> LinesOf(const fs::path& path) {
  const File file = OpenInput(path);
  if (!file) FatalError("Cannot open %s.", path.c_str());
  std::vector<std::string> lines;
  // A line has to keep its line end, as WithSimulatedCurves joins the lines with nothing between
  // them.
  for (std::string line; ReadLine(file.get(), line);) lines.push_back(line);
  return lines;
}

Molecules TrueModel() {
  const File unread(std::tmpfile());
  if (!unread) FatalError("Cannot make a temporary file.");
  Job job(unread.get());
  // The name is relative, so this works only inside the example's folder, which SimulatedField
  // enters first.
  job.JobFileName = kTruthFile;
  Main(job);
  // SimulateCurve needs terms that are up to date, so they are renewed before the molecules leave
  // the job.
  SmsUpdateTerms(job.report, job.molecules);
  return job.molecules;
}

IntCurve SimulateKind(const std::string& kind, const Molecules& truth, const Plate& plate,
                      double trueLambda) {
  if (kind == "PLATE-RAW") return SimulateRawCurve(truth, plate);
  // Only this kind uses trueLambda, and it alone ignores the true model.
  if (kind == "PLATE-CCl4") return SimulateStandard(StandardGas::CCl4, trueLambda, plate);
  return SimulateCurve(truth, plate);
}

std::string SimulatePlateLine(const Molecules& truth, const std::string& text) {
  const std::string line(Trimmed(text));
  Plate plate;
  // Distance and seed are read as double because the map below holds pointers to double; they are
  // cut to int at the end.
  double distance = 1, seed = 1, trueLambda = 0;
  const std::map<std::string, double*> keys = {
      {"distance", &distance}, {"NtoP", &plate.NtoP},   {"Lam", &plate.Lambda},  {"from", &plate.from},
      {"to", &plate.to},       {"step", &plate.step},   {"scale", &plate.scale}, {"noise", &plate.noise},
      {"seed", &seed},         {"trueLam", &trueLambda}};
  const std::vector<std::string> words = Split(line);
  // After the kind, the words are taken in pairs: `PLATE distance=1 seed=2` has to be split into
  // PLATE, distance, 1, seed, 2, with the keys at i = 1 and 3. A last key without a value is
  // refused like one whose value is not a number.
  for (int i = 1; i < Count(words); i += 2) {
    const std::optional<double> value = i + 1 < Count(words) ? ToNumber(words[i + 1]) : std::nullopt;
    if (!value || !keys.contains(words[i])) FatalError("Bad key %s in %s", words[i].c_str(), line.c_str());
    *keys.at(words[i]) = *value;
  }
  // BlankCurve divides by the step and SimulateCurve by s, so both must be above 0. In this
  // negated form the test refuses NaN too.
  if (!(plate.from > 0 && plate.to > plate.from && plate.step > 0)) {
    FatalError("No points in %s", line.c_str());
  }
  plate.seed = static_cast<int>(seed);
  return IntFieldLines(static_cast<int>(distance), SimulateKind(words[0], truth, plate, trueLambda));
}

std::string SimulatedField(const fs::path& folder) {
  // Must come before TrueModel and LinesOf, which both use the relative name, and must live until
  // the return.
  const InFolder inside(folder);
  const Molecules truth = TrueModel();
  std::string field;
  for (const std::string& line : LinesOf(kTruthFile)) {
    // Only lines with PLATE in the first column count; an indented one is passed over.
    if (line.starts_with("PLATE")) field += SimulatePlateLine(truth, line);
  }
  return field;
}

constexpr const char* kUsage = R"(Usage: gado_simulate_curves FOLDER...
Simulates the curves of a job from the model that is true for it. For each FOLDER, it runs FOLDER/truth.job
to build the true model, up to GF, and makes one curve for each of its lines such as
  PLATE distance=1 NtoP=500 Lam=0.05 from=2 to=18 step=0.1 scale=0.92 noise=0.005 seed=1
The curves replace what stands between the lines <curves> and </curves> of FOLDER/NAME.job, NAME being the
name of the folder itself.

The keys of PLATE, with their defaults:
  distance  the camera distance that the curve counts as, from 1 (1)
  NtoP Lam  the nozzle-to-plate distance in mm and the wavelength in Angstrom, for the curve's header
  from to step  its points in s, 1/Angstrom (2, 32, 0.2)
  scale     of the measured sM(s) to the true one (1)
  noise     the standard deviation of the measured sM(s), 1/Angstrom (0)
  seed      of the noise; the same seed gives the same noise (1)
The total intensity is I = B (1 + sM/s) on the background B = 0.3 + 0.8 exp(-s/12). PLATE-RAW gives a
curve as it comes from a plate, not levelled, and noise relative to I; PLATE-CCl4 one of that standard,
whose true wavelength is the key trueLam.
)";

void RenewCurves(const fs::path& folder, std::FILE* out) {
  // Asked first, because fs::canonical in ExampleJobFile would throw for a missing folder with a
  // message of its own.
  if (!fs::is_directory(folder)) FatalError("There is no such folder.");
  // The text is complete before the file is opened, since opening empties it. If the simulation
  // fails, the job file stays as it was.
  const std::string text = WithSimulatedCurves(folder);
  const fs::path jobFile = ExampleJobFile(folder);
  // The flush brings out write errors before the stream is tested.
  if (!(std::ofstream(jobFile) << text << std::flush)) FatalError("Cannot write %s.", jobFile.c_str());
  std::fprintf(out, "%s\n", jobFile.c_str());
}

}  // namespace

int SimulateCurvesProgram(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
    std::fputs(kUsage, out);
    return 0;
  }
  // An option beside other arguments, even -h, is an error and sends the usage to `err`.
  if (arguments.empty() ||
      std::ranges::any_of(arguments, [](const std::string& a) { return a.starts_with('-'); })) {
    std::fputs(kUsage, err);
    return 1;
  }
  for (const std::string& folder : arguments) {
    try {
      RenewCurves(folder, out);
    } catch (const Halt& halt) {
      std::fprintf(err, "%s: %s\n", folder.c_str(), halt.message.c_str());
      return 1;
    } catch (const fs::filesystem_error& error) {
      std::fprintf(err, "%s: %s\n", folder.c_str(), error.what());
      return 1;
    }
  }
  return 0;
}

fs::path ExampleJobFile(const fs::path& folder) {
  // The canonical path gives the folder its real name even when it is passed as `.` or through a
  // symbolic link.
  return folder / (fs::canonical(folder).filename().string() + ".job");
}

std::string WithSimulatedCurves(const fs::path& folder) {
  std::string text;
  bool inField = false, found = false;
  for (const std::string& line : LinesOf(ExampleJobFile(folder))) {
    // The order of these tests keeps both marker lines: the closing one ends the field before it
    // is copied, and the opening one is copied before the field begins. What stood between them is
    // dropped.
    if (line.starts_with("</curves>")) inField = false;
    if (!inField) text += line;
    if (line.starts_with("<curves>")) {
      text += SimulatedField(folder);
      inField = found = true;
    }
  }
  // Without a closing line, everything after <curves> would have been dropped, so such a file is
  // refused as well.
  if (!found || inField) {
    FatalError("%s has no field <curves> ... </curves>.", ExampleJobFile(folder).c_str());
  }
  return text;
}

}  // namespace gado
