#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/field_reader.h"
#include "base/tokens.h"
#include "jobcontrol/job.h"

namespace gado {

/// What sets one command of the form KEYWORD=mol,TYPE,tag1,tag2 or KEYWORD=mol,TYPE,file apart.
struct FieldSyntax {
  const char* keyword;
  std::array<std::string_view, 2> types;
  const char* badMolecule;  // a message that takes the name
  const char* badTypeEnd = "\n";
};

/// A data field that belongs to a molecule.
struct MoleculeField {
  Molecule& mol;
  std::string type;
  FieldSource source;
};

/// Checks the arguments of such a command. What is wrong with them is reported, and nothing returned.
std::optional<MoleculeField> ParseFieldCommand(Job& job, const JobString& line, const FieldSyntax& syntax);

}  // namespace gado
