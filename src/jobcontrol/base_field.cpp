/*
 * Carries out one BASE line of a job. The field is read to its end first: settings go straight
 * into the job, while the names of molecules, images and nodes are gathered in lists. The objects
 * are built from those lists only afterwards, so a setting reaches the image loader wherever it
 * stands in the field.
 */
#include "jobcontrol/base_field.h"

#include "base/fatal_error.h"
#include "base/field_reader.h"
#include "base/keys.h"
#include "jobcontrol/setting_keys.h"
#include "molecule/molecule_field.h"

namespace gado {
namespace {

/// The names that one base field collects. A list that stays empty leaves the job's objects as they are.
struct BaseLists {
  std::vector<std::string> molecules;
  std::vector<std::string> picfiles;
  std::vector<std::string> nodes;
};

constexpr Key<BaseLists> kListKeys[] = {
    {"molecules", [](const KeyLine& line, BaseLists& lists) { line.AppendNames(lists.molecules, "mols"); }},
    {"picfiles", [](const KeyLine& line, BaseLists& lists) { line.AppendNames(lists.picfiles, "pics"); }},
    {"nodes", [](const KeyLine& line, BaseLists& lists) { line.AppendNames(lists.nodes, "mols"); }},
};

void MakeMolecules(Job& job, const std::vector<std::string>& names) {
  if (!job.molecules.empty()) job.report.OutPrint("Warning! All molecules will be destroyed.\n");
  // The named molecules replace the old ones instead of joining them, so no pointer or reference
  // to an old molecule may be kept across this call.
  MolFreeAll(job.molecules);
  job.molecules = ReadMolecules(job.report, job.JobFileName, names);
}

void MakeNodes(Job& job, const std::vector<std::string>& addresses) {
  job.nodes.clear();
  for (const std::string& address : addresses) job.nodes.push_back(ParseNodeAddress(address));
}

void RbifCheck(Job& job, const BaseLists& lists) {
  if (!lists.molecules.empty()) MakeMolecules(job, lists.molecules);
  if (!lists.picfiles.empty()) {
    job.images = LoadPics(job.report, job.settings, lists.picfiles, job.JobFileName);
  }
  if (!lists.nodes.empty()) MakeNodes(job, lists.nodes);
}

BaseLists ReadKeys(Report& report, Settings& settings, const FieldSource& source) {
  BaseLists lists;
  FieldReader field(report, source);
  ForEachKeyLine(report, field, "  Error reading BASE field (ret=%d) str: %10s ...\n",
                 [&](const KeyLine& line) {
                   // The list keys are tried first; a line reaches the settings only if ApplyKey
                   // has not accepted it.
                   return ApplyKey(kListKeys, line, lists) || ApplySettingKey(line, settings);
                 });
  field.Close();
  return lists;
}

void RBIF(Job& job, const FieldSource& source) {
  Report& report = job.report;
  const Stopwatch watch;
  report.OutPrint("Reading base information field.\n");
  report.Screen("Reading base information field....");
  const BaseLists lists = ReadKeys(report, job.settings, source);
  // Comes after ReadKeys because the field that was just read may have changed the settings.
  report.EnableCoolChar(job.settings.coolchar);
  report.Screen("Ok\n");

  if (job.settings.debug > 0) report.OutPrint("  RBIF> Start checking... \n");
  RbifCheck(job, lists);
  if (job.settings.debug > 0) report.OutPrint("  RBIF> End checking. \n");
  ReportTimeTaken(report, watch);
}

}  // namespace

void BaseCommand(Job& job, const JobString& line) {
  // The count must be right before the words are indexed. BASE,a,b gives the type BASE and the
  // tags a and b of a field in the job file itself.
  if (line.strs.size() != 3) FatalError("Bad BASE string. (incorrect number of tags or field types).\n");
  if (line.strs[0] != "BASE") {
    FatalError("Bad BASE string. (incorrect field type=%s).\n", line.strs[0].c_str());
  }
  RBIF(job, {job.JobFileName, line.strs[1], line.strs[2]});
}

}  // namespace gado
