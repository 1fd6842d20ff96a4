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
constexpr PlatePoint kCentre = {64.1, 62.7};

const TempDir& PlateFolder() {
  static const TempDir dir;
  if (!std::filesystem::exists(dir.Path() / "plate.tif")) {
    const Exposure plate = {.columns = kSide,
                            .rows = kSide,
                            .centre = kCentre,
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

/// A fit that goes astray stays in its cheap first stages, and its time would flatter.
bool FoundCentre(const RunResult& run) {
  const PlatePoint found = PairAfter(run.report, "Center, mm");
  return run.exitCode == 0 && Distance(found, kCentre) < 0.05;
}

/// "units" are per pixel of the image and iteration. A limit of 0 keeps the fit from ending early. It is
/// given a start 0.8 mm off, since the search, a hundredth of the time, is misled on this plate.
void IntScan(benchmark::State& state) {
  const TempDir& dir = PlateFolder();
  const std::string job =
      BaseField(Format("picfiles=plate.tif\nCpuNum=%d\nIntScanIter=%d\nImgIntVecNorm=0.0",
                       static_cast<int>(state.range(0)), kIterations)) +
      ImageField("plate.tif",
                 "XResolution=600.0\nYResolution=600.0\nNozToPlate=250.0\nIntRfr=12.0\nIntRto=57.0\n"
                 "Xc=1500\nYc=1470") +
      "IMAGE=INTSCAN,plate.tif\n";
  for (auto _ : state) {
    if (!FoundCentre(RunJob(dir, job))) state.SkipWithError("The fit missed the centre.");
  }
  ReportUnitsPer(state, kPixels * kIterations);
  state.counters["bytes/pixel"] = PeakBytes() / kPixels;
}
BENCHMARK(IntScan)->ArgName("threads")->Arg(1)->Arg(8)->Iterations(1)->UseRealTime()->Unit(
    benchmark::kSecond);

}  // namespace
}  // namespace gado
