#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "base/file.h"
#include "support/files.h"

namespace gado {

/// Runs jobs in this process, in a scratch folder that holds the small images and the data files of the
/// examples. A job can open no file outside the folder and connect to no node.
///
/// A job may ask for any amount of work, so one that takes long is stopped as a user would stop it: by the
/// pause and the answer "s". A timeout of the fuzzer therefore means a long loop without a PausePoint.
class Sandbox {
 public:
  Sandbox();

  /// Makes a file for the next job.
  void Write(const std::string& name, const std::string& content) const { dir_.Write(name, content); }

  /// Aborts if the report shows a number that is not finite and does not warn of it.
  void Run(const std::string& job);

 private:
  void RemoveNewFiles() const;

  TempDir dir_, console_;
  File screen_;
  std::set<std::filesystem::path> lastingFiles_;
};

}  // namespace gado
