#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/report.h"
#include "base/settings.h"
#include "base/tokens.h"
#include "refinement/context.h"

namespace gado {

/// Names such as GEDSMS and MOLMW joined by "+". A name that is unknown is reported and passed over.
Functional MinParseFunctional(Report& report, std::string_view text);

/// Checks the limits of the numerical derivatives against each other and against the stop test.
void MinInitSettings(Report& report, const Settings& settings);

/// Makes the variables, and checks that the molecules have what the functional needs.
bool InitThd(Report& report, MinContext& ctx, const JobString& line);

/// Collects the data: the curves of the line, the images that its strings after the first name, and the
/// measured rotational constants.
bool InitExpD(Report& report, MinContext& ctx, const JobString& line,
              std::span<const std::string> loadedImages);

/// All of the above, for the functional in the line's first string. The message of a step that fails begins
/// with `prefix`.
bool MinSetUp(Report& report, const Settings& settings, MinContext& ctx, const JobString& line,
              std::span<const std::string> loadedImages, const char* prefix);

/// The two tables that open a refinement in the report.
void MinPrintExpData(Report& report, const MinContext& ctx);
void MinPrintVars(Report& report, const Settings& settings, const MinContext& ctx);

}  // namespace gado
