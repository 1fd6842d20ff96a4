#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace gado {

/// The makers whose processors are asked for more than their name.
enum class CpuVendor { Intel, Amd, Other };

struct CpuFeature {
  const char* name;
  bool present;
};

struct CpuCache {
  int size = 0;  // KB; of the trace cache, thousands of micro-operations
  const char* associativity = "";
  int line = 0;  // bytes
};

/// What a processor tells of itself.
struct CpuInfo {
  CpuVendor vendor = CpuVendor::Other;
  std::string manufacturer, cpuName, coreName, typeText;
  int signature = 0, family = 0, model = 0, stepping = 0;
  int brandId = 0, physicalId = 0;
  int extSignature = 0, extFamily = 0, extModel = 0;  // AMD only
  std::vector<CpuFeature> features;                   // in the order of the report
  CpuCache trace, l1Inst, l1Data, l2, l3;
};

/// The source of CPUID answers: CpuIdQuery, or a record of another processor's.
using CpuId = std::function<CpuIdRegisters(std::uint32_t leaf)>;

CpuInfo CpuIdentify(const CpuId& query);

}  // namespace gado
