// Every example and every job in the documents runs, and runs cleanly.

#include <gmock/gmock.h>

#include <algorithm>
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
  EXPECT_THAT(run.report,
              Not(ContainsRegex("Warn|Bad [A-Z]|[Ii]ncorrect|not found|ignored|[ -](nan|inf)\\b")));
}

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SourceDir() / "examples")) {
    if (entry.is_directory()) names.push_back(entry.path().filename());
  }
  std::ranges::sort(names);
  return names;
}

class Example : public testing::TestWithParam<std::string> {};

TEST_P(Example, RunsToItsStop) {
  const RunResult run = RunExample(TempDir(), GetParam());
  ExpectCleanRun(run);
  EXPECT_THAT(run.report, HasSubstr("Normal program stop."));
}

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
      inside = !inside;
      if (inside) blocks.push_back({file.filename(), line.substr(3), ""});
    } else if (inside) {
      blocks.back().text += line + "\n";
    }
  }
}

std::vector<Block> BlocksOfKind(const std::string& prefix) {
  std::vector<Block> blocks;
  AddBlocks(SourceDir() / "README.md", blocks);
  for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "docs")) {
    if (entry.path().extension() == ".md") AddBlocks(entry, blocks);
  }
  std::erase_if(blocks, [&](const Block& block) { return !block.kind.starts_with(prefix); });
  return blocks;
}

TEST(Documents, JobsRun) {
  const std::vector<Block> jobs = BlocksOfKind("job");
  ASSERT_FALSE(jobs.empty());
  for (const Block& job : jobs) {
    SCOPED_TRACE(job.file + ":\n" + job.text);
    ExpectCleanRun(RunJob(job.text));
  }
}

TEST(Documents, ExcerptsStandInTheirExamples) {
  const std::string prefix = "excerpt:";
  for (const Block& excerpt : BlocksOfKind(prefix)) {
    const std::string source = "\n" + ReadFile(SourceDir() / excerpt.kind.substr(prefix.size()));
    std::istringstream lines(excerpt.text);
    for (std::string line; std::getline(lines, line);) {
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
      EXPECT_TRUE(line == "..." || report.find(line) != std::string::npos)
          << shown.file << " shows a line that the report lacks: " << line;
    }
  }
}

}  // namespace
}  // namespace gado
