// Classes by co-clustering: glyphs whose rows (as left characters) or
// columns (as right characters) of the pair matrix are equal start in one
// group; more than 26 groups are merged by Ward's rule (the merge that adds
// least squared error); then left and right classes are improved in turn,
// each glyph moving to the class that fits its pairs best, until nothing
// moves. Every step keeps or lowers the squared error, so it ends.
#include "tools/lffont/kerning_classes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace lf {
namespace {

constexpr int Classes = 26;

// Row i (or column i) of the n by n pair matrix.
std::vector<int> line_of(const std::vector<int>& p, int n, int i, bool row) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) v[j] = row ? p[i * n + j] : p[j * n + i];
  return v;
}

std::vector<uint8_t> initial_classes(const std::vector<int>& p, int n, bool row) {
  // Equal lines share a group; groups in order of first appearance.
  std::map<std::vector<int>, int> seen;
  std::vector<int> group(static_cast<std::size_t>(n));
  std::vector<std::vector<double>> sum;
  std::vector<double> count;
  for (int i = 0; i < n; ++i) {
    auto v = line_of(p, n, i, row);
    auto [it, fresh] = seen.emplace(v, static_cast<int>(sum.size()));
    if (fresh) {
      sum.emplace_back(v.begin(), v.end());
      count.push_back(1);
    } else {
      for (int j = 0; j < n; ++j) sum[it->second][j] += v[j];
      count[it->second] += 1;
    }
    group[i] = it->second;
  }
  int groups = static_cast<int>(sum.size());
  std::vector<bool> alive(static_cast<std::size_t>(groups), true);
  auto ward = [&](int a, int b) {
    double d = 0;
    for (int j = 0; j < n; ++j) {
      double x = sum[a][j] / count[a] - sum[b][j] / count[b];
      d += x * x;
    }
    return d * count[a] * count[b] / (count[a] + count[b]);
  };
  std::vector<std::vector<double>> cost(static_cast<std::size_t>(groups),
                                        std::vector<double>(static_cast<std::size_t>(groups)));
  if (groups > Classes)
    for (int a = 0; a < groups; ++a)
      for (int b = a + 1; b < groups; ++b) cost[a][b] = ward(a, b);
  for (int left = groups; left > Classes; --left) {
    int ba = -1, bb = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int a = 0; a < groups; ++a) {
      if (!alive[a]) continue;
      for (int b = a + 1; b < groups; ++b)
        if (alive[b] && cost[a][b] < best) best = cost[a][b], ba = a, bb = b;
    }
    for (int j = 0; j < n; ++j) sum[ba][j] += sum[bb][j];
    count[ba] += count[bb];
    alive[bb] = false;
    for (int& g : group)
      if (g == bb) g = ba;
    for (int c = 0; c < groups; ++c) {
      if (!alive[c] || c == ba) continue;
      double w = ward(std::min(c, ba), std::max(c, ba));
      cost[std::min(c, ba)][std::max(c, ba)] = w;
    }
  }
  // Number the surviving groups 0, 1, ... in order.
  std::vector<int> number(static_cast<std::size_t>(groups), -1);
  int next = 0;
  std::vector<uint8_t> classes(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (number[group[i]] < 0) number[group[i]] = next++;
    classes[i] = static_cast<uint8_t>(number[group[i]]);
  }
  return classes;
}

using Table = std::vector<double>;  // Classes x Classes block means

Table block_means(const std::vector<int>& p, int n, const std::vector<uint8_t>& lc, const std::vector<uint8_t>& rc) {
  Table sum(Classes * Classes, 0.0), cnt(Classes * Classes, 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      sum[lc[a] * Classes + rc[b]] += p[a * n + b];
      cnt[lc[a] * Classes + rc[b]] += 1;
    }
  for (int k = 0; k < Classes * Classes; ++k) sum[k] = cnt[k] > 0 ? sum[k] / cnt[k] : 0.0;
  return sum;
}

// Moves glyphs between the classes of one side (the left when `row`) while
// a move lowers the squared error, the other side's classes held. With them
// held, glyph a is the vector of its mean pair value per class of the other
// side, weighted by that class's size, and the table is the class means:
// weighted k-means, improved by single moves that account for the change of
// both means (Hartigan's rule), which finds better classes than moving each
// glyph to the nearest mean. True when any glyph moved.
bool reassign(const std::vector<int>& p, int n, std::vector<uint8_t>& mine, const std::vector<uint8_t>& other,
              bool row) {
  std::vector<double> weight(Classes, 0.0);
  for (int b = 0; b < n; ++b) weight[other[b]] += 1;
  std::vector<std::vector<double>> v(static_cast<std::size_t>(n), std::vector<double>(Classes, 0.0));
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) v[a][other[b]] += row ? p[a * n + b] : p[b * n + a];
    for (int o = 0; o < Classes; ++o)
      if (weight[o] > 0) v[a][o] /= weight[o];
  }
  std::vector<std::vector<double>> mean(Classes, std::vector<double>(Classes, 0.0));
  std::vector<double> size(Classes, 0.0);
  for (int a = 0; a < n; ++a) {
    size[mine[a]] += 1;
    for (int o = 0; o < Classes; ++o) mean[mine[a]][o] += v[a][o];
  }
  for (int k = 0; k < Classes; ++k)
    if (size[k] > 0)
      for (double& m : mean[k]) m /= size[k];
  auto distance = [&](int a, int k) {
    double d = 0;
    for (int o = 0; o < Classes; ++o) d += weight[o] * (v[a][o] - mean[k][o]) * (v[a][o] - mean[k][o]);
    return d;
  };
  bool moved = false;
  for (int pass = 0; pass < 50; ++pass) {
    bool any = false;
    for (int a = 0; a < n; ++a) {
      int from = mine[a];
      if (size[from] <= 1) continue;
      double leave = size[from] / (size[from] - 1) * distance(a, from);
      int best = from;
      double best_cost = leave - 1e-9;
      for (int k = 0; k < Classes; ++k) {
        if (k == from) continue;
        double join = size[k] / (size[k] + 1) * distance(a, k);
        if (join < best_cost) best = k, best_cost = join;
      }
      if (best == from) continue;
      for (int o = 0; o < Classes; ++o) {
        mean[from][o] = (mean[from][o] * size[from] - v[a][o]) / (size[from] - 1);
        mean[best][o] = (mean[best][o] * size[best] + v[a][o]) / (size[best] + 1);
      }
      size[from] -= 1;
      size[best] += 1;
      mine[a] = static_cast<uint8_t>(best);
      any = moved = true;
    }
    if (!any) break;
  }
  return moved;
}

// The n by n matrix of the pairs' values (later duplicates win).
std::vector<int> pair_matrix(int n, const std::vector<KernPair>& pairs) {
  std::vector<int> p(static_cast<std::size_t>(n * n), 0);
  for (const KernPair& k : pairs)
    if (k.left >= 0 && k.left < n && k.right >= 0 && k.right < n)
      p[k.left * n + k.right] = std::clamp(k.value, -128, 127);
  return p;
}

// How near the fit's table comes to the pairs of `p`.
void count_fit(KerningFit& fit, const std::vector<int>& p, int n);

}  // namespace

KerningFit fit_kerning_classes(int n, const std::vector<KernPair>& pairs) {
  KerningFit fit;
  fit.left_class.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  fit.right_class.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  if (n <= 0) return fit;
  const std::vector<int> p = pair_matrix(n, pairs);

  fit.left_class = initial_classes(p, n, true);
  fit.right_class = initial_classes(p, n, false);
  for (int round = 0; round < 100; ++round) {
    bool moved = reassign(p, n, fit.left_class, fit.right_class, true);
    moved = reassign(p, n, fit.right_class, fit.left_class, false) || moved;
    if (!moved) break;
  }
  Table t = block_means(p, n, fit.left_class, fit.right_class);
  for (int l = 0; l < Classes; ++l)
    for (int r = 0; r < Classes; ++r)
      fit.table[l][r] = static_cast<int8_t>(std::clamp<long>(std::lround(t[l * Classes + r]), -128, 127));
  count_fit(fit, p, n);
  return fit;
}

KerningFit given_kerning_classes(int n, const GivenKerning& given, const std::vector<KernPair>& pairs) {
  KerningFit fit;
  n = std::max(n, 0);
  fit.left_class.assign(static_cast<std::size_t>(n), 0);
  fit.right_class.assign(static_cast<std::size_t>(n), 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    if (i < given.left_class.size()) fit.left_class[i] = given.left_class[i] % Classes;
    if (i < given.right_class.size()) fit.right_class[i] = given.right_class[i] % Classes;
  }
  std::memcpy(fit.table, given.table, sizeof fit.table);
  count_fit(fit, pair_matrix(n, pairs), n);
  return fit;
}

namespace {

void count_fit(KerningFit& fit, const std::vector<int>& p, int n) {
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      int want = p[a * n + b], got = fitted_kerning(fit, a, b);
      fit.worst = std::max(fit.worst, std::abs(want - got));
      if (want != 0) {
        ++fit.pairs;
        if (want == got) ++fit.exact;
      } else if (got != 0) {
        ++fit.spurious;
      }
    }
}

}  // namespace

int fitted_kerning(const KerningFit& fit, int left, int right) {
  return fit.table[fit.left_class[left]][fit.right_class[right]];
}

}  // namespace lf
