/*
 * Reports on the machine the job runs on and on the nodes it may use. PrintCompInfo reads the
 * memory figures once and then writes the system, processor, memory and arithmetic parts in a
 * fixed order. PrintNodeInfo first collects the answers of all nodes through QueryNodes, where
 * threads fill one slot per node, and writes them afterwards from the calling thread.
 */
#include "jobcontrol/reports/system_reports.h"

#include <cinttypes>
#include <utility>

#include "base/count.h"
#include "base/fatal_error.h"
#include "base/format.h"
#include "base/workers.h"
#include "jobcontrol/node_protocol.h"
#include "numeric/machine_params.h"

namespace gado {
namespace {

// Keyed by the minor version alone. The texts carry the newline that ends the System line.
constexpr std::pair<int, const char*> kNamesByMinorVersion[] = {
    {0, "   (OS/2 2.0 Warp2) \n"},         {10, "   (OS/2 2.1 Warp2) \n"},
    {11, "   (OS/2 2.11 Warp2) \n"},       {30, "   (OS/2 3.0) Warp3 \n"},
    {40, "   (OS/2 4.0) Warp4 Merlin \n"}, {45, "   (OS/2 4.5x) Warp Server for e-business (Aurora)\n"},
};

void PrintSystem(Report& report, const MemoryFigures& memory) {
  const SystemVersion version = QuerySystemVersion();
  // A failed query ends this part at once, so the memory size and the number of processors are
  // left out as well.
  if (version.error != 0) return report.Write("   DosQuerySysInfo error: return code = %u\n", version.error);
  report.Write("   System:  OS/2  %d.%d.%d ", version.major, version.minor, version.revision);
  for (const auto& [minor, name] : kNamesByMinorVersion) {
    if (minor == version.minor) report.Write("%s", name);
  }
  // The shift by 20 divides by 1048576 and drops the remainder, and the 1 makes up for it:
  // 268000000 bytes give 255, shown as 256.
  report.Write("   Total physical memory:  %" PRIu64 " Mb \n", (memory.totalPhysical >> 20) + 1);
  report.Write("   Processors number:  %d    \n", CpuCount());
}

/// No system of today has a model byte, and none lacks floating-point hardware.
void PrintMachineModel(Report& report) {
  report.Write("   PC Model&Submodel:  0.0\n");
  report.Write("   MathCoProc?:  Yes \n");
}

// Sizes alone are written here, without the associativity and line size of the Intel list.
void PrintAmdCaches(Report& report, const CpuInfo& cpu) {
  report.Write("    (L1 data, Kb): %d \n", cpu.l1Data.size);
  report.Write("    (L1 inst, Kb): %d \n", cpu.l1Inst.size);
  report.Write("    (L2, Kb): %d \n", cpu.l2.size);
}

void PrintIntelCaches(Report& report, const CpuInfo& cpu) {
  const auto print = [&](const char* label, const CpuCache& cache) {
    // The label is padded to ten characters so that the sizes stand under one another.
    report.Write("    %-10s %4d Kb, %10s (LineSize=%2d bytes) \n", label, cache.size, cache.associativity,
                 cache.line);
  };
  // A size of 0 marks the trace cache as absent. The third level is treated the same way below,
  // while the other three lines are written whatever their size.
  if (cpu.trace.size != 0) {
    report.Write("    (Trace cache): %d Kb, %s \n", cpu.trace.size, cpu.trace.associativity);
  }
  print("(L1 inst):", cpu.l1Inst);
  print("(L1 data):", cpu.l1Data);
  print("(L2):", cpu.l2);
  if (cpu.l3.size != 0) print("(L3):", cpu.l3);
}

void PrintFreeMemory(Report& report, const MemoryFigures& memory) {
  report.Write(" \n");
  // The counts are 64 bits wide, and PRIu64 supplies the matching conversion on any platform.
  report.Write("   Memory available: %" PRIu64 " bytes in heap \n", memory.freeHeap);
  report.Write("   Largest continuous block of memory: %" PRIu64 " bytes in heap \n",
               memory.largestHeapBlock);
  report.Write("   Stack memory available: %" PRIu64 " bytes in stack \n", memory.freeStack);
}

// The labels are the member names of MachineParams, written unchanged.
void PrintArithmetic(Report& report, const MachineParams& params) {
  report.Write(" \n Math. info: \n");
  report.Write("   ibeta:  %d \n", params.ibeta);
  report.Write("   it:     %d \n", params.it);
  report.Write("   machep: %d \n", params.machep);
  report.Write("   eps:    %1.2e \n", params.eps);
  report.Write("   negep:  %d \n", params.negep);
  report.Write("   epsneg: %1.2e \n", params.epsneg);
  report.Write("   iexp:   %d \n", params.iexp);
  report.Write("   minexp: %d \n", params.minexp);
  report.Write("   xmin:   %1.2e \n", params.xmin);
  report.Write("   maxexp: %d \n", params.maxexp);
  report.Write("   xmax:   %1.2e \n", params.xmax);
  report.Write("   irnd:   %d \n", params.irnd);
  report.Write("   ngrd:   %d \n", params.ngrd);
}

/// A refused thread ends the job with its message alone, without the error block.
std::vector<std::string> QueryNodes(Report& report, const std::vector<NetNode>& nodes) {
  // The vector gets its full size before any thread starts. A thread then assigns just the element
  // of its own node, so no lock is needed and no element moves.
  std::vector<std::string> statuses(nodes.size());
  const auto refused = [&] {
    report.Write("Can't create thread.");
    FailRun();
  };
  // Passing the number of nodes as the number of workers too lets the queries overlap, so a slow
  // node need not hold up the others.
  RunBlocks({Count(nodes), refused}, Count(nodes),
            [&](int node) { statuses[node] = NetNodeQuery(nodes[node]); });
  return statuses;
}

}  // namespace

void PrintCpuInfo(Report& report, const CpuInfo& cpu) {
  report.Write(" \n");
  report.Write(" Direct cpu info report: \n");
  report.Write("   Name: \n");
  report.Write("   CPU: %s\n", cpu.cpuName.c_str());
  report.Write("   Core: %s\n", cpu.coreName.c_str());
  report.Write("   Type: %s\n", cpu.typeText.c_str());
  report.Write("   Manufacturer: %s\n", cpu.manufacturer.c_str());
  report.Write("   Signature: %d\n", cpu.signature);
  report.Write("   Family: %d\n", cpu.family);
  report.Write("   Model: %d\n", cpu.model);
  // The extended numbers are written for AMD processors only.
  if (cpu.vendor == CpuVendor::Amd) {
    report.Write("    Extended signature: %d\n", cpu.extSignature);
    report.Write("    Extended family: %d\n", cpu.extFamily);
    report.Write("    Extended model: %d\n", cpu.extModel);
  }
  report.Write("   Stepping: %d\n", cpu.stepping);
  report.Write("   Phisical Id: %d\n", cpu.physicalId);
  report.Write("   Brand Id: %d\n", cpu.brandId);
  report.Write("   CPU features:\n");
  for (const auto& [name, present] : cpu.features) {
    // Brackets and colon are joined to the name before padding, so the answers line up for names
    // of up to seven characters.
    report.Write("    %-10s%3s \n", Format("(%s):", name).c_str(), YesNo(present));
  }
  // A processor of another vendor gets no lines about caches.
  if (cpu.vendor == CpuVendor::Amd) PrintAmdCaches(report, cpu);
  if (cpu.vendor == CpuVendor::Intel) PrintIntelCaches(report, cpu);
}

void PrintCompInfo(Job& job, const JobString& /*line*/) {
  Report& report = job.report;
  // One reading serves both the total near the top and the free memory further down.
  const MemoryFigures memory = QueryMemory();
  report.Write(" \n");
  report.Write(" COMPINFO> Hardware & operating system information: \n");
  report.Rule(50, " ");
  report.Write(" Operating system report: \n");
  PrintSystem(report, memory);
  PrintMachineModel(report);
  PrintCpuInfo(report, CpuIdentify(CpuIdQuery));
  PrintFreeMemory(report, memory);
  PrintArithmetic(report, machine_params());
  report.Rule(50, " ");
}

void PrintNodeInfo(Job& job, const JobString& /*line*/) {
  // Without nodes the report ends here, before any thread is asked for.
  if (job.nodes.empty()) return job.report.Write("Nones are not found. Line ignored.\n");
  const std::vector<std::string> statuses = QueryNodes(job.report, job.nodes);
  // Answers appear in the order of the job's node list, not in the order they came in, because
  // both vectors share the index.
  for (int i = 0; i < Count(job.nodes); ++i) {
    job.report.Write("    %s:%d  [%s] \n", job.nodes[i].host.c_str(), job.nodes[i].port, statuses[i].c_str());
  }
}

}  // namespace gado
