#include "refinement/curve_derivatives.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "diffraction/sms_kernel.h"
#include "molecule/populations.h"
#include "molecule/potential.h"
#include "platform/vector_unit.h"
#include "refinement/geometry_derivatives.h"
#include "refinement/variables.h"

// By the chain rule: a variable changes the distances or amplitudes of some terms, or the share of a record
// in the sample. Those factors are found first, once for all points. Then each term is run over a block of
// points, and its derivatives go to just the variables that it depends on.

namespace gado {
namespace {

/// A row of this many points fits into the vector registers, and a batch of terms into the first-level cache.
constexpr int kBlockPoints = 40, kBatchTerms = 32;
using Row = std::array<double, kBlockPoints>;

/// A distance derivative below this is the rounding of a distance that does not change.
constexpr double kRigid = 1e-11;

struct TermFactor {
  int term = 0;
  double factor = 0;
};

/// What one variable does to one static record.
struct Influence {
  std::vector<TermFactor> terms;  // ascending: the derivative of l for an amplitude, else of the distance
  double weight = 0;              // the derivative of the record's share in the sample
};

/// How the variable changes the potential of its molecule at a pseudoconformer.
double MinPtlBasis(const MinContext& ctx, const MinVar& var, int molecule, const Molecule& pseudoconformer) {
  double basis = 0;
  for (const MinLink& link : var.moves) {
    if (link.record.molecule != molecule || link.Index == 0) continue;  // the constant changes no population
    basis += PotBasis(ctx.molecules[molecule].PotType, link.Index, GdynGetCoord(pseudoconformer));
  }
  return basis;
}

/// A population p grows by p (<dV> - dV) / RT, with the mean taken over the populations.
double MinPtlWeightDer(const Settings& settings, const MinContext& ctx, const MinVar& var,
                       const Scatterer& scatterer) {
  const Molecule& mol = ctx.molecules[scatterer.molecule];
  if (!MolIsDynamic(mol) || mol.PotType == PotKind::Spline) return 0;
  const auto basis = [&](const Molecule& ps) { return MinPtlBasis(ctx, var, scatterer.molecule, ps); };
  double mean = 0, own = 0;
  for (const Molecule& ps : mol.ps) {
    mean += ps.amount * basis(ps);
    ForEachStatic(ps, [&](const Molecule& record) { own += &record == scatterer.record ? basis(ps) : 0; });
  }
  return scatterer.weight * (mean - own) / ThermalEnergy(settings);
}

/// What one molecule gains, the last one loses.
double FractionWeightDer(const MinContext& ctx, const MinVar& var, const Scatterer& scatterer) {
  if (IsLastFraction(ctx, var)) return 0;
  if (scatterer.molecule == var.K) return scatterer.population;
  return scatterer.molecule == Count(ctx.molecules) - 1 ? -scatterer.population : 0;
}

/// The terms whose r_a or amplitude is a parameter of the variable.
std::vector<TermFactor> LinkedTerms(const MinVar& var, const Scatterer& scatterer) {
  std::vector<TermFactor> terms;
  for (const MinLink& link : var.moves) {
    if (link.record.molecule == scatterer.molecule) terms.push_back({link.Index, 1});
  }
  return terms;
}

std::vector<TermFactor> StretchedTerms(const Settings& settings, const MinVar& var,
                                       const Scatterer& scatterer) {
  const std::vector<double> PairDer = NumDer(*scatterer.record, scatterer.molecule, var, settings.DerErr);
  std::vector<TermFactor> terms;
  terms.reserve(PairDer.size());
  for (int t = 0; t < Count(PairDer); ++t) {
    if (!(std::abs(PairDer[t]) < kRigid)) terms.push_back({t, PairDer[t]});
  }
  return terms;
}

Influence FindInfluence(const Settings& settings, const MinContext& ctx, const MinVar& var,
                        const Scatterer& scatterer) {
  if (IsZmClass(var.Type)) return {StretchedTerms(settings, var, scatterer)};
  if (var.Type == PrmType::Ra || var.Type == PrmType::Amplitude) return {LinkedTerms(var, scatterer)};
  if (var.Type == PrmType::Xmol) return {{}, FractionWeightDer(ctx, var, scatterer)};
  if (var.Type == PrmType::PotCoeff) return {{}, MinPtlWeightDer(settings, ctx, var, scatterer)};
  return {};
}

/// For each record in turn, the influence of each variable.
std::vector<Influence> MinPrepDer(const Settings& settings, const MinContext& ctx,
                                  std::span<const Scatterer> scatterers) {
  const int n = ctx.VarCount();
  std::vector<Influence> influences(scatterers.size() * n);
  RunBlocks(ctx.workers, Count(influences),
            [&](int k) { influences[k] = FindInfluence(settings, ctx, ctx.Vars[k % n], scatterers[k / n]); });
  return influences;
}

/// The derivatives of consecutive terms at the points of one block.
struct Batch {
  int first = 0, end = 0;
  std::array<Row, kBatchTerms> byRa = {}, byL = {};
};

/// row += factor * weight * (that term's row), for the factors of the terms in the batch. Returns the others.
std::span<const TermFactor> AddTerms(std::span<const TermFactor> factors, double weight, const Batch& batch,
                                     bool ofAmplitude, Row& row) {
  const auto end = std::ranges::find_if(factors, [&](const TermFactor& f) { return f.term >= batch.end; });
  const Row* rows = ofAmplitude ? batch.byL.data() : batch.byRa.data();
  if (end == factors.begin()) return factors;
  RunVectorised([inBatch = std::span(factors.begin(), end), rows, first = batch.first, weight, out = &row] {
    Row sum = {};
    for (const auto& [term, factor] : inBatch) {
      const Row& derivatives = rows[term - first];
#pragma GCC unroll kBlockPoints
      for (int p = 0; p < kBlockPoints; ++p) sum[p] += factor * derivatives[p];
    }
    for (int p = 0; p < kBlockPoints; ++p) (*out)[p] += weight * sum[p];
  });
  return {end, factors.end()};
}

/// The points of one worker's block and the sums at them. Surplus places of a row stay 0. The batch is
/// cleared once for all records: each record writes the rows of its terms before it reads them.
struct Block {
  int first = 0, count = 0;
  Row sM = {};
  std::vector<Row> byVariable;
  Batch batch;
};

/// Fills the block's batch with the derivatives of its terms, and adds their values to recordSm.
void RunBatch(const std::vector<GedTerm>& terms, Values s, const GfSamples& g, Block& block, Row& recordSm) {
  Batch& batch = block.batch;
  const auto used = [&](Row& row) { return std::span(row).first(block.count); };
  Row value = {};
  for (int t = batch.first; t < batch.end; ++t) {
    TermSmsDerivatives(terms[t], 1, s.subspan(block.first, block.count),
                       g.OfTerm(t).subspan(block.first, block.count),
                       {used(value), used(batch.byRa[t - batch.first]), used(batch.byL[t - batch.first])});
    for (int p = 0; p < kBlockPoints; ++p) recordSm[p] += value[p];
  }
}

/// Adds what one static record gives.
void MinMolSmsDer(const MinContext& ctx, const Scatterer& scatterer, const GfSamples& g,
                  std::span<const Influence> influences, Block& block) {
  const std::vector<GedTerm>& terms = scatterer.record->terms;
  std::vector<std::span<const TermFactor>> pending;
  for (const Influence& influence : influences) pending.emplace_back(influence.terms);

  Row recordSm = {};
  Batch& batch = block.batch;
  for (batch.first = 0; batch.first < Count(terms); batch.first = batch.end) {
    batch.end = std::min(batch.first + kBatchTerms, Count(terms));
    RunBatch(terms, ctx.points.s, g, block, recordSm);
    for (int v = 0; v < ctx.VarCount(); ++v) {
      const bool ofAmplitude = ctx.Vars[v].Type == PrmType::Amplitude;
      pending[v] = AddTerms(pending[v], scatterer.weight, batch, ofAmplitude, block.byVariable[v]);
    }
  }
  add_scaled(block.sM, scatterer.weight, recordSm);
  for (int v = 0; v < ctx.VarCount(); ++v) add_scaled(block.byVariable[v], influences[v].weight, recordSm);
}

}  // namespace

SmsDerivatives MinSmsDer(const Settings& settings, const MinContext& ctx) {
  const int n = ctx.VarCount();
  const std::vector<Scatterer> scatterers = Scatterers(ctx.molecules);
  const std::vector<Influence> influences = MinPrepDer(settings, ctx, scatterers);

  const Blocks blocks = {Count(ctx.points.s), kBlockPoints};
  SmsDerivatives result = {std::vector<double>(blocks.items), Matrix(0, blocks.items - 1, 0, n - 1)};
  RunBlocks(ctx.workers, blocks.Count(), [&](int b) {
    Block block = {blocks.Begin(b), blocks.End(b) - blocks.Begin(b), {}, std::vector<Row>(n), {}};
    for (std::size_t k = 0; k < scatterers.size(); ++k) {
      MinMolSmsDer(ctx, scatterers[k], ctx.points.g[k], std::span(influences).subspan(k * n, n), block);
    }
    for (int p = 0; p < block.count; ++p) {
      result.sM[block.first + p] = block.sM[p];
      for (int v = 0; v < n; ++v) result.byVariable(block.first + p, v) = block.byVariable[v][p];
    }
  });
  return result;
}

}  // namespace gado
