/*
 * Turns processor numbers into names by searching constant tables from the top. AMD brand names
 * are built from a format and a computed number, while Intel names are looked up by family and
 * model and fall back on the brand number. Core names use family and model for both makers. The
 * functions keep no state, but those that take a CpuInfo need its signature fields filled in
 * beforehand.
 */
#include "jobcontrol/cpu_names.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/format.h"

namespace gado {
namespace {

/// The name takes the number factor * NN + offset and, if it has room for a second, NN + 9.
struct AmdBrand {
  std::array<int, 3> indices;
  // Has one or two %d. Both numbers are passed for every row, and a format with a single %d uses
  // the first.
  const char* format;
  int factor, offset;
};

// Index 12 with number 5 gives 2 * 5 + 38 = 48, hence "AMD Opteron(tm) Processor 148". Index 47
// with number 3 has room for both numbers: 5 * 3 + 45 = 60 and 3 + 9 = 12, hence "Processor 160
// 12".
constexpr AmdBrand kAmdBrands[] = {
    {{4}, "AMD Athlon(tm) 64 Processor %d00+", 1, 22},
    {{5}, "AMD Athlon(tm) 64 X2 Dual Core Processor %d00+", 1, 22},
    {{8, 9}, "Mobile AMD Athlon(tm) 64 Processor %d00+", 1, 22},
    {{10}, "AMD Turion(tm) 64 Mobile Technology ML-%d", 1, 22},
    {{11}, "AMD Turion(tm) 64 Mobile Technology MT-%d", 1, 22},
    {{12, 13}, "AMD Opteron(tm) Processor 1%d", 2, 38},
    {{14, 15}, "AMD Opteron(tm) Processor 1%d HE", 2, 38},
    {{16, 17}, "AMD Opteron(tm) Processor 2%d", 2, 38},
    {{18, 19}, "AMD Opteron(tm) Processor 2%d HE", 2, 38},
    {{20, 21}, "AMD Opteron(tm) Processor 8%d", 2, 38},
    {{22, 23}, "AMD Opteron(tm) Processor 8%d HE", 2, 38},
    {{24}, "AMD Athlon(tm) 64 Processor %d00+", 1, 9},
    {{29, 30}, "Mobile AMD Athlon(tm) XP-M Processor %d00+", 1, 22},
    {{32}, "AMD Athlon(tm) XP Processor %d00+", 1, 22},
    {{33, 35}, "Mobile AMD Sempron(tm) Processor %d00+", 1, 24},
    {{34, 38}, "AMD Sempron(tm) Processor %d00+", 1, 24},
    {{36}, "AMD Athlon(tm) 64 FX-%d Processor", 1, 24},
    {{41}, "Dual Core AMD Opteron(tm) Processor 1%d SE", 5, 45},
    {{42}, "Dual Core AMD Opteron(tm) Processor 2%d SE", 5, 45},
    {{43}, "Dual Core AMD Opteron(tm) Processor 8%d SE", 5, 45},
    {{44, 45, 56}, "Dual Core AMD Opteron(tm) Processor 1%d", 5, 45},
    {{46}, "Dual Core AMD Opteron(tm) Processor 1%d HE", 5, 45},
    {{47}, "Dual Core AMD Opteron(tm) Processor 1%d %d", 5, 45},
    {{48, 49, 57}, "Dual Core AMD Opteron(tm) Processor 2%d", 5, 45},
    {{50}, "Dual Core AMD Opteron(tm) Processor 2%d HE", 5, 45},
    {{51}, "Dual Core AMD Opteron(tm) Processor 2%d %d", 5, 45},
    {{52, 53, 58}, "Dual Core AMD Opteron(tm) Processor 8%d", 5, 45},
    {{54}, "Dual Core AMD Opteron(tm) Processor 8%d HE", 5, 45},
    {{55}, "Dual Core AMD Opteron(tm) Processor 8%d %d", 5, 45},
};

/// The first row that fits counts. Some brand numbers changed their meaning with the signature.
struct IntelBrand {
  std::array<int, 4> ids;
  const char* name;
  // Both limits are included; the defaults accept any signature from 0 up.
  int fromSignature = 0, toSignature = 0x7FFFFFFF;
};

// A row limited by signature must stay above the open row with the same id. Id 3 is a Celeron only
// at signature 0x6B1 and otherwise a Pentium III Xeon; id 8 is the "Genuine" processor from 0xF13
// up and a Pentium 4 below.
constexpr IntelBrand kIntelBrands[] = {
    {{1, 10, 20}, "Intel(R) Celeron(R) processor"},
    {{2, 4}, "Intel(R) Pentium(R) III processor"},
    {{3}, "Intel(R) Celeron(R) processor", 0x6B1, 0x6B1},
    {{3}, "Intel(R) Pentium(R) III Xeon(TM) processor"},
    {{6}, "Mobile Intel(R) Pentium(R) III Processor-M"},
    {{7, 15, 19, 23}, "Mobile Intel(R) Celeron(R) processor"},
    {{8}, "Intel(R) Genuine processor", 0xF13},
    {{8, 9}, "Intel(R) Pentium(R) 4 processor"},
    {{11}, "Intel(R) Xeon(TM) processor", 0xF13},
    {{11}, "Intel(R) Xeon(TM) processor MP"},
    {{12}, "Intel(R) Xeon(TM) Processor MP"},
    {{14}, "Mobile Intel(R) Pentium(R) 4 Processor-M", 0xF13},
    {{14}, "Intel(R) Xeon(TM) processor"},
    {{17, 21}, "Mobile Genuine Intel(R) processor"},
    {{18}, "Intel(R) Celeron(R) M processor"},
    {{22}, "Intel(R) Pentium(R) M processor"},
};

/// The first row that fits counts.
struct ModelName {
  int family, model;
  const char* name;
};
// A model read from the signature has four bits, 0 to 15, so -1 cannot collide with one.
constexpr int kAnyModel = -1;

// The kAnyModel rows close their family; placed higher they would hide the exact models. Family 6
// has no such row, so its model 8, for instance, gets its name from the brand number.
constexpr ModelName kIntelModels[] = {
    {4, 0, "Intel486(TM) DX processor"},
    {4, 1, "Intel486(TM) DX processor"},
    {4, 2, "Intel486(TM) SX processor"},
    {4, 3, "IntelDX2(TM) processor"},
    {4, 5, "IntelSX2(TM) processor"},
    {4, 7, "IntelDX2WB processor"},
    {4, 8, "IntelDX4(TM) processor"},
    {4, kAnyModel, "Intel486(TM) processor"},
    {5, 3, "Intel Pentium(R) OverDrive processor"},
    {5, 4, "Intel Pentium(R) processor with MMX(TM) technology"},
    {5, kAnyModel, "Intel Pentium(R) processor"},
    {6, 1, "Intel Pentium(R) Pro processor"},
    {6, 3, "Intel Pentium(R) II processor"},
    {6, 6, "Intel Celeron processor"},
    {6, 9, "Intel Pentium(R) M processor"},
    {6, 10, "Intel Pentium(R) III Xeon processor"},
    {6, 11, "Intel Pentium(R) III processor"},
    {6, 13, "Intel Pentium(R) M processor"},
};

// Families without a row here, such as 4, yield an empty core name.
constexpr ModelName kIntelCores[] = {
    {5, 2, "P54C"},       {5, 3, "P24T"},           {5, 4, "P55C"},       {5, 7, "P54C"},
    {5, 8, "P55C"},       {6, 3, "Klamath"},        {6, 5, "Deschutes"},  {6, 6, "Medocino"},
    {6, 7, "Katmai"},     {6, 8, "Coppermine"},     {6, 9, "Banias"},     {6, 10, "Cascades"},
    {6, 11, "Tualatin"},  {7, kAnyModel, "Merced"}, {15, 0, "Willamete"}, {15, 1, "Willamete"},
    {15, 2, "Northwood"}, {15, 3, "Prescott"},
};

constexpr ModelName kAmdCores[] = {
    {5, 7, "Little Foot"}, {5, 8, "Chomper"},       {5, 9, "Sharptooth"},   {5, 13, "Sharptooth"},
    {6, 1, "Argon"},       {6, 2, "Pluto"},         {6, 3, "Thunderbird"},  {6, 4, "Spitfire"},
    {6, 6, "Palomino"},    {6, 7, "Morgan"},        {6, 8, "Thoroughbred"}, {6, 10, "Barton"},
    {15, 4, "ClawHammer"}, {15, 5, "SledgeHammer"},
};

/// The unused places of a row hold 0, which names nothing.
bool Lists(std::span<const int> row, int value) {
  // Without the test for 0, a processor with brand number 0 would match the padding of the first
  // Intel row, {1, 10, 20, 0}, and be called a Celeron.
  return value != 0 && std::ranges::find(row, value) != row.end();
}

// The caller supplies the answer for a miss, which lets the same search serve "Unknown" for AMD,
// an empty core name for Intel and the brand name as a second choice.
const char* NameOfModel(std::span<const ModelName> table, const CpuInfo& cpu, const char* otherwise) {
  for (const auto& [family, model, name] : table) {
    if (family == cpu.family && (model == cpu.model || model == kAnyModel)) return name;
  }
  return otherwise;
}

const char* IntelBrandName(const CpuInfo& cpu) {
  for (const auto& [ids, name, from, to] : kIntelBrands) {
    // Id and signature must both fit; a row with the right id but the wrong signature is passed
    // over and the search goes on.
    if (Lists(ids, cpu.brandId) && cpu.signature >= from && cpu.signature <= to) return name;
  }
  return "";
}

}  // namespace

std::string AmdBrandName(int index, int number) {
  for (const auto& [indices, format, factor, offset] : kAmdBrands) {
    if (Lists(indices, index)) return Format(format, factor * number + offset, number + 9);
  }
  return "Unknown";
}

std::string AmdCoreName(const CpuInfo& cpu) { return NameOfModel(kAmdCores, cpu, "Unknown"); }

// Family and model take precedence: at family 6, model 11 the result is the Pentium III name
// whatever the brand number says. The brand name is worked out first but used only if no model row
// fits, and it may itself be empty.
std::string IntelName(const CpuInfo& cpu) { return NameOfModel(kIntelModels, cpu, IntelBrandName(cpu)); }

std::string IntelCoreName(const CpuInfo& cpu) { return NameOfModel(kIntelCores, cpu, ""); }

}  // namespace gado
