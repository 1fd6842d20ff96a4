// Simulates the curves of the examples in the folders named on the command line: make example-curves.

#include <cstdio>
#include <fstream>

#include "base/fatal_error.h"
#include "simulation/example_curves.h"

namespace gado {
namespace {

void RenewCurves(const std::filesystem::path& folder) {
  const std::string text = WithSimulatedCurves(folder);
  const std::filesystem::path jobFile = ExampleJobFile(folder);
  if (!(std::ofstream(jobFile) << text << std::flush)) FatalError("Cannot write %s.", jobFile.c_str());
  std::printf("%s\n", jobFile.c_str());
}

}  // namespace
}  // namespace gado

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    try {
      gado::RenewCurves(argv[i]);
    } catch (const gado::Halt& halt) {
      std::fprintf(stderr, "%s: %s\n", argv[i], halt.message.c_str());
      return 1;
    }
  }
}
