/*
 * Asks the operating system and the processor about the machine the program runs on. The queries
 * depend on the platform, so preprocessor branches select what is available, and result fields
 * that no branch fills keep their zero defaults.
 */
#include "platform/machine.h"

#include <pthread.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace gado {
namespace {

std::uint64_t PagesInBytes(int query) {
  // sysconf answers -1 for a figure it does not know; without the clamp to 0 the unsigned
  // conversion would make that an enormous size.
  return static_cast<std::uint64_t>(std::max(sysconf(query), 0L)) * sysconf(_SC_PAGESIZE);
}

#ifdef __GLIBC__
std::uint64_t FreeStack() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* bottom = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attributes, &bottom, &size);
  pthread_attr_destroy(&attributes);
  // The stack grows downwards, so what is still free lies between its lowest address and the
  // current frame.
  return static_cast<char*>(__builtin_frame_address(0)) - static_cast<char*>(bottom);
}
#endif

}  // namespace

int CpuCount() {
#ifdef __linux__
  cpu_set_t allowed;
  // The affinity mask can hold fewer processors than are online. If the call fails, the online
  // count below serves instead.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
#endif
  return static_cast<int>(std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L));
}

MemoryFigures QueryMemory() {
  MemoryFigures memory;
  memory.totalPhysical = PagesInBytes(_SC_PHYS_PAGES);
#ifdef __GLIBC__
  const auto heap = mallinfo2();
  memory.freePhysical = PagesInBytes(_SC_AVPHYS_PAGES);
  memory.freeHeap = heap.fordblks;
  memory.largestHeapBlock = heap.keepcost;
  memory.freeStack = FreeStack();
#endif
  return memory;
}

SystemVersion QuerySystemVersion() {
  SystemVersion version;
  utsname system{};
  if (uname(&system) != 0) return {.error = static_cast<unsigned>(errno)};
  // Parsing stops at the first mismatch: "6.8.0-45-generic" gives 6, 8, 0, and "6.8" leaves
  // revision at 0.
  std::sscanf(system.release, "%d.%d.%d", &version.major, &version.minor, &version.revision);
  return version;
}

CpuIdRegisters CpuIdQuery([[maybe_unused]] std::uint32_t leaf) {
  CpuIdRegisters registers;
#if defined(__x86_64__) || defined(__i386__)
  // For a leaf above the highest supported one this writes nothing, and the registers stay 0.
  __get_cpuid(leaf, &registers.eax, &registers.ebx, &registers.ecx, &registers.edx);
#endif
  return registers;
}

}  // namespace gado
