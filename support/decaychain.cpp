#include "support/decaychain.h"

#include <array>
#include <cmath>

#include "platform/fortran_format.h"

namespace qiro::decay {

ChainError::ChainError(Kind k, std::string what, std::string nuclide_, std::string text_, int count_)
    : std::runtime_error(std::move(what)), kind(k), nuclide(std::move(nuclide_)), text(std::move(text_)),
      count(count_) {}

DecayChain::DecayChain()
    : name(kMaxChainMembers + 1),
      HalfLife(kMaxChainMembers + 1),
      TUnit(kMaxChainMembers + 1),
      Ealpha(kMaxChainMembers + 1),
      Ebeta(kMaxChainMembers + 1),
      Egamma(kMaxChainMembers + 1),
      lambda(kMaxChainMembers + 1),
      B(kMaxChainMembers + 1, std::vector<double>(kMaxChainMembers + 1, 0.0)),
      parents(kMaxChainMembers + 1) {}

namespace {

const std::string kSf = "Sf     ";

struct Daughter {
  int rec = 0;
  double frac = 0;
};

struct Pending {
  int rec = 0;
  double frac = 0;
  int parent = 0;
  std::string name;
};

// Build state of BuildChain.
struct Build {
  DecayIndex& index;
  DecayChain& c;
  ChainRules rules;
  std::string parent;  // trimmed, for errors
  std::vector<Pending> stack;
  int cur = 1;     // member being read
  int rec = 0;     // its index record
  bool branch_seen = false;

  int find_member(const std::string& name) const {
    for (int j = 1; j <= c.n; ++j)
      if (c.name[j] == name) return j;
    return 0;
  }

  int new_slot() {
    if (c.n + 1 > kMaxChainMembers)
      throw ChainError(ChainError::Kind::too_many_members, "too many chain members", parent, {}, kMaxChainMembers);
    return ++c.n;
  }

  std::string name_of(int r) { return r == kFissionRecord ? kSf : index.name_at(r); }

  void store_sf(int slot) {
    c.name[slot] = kSf;
    c.HalfLife[slot] = std::string(8, ' ');
    c.TUnit[slot] = "  ";
    c.Ealpha[slot] = c.Ebeta[slot] = c.Egamma[slot] = 0.0;
  }

  // Reads record r into slot (9999: the Sf member); returns its daughters, fission last.
  std::vector<Daughter> read_member(int r, int slot) {
    if (r == kFissionRecord) {
      store_sf(slot);
      return {};
    }
    const NdxRec x = index.record(r, RecordPart::chain);
    std::array<Daughter, 3> d{};
    for (int k = 0; k < 3; ++k) d[k] = {x.DauRec[k], x.Branch[k]};
    if (d[0].rec == kFissionRecord && d[1].rec != 0) {
      if (d[2].rec != 0)
        std::rotate(d.begin(), d.begin() + 1, d.end());
      else
        std::swap(d[0], d[1]);
    }
    if (d[1].rec == kFissionRecord && d[2].rec != 0) std::swap(d[1], d[2]);
    c.name[slot] = pad(x.NucNam, 7);
    c.HalfLife[slot] = pad(x.HalfLife, 8);
    c.TUnit[slot] = pad(x.TUnit, 2);
    c.Ealpha[slot] = x.Ealpha;
    c.Ebeta[slot] = x.Ebeta;
    c.Egamma[slot] = x.Egamma;
    std::vector<Daughter> out;
    for (const Daughter& y : d)
      if (y.rec != 0) out.push_back(y);
    return out;
  }

  void push(const Daughter& d, int parent_member) {
    if (static_cast<int>(stack.size()) >= kMaxPendingBranches)
      throw ChainError(ChainError::Kind::too_many_branches, "too many pending branches", parent, {},
                       kMaxPendingBranches);
    stack.push_back({d.rec, d.frac, parent_member, name_of(d.rec)});
  }

  // Follows one line of first daughters from record rec into member cur; the second and
  // third daughters of every record go on the stack, also when the first one is known.
  void NucLook() {
    while (true) {
      const std::vector<Daughter> d = read_member(rec, cur);
      if (d.empty()) return;  // no radioactive daughter: nothing is linked
      for (std::size_t k = 1; k < d.size(); ++k) push(d[k], cur);
      const Daughter first = d[0];
      if (first.rec == kFissionRecord) {  // fission is the only daughter
        if (rules.fission_only == FissionOnly::sf_member) {
          int j = find_member(kSf);
          if (j == 0) {
            j = new_slot();
            store_sf(j);
          }
          c.B[cur][j] += first.frac;
        }
        return;
      }
      if (branch_seen) {
        if (const int j = find_member(name_of(first.rec)); j != 0) {
          c.B[cur][j] += first.frac;
          return;
        }
      }
      const int next = new_slot();
      c.name[next] = name_of(first.rec);
      c.B[cur][next] = first.frac;
      cur = next;
      rec = first.rec;
    }
  }

  // Takes pending branches, last first: a known name only gains the fraction; the first new
  // name becomes the next member to read. False when the stack is empty.
  bool DauWalk() {
    while (!stack.empty()) {
      const Pending e = stack.back();
      stack.pop_back();
      branch_seen = true;
      if (const int j = find_member(e.name); j != 0) {
        c.B[e.parent][j] += e.frac;
        continue;
      }
      const int slot = new_slot();
      c.name[slot] = e.name;
      c.B[e.parent][slot] = e.frac;
      cur = slot;
      rec = e.rec;
      return true;
    }
    return false;
  }
};

// Moves member i to position j (j < i); members j..i-1 shift one place down, rows and
// columns of B alike.
void move_member(DecayChain& c, int j, int i) {
  auto rot = [&](auto& arr) { std::rotate(arr.begin() + j, arr.begin() + i, arr.begin() + i + 1); };
  rot(c.name);
  rot(c.HalfLife);
  rot(c.TUnit);
  rot(c.Ealpha);
  rot(c.Ebeta);
  rot(c.Egamma);
  rot(c.B);
  for (auto& row : c.B) rot(row);
}

}  // namespace

DecayChain BuildChain(DecayIndex& index, std::string_view parent, const ChainRules& rules) {
  DecayChain c;
  c.B[1][1] = 1.0;
  const std::string key = pad(parent, 7);
  Build b{index, c, rules, rtrim(key), {}};
  b.rec = index.NucFind(key, rules.lookup);
  if (b.rec == 0) return c;  // n = 0: not in the index
  c.n = 1;
  c.name[1] = key;
  do {
    b.NucLook();
  } while (b.DauWalk());
  c.branched = b.branch_seen;

  if (c.branched) {
    int passes = 0;
    if (!SortOrd(c, passes))
      throw ChainError(ChainError::Kind::order_not_settled, "order of the chain does not settle", b.parent, {},
                       passes);
  }
  for (int m = 1; m <= c.n; ++m)
    c.lambda[m] = c.is_sf(m) ? 0.0 : kLn2 / Timest(c.HalfLife[m], c.TUnit[m], c.name[m]);
  PARENTS(c);
  return c;
}

bool SortOrd(DecayChain& c, int& passes) {
  passes = 0;
  while (true) {
    ++passes;
    if (passes > 4 * c.n) return false;
    int move = 0, target = 0;
    for (int j = 1; j <= c.n && move == 0; ++j)
      for (int k = 1; k < j; ++k)
        if (c.B[j][k] != 0.0) {
          move = j;
          target = k;
          break;
        }
    if (move == 0) return true;
    move_member(c, target, move);
  }
}

void PARENTS(DecayChain& c) {
  for (int i = 1; i <= c.n; ++i) {
    c.parents[i].clear();
    for (int j = 1; j < i; ++j)
      if (c.B[j][i] != 0.0) c.parents[i].push_back(j);
  }
}

// ---------------------------------------------------------------- half-life units

namespace {

struct UnitFactor {
  const char* code;
  double days;
};
// Days per unit, in the order the codes are tested. The years above the kiloyear come in the
// lower-case codes of the decay data sets and in mixed case.
constexpr UnitFactor kUnits[] = {
    {"ys", 1.157407e-29}, {"zs", 1.157407e-26}, {"as", 1.157407e-23}, {"fs", 1.157407e-20},
    {"ps", 1.157407e-17}, {"ns", 1.157407e-14}, {"us", 1.157407e-11}, {"ms", 1.157407e-8},
    {"s ", 1.157407e-5},  {"m ", 6.94444e-4},   {"h ", 4.16667e-2},   {"d ", 1.0},
    {"y ", 365.2425},     {"ky", 3.652425e5},   {"My", 3.652425e8},   {"Gy", 3.652425e11},
    {"Ty", 3.652425e14},  {"Py", 3.652425e17},  {"Ey", 3.652425e20},  {"Zy", 3.652425e23},
    {"Yy", 3.652425e26},  {"my", 3.652425e8},   {"gy", 3.652425e11},  {"ty", 3.652425e14},
    {"py", 3.652425e17},  {"ey", 3.652425e20},  {"zy", 3.652425e23},  {"yy", 3.652425e26},
};

}  // namespace

double unit_factor(std::string_view TUnit) {
  const std::string code = pad(TUnit, 2);
  for (const auto& u : kUnits)
    if (code == u.code) return u.days;
  return 0.0;
}

double Timest(std::string_view HalfLife, std::string_view TUnit, std::string_view nuclide) {
  const std::string code = pad(TUnit, 2);
  const double factor = unit_factor(code);
  if (factor == 0.0) {
    ChainError e(ChainError::Kind::unknown_unit, "can not translate time units " + code, rtrim(nuclide), code);
    e.unit = code;
    throw e;
  }
  const std::string text = pad(HalfLife, 8);
  double value = 0.0;
  bool ok = text.find_first_not_of(' ') != std::string::npos;
  if (ok) {
    try {
      value = ff::read_real_field(text, 0);
    } catch (const ff::FormatError&) {
      ok = false;
    }
  }
  const double days = value * factor;
  if (!ok || !(value > 0.0) || !std::isfinite(days) || !(days > 0.0)) {
    ChainError e(ChainError::Kind::bad_halflife, "half-life is not a number above zero", rtrim(nuclide), text);
    e.unit = code;
    throw e;
  }
  return days;
}

// ---------------------------------------------------------------- Bateman sums

double SafeExp(double X) { return X < -180.0 ? 0.0 : std::exp(X); }

double ExpInt(double lambda, double T, double eps) {
  const double x = lambda * T;
  if (x < eps) return T * (1.0 - x / 2.0 * (1.0 - x / 3.0 * (1.0 - x / 4.0)));
  // 1 - e^(-x) without the cancellation of the subtraction for small x.
  return x > 180.0 ? 1.0 / lambda : -std::expm1(-x) / lambda;
}

namespace {

// Activity and integral of the last member of a path with decay constants L[0..n-1] and
// branching fractions f[0..n-2] (f[k] from member k to k+1), starting from unit activity
// of member 0: matrix exponential of the path's decay matrix by shifted Taylor series with
// scaling and squaring (see the header).
Activity path_expm(const std::vector<double>& L, const std::vector<double>& f, double t) {
  const int n = static_cast<int>(L.size());
  const int N = n + 1;  // row n accumulates the integral of the last activity
  double mu = 0;
  for (double l : L) mu = std::max(mu, l);
  if (mu <= 0 || t <= 0) return {n == 1 ? 1.0 : 0.0, 0.0};
  const double kappa = mu;  // integral row scaled by mu to keep the matrix balanced
  std::vector<double> G(N * N, 0.0);
  auto at = [N](std::vector<double>& m, int i, int j) -> double& { return m[i * N + j]; };
  // G + mu I: diagonal mu - L_i, a_i' gains L_i f_(i-1) a_(i-1), integral row gains kappa a_(n-1).
  for (int i = 0; i < n; ++i) at(G, i, i) = mu - L[i];
  for (int i = 1; i < n; ++i) at(G, i, i - 1) = L[i] * f[i - 1];
  at(G, n, n - 1) = kappa;
  at(G, n, n) = mu;
  int s = 0;
  double tau = t;
  while (2.0 * mu * tau > 0.5) {
    tau *= 0.5;
    ++s;
  }
  for (double& g : G) g *= tau;
  // Taylor series of exp(tau (G + mu I)): non-negative terms.
  std::vector<double> E(N * N, 0.0), term(N * N, 0.0), next(N * N, 0.0);
  for (int i = 0; i < N; ++i) at(E, i, i) = at(term, i, i) = 1.0;
  // Terms are added until none changes any entry relatively (entries deep in the chain
  // start at high powers, so the test is per entry, not on the size of the term).
  for (int k = 1; k <= 400; ++k) {
    std::fill(next.begin(), next.end(), 0.0);
    for (int i = 0; i < N; ++i)
      for (int l = 0; l <= i; ++l)
        if (double g = at(G, i, l); g != 0.0)
          for (int j = 0; j <= l; ++j) at(next, i, j) += g * at(term, l, j) / k;
    bool changed = false;
    for (int q = 0; q < N * N; ++q) {
      E[q] += next[q];
      if (next[q] > 1e-18 * E[q]) changed = true;
    }
    term.swap(next);
    if (!changed && k >= N) break;  // entry (i, j) has its first term at k = i - j
  }
  const double shift = std::exp(-mu * tau);
  for (double& e : E) e *= shift;
  for (int k = 0; k < s; ++k) {
    std::fill(next.begin(), next.end(), 0.0);
    for (int i = 0; i < N; ++i)
      for (int l = 0; l <= i; ++l)
        if (double e = at(E, i, l); e != 0.0)
          for (int j = 0; j <= l; ++j) at(next, i, j) += e * at(E, l, j);
    E.swap(next);
  }
  return {at(E, n - 1, 0), at(E, n, 0) / kappa};
}

// The Bateman solution along one path (positions 0..n-1, the last is the member asked for):
// initial activities x, rates c (c[k] = lambda[k] B(k, k+1), c[n-1] = lambda[n-1]) and
// decay constants lambda. Positive and negative terms are summed apart in extended
// precision; a path whose sums cancel goes to the matrix exponential.
Activity BATCOEF(const std::vector<double>& x, const std::vector<double>& c, const std::vector<double>& lambda,
                 const std::vector<double>& f, double T, double eps) {
  const int n = static_cast<int>(lambda.size());
  Activity out;
  if (lambda[n - 1] == 0.0) return out;  // a member that does not decay (Sf) has no activity
  for (int i = 0; i < n; ++i) {
    if (x[i] == 0.0) continue;
    bool close = false;
    for (int p = i; p < n && !close; ++p)
      for (int j = p + 1; j < n; ++j)
        if (std::fabs(lambda[p] - lambda[j]) <= 1e-3 * std::max(lambda[p], lambda[j])) {
          close = true;
          break;
        }
    if (!close) {
      long double Pa = 0, Na = 0, Pi = 0, Ni = 0;
      for (int j = i; j < n; ++j) {
        long double u = static_cast<long double>(c[j]) / lambda[i];
        for (int k = i; k < n; ++k)
          if (k != j) u *= c[k] / (lambda[k] - lambda[j]);
        const long double ea = SafeExp(-lambda[j] * T), ei = ExpInt(lambda[j], T, eps);
        if (u >= 0) {
          Pa += u * ea;
          Pi += u * ei;
        } else {
          Na += -u * ea;
          Ni += -u * ei;
        }
      }
      const bool cancel_a = Pa > 0 && (Pa - Na) <= 1e-6L * Pa;
      const bool cancel_i = Pi > 0 && (Pi - Ni) <= 1e-6L * Pi;
      if (!cancel_a && !cancel_i) {
        if (Pa > Na) out.A += static_cast<double>((Pa - Na) * x[i]);
        if (Pi > Ni) out.I += static_cast<double>((Pi - Ni) * x[i]);
        continue;
      }
    }
    const std::vector<double> Li(lambda.begin() + i, lambda.end()), fi(f.begin() + i, f.end());
    const Activity e = path_expm(Li, fi, T);
    out.A += x[i] * e.A;
    out.I += x[i] * e.I;
  }
  return out;
}

}  // namespace

Activity BATEMAN(const DecayChain& c, double T, int m, double eps) {
  // Parent cursor per member: the parent (of c.parents) the current path goes through.
  std::vector<std::size_t> cursor(c.n + 1, 0);
  long double A = 0, I = 0;
  std::vector<int> path;
  while (true) {
    // The path from m up through the selected parents to a member without parents, read
    // from the top.
    path.clear();
    for (int x = m;; x = c.parents[x][cursor[x]]) {
      path.push_back(x);
      if (c.parents[x].empty() || static_cast<int>(path.size()) > c.n) break;
    }
    std::reverse(path.begin(), path.end());
    const int N = static_cast<int>(path.size());
    std::vector<double> x(N), rate(N), lambda(N), f(N > 1 ? N - 1 : 0);
    for (int k = 0; k < N; ++k) {
      x[k] = c.B[path[k]][path[k]];
      lambda[k] = c.lambda[path[k]];
      if (k + 1 < N) {
        f[k] = c.B[path[k]][path[k + 1]];
        rate[k] = lambda[k] * f[k];
      } else {
        rate[k] = lambda[k];
      }
    }
    const Activity s = BATCOEF(x, rate, lambda, f, T, eps);
    A += s.A;
    I += s.I;
    // Next path: the first member from the second position on that has a further parent
    // moves on; every member numbered below it starts again at its first parent.
    int advanced = 0;
    for (int k = 1; k < N; ++k)
      if (cursor[path[k]] + 1 < c.parents[path[k]].size()) {
        advanced = path[k];
        break;
      }
    if (advanced == 0) break;
    ++cursor[advanced];
    for (int y = 1; y < advanced; ++y) cursor[y] = 0;
  }
  return {static_cast<double>(A), static_cast<double>(I)};
}

}  // namespace qiro::decay
