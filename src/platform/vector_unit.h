#pragma once

// One binary runs on every x86-64 and still uses wide registers where there are some. The choice is an
// ordinary branch: a function that the loader resolves would run before a sanitizer is ready for it.

namespace gado {

#if defined(__x86_64__)

template <class Loop>
[[gnu::target("avx2"), gnu::flatten]] void RunWithAvx2(Loop loop) {
  loop();
}

/// Calls `loop`, which is compiled twice: for any processor and for those with AVX2. Both do the same
/// operations on each element, so they give the same digits. Capture by value, and call only inline code.
template <class Loop>
void RunVectorised(Loop loop) {
  if (__builtin_cpu_supports("avx2")) return RunWithAvx2(loop);
  loop();
}

#else

template <class Loop>
void RunVectorised(Loop loop) {
  loop();
}

#endif

}  // namespace gado
