/*
 * Feeds made-up CPUID register values to the CPU report and checks the names, features and cache
 * lines it prints, so that the results do not depend on the machine that runs the tests.
 */
#include <gmock/gmock.h>

#include <map>

#include "jobcontrol/reports/system_reports.h"
#include "support/capture.h"

namespace gado {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;

constexpr CpuIdRegisters kIntel = {2, 0x756E6547, 0x6C65746E, 0x49656E69};
constexpr CpuIdRegisters kAmd = {1, 0x68747541, 0x444D4163, 0x69746E65};

std::string ReportFor(std::map<std::uint32_t, CpuIdRegisters> leaves) {
  Capture out;
  // A leaf that the map lacks is created here with four zeros, so a test lists only what matters
  // to it. The map is a copy, and the caller's stays as it was.
  PrintCpuInfo(out.report, CpuIdentify([&](std::uint32_t leaf) { return leaves[leaf]; }));
  return out.Text();
}

TEST(CpuInfo, NamesAPentiumWithoutABrandString) {
  EXPECT_THAT(ReportFor({{0, kIntel}, {1, {0x686, 2, 0, 0x0383F9FF}}, {2, {0x03020101, 0, 0, 0x0C040882}}}),
              AllOf(HasSubstr("CPU: Intel(R) Pentium(R) III processor\n   Core: Coppermine\n"),
                    HasSubstr("    (SSE):    Yes \n    (SSE2):    No \n"),
                    EndsWith("    (L1 data):   16 Kb,      4-way (LineSize=32 bytes) \n"
                             "    (L2):       256 Kb,      8-way (LineSize=32 bytes) \n")));
}

TEST(CpuInfo, NamesAnAthlonByItsBrandValueUnlessItHasABrandString) {
  std::map<std::uint32_t, CpuIdRegisters> leaves = {
      {0, kAmd}, {1, {0xF48}}, {0x80000000, {0x80000001}}, {0x80000001, {0xF48, 0x10A, 0, 0xE1D3FBFF}}};
  EXPECT_THAT(ReportFor(leaves),
              AllOf(HasSubstr("CPU: AMD Athlon(tm) 64 Processor 3200+\n   Core: ClawHammer\n"),
                    HasSubstr("    (3DNow!+):Yes \n")));
  // Leaf 0x80000000 tells the highest extended leaf. It must rise before the brand string and the
  // cache leaf below count as present.
  leaves[0x80000000] = {0x80000008};
  leaves[0x80000002] = {0x20444D41, 0x384B};
  // The upper half of the third register, 0x0400, is the 1024 Kb expected below.
  leaves[0x80000006] = {0, 0, 0x04008140};
  EXPECT_THAT(ReportFor(leaves), AllOf(HasSubstr("CPU: AMD K8\n"), EndsWith("(L2, Kb): 1024 \n")));
}

TEST(CpuInfo, FindsNothingWithoutCpuid) {
  EXPECT_THAT(ReportFor({}), AllOf(HasSubstr("CPU: Unknown Processor\n"), EndsWith("CPU features:\n")));
}

}  // namespace
}  // namespace gado
