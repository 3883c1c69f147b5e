// Decay chain of the parent: built from the daughter fields of the decay-data index, put in
// decay order, shown with the 100-year table, and the Bateman sums over every decay path.
//
// Bateman sums: along one path the activity of the last member is the classical sum of
// exponentials with coefficients c_j = prod C / prod (L_p - L_j). When two decay constants
// of a path are equal or close, those divisors vanish and the sum cancels catastrophically.
// Such a path, and any path whose sum loses more than six digits to cancellation, is
// computed instead from the matrix exponential of the path's own decay matrix (in activity
// variables, with one more row that accumulates the integral). That matrix is lower
// bidiagonal with non-negative off-diagonal entries, so after shifting its diagonal by the
// largest decay constant every Taylor term and every squaring adds non-negative numbers:
// no cancellation, equal decay constants included, and the limiting forms (t^k e^(-L t)
// terms) come out exactly.
#include "torvale/chain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "platform/paths.h"
#include "support/decaydata.h"
#include "support/prompts.h"
#include "torvale/caseinput.h"
#include "torvale/decay_access.h"

namespace qiro::torvale {

namespace {

using decay::pad;

// Branches waiting to be visited: each member read pushes at most two, so 100 holds every
// chain within the member limit.
constexpr int kMaxPending = 2 * kMaxBuildMembers;
constexpr double kLn2 = 0.693147181;
const std::string kSf = "Sf     ";

struct Pending {
  int rec = 0;
  float frac = 0;
  int parent = 0;
  std::string name;
};

struct Daughter {
  int rec = 0;
  float frac = 0;
};

// Build state of BLDCHN.
struct Builder {
  RunContext& ctx;
  Chain& chain;
  decay::DecayIndex index;
  std::vector<Pending> pending;
  bool taken = false;  // an entry has been taken from the pending list
  std::string parent;  // trimmed parent name, for messages

  [[noreturn]] void read_failed(const std::string& what) {
    fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: can not read the decay data index;", "      " + what + " ****"});
  }

  int find_member(const std::string& name) const {
    for (int j = 1; j <= chain.nspec; ++j)
      if (chain.name[j] == name) return j;
    return 0;
  }

  int new_slot() {
    if (chain.nspec + 1 > kMaxBuildMembers)
      fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: too many chain members;",
                  "      the decay chain of " + parent + " has more than " + std::to_string(kMaxBuildMembers) +
                      " members ****"});
    return chain.nspec + 1;
  }

  void store_sf(int slot) {
    chain.name[slot] = kSf;
    chain.HalfLife[slot] = std::string(8, ' ');
    chain.TUnit[slot] = "  ";
    chain.Ealpha[slot] = chain.Ebeta[slot] = chain.Egamma[slot] = 0.0f;
    chain.nspec = std::max(chain.nspec, slot);
  }

  std::string name_of(int rec) { return rec == decay::kFissionRecord ? kSf : index.name_at(rec); }

  // Reads record rec into slot (9999: the Sf member); returns its daughters, fission last.
  std::vector<Daughter> read_member(int rec, int slot) {
    if (rec == decay::kFissionRecord) {
      store_sf(slot);
      return {};
    }
    const decay::NdxRec r = index.record(rec, decay::RecordPart::chain);
    std::array<Daughter, 3> d{};
    for (int k = 0; k < 3; ++k) d[k] = {r.DauRec[k], static_cast<float>(r.Branch[k])};
    if (d[0].rec == decay::kFissionRecord && d[1].rec != 0) {
      if (d[2].rec != 0)
        std::rotate(d.begin(), d.begin() + 1, d.end());
      else
        std::swap(d[0], d[1]);
    }
    if (d[1].rec == decay::kFissionRecord && d[2].rec != 0) std::swap(d[1], d[2]);
    chain.name[slot] = r.NucNam;
    chain.HalfLife[slot] = r.HalfLife;
    chain.TUnit[slot] = r.TUnit;
    chain.Ealpha[slot] = static_cast<float>(r.Ealpha);
    chain.Ebeta[slot] = static_cast<float>(r.Ebeta);
    chain.Egamma[slot] = static_cast<float>(r.Egamma);
    chain.nspec = std::max(chain.nspec, slot);
    std::vector<Daughter> out;
    for (const auto& x : d)
      if (x.rec != 0) out.push_back(x);
    return out;
  }

  void push(const Daughter& d, int parent_member) {
    if (static_cast<int>(pending.size()) >= kMaxPending)
      fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: too many pending branches;",
                  "      more than " + std::to_string(kMaxPending) + " branches of the decay chain of " + parent +
                      " wait to be followed ****"});
    pending.push_back({d.rec, d.frac, parent_member, name_of(d.rec)});
  }

  // One descent along first daughters, from record rec into slot cur; further daughters wait
  // on the pending list.
  void descend(int rec, int cur) {
    while (true) {
      const std::vector<Daughter> d = read_member(rec, cur);
      if (d.empty()) return;
      for (std::size_t k = 1; k < d.size(); ++k) push(d[k], cur);
      const Daughter first = d[0];
      if (first.rec == decay::kFissionRecord) {
        int j = find_member(kSf);
        if (j == 0) {
          j = new_slot();
          store_sf(j);
        }
        chain.B[cur][j] += first.frac;
        return;
      }
      if (taken) {
        const int j = find_member(name_of(first.rec));
        if (j != 0) {
          chain.B[cur][j] += first.frac;
          return;
        }
      }
      const int next = new_slot();
      chain.B[cur][next] = first.frac;
      chain.nspec = next;
      chain.name[next] = name_of(first.rec);
      cur = next;
      rec = first.rec;
    }
  }

  // Takes pending entries, last first: a known name only records its fraction; the first new
  // name becomes the next member. False when the list is done.
  bool next_branch(int& rec, int& cur) {
    while (!pending.empty()) {
      const Pending e = pending.back();
      pending.pop_back();
      taken = true;
      const int j = find_member(e.name);
      if (j != 0) {
        chain.B[e.parent][j] += e.frac;  // two fields naming one daughter add up
        continue;
      }
      const int slot = new_slot();
      chain.B[e.parent][slot] = e.frac;
      chain.nspec = slot;
      chain.name[slot] = e.name;
      rec = e.rec;
      cur = slot;
      return true;
    }
    return false;
  }
};

// A line to the console and the case log. A line that begins with a blank is a console
// record whose first column is the control column.
void both(RunContext& ctx, const std::string& line) {
  if (ctx.console) {
    if (!line.empty() && line[0] == ' ')
      ctx.console->write_record(line);
    else
      ctx.console->write_line(line);
  }
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}

// Moves member i to position j (j < i); members j..i-1 shift one place down, rows and
// columns of B alike.
void move_member(Chain& c, int j, int i) {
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

// The fraction of a chain listing: scientific, one decimal, exponent letter removed.
std::string fraction_text(float f) {
  std::string s = ff::fmt("(1PE7.1)", f);
  const std::size_t e = s.find('E');
  if (e != std::string::npos) s.erase(e, 1);
  return s;
}

void wait_and_clear(RunContext& ctx) {
  if (!ctx.console) return;
  ctx.console->write_line("Press <Enter> to continue calculations.");
  ctx.console->flush();
  if (!ctx.console->read_line())
    fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: console input ended;", "      run is terminated ****"});
  ClrScr(*ctx.console);
}

}  // namespace

// ---------------------------------------------------------------- building

// NUCREC (a member's index record) and DAUGHTR (its daughters and branches) are Builder::descend here.
void BLDCHN(RunContext& ctx, Chain& chain, int& Trunc, const std::string& IndexPath) {
  for (auto& row : chain.B) row.fill(0.0f);
  chain.B[1][1] = 1.0f;
  chain.lambda[1] = 0.0;
  if (Trunc < 0) return;

  const std::string parent_name = pad(chain.name[1], 7);
  Builder b{ctx, chain, {}, {}, false, rtrim(parent_name)};
  chain.IndexPath = IndexPath;
  try {
    b.index.open(IndexPath);
    const int rec = b.index.NucFind(parent_name);
    if (rec == 0) {
      both(ctx, " " + b.parent + " is not in data base!");
      b.index.close();
      chain.nspec = 0;
      return;
    }
    chain.nspec = 1;
    chain.name[1] = parent_name;
    int r = rec, cur = 1;
    do {
      b.descend(r, cur);
    } while (b.next_branch(r, cur));
  } catch (const decay::DecayError& e) {
    b.read_failed(e.what());
  }
  b.index.close();
  if (b.taken) CKORDER(ctx, chain);

  for (int m = 1; m <= chain.nspec; ++m)
    chain.lambda[m] = chain.is_sf(m) ? 0.0 : kLn2 / Timest(ctx, chain.HalfLife[m], chain.TUnit[m], chain.name[m]);
  chain.parent_halflife = chain.HalfLife[1];
  chain.parent_unit = chain.TUnit[1];
  PARENTS(chain);
  ingrowth_parents(chain);
  if (chain.nspec == 1) return;

  if (!ctx.batch) {
    const std::string title = b.parent + " Decay Chain:" + " Half-lives and Branching" + " Fractions";
    if (ctx.console) ctx.console->write_line(title);
    if (ctx.log && ctx.log->is_open()) {
      ctx.log->write_line("");
      ctx.log->write_line(title);
    }
    CHNLIST(ctx, chain);
    if (chain.nspec > 5) wait_and_clear(ctx);
  }
  table_100y(ctx, chain, !ctx.batch);
  const int n = chain.is_sf(chain.nspec) ? chain.nspec - 1 : chain.nspec;
  Trunc = TRUNCIX(chain.CumAlpha, chain.CumBeta, chain.CumGamma, n);
}

void CKORDER(RunContext& ctx, Chain& chain) {
  const int n = chain.nspec;
  const std::string parent = rtrim(chain.name[1]);
  int pass = 0;
  while (true) {
    ++pass;
    if (pass > 4 * n) {
      const std::string line =
          " failure in order: greater than" + ff::fmt("(I3)", pass) + " passes for " + parent + ".";
      if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
      if (ctx.console) ctx.console->write_record(line);
      stop_run(1);
    }
    int move_i = 0, move_j = 0;
    for (int i = 1; i <= n && move_i == 0; ++i)
      for (int j = 1; j < i; ++j)
        if (chain.B[i][j] != 0.0f) {
          move_i = i;
          move_j = j;
          break;
        }
    if (move_i == 0) return;
    move_member(chain, move_j, move_i);
  }
}

void PARENTS(Chain& chain) {
  for (int j = 1; j <= chain.nspec; ++j) {
    chain.npath[j] = 0;
    for (int i = 1; i < j; ++i)
      if (chain.B[i][j] != 0.0f) chain.ipath[j][++chain.npath[j]] = i;
  }
}

void ingrowth_parents(Chain& chain) {
  for (auto& list : chain.ingrowth) list.clear();
  for (int j = 2; j <= chain.nspec; ++j)
    for (int i = 1; i <= chain.nspec; ++i)
      if (i != j && !chain.is_sf(i) && chain.B[i][j] > 1e-6f) chain.ingrowth[j].push_back(i);
}

void CHNLIST(RunContext& ctx, const Chain& chain) {
  both(ctx, "    Nuclide  Halflife    f1       Nuclide   f2       Nuclide   f3       Nuclide");
  for (int i = 1; i <= chain.nspec; ++i) {
    if (chain.is_sf(i)) continue;
    std::string line = " " + ff::fmt("(I2)", i) + " " + pad(chain.name[i], 7) + " " + pad(chain.HalfLife[i], 8) +
                       pad(chain.TUnit[i], 2);
    int shown = 0;
    for (int j = 1; j <= chain.nspec && shown < 3; ++j) {
      if (j == i || chain.B[i][j] == 0.0f) continue;
      line += " " + fraction_text(chain.B[i][j]) + "->" + ff::fmt("(I2)", j) + " " + pad(chain.name[j], 7);
      ++shown;
    }
    both(ctx, line);
  }
}

void table_100y(RunContext& ctx, Chain& chain, bool show) {
  constexpr double t = 36525.0;
  if (show) {
    both(ctx, rtrim(chain.name[1]) + ": Activity, Transformations, & Cumulative Energies (MeV) at 100y");
    both(ctx, "     Nuclide  T1/2        A(t)/Ao   intA/Ao(d)   Ealpha    Ebeta    Egamma");
  }
  float Ea = 0, Eb = 0, Eg = 0;
  for (int i = 1; i <= chain.nspec; ++i) {
    chain.CumAlpha[i] = chain.CumBeta[i] = chain.CumGamma[i] = 0.0f;
    if (chain.is_sf(i)) continue;
    float A = 0, I = 0;
    BATEMAN(chain, A, I, t, i);
    Ea += I * chain.Ealpha[i];
    Eb += I * chain.Ebeta[i];
    Eg += I * chain.Egamma[i];
    chain.CumAlpha[i] = Ea;
    chain.CumBeta[i] = Eb;
    chain.CumGamma[i] = Eg;
    if (show) {
      std::string ai = ff::fmt("(1P,2E12.5)", A, I);
      std::replace(ai.begin(), ai.end(), 'E', 'D');
      both(ctx, ff::fmt("(I4)", i) + " " + pad(chain.name[i], 7) + " " + pad(chain.HalfLife[i], 8) +
                    pad(chain.TUnit[i], 2) + ai + ff::fmt("(1P,3E9.2)", Ea, Eb, Eg));
    }
  }
}

int TRUNCIX(const MemberArray<float>& CumAlpha, const MemberArray<float>& CumBeta,
            const MemberArray<float>& CumGamma, int n) {
  int best = 0;
  for (const MemberArray<float>* X : {&CumAlpha, &CumBeta, &CumGamma}) {
    const MemberArray<float>& x = *X;
    int cand = 0;
    if (n >= 1 && x[n] > 0.0f) {
      const float limit = 0.99f * x[n];
      cand = 1;
      for (int k = n - 1; k >= 1; --k)
        if (x[k] < limit) {
          cand = k + 1;
          break;
        }
    }
    best = std::max(best, cand);
  }
  return best;
}

// ---------------------------------------------------------------- Bateman sums

double EXPSAFE(double x) { return x < -180.0 ? 0.0 : std::exp(x); }

double EXPINT(double k, double t, double eps) {
  const double x = k * t;
  if (x < eps) return t * (1.0 - x / 2.0);
  // 1 - e^(-x) without the cancellation of the subtraction for small x.
  return x > 180.0 ? 1.0 / k : -std::expm1(-x) / k;
}

namespace {

struct PathSums {
  double act = 0, integ = 0;
};

// Activity and integral of the last member of a path with decay constants L[0..n-1] and
// branching fractions f[0..n-2] (f[k] from member k to k+1), starting from unit activity
// of member 0: matrix exponential of the path's decay matrix by shifted Taylor series with
// scaling and squaring (see the top of this file).
PathSums path_expm(const std::vector<double>& L, const std::vector<double>& f, double t) {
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

// Bateman terms of one decay path starting at position k (0-based) with weight W:
// BATCOEF's classical sums, or the matrix exponential when they would cancel.
PathSums BATCOEF(const std::vector<double>& L, const std::vector<double>& C, const std::vector<double>& f,
                 double W, int k, double t, double eps) {
  const int n = static_cast<int>(L.size());
  if (L[n - 1] == 0.0) return {};  // a member that does not decay (Sf) has no activity
  bool close = false;
  for (int p = k; p < n && !close; ++p)
    for (int j = p + 1; j < n; ++j)
      if (std::fabs(L[p] - L[j]) <= 1e-3 * std::max(L[p], L[j])) {
        close = true;
        break;
      }
  if (!close) {
    long double pa = 0, na = 0, pi = 0, ni = 0;
    for (int j = k; j < n; ++j) {
      long double c = (L[n - 1] / C[n - 1]) * C[j] / L[k];
      for (int p = k; p < n; ++p)
        if (p != j) c *= C[p] / (L[p] - L[j]);
      const long double ea = EXPSAFE(-L[j] * t), ei = EXPINT(L[j], t, eps);
      if (c >= 0) {
        pa += c * ea;
        pi += c * ei;
      } else {
        na += -c * ea;
        ni += -c * ei;
      }
    }
    const bool cancel_a = pa > 0 && (pa - na) <= 1e-6L * pa;
    const bool cancel_i = pi > 0 && (pi - ni) <= 1e-6L * pi;
    if (!cancel_a && !cancel_i)
      return {pa > na ? static_cast<double>(W * (pa - na)) : 0.0, pi > ni ? static_cast<double>(W * (pi - ni)) : 0.0};
  }
  const std::vector<double> Lk(L.begin() + k, L.end()), fk(f.begin() + k, f.end());
  const PathSums e = path_expm(Lk, fk, t);
  return {W * e.act, W * e.integ};
}

}  // namespace

void BATEMAN(const Chain& chain, float& A, float& AI, double t, int m, double eps) {
  MemberArray<int> sel{};
  sel.fill(1);
  long double act = 0, integ = 0;
  std::vector<int> path;
  while (true) {
    // Trace the path from m up through the selected parents, then reverse it.
    path.clear();
    for (int x = m;; x = chain.ipath[x][sel[x]]) {
      path.push_back(x);
      if (chain.npath[x] == 0 || static_cast<int>(path.size()) > chain.nspec) break;
    }
    std::reverse(path.begin(), path.end());
    const int n = static_cast<int>(path.size());
    std::vector<double> L(n), C(n), f(n > 1 ? n - 1 : 0);
    for (int k = 0; k < n; ++k) {
      L[k] = chain.lambda[path[k]];
      if (k + 1 < n) {
        f[k] = chain.B[path[k]][path[k + 1]];
        C[k] = f[k] * L[k];
      } else {
        C[k] = L[k];
      }
    }
    for (int k = 0; k < n; ++k) {
      const double W = chain.B[path[k]][path[k]];
      if (W == 0.0) continue;
      const PathSums s = BATCOEF(L, C, f, W, k, t, eps);
      act += s.act;
      integ += s.integ;
    }
    // Next path: the first member from the second position on that can take its next parent.
    int advanced = 0;
    for (int k = 1; k < n; ++k)
      if (sel[path[k]] < chain.npath[path[k]]) {
        advanced = path[k];
        break;
      }
    if (advanced == 0) break;
    ++sel[advanced];
    for (int x = 1; x < advanced; ++x) sel[x] = 1;
  }
  A = static_cast<float>(act);
  AI = static_cast<float>(integ);
}

// ---------------------------------------------------------------- members kept

void chain_too_long(RunContext& ctx, const Chain& chain, int count) {
  const std::string limit = "TORVALE is limited to chains of length" + ff::fmt("(I3)", kMaxMembers) + ".";
  const std::string n = ff::fmt("(I3)", count);
  if (ctx.console) {
    ctx.console->write_line("    " + limit);
    ctx.console->write_line("    You selected" + n + " chain members.");
    ctx.console->write_line("    Use the CHAIN utility at the QIRO main menu to examine the " + rtrim(chain.name[1]) +
                            " chain.");
    ctx.console->flush();
  }
  if (ctx.log && ctx.log->is_open()) {
    ctx.log->write_line(" " + limit);
    ctx.log->write_line(" User selected" + n + " chain members.");
  }
  stop_run(1);
}

int members_kept(RunContext& ctx, const Chain& chain, int count) {
  count = std::clamp(count, 1, std::max(chain.nspec, 1));
  if (count > kMaxMembers) chain_too_long(ctx, chain, count);
  return count;
}

void batch_chain_length(RunContext& ctx, Chain& chain, int Trunc, int ChnLen) {
  chain.nspec = members_kept(ctx, chain, ChnLen != 0 ? ChnLen : Trunc);
}

// ---------------------------------------------------------------- truncation dialog

bool PREDEF(const RunContext& ctx, const Chain& chain, const std::string& SpecSuffix) {
  const std::string parent_file = rtrim(DEFNAME(chain.name[1], SpecSuffix));
  for (int j = 2; j <= chain.nspec; ++j) {
    const std::string& n = chain.name[j];
    const std::string symbol = n.size() > 1 && n[1] == '-' ? n.substr(0, 1) : n.substr(0, 2);
    const std::string f1 = rtrim(ctx.F1Dir) + symbol + ".gf1";
    const std::string def = rtrim(ctx.BioDir) + n.substr(0, 2) + parent_file;
    if (!fs::file_exists(f1) || !fs::file_exists(def)) return false;
  }
  return true;
}

void CHNOPT(RunContext& ctx, Chain& chain, int Trunc, int& KinOpt, const std::string& SpecSuffix) {
  const std::string dflt = Trunc < 10 ? ff::fmt("(I2)", Trunc) + " " : ff::fmt("(I3)", Trunc);
  show_prompt(ctx, " Truncate chain: Enter index of last member or accept default ->" + dflt);
  CurLeft(ctx, Trunc < 10 ? 2 : 3);
  const std::string answer = read_answer(ctx);
  int value = 0;
  try {
    value = static_cast<int>(ff::read_int_field(answer.substr(0, std::min<std::size_t>(answer.size(), 6))));
  } catch (const ff::FormatError&) {
    value = 0;  // an answer that is not a number keeps the default
  }
  int count = value > 0 ? value : Trunc;
  if (count < 10) {
    CurLeft(ctx, 1);
    show_prompt(ctx, "  ");
  }
  chain.nspec = members_kept(ctx, chain, count);

  if (ctx.console) ClrScr(*ctx.console);
  KinOpt = 0;
  if (chain.nspec <= 1) return;
  const bool predefined = PREDEF(ctx, chain, SpecSuffix);
  if (!ctx.console) {  // no console to ask: the default answer
    KinOpt = predefined ? 1 : 0;
    return;
  }
  const std::string col6(5, ' '), col11(10, ' ');
  show(ctx, " ");
  show(ctx, " " + std::string(23, ' ') + "Biokinetics of Decay Chain Members");
  show(ctx, " ");
  show(ctx, " Options to address biokinetics of decay chain members:");
  show(ctx, " " + col6 +
                (predefined ? "1. Independent kinetics; user predefined files."
                            : "1. Independent kinetics N/A; predefined files not found."));
  show(ctx, " " + col6 + "2. Shared kinetics; ICRP-30 approach.");
  show(ctx, " " + col6 + "3. Member-by-member default options:");
  show(ctx, " " + col11 + "a. No biological translocation.");
  show(ctx, " " + col11 + "b. Prompt removal from body.");
  show(ctx, " " + col11 + "c. Assign kinetics of first member.");
  show(ctx, " ");
  const char pick = predefined
                        ? AskChoice(*ctx.console, "Use: 1. Independent, 2. Shared, or 3. Member specific -> ", '1',
                                    '2', '3', '1')
                        : AskChoice(*ctx.console, "Use: 2. Shared, or 3. Member specific -> ", '2', '3', '#', '2');
  KinOpt = pick == '1' ? 1 : pick == '2' ? 0 : 2;
}

}  // namespace qiro::torvale
