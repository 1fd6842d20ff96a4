#include "jobcontrol/interpreter.h"

#include <cmath>
#include <span>
#include <string_view>

#include "base/fatal_error.h"
#include "base/field_reader.h"
#include "base/pause.h"
#include "base/tokens.h"
#include "jobcontrol/base_field.h"
#include "jobcontrol/commands/curve_commands.h"
#include "jobcontrol/commands/geometry_commands.h"
#include "jobcontrol/commands/image_commands.h"
#include "jobcontrol/commands/refinement_commands.h"
#include "jobcontrol/commands/standard_command.h"
#include "jobcontrol/commands/symmetry_commands.h"
#include "jobcontrol/commands/term_commands.h"
#include "jobcontrol/commands/theory_commands.h"
#include "jobcontrol/reports/plot.h"
#include "jobcontrol/reports/print_command.h"

namespace gado {
namespace {

constexpr LineLimit kLineLimit = {.length = 298, .shown = 299, .prefix = "Main> "};

/// The code that the messages give for a keyword with nothing after it.
constexpr int kNoArgumentsCode = 5;

enum class WithoutArguments { Runs, Reported, Fatal };
using enum WithoutArguments;

struct Command {
  std::string_view keyword;
  void (*run)(Job&, const JobString&);
  WithoutArguments bare;
  const char* bareMessage = nullptr;
  // For a command that passes over words it does not know: the first of them in a line, or nothing.
  std::string_view (*unknownWord)(const JobString&) = nullptr;
};

void StopCommand(Job& job, const JobString& /*line*/) { job.stopped = true; }

/// Shows a known number, as a quick check of the arithmetic.
void DebugJob(Job& job, const JobString& /*line*/) {
  job.report.Screen("X=%1.6e \n", std::exp(6.354641714300255));
}

/// No keyword is the beginning of another, so their order does not matter.
constexpr Command kCommands[] = {
    // The run
    {"BASE", BaseCommand, Fatal, "Bad BASE string. (ret=%d).\n"},
    {"PRINT", PrintCommand, Fatal, "Bad PRINT string. (ret=%d).\n", UnknownPrintWord},
    {"PLOT", PlotCommand, Fatal, "Bad PLOT string. (ret=%d).\n", UnknownPlotWord},
    {"DEBUG", DebugJob, Runs},
    {"STOP", StopCommand, Runs},

    // Geometry
    {"ZMATRIX", ZmatrixCommand, Reported, "Bad ZMATRIX string (ret=%d).\n"},
    {"MOLXYZ", MolXyzCommand, Reported, "Bad MOLXYZ string (ret=%d).\n"},
    {"FCXYZ", FcXyzCommand, Fatal, "Bad FCXYZ string (ret=%d).\n"},
    {"VIBINTC", VibIntcCommand, Reported, "Bad VIBINTC string (ret=%d).\n"},
    {"GEOMPRN", GeomPrnCommand, Reported, "Bad GEOMPRN string (ret=%d).\n"},
    {"SET", SetCommand, Fatal, "Bad SET string. (ret=%d).\n"},
    {"SPESR", SpesrCommand, Fatal, "Bad SPESR string. (ret=%d).\n"},

    // Vibrational terms and the potential
    {"GEDTERMS", GedTermsCommand, Reported, "Bad GEDTERMS string (ret=%d).\n"},
    {"AMPLITUDES", AmplitudesCommand, Reported, "Bad AMPLITUDES string (ret=%d).\n"},
    {"POTENTIAL", PotentialCommand, Fatal, "Bad POTENTIAL string. (ret=%d).\n"},

    // Intensity curves
    {"INT", IntCommand, Fatal, "Bad INT string. (ret=%d).\n"},
    {"SECTOR", SectorCommand, Fatal, "Bad SECTOR string. (ret=%d).\n"},
    {"SMS", SmsCommand, Fatal, "Bad SMS string. (ret=%d).\n"},
    {"AVERAGE", AverageCommand, Fatal, "Bad AVERAGE string. (ret=%d).\n"},
    {"BGL", BglCommand, Fatal, "Bad BGL string. (ret=%d).\n"},
    {"IBGL", IbglCommand, Fatal, "Bad IBGL string. (ret=%d).\n"},
    {"SBGL", SbglCommand, Fatal, "Bad SBGL string. (ret=%d).\n"},

    // Scattering theory
    {"GF", GfCommand, Fatal, "Bad GF string (ret=%d).\n"},
    {"FUR", FurCommand, Fatal, "Bad FUR string. (ret=%d).\n"},
    {"AUTOGROUP", AutoGroupCommand, Fatal, "Bad AUTOGROUP string. (ret=%d).\n"},

    // Refinement
    {"MINIMIZE", MinimizeCommand, Reported, "Bad MINIMIZE string. (ret=%d).\n"},
    {"ROBUSTM", RobustCommand, Reported, "Bad ROBUSTM string. (ret=%d).\n"},
    {"SEARCH", SearchCommand, Reported, "Bad SEARCH string. (ret=%d).\n"},

    // Images and standards
    {"IMAGE", ImageCommand, Fatal, "Bad IMAGE string. (ret=%d).\n"},
    {"WEDGE", WedgeCommand, Fatal, "Bad WEDGE string. (ret=%d).\n"},
    {"STANDART", StandardCommand, Fatal, "Bad job data for STANDART (ret=%d).\n"},
    {"STANDARD", StandardCommand, Fatal, "Bad job data for STANDART (ret=%d).\n"},

    // Symmetry and vibrations
    {"F2C", F2cCommand, Reported, "Bad F2C string (ret=%d).\n"},
    {"F3C", F3cCommand, Reported, "Bad F3C string (ret=%d).\n"},
    {"THERMOFREQ", ThermoFreqCommand, Reported, "Bad THERMOFREQ string (ret=%d).\n"},
    {"SYMCOORDS", SymCoordsCommand, Reported, "Bad SYMCOORDS string (ret=%d).\n"},
    {"CALCTHERMO", CalcThermoCommand, Fatal, "Bad CALCTHERMO string (ret=%d).\n"},
    {"VIBPBM", VibPbmCommand, Fatal, "Bad VIBPBM string (ret=%d).\n"},
};

/// Absurd input can overflow in more places than any check foresees, so the results are watched as well.
void RunWatched(Job& job, const Command& command, const JobString& line) {
  const long before = job.report.NotFiniteCount();
  command.run(job, line);
  if (job.report.NotFiniteCount() == before) return;
  job.report.OutPrint(
      "Warning! Some results of %s are not finite. Look for zeros and absurd values in its data.\n",
      std::string(command.keyword).c_str());
}

/// Lines of data fields that begin like commands. The interpreter passes them on its way.
constexpr std::string_view kFieldWords[] = {"RENUM", "POTCOEFG"};

/// The word of a line such as "MINIMISE=GEDSMS,1-1": capitals, and digits after the first, then "=".
std::string_view CommandLikeWord(std::string_view text) {
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return {};
  const auto end = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  if (end == std::string_view::npos || text[end] != '=') return {};
  for (const std::string_view word : kFieldWords) {
    if (text.starts_with(word)) return {};
  }
  return text.substr(0, end);
}

/// Arguments run to the end of the line, so a comment there counts as more of them.
void WarnOfComment(Job& job, const Command& command, const NumberedLine& line) {
  const auto mark = line.text.find_first_of("#;", command.keyword.size());
  if (mark == std::string_view::npos) return;
  WarnOfLine(job.report, Trimmed(line.text.substr(mark)), "is read as arguments, not as a comment", line, "");
}

/// An integer of the arguments, alone or in a curve, that 32 bits cannot hold, as written; empty if none.
std::string IntBeyond32Bits(std::string_view line) {
  std::vector<std::string> tokens = Split(line);
  for (std::string& token : std::span(tokens).subspan(std::min<std::size_t>(tokens.size(), 1))) {
    token.resize(std::min<std::size_t>(token.size(), kMaxTokenLength));
    const std::size_t dash = token.find('-');
    const bool curve = !IsInt(token) && dash != std::string::npos;
    for (const std::string& part :
         curve ? std::vector{token.substr(0, dash), token.substr(dash + 1)} : std::vector{token}) {
      if (IsInt(part) && !FitsInt(part)) return part;
    }
  }
  return {};
}

void RunCommand(Job& job, const Command& command, const NumberedLine& text) {
  if (command.bare == Runs) return RunWatched(job, command, {});
  const std::optional<JobString> line = ParseJobString(text.text);
  if (!line) {
    if (command.bare == Fatal) FatalError(command.bareMessage, kNoArgumentsCode);
    return job.report.OutPrint(command.bareMessage, kNoArgumentsCode);
  }
  WarnOfComment(job, command, text);
  if (const std::string number = IntBeyond32Bits(text.text); !number.empty()) {
    return WarnOfLine(job.report, number, "is beyond 32 bits", text);
  }
  if (const std::string_view word = command.unknownWord ? command.unknownWord(*line) : std::string_view{};
      !word.empty()) {
    const std::string problem = "is no " + std::string(command.keyword) + " word";
    // A line whose first word is unknown does nothing; one with a later unknown word runs without it.
    const bool first = word.data() == line->strs.front().data();
    WarnOfLine(job.report, word, problem.c_str(), text, first ? " ignored" : "");
    if (first) return;
  }
  RunWatched(job, command, *line);
}

/// A line that begins with no keyword is a comment, or belongs to a data field.
void RunLine(Job& job, const NumberedLine& line) {
  if (ReportIfTooLong(job.report, kLineLimit, line.text)) return;
  for (const Command& command : kCommands) {
    if (line.text.starts_with(command.keyword)) return RunCommand(job, command, line);
  }
  const std::string_view word = CommandLikeWord(line.text);
  if (!word.empty()) WarnOfLine(job.report, word, "is no command", line);
}

}  // namespace

void Main(Job& job) {
  const File file = OpenInput(job.JobFileName);
  if (!file) FatalError("Error while open file %s \n", job.JobFileName.c_str());
  std::string text;
  for (int number = 1; !job.stopped && ReadLine(file.get(), text); ++number) {
    PausePoint();
    RunLine(job, {number, text});
  }
}

}  // namespace gado
