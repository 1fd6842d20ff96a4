#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "base/field_reader.h"
#include "base/report.h"

// A stricter kind of data field: its tags are the whole first word of their lines, and the start tag stands
// just once in the file.

namespace gado {

/// What sets one such block apart.
struct BlockSyntax {
  LineLimit limit;
  const char *missing, *repeated, *notClosed;  // fatal messages; the last takes the end tag
};

/// Reads the whole file and visits the lines of the block that are no comments, without their line ends.
/// Lines that are too long are reported wherever they stand. The tags are judged at the end.
void ForEachBlockLine(Report& report, std::FILE* file, const FieldSource& source, const BlockSyntax& syntax,
                      const std::function<void(const std::string&)>& visit);

}  // namespace gado
