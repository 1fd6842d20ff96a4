/*
 * Identifies a processor from its answers to CPUID leaves and gathers the result in one CpuInfo.
 * Leaf 0 selects a row of the maker table, and AMD and Intel each continue on a path of their own,
 * while other makers keep just the names from that row. Both paths read the signature first,
 * because the name lookups depend on its family, model and brand number. They then settle the
 * names, list the features by table and fill in the caches.
 */
#include "jobcontrol/cpu_info.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

#include "jobcontrol/cpu_names.h"

namespace gado {
namespace {

// Extended leaves are numbered from here up. The leaf with exactly this number returns the highest
// extended leaf in eax.
constexpr std::uint32_t kExtended = 0x80000000;

// For AMD and Intel the cpuName is a placeholder that their own path overwrites. For the others it
// is final, so the rows with an empty name leave the processor unnamed.
struct Vendor {
  std::string_view id;
  CpuVendor vendor;
  const char* manufacturer;
  const char* cpuName;
};

constexpr Vendor kVendors[] = {
    {"AuthenticAMD", CpuVendor::Amd, "Advanced Micro Devices (AMD)", ""},
    {"GenuineIntel", CpuVendor::Intel, "Intel Corporation", ""},
    {"GenuineTMx86", CpuVendor::Other, "Transmeta", "Transmeta Processor"},
    {"SiS SiS SiS", CpuVendor::Other, "SiS", "SiS Processor"},
    {"RiseRiseRise", CpuVendor::Other, "Rise Technology", "Rise Processor"},
    {"CentaurHauls", CpuVendor::Other, "IDT/Centaur, VIA Inc", ""},
    {"NexGenDriven", CpuVendor::Other, "NexGen", "NexGen Nx586 Processor"},
    {"UMC UMC UMC", CpuVendor::Other, "United Microelectronics Corporation(UMC)", "UMC 80486 Processor"},
    {"CyrixInstead", CpuVendor::Other, "Cyrix Corporation, VIA Inc", ""},
    {"Geode by NSC", CpuVendor::Other, "National Semiconductor", "National Semiconductor Processor"},
};
constexpr Vendor kUnknownVendor = {"", CpuVendor::Other, "Unknown", "Unknown Processor"};

/// The registers that hold feature bits; each maker has its own.
enum FeatureWord { Main, Second, Power };
using FeatureWords = std::array<std::uint32_t, 3>;

// The word is an index into the FeatureWords that the caller builds, not a fixed register. Main is
// edx of leaf 1 for Intel but edx of extended leaf 1 for AMD, so a row is only right together with
// its maker's word order.
struct FeatureBit {
  const char* name;
  FeatureWord word;
  int bit;
};

constexpr FeatureBit kCommonFeatures[] = {
    {"FPU", Main, 0},  {"VME", Main, 1},     {"DE", Main, 2},   {"PSE", Main, 3},  {"TSC", Main, 4},
    {"MSR", Main, 5},  {"PAE", Main, 6},     {"MCE", Main, 7},  {"CX8", Main, 8},  {"APIC", Main, 9},
    {"SEP", Main, 11}, {"MTRR", Main, 12},   {"PGE", Main, 13}, {"MCA", Main, 14}, {"CMOV", Main, 15},
    {"PAT", Main, 16}, {"PSE-36", Main, 17}, {"PSN", Main, 18},
};
// SSE and SSE2 come from Second, which for AMD holds edx of the standard leaf 1, whereas the other
// rows read extended leaves.
constexpr FeatureBit kAmdFeatures[] = {
    {"MP", Main, 19},      {"NX", Main, 20},    {"DS", Main, 21},     {"MMX", Main, 23}, {"MMX+", Main, 22},
    {"FXSR", Main, 24},    {"SSE", Second, 25}, {"SSE2", Second, 26}, {"LM", Main, 29},  {"3DNow!", Main, 31},
    {"3DNow!+", Main, 30}, {"TS", Power, 0},    {"FID", Power, 1},    {"VID", Power, 2}, {"TTP", Power, 3},
    {"TM", Power, 4},      {"STC", Power, 5},
};
constexpr FeatureBit kIntelFeatures[] = {
    {"CLFLSH", Main, 19},   {"DS", Main, 21},      {"ACPI", Main, 22}, {"MMX", Main, 23},
    {"FXSR", Main, 24},     {"SSE", Main, 25},     {"SSE2", Main, 26}, {"SSE3", Second, 0},
    {"SS", Main, 27},       {"HTT", Main, 28},     {"TM", Main, 29},   {"SBF", Main, 31},
    {"MONITOR", Second, 3}, {"DS-CPL", Second, 4}, {"TM2", Second, 8}, {"EST", Second, 7},
    {"CNX-ID", Second, 10},
};

// The member pointer says which cache of CpuInfo the descriptor describes, so one loop can fill
// all five.
struct CacheDescriptor {
  unsigned char code;
  CpuCache CpuInfo::*which;
  CpuCache cache;
};

// Byte 0x2C, for example, sets l1Data to 32 KB, 8-way, with 64-byte lines. The trace cache rows
// have no line size and give 0.
constexpr CacheDescriptor kIntelCaches[] = {
    {0x06, &CpuInfo::l1Inst, {8, "4-way", 32}},  {0x08, &CpuInfo::l1Inst, {16, "4-way", 32}},
    {0x30, &CpuInfo::l1Inst, {32, "8-way", 64}}, {0x0A, &CpuInfo::l1Data, {8, "2-way", 32}},
    {0x0C, &CpuInfo::l1Data, {16, "4-way", 32}}, {0x2C, &CpuInfo::l1Data, {32, "8-way", 64}},
    {0x60, &CpuInfo::l1Data, {16, "8-way", 64}}, {0x66, &CpuInfo::l1Data, {8, "4-way", 64}},
    {0x67, &CpuInfo::l1Data, {16, "4-way", 64}}, {0x68, &CpuInfo::l1Data, {32, "4-way", 64}},
    {0x70, &CpuInfo::trace, {12, "8-way", 0}},   {0x71, &CpuInfo::trace, {16, "8-way", 0}},
    {0x72, &CpuInfo::trace, {32, "8-way", 0}},   {0x39, &CpuInfo::l2, {128, "4-way", 64}},
    {0x3C, &CpuInfo::l2, {256, "4-way", 64}},    {0x3B, &CpuInfo::l2, {128, "2-way", 64}},
    {0x41, &CpuInfo::l2, {128, "4-way", 32}},    {0x42, &CpuInfo::l2, {256, "4-way", 32}},
    {0x43, &CpuInfo::l2, {512, "4-way", 32}},    {0x44, &CpuInfo::l2, {1024, "4-way", 32}},
    {0x45, &CpuInfo::l2, {2048, "4-way", 32}},   {0x78, &CpuInfo::l2, {1024, "4-way", 64}},
    {0x79, &CpuInfo::l2, {128, "8-way", 64}},    {0x7A, &CpuInfo::l2, {256, "8-way", 64}},
    {0x7B, &CpuInfo::l2, {512, "8-way", 64}},    {0x7C, &CpuInfo::l2, {1024, "8-way", 64}},
    {0x7D, &CpuInfo::l2, {2048, "8-way", 64}},   {0x7F, &CpuInfo::l2, {512, "2-way", 64}},
    {0x82, &CpuInfo::l2, {256, "8-way", 32}},    {0x83, &CpuInfo::l2, {512, "8-way", 32}},
    {0x84, &CpuInfo::l2, {1024, "8-way", 32}},   {0x85, &CpuInfo::l2, {2048, "8-way", 32}},
    {0x86, &CpuInfo::l2, {512, "4-way", 64}},    {0x87, &CpuInfo::l2, {1024, "8-way", 64}},
    {0x22, &CpuInfo::l3, {512, "4-way", 64}},    {0x23, &CpuInfo::l3, {1024, "8-way", 64}},
    {0x25, &CpuInfo::l3, {2048, "8-way", 64}},   {0x29, &CpuInfo::l3, {4096, "8-way", 64}},
    {0x46, &CpuInfo::l3, {4096, "4-way", 64}},   {0x47, &CpuInfo::l3, {8192, "8-way", 64}},
};

// Both ends are included: Bits(0xF4A, 8, 11) shifts to 0xF and masks with (2 << 3) - 1 = 15,
// giving 15. Starting the mask from 2U keeps the shift at 31 or less even for a full 32-bit field,
// where shifting 1U by 32 would be undefined.
int Bits(std::uint32_t value, int first, int last) {
  return static_cast<int>(value >> first & ((2U << (last - first)) - 1));
}

/// The bytes of the registers, each from its lowest up.
std::string Bytes(std::initializer_list<std::uint32_t> registers) {
  std::string bytes;
  for (const std::uint32_t value : registers) {
    for (int bit = 0; bit < 32; bit += 8) bytes += static_cast<char>(value >> bit);
  }
  return bytes;
}

std::string Bytes(const CpuIdRegisters& all) { return Bytes({all.eax, all.ebx, all.ecx, all.edx}); }

const Vendor& FindVendor(const CpuIdRegisters& leaf0) {
  // CPUID spreads the maker's id over ebx, edx, ecx in that order: "Genu", "ineI", "ntel". The
  // overload that takes all the registers would put ecx before edx and no id would match.
  const std::string id = Bytes({leaf0.ebx, leaf0.edx, leaf0.ecx});
  for (const Vendor& vendor : kVendors) {
    if (id.starts_with(vendor.id)) return vendor;  // an id of eleven characters is padded
  }
  return kUnknownVendor;
}

/// All zero for a leaf that the processor lacks.
CpuIdRegisters ExtendedLeaf(const CpuId& query, std::uint32_t number) {
  // The highest leaf is asked for first, since a processor need not answer zeros for a leaf beyond
  // its range. The number is an offset: 5 means leaf 0x80000005.
  return query(kExtended).eax >= kExtended + number ? query(kExtended + number) : CpuIdRegisters{};
}

/// Empty for a processor that has none.
std::string BrandString(const CpuId& query) {
  if (query(kExtended).eax < kExtended + 4) return {};
  // Three leaves of 16 bytes each make up to 48 characters.
  const std::string text =
      Bytes(query(kExtended + 2)) + Bytes(query(kExtended + 3)) + Bytes(query(kExtended + 4));
  // Cuts off the padding. If there is no zero byte, find gives npos and substr keeps all the text.
  return text.substr(0, text.find('\0'));
}

// A leaf 1 eax of 0xF4A gives stepping 10, model 4, family 15 and type 0. These are the basic
// fields alone; the AMD path adds the extended ones separately.
void ReadSignature(CpuInfo& cpu, const CpuIdRegisters& leaf1) {
  constexpr const char* kTypes[] = {"Basic CPU (OEM)", "Overdrive", "Dual", "Unknown!"};
  cpu.signature = static_cast<int>(leaf1.eax);
  cpu.stepping = Bits(leaf1.eax, 0, 3);
  cpu.model = Bits(leaf1.eax, 4, 7);
  cpu.family = Bits(leaf1.eax, 8, 11);
  // Two bits give 0 to 3, which matches the four entries of kTypes exactly.
  cpu.typeText = kTypes[Bits(leaf1.eax, 12, 13)];
  cpu.brandId = Bits(leaf1.ebx, 0, 7);
  cpu.physicalId = Bits(leaf1.ebx, 24, 31);
}

// Absent features are added too, with present false, so the list has the same length and order for
// every processor of a maker: common rows first, then its own.
void AddFeatures(CpuInfo& cpu, std::span<const FeatureBit> own, const FeatureWords& words) {
  for (const std::span<const FeatureBit> table : {std::span<const FeatureBit>(kCommonFeatures), own}) {
    for (const auto& [name, word, bit] : table) {
      cpu.features.push_back({name, Bits(words[word], bit, bit) == 1});
    }
  }
}

/// The brand value has 8 bits or, on later processors, 12. Above the model number it holds the table
/// index, of which the short form leaves out the two lowest bits.
std::string AmdName(std::uint32_t brand8, std::uint32_t brand12) {
  // The short form wins if it is not zero. A brand8 of 0x2C has 1 in its top three bits and 12
  // below, so index 4 and number 12; a brand12 of 0x10C splits into the same pair, 4 and 12.
  if (brand8 != 0) return AmdBrandName(4 * Bits(brand8, 5, 7), Bits(brand8, 0, 4));
  if (brand12 != 0) return AmdBrandName(Bits(brand12, 6, 11), Bits(brand12, 0, 5));
  return {};
}

void CpuAmdInfo(CpuInfo& cpu, const CpuId& query) {
  const CpuIdRegisters leaf1 = query(1), extended1 = ExtendedLeaf(query, 1);
  ReadSignature(cpu, leaf1);
  cpu.extSignature = static_cast<int>(extended1.eax);
  cpu.extModel = Bits(extended1.eax, 4, 7);
  cpu.extFamily = Bits(extended1.eax, 8, 11);
  cpu.cpuName = BrandString(query);
  // The low byte of leaf 1 ebx, stored as brandId by ReadSignature, is the short brand value; the
  // long one is in extended leaf 1.
  if (cpu.cpuName.empty()) cpu.cpuName = AmdName(cpu.brandId, Bits(extended1.ebx, 0, 11));
  cpu.coreName = AmdCoreName(cpu);
  // The order must be Main, Second, Power, as the feature tables index these words.
  AddFeatures(cpu, kAmdFeatures, {extended1.edx, leaf1.edx, ExtendedLeaf(query, 7).edx});

  // Only sizes are taken, in KB, so associativity and line length keep their defaults. A missing
  // leaf reads as zeros and gives size 0.
  const CpuIdRegisters level1 = ExtendedLeaf(query, 5);
  cpu.l1Data.size = Bits(level1.ecx, 24, 31);
  cpu.l1Inst.size = Bits(level1.edx, 24, 31);
  cpu.l2.size = Bits(ExtendedLeaf(query, 6).ecx, 16, 31);
}

void ReadIntelCaches(CpuInfo& cpu, const CpuId& query) {
  CpuIdRegisters descriptors = query(2);
  for (int calls = Bits(descriptors.eax, 0, 7); calls > 0; --calls) descriptors = query(2);
  // The bytes are taken as unsigned because codes from 0x80 up would turn negative in a signed
  // char and match no row.
  for (const unsigned char byte : Bytes(descriptors)) {
    for (const auto& [code, which, cache] : kIntelCaches) {
      // A code outside the table changes nothing. If two bytes describe the same cache, the later
      // one stands.
      if (code == byte) cpu.*which = cache;
    }
  }
}

void CpuIntelInfo(CpuInfo& cpu, const CpuId& query) {
  const CpuIdRegisters leaf1 = query(1);
  ReadSignature(cpu, leaf1);
  cpu.cpuName = BrandString(query);
  // IntelName relies on the family, model, signature and brandId that ReadSignature has just
  // stored.
  if (cpu.cpuName.empty()) cpu.cpuName = IntelName(cpu);
  cpu.coreName = IntelCoreName(cpu);
  // No row of the common or Intel tables uses Power, so its word is 0.
  AddFeatures(cpu, kIntelFeatures, {leaf1.edx, leaf1.ecx, 0});
  ReadIntelCaches(cpu, query);
}

}  // namespace

CpuInfo CpuIdentify(const CpuId& query) {
  const Vendor& vendor = FindVendor(query(0));
  CpuInfo cpu;
  cpu.vendor = vendor.vendor;
  cpu.manufacturer = vendor.manufacturer;
  // This has to precede the maker's own path, which replaces the name; set afterwards, it would
  // wipe out what that path found.
  cpu.cpuName = vendor.cpuName;
  if (cpu.vendor == CpuVendor::Amd) CpuAmdInfo(cpu, query);
  if (cpu.vendor == CpuVendor::Intel) CpuIntelInfo(cpu, query);
  return cpu;
}

}  // namespace gado
