#pragma once

#include <cstdint>

namespace gado {

/// The processors that this process may use; at least 1.
int CpuCount();

/// In bytes; 0 where the system does not tell.
struct MemoryFigures {
  std::uint64_t totalPhysical = 0;
  std::uint64_t freePhysical = 0;
  std::uint64_t freeHeap = 0;          // held by the allocator and not in use
  std::uint64_t largestHeapBlock = 0;  // the free block at the top of the heap
  std::uint64_t freeStack = 0;         // of the calling thread
};
MemoryFigures QueryMemory();

struct SystemVersion {
  int major = 0, minor = 0, revision = 0;
  unsigned error = 0;  // the system's error code when the query failed
};
SystemVersion QuerySystemVersion();

struct CpuIdRegisters {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// The answer of the CPUID instruction; all zero on a processor that has none.
CpuIdRegisters CpuIdQuery(std::uint32_t leaf);

}  // namespace gado
