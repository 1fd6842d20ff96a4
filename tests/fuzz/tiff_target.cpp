// The input is a TIFF file, and its length chooses the job that works on it.

#include <cstdint>

#include "fuzz/sandbox.h"
#include "support/hostile_jobs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gado::Sandbox sandbox;
  static const auto jobs = gado::FuzzFiles("image_jobs");
  sandbox.Write(gado::kImageUnderTest, {data, data + size});
  sandbox.Run(gado::ReadFile(jobs[size % jobs.size()]));
  return 0;
}
