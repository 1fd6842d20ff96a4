#pragma once

#include <algorithm>
#include <functional>
#include <memory>

namespace gado {

/// The threads over which heavy loops are spread, the caller's own among them. The others start with the
/// first loop that needs them and wait between loops: to start them anew would take a third of the time of
/// an iteration of a fit. They serve one loop at a time, and end with the last copy of this object.
class Workers {
 public:
  /// `refused` ends the job when the system refuses a thread, on the thread that runs the loop. Without it,
  /// or should it return, the job ends with "Can't start thread.".
  Workers(int count = 1, std::function<void()> refused = {});

 private:
  friend void RunBlocks(const Workers& workers, int blocks, const std::function<void(int block)>& body);

  class Crew;
  std::shared_ptr<Crew> crew_;
};

/// Calls `body` once for each block 0..blocks-1, in any order and on any of the workers, and returns when
/// all are done. Cut the work into blocks by the data alone, give each block its own result and add the
/// results in block order: then the digits do not depend on the number of workers.
///
/// A pause holds all workers between blocks. `body` must not write to the report or call PausePoint. If
/// blocks throw, the exception of the first of them is thrown again here.
void RunBlocks(const Workers& workers, int blocks, const std::function<void(int block)>& body);

/// The items 0..items-1 cut into consecutive blocks of `size`; the last may be shorter.
struct Blocks {
  int items = 0, size = 1;

  int Count() const { return items / size + (items % size != 0); }
  int Begin(int block) const { return block * size; }
  int End(int block) const { return Begin(block) + std::min(size, items - Begin(block)); }
};

}  // namespace gado
