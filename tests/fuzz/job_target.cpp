// The input is a whole job file.

#include <cstdint>

#include "fuzz/mutator.h"
#include "fuzz/sandbox.h"

extern "C" {

std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gado::Sandbox sandbox;
  sandbox.Run({data, data + size});
  return 0;
}

/// One change in sixteen is the fuzzer's own, of bytes and from the dictionary.
std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                    unsigned seed) {
  static const gado::JobMutator mutator;
  if (seed % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  return mutator.Mutate({data, data + size}, seed).copy(reinterpret_cast<char*>(data), maxSize);
}

}  // extern "C"
