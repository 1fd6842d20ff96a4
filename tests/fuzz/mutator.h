#pragma once

#include <string>
#include <vector>

namespace gado {

/// Changes a job by whole lines and tokens, so that most of it still makes sense and the change reaches the
/// computations. New lines and words come from the jobs of tests/fuzz/seeds.
class JobMutator {
 public:
  JobMutator();

  std::string Mutate(const std::string& job, unsigned seed) const;

 private:
  std::vector<std::vector<std::string>> seeds_;
};

}  // namespace gado
