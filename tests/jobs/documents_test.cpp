// Every example and every job in the documents runs cleanly, and what the documents quote or link to is
// there.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "base/tokens.h"
#include "support/program.h"

namespace gado {
namespace {

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

void ExpectCleanRun(const RunResult& run) {
  EXPECT_EQ(run.exitCode, 0) << run.screen;
  EXPECT_THAT(run.screen, Not(HasSubstr("Err\n")));
  // Some refused lines leave the exit code at 0, so the report must be searched for them too. The
  // space or minus before "nan" and "inf" and the word end behind them keep words such as "info"
  // from matching.
  EXPECT_THAT(run.report,
              Not(ContainsRegex("Warn|Bad [A-Z]|[Ii]ncorrect|not found|ignored|[ -](nan|inf)\\b")));
}

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SourceDir() / "examples")) {
    if (entry.is_directory()) names.push_back(entry.path().filename());
  }
  // A directory iterator promises no order; sorting keeps that of the tests the same everywhere.
  std::ranges::sort(names);
  return names;
}

class Example : public testing::TestWithParam<std::string> {};

TEST_P(Example, RunsToItsStop) {
  const RunResult run = RunExample(TempDir(), GetParam());
  ExpectCleanRun(run);
  EXPECT_THAT(run.report, HasSubstr("Normal program stop."));
}

// The folder name becomes part of the test name, so a folder in examples may have only letters,
// digits and underscores in its name.
INSTANTIATE_TEST_SUITE_P(All, Example, testing::ValuesIn(ExampleNames()),
                         [](const auto& info) { return info.param; });

/// A fenced block of a Markdown file.
struct Block {
  std::string file, kind, text;
};

void AddBlocks(const fs::path& file, std::vector<Block>& blocks) {
  std::istringstream lines(ReadFile(file));
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) {
      // The same mark opens and closes a block, so an odd number of them in a file would turn text
      // into blocks from there on.
      inside = !inside;
      // What follows the opening mark becomes the kind: "```job" gives "job", and
      // "```report:geometry" names the example behind the colon. The closing mark adds no block.
      if (inside) blocks.push_back({file.filename(), line.substr(3), ""});
    } else if (inside) {
      blocks.back().text += line + "\n";
    }
  }
}

std::vector<fs::path> MarkdownFiles() {
  std::vector<fs::path> files = {SourceDir() / "README.md"};
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "docs")) {
    if (entry.path().extension() == ".md") files.push_back(entry);
  }
  return files;
}

std::vector<Block> BlocksOfKind(const std::string& prefix) {
  std::vector<Block> blocks;
  for (const fs::path& file : MarkdownFiles()) AddBlocks(file, blocks);
  std::erase_if(blocks, [&](const Block& block) { return !block.kind.starts_with(prefix); });
  return blocks;
}

TEST(Documents, JobsRun) {
  const std::vector<Block> jobs = BlocksOfKind("job");
  // Without this check the test would pass with nothing run if no block were marked as a job.
  ASSERT_FALSE(jobs.empty());
  for (const Block& job : jobs) {
    SCOPED_TRACE(job.file + ":\n" + job.text);
    // Each job gets its own folder, so none can lean on files that another has left.
    const TempDir dir;
    fs::copy(SourceDir() / "examples/plate/wedge.tif", dir.Path());  // the one scan that the manual uses
    ExpectCleanRun(RunJob(dir, job.text));
  }
}

TEST(Documents, ExcerptsStandInTheirExamples) {
  const std::string prefix = "excerpt:";
  for (const Block& excerpt : BlocksOfKind(prefix)) {
    // The line break in front lets the first line of the file match too, because the search below
    // wants a break on both sides and so finds whole lines only.
    const std::string source = "\n" + ReadFile(SourceDir() / excerpt.kind.substr(prefix.size()));
    std::istringstream lines(excerpt.text);
    for (std::string line; std::getline(lines, line);) {
      // Three dots stand for lines left out. The order of the lines is not checked.
      EXPECT_TRUE(line == "..." || source.find("\n" + line + "\n") != std::string::npos)
          << excerpt.file << " shows a line that its example lacks: " << line;
    }
  }
}

TEST(Documents, ReportsAreThoseOfTheirExamples) {
  const std::string prefix = "report:";
  for (const Block& shown : BlocksOfKind(prefix)) {
    const std::string report = RunExample(TempDir(), shown.kind.substr(prefix.size())).report;
    for (const std::string& line : Split(shown.text, "\n")) {
      // Unlike an excerpt, a shown line may be just a part of a line of the report.
      EXPECT_TRUE(line == "..." || report.find(line) != std::string::npos)
          << shown.file << " shows a line that the report lacks: " << line;
    }
  }
}

/// The names by which links reach the headings of a file, as Markdown viewers make them.
std::vector<std::string> Anchors(const fs::path& file) {
  std::vector<std::string> anchors;
  for (const std::string& line : Split(ReadFile(file), "\n")) {
    // The title with its single # gets no anchor, so a link to it by name would fail.
    if (!line.starts_with("##")) continue;
    std::string& anchor = anchors.emplace_back();
    // Skips the marks and the space after them. "## The Z-matrix (new)" becomes
    // "the-z-matrix-new": spaces and hyphens give hyphens, letters turn small, and other signs
    // vanish.
    for (const unsigned char c : line.substr(line.find(' ') + 1)) {
      if (c == ' ' || c == '-') anchor += '-';
      if (std::isalnum(c)) anchor += static_cast<char>(std::tolower(c));
    }
  }
  return anchors;
}

TEST(Documents, LinksLeadSomewhere) {
  for (const fs::path& file : MarkdownFiles()) {
    const std::string text = ReadFile(file);
    for (auto at = text.find("]("); at != std::string::npos; at = text.find("](", at + 1)) {
      // For "[a](b.md#c)" the bracket is at 2 and the parenthesis at 10, which leaves 10 - 2 - 2 =
      // 6 characters, "b.md#c".
      const std::string link = text.substr(at + 2, text.find(')', at) - at - 2);
      SCOPED_TRACE(file.filename().string() + " links to " + link);
      const auto mark = link.find('#');
      // A link that starts with # stays in its own file; others are taken relative to the folder
      // of the file that holds them. Without a # the whole link is the path.
      const fs::path target = mark == 0 ? file : file.parent_path() / link.substr(0, mark);
      // Every link must therefore lead to a file on disk; a web address would fail here.
      ASSERT_TRUE(fs::exists(target));
      if (mark == std::string::npos) continue;
      EXPECT_THAT(Anchors(target), testing::Contains(link.substr(mark + 1)));
    }
  }
}

}  // namespace
}  // namespace gado
