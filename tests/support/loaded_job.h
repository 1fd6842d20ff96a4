#pragma once

#include <string>

#include "jobcontrol/job.h"
#include "simulation/plate.h"
#include "support/files.h"

namespace gado {

/// A job that has carried out a text in this process, so that a test can go on with its data.
class LoadedJob {
 public:
  explicit LoadedJob(const std::string& text);

  /// Carries out more commands. Their fields must stand in the same text.
  void Run(const std::string& text);

  /// Simulates a curve from the molecules as they are, and adds it as a new distance. Points off the
  /// regular grid need GF again.
  IntCurve& AddCurve(const Plate& plate);

  /// The report so far.
  std::string Text();

  TempDir dir;
  File screen;
  Job job;
};

}  // namespace gado
