#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace gado {

/// The whole program for a command line, whose first word is the program's name. Returns the exit code.
int RunProgram(const std::vector<std::string>& commandLine, std::FILE* screen);

}  // namespace gado
