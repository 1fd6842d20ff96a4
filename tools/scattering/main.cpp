// Writes the electron scattering table to the standard output, as src/diffraction/scattering_table.cpp
// includes it.

#include <cstdio>
#include <string>
#include <vector>

#include "base/elements.h"
#include "base/fatal_error.h"
#include "base/workers.h"
#include "platform/machine.h"
#include "scattering/table_entry.h"

namespace gado {
namespace {

std::string TableText() {
  std::vector<std::string> entries(kElementCount);
  RunBlocks({CpuCount()}, kElementCount, [&](int block) {
    const int Z = block + 1;
    entries[block] = TableEntryText(Z, ComputeTableEntry(Z));
  });
  std::string text = "// Written by `make scattering-table`; do not edit. One IatElement for each element.\n";
  for (const std::string& entry : entries) text += entry;
  return text;
}

}  // namespace
}  // namespace gado

int main() {
  try {
    if (std::fputs(gado::TableText().c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
    std::perror("Can't write the table");
  } catch (const gado::Halt& halt) {
    std::fprintf(stderr, "%s\n", halt.message.c_str());
  }
  return 1;
}
