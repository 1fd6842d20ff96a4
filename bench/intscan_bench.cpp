#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "base/format.h"
#include "simulation/scan.h"
#include "support/images.h"
#include "support/program.h"
#include "unit.h"

// The whole job for a plate of 3000 x 3000 pixels of 16 bits, 60 % of them in range, with the background.

namespace gado {
namespace {

constexpr int kSide = 3000, kIterations = 20;
constexpr double kPixels = double{kSide} * kSide;

const TempDir& PlateFolder() {
  static const TempDir dir;
  if (!std::filesystem::exists(dir.Path() / "plate.tif")) {
    const Exposure plate = {.columns = kSide,
                            .rows = kSide,
                            .centre = {64.1, 62.7},
                            .sectorCentre = {64.26, 62.58},
                            .intensity = RingPattern(250, 0.05)};
    WriteImage(dir, "plate.tif", SimulatePlate({.dpi = 600, .noise = 0.003, .dust = 0.001}, plate));
  }
  return dir;
}

/// Of the largest program that the benchmarks have run so far.
double PeakBytes() {
  rusage usage = {};
  getrusage(RUSAGE_CHILDREN, &usage);
  return 1024.0 * static_cast<double>(usage.ru_maxrss);
}

/// "units" are per pixel of the image and iteration. A limit of 0 keeps the fit from ending early.
void IntScan(benchmark::State& state) {
  const TempDir& dir = PlateFolder();
  const std::string job =
      BaseField(Format("picfiles=plate.tif\nCpuNum=%d\nIntScanIter=%d\nImgIntVecNorm=0.0",
                       static_cast<int>(state.range(0)), kIterations)) +
      ImageField("plate.tif",
                 "XResolution=600.0\nYResolution=600.0\nNozToPlate=250.0\nIntRfr=12.0\nIntRto=57.0") +
      "IMAGE=INTSCAN,plate.tif\n";
  for (auto _ : state) {
    if (RunJob(dir, job).exitCode != 0) state.SkipWithError("The job failed.");
  }
  ReportUnitsPer(state, kPixels * kIterations);
  state.counters["bytes/pixel"] = PeakBytes() / kPixels;
}
BENCHMARK(IntScan)->ArgName("threads")->Arg(1)->Arg(8)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kSecond);

}  // namespace
}  // namespace gado
