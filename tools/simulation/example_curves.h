#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// An example with simulated data has a second job file, truth.job. It builds the true model, up to GF, and
// has a line for each curve, which GADO itself passes over. Its keys are those of Plate:
//
//   PLATE distance=1 NtoP=500 Lam=0.05 from=2 to=17 step=0.2 scale=0.9 noise=0.003 seed=1
//
// PLATE-RAW gives a curve that is not levelled, as in simulation/raw_plate.h, and PLATE-CCl4 one of that
// standard, with its true wavelength in the key trueLam.
//
// The curves go into the example's own job file, between the lines <curves> and </curves>.

namespace gado {

/// The job file of the example in this folder: NAME/NAME.job.
std::filesystem::path ExampleJobFile(const std::filesystem::path& folder);

/// The text of that file with its curves simulated anew. The working directory is the folder meanwhile.
std::string WithSimulatedCurves(const std::filesystem::path& folder);

/// The program of make example-curves: writes the curves of each folder named in the arguments anew, and
/// shows how to call it without any. Returns the exit code.
int SimulateCurvesProgram(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace gado
