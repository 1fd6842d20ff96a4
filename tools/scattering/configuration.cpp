/*
 * Builds the shells of an atom by pouring its Z electrons into a fixed order of filling, then
 * shifts one or two between two shells for the listed exceptions. Shells left empty are dropped.
 * Since the order lists shells of equal l by rising n, so does the result.
 */
#include "scattering/configuration.h"

#include <algorithm>
#include <string_view>

namespace gado {
namespace {

constexpr std::string_view kFillingOrder[] = {"1s", "2s", "2p", "3s", "3p", "4s", "3d", "4p", "5s",
                                              "4d", "5p", "6s", "4f", "5d", "6p", "7s", "5f", "6d"};

/// Where the observed ground state departs from the order of filling.
struct Promotion {
  int Z;
  std::string_view from, to;
  int electrons;
};

constexpr Promotion kPromotions[] = {
    {24, "4s", "3d", 1}, {29, "4s", "3d", 1}, {41, "5s", "4d", 1}, {42, "5s", "4d", 1}, {44, "5s", "4d", 1},
    {45, "5s", "4d", 1}, {46, "5s", "4d", 2}, {47, "5s", "4d", 1}, {57, "4f", "5d", 1}, {58, "4f", "5d", 1},
    {64, "4f", "5d", 1}, {78, "6s", "5d", 1}, {79, "6s", "5d", 1}, {89, "5f", "6d", 1}, {90, "5f", "6d", 2},
    {91, "5f", "6d", 1}, {92, "5f", "6d", 1},
};

int PromotedInto(int Z, std::string_view shell) {
  for (const Promotion& promotion : kPromotions) {
    if (promotion.Z != Z) continue;
    if (promotion.to == shell) return promotion.electrons;
    if (promotion.from == shell) return -promotion.electrons;
  }
  return 0;
}

}  // namespace

std::vector<Shell> GroundState(int Z) {
  std::vector<Shell> shells;
  int left = Z;
  for (const std::string_view name : kFillingOrder) {
    const int n = name[0] - '0';
    const int l = static_cast<int>(std::string_view("spdf").find(name[1]));
    const int regular = std::min(left, 2 * (2 * l + 1));
    // Counts the regular filling, not the shifted one, or moved electrons would be placed twice.
    // For Z = 57 one electron is left after 6s: 4f gets 1 - 1 = 0 and 5d gets 0 + 1 = 1.
    left -= regular;

    const int electrons = regular + PromotedInto(Z, name);
    if (electrons > 0) shells.push_back({n, l, electrons});
  }
  return shells;
}

}  // namespace gado
