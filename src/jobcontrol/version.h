/*
 * Holds the version text and build number that the usage text and report header show.
 */
#pragma once

namespace gado {

inline constexpr const char* kVersion = "1.5.2 release";
inline constexpr int kBuildNumber = 6567;

}  // namespace gado
