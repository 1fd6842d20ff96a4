#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "base/report.h"
#include "base/settings.h"
#include "diffraction/curves.h"
#include "diffraction/sector.h"
#include "experiment/images/density.h"
#include "experiment/images/pic_table.h"
#include "jobcontrol/nodes.h"
#include "molecule/registry.h"
#include "platform/clock.h"

namespace gado {

/// Everything that a run knows. Commands take from it just what their computation needs.
struct Job {
  explicit Job(std::FILE* screen) : report(screen) {}

  std::string JobFileName, ReportFileName;
  std::time_t StartTime = std::time(nullptr);
  Stopwatch clock;
  bool stopped = false;  // by STOP

  Report report;
  Settings settings;
  Molecules molecules;
  IntTable curves;
  SectorFunction sector;
  PicTable images;
  WedgeCalib wedge;
  std::vector<NetNode> nodes;
};

}  // namespace gado
