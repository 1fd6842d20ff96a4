#pragma once

#include <optional>

#include "base/report.h"
#include "base/settings.h"
#include "base/tokens.h"
#include "refinement/context.h"

namespace gado {

/// Makes the variables of the groups that the line names or, if it names none, of all groups. A group that
/// mixes kinds of parameters is reported, and so is a job without variables.
bool MinInitVars(Report& report, MinContext& ctx, const JobString& line);

/// Whether no molecule is refined in two ways that would undo each other. Reports the first such pair.
bool MinChkPrmConsistency(Report& report, const MinContext& ctx);

/// The present value of variable i in the internal unit, angles in radians; ToReportUnit gives the report's.
double MinGetVarValue(const MinContext& ctx, int i);

/// Gives every parameter the standard deviation of the variable that moves it.
void MinStoreSigmas(MinContext& ctx, Values sigmas);

/// Gives every record whose geometry the variables move the covariance of those variables, taken from that
/// of all variables (from 1). Without one, takes away what an earlier refinement left there.
void MinStoreCovariance(MinContext& ctx, const std::optional<Matrix>& covariance);

/// The fraction of a mixture's last molecule is what the others leave, so a variable cannot move it.
bool IsLastFraction(const MinContext& ctx, const MinVar& var);

/// How the reports call a type of variable.
const char* VarTypeName(PrmType type);

/// The unit that a value of this type has in the job file and the reports, and back.
double ToReportUnit(const Settings& settings, PrmType type, double value);
double FromReportUnit(const Settings& settings, PrmType type, double value);

}  // namespace gado
