/*
 * Turns a plot and its drawing commands into lines, texts and curve points in picture coordinates,
 * so that a writer has no scaling left to do. MakeLayout first finds the range of the points that
 * can be drawn, builds both axes from it, then fixes the frame, because the legend's width decides
 * where the frame ends on the right. Only after that can map place ticks, curves and legend.
 * Anything that depends on the points must use kept, so that the ranges and the drawn curves
 * agree.
 */
#include "platform/plot/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qiro::plot {

namespace {

constexpr Colour kPalette[] = {{0, 0, 192}, {192, 0, 0}, {0, 128, 0}, {160, 0, 160}, {0, 128, 128},
                               {128, 64, 0}, {255, 128, 0}, {64, 64, 64}};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kGrid{210, 210, 210};

// Decides which points count, both for the ranges and for drawing. Outside risk plots both
// coordinates must be above 0, since log_axis and map take their logarithm; a NaN or an infinity
// would spoil the range of any plot.
bool kept(const Plot& p, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  return p.kind == Kind::risk || (x > 0 && y > 0);
}

std::string number_label(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%G", v);
  return buf;
}

std::string decade_label(int k) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "1E%+03d", k);
  return buf;
}

// Rounds the raw step up to a round multiple of a power of ten: a span of 7 with n = 5 gives raw
// 1.4 and mag 1, so 2 is chosen. The span must be above 0 for the logarithm. The small tolerance
// keeps a raw step that is a round number, apart from rounding noise, from moving up to the next
// factor.
double nice_step(double span, int n) {
  const double raw = span / std::max(n, 1);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 2.5, 3.0, 5.0, 10.0})
    if (f * mag >= raw * (1 - 1e-9)) return f * mag;
  return 10 * mag;
}

// Both limits must be above 0. The range grows outwards to whole decades, and when there are more
// decades than majors allows, ticks are several decades apart. For 0.02 to 3000 with majors 4, k0
// is -2 and k1 is 4, the step is ceil(6 / 4) = 2, and the ticks stand at 1E-02, 1E+00, 1E+02 and
// 1E+04.
Axis log_axis(double lo, double hi, int majors, int minor) {
  Axis a;
  a.log = true;
  int k0 = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
  int k1 = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
  // Happens when all values sit on one power of ten, such as 10 alone; a decade is added on each
  // side so that map does not divide by zero.
  if (k1 <= k0) {
    --k0;
    ++k1;
  }
  const int step = std::max(1, static_cast<int>(std::ceil(static_cast<double>(k1 - k0) / std::max(majors, 1))));
  // Both ends move outwards to multiples of the step, so the loop below lands exactly on k1 and
  // the axis starts and ends with a labelled tick.
  k0 = static_cast<int>(std::floor(static_cast<double>(k0) / step)) * step;
  k1 = static_cast<int>(std::ceil(static_cast<double>(k1) / step)) * step;
  a.lo = std::pow(10.0, k0);
  a.hi = std::pow(10.0, k1);
  for (int k = k0; k <= k1; k += step) {
    a.major.push_back(std::pow(10.0, k));
    a.labels.push_back(decade_label(k));
    // The 2 to 9 marks make sense only when neighbouring major ticks are one decade apart; here
    // the size of minor does not matter, only that it is above 0.
    if (minor > 0 && step == 1 && k < k1)
      for (int m = 2; m <= 9; ++m) a.minor.push_back(m * std::pow(10.0, k));
  }
  return a;
}

Axis linear_axis(double lo, double hi, int majors, int minor) {
  Axis a;
  // A single value has no span, so it is widened: 50 becomes 45 to 55, and 0 becomes -1 to 1.
  if (hi <= lo) {
    const double d = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  const double step = nice_step(hi - lo, majors);
  a.lo = std::floor(lo / step + 1e-9) * step;
  a.hi = std::ceil(hi / step - 1e-9) * step;
  // The quotient may fall just short of a whole number, so it is rounded, not cut. Each tick is
  // then computed from its index, which keeps errors from adding up along the axis.
  const int n = static_cast<int>(std::lround((a.hi - a.lo) / step));
  for (int k = 0; k <= n; ++k) {
    double v = a.lo + k * step;
    if (std::fabs(v) < step * 1e-9) v = 0.0;  // no rounding noise in place of 0
    a.major.push_back(v);
    a.labels.push_back(number_label(v));
    if (minor > 0 && k < n)
      for (int m = 1; m <= minor; ++m) a.minor.push_back(v + step * m / (minor + 1));
  }
  return a;
}

// Maps a.lo to p0 and a.hi to p1 without clamping. Y callers pass the bottom edge as p0, because
// picture coordinates grow downwards.
double map(const Axis& a, double v, double p0, double p1) {
  const double f = a.log ? (std::log10(v) - std::log10(a.lo)) / (std::log10(a.hi) - std::log10(a.lo))
                         : (v - a.lo) / (a.hi - a.lo);
  return p0 + f * (p1 - p0);
}

}  // namespace

// k must not be negative; the palette has eight entries, so curve 8 looks like curve 0 again.
Colour CurveColour(int k) { return kPalette[k % (sizeof kPalette / sizeof kPalette[0])]; }

// Lengths alternate between drawn and blank. Types below 1 count as 1, and type 6 is solid again.
std::vector<double> Dashes(int line_type) {
  switch ((std::max(line_type, 1) - 1) % 5) {
    case 1: return {8, 5};
    case 2: return {2, 4};
    case 3: return {9, 4, 2, 4};
    case 4: return {16, 6};
    default: return {};
  }
}

Layout MakeLayout(const Plot& plot, const Commands& commands) {
  Layout L;
  const double scale = commands.maximize ? 1.5 : 1.0;
  L.width = 800 * scale;
  L.height = 600 * scale;
  const double font = 12 * scale;

  // Data ranges over the points kept.
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  // Coordinate lists of unequal length are read only as far as the shorter one.
  for (const Curve& c : plot.curves)
    for (std::size_t i = 0; i < std::min(c.x.size(), c.y.size()); ++i)
      if (kept(plot, c.x[i], c.y[i])) {
        xlo = std::min(xlo, c.x[i]);
        xhi = std::max(xhi, c.x[i]);
        ylo = std::min(ylo, c.y[i]);
        yhi = std::max(yhi, c.y[i]);
      }
  const bool log = plot.kind == Kind::over_time;
  // With no point kept, the limits are still the infinities they started from, and the comparison
  // fails.
  if (!(xlo <= xhi)) {  // nothing to draw: a unit range
    xlo = log ? 1 : 0;
    xhi = log ? 10 : 1;
    ylo = log ? 1 : 0;
    yhi = log ? 10 : 1;
  }
  // Lowers the bottom of the range to 0 before the axis is built, so that the ticks take it into
  // account.
  if (!log && !commands.auto_scale) ylo = std::min(ylo, 0.0);
  L.x = log ? log_axis(xlo, xhi, commands.major_x, commands.minor_ticks)
            : linear_axis(xlo, xhi, commands.major_x, commands.minor_ticks);
  L.y = log ? log_axis(ylo, yhi, commands.major_y, commands.minor_ticks)
            : linear_axis(ylo, yhi, commands.major_y, commands.minor_ticks);

  // Frame: room for the title and caption above, labels left and below, legend right.
  std::vector<const Curve*> legends;
  std::size_t longest = 0;
  for (const Curve& c : plot.curves)
    if (!c.legend.empty()) {
      legends.push_back(&c);
      longest = std::max(longest, c.legend.size());
    }
  // The text width is estimated from the longest legend at 0.62 of the font size per byte. Ten
  // characters at normal size need 40 + 74.4 + 10 = 124.4, which puts the right edge at 645.6.
  const double legend_width = legends.empty() ? 0 : (40 + 0.62 * font * static_cast<double>(longest)) + 10 * scale;
  L.left = 90 * scale;
  L.top = (commands.caption.empty() ? 50 : 72) * scale;
  L.right = L.width - 30 * scale - legend_width;
  L.bottom = L.height - 60 * scale;

  using A = Text::Anchor;
  L.texts.push_back({L.width / 2, 28 * scale, plot.title, font * 1.3, A::middle, false, true});
  if (!commands.caption.empty()) L.texts.push_back({L.width / 2, 52 * scale, commands.caption, font, A::middle});
  L.texts.push_back({(L.left + L.right) / 2, L.height - 18 * scale, plot.x_label, font, A::middle});
  L.texts.push_back({22 * scale, (L.top + L.bottom) / 2, plot.y_label, font, A::middle, true});

  // Grid, ticks and tick labels.
  const double tick = 6 * scale;
  for (std::size_t i = 0; i < L.x.major.size(); ++i) {
    const double px = map(L.x, L.x.major[i], L.left, L.right);
    L.segments.push_back({px, L.top, px, L.bottom, kGrid, 1});
    L.segments.push_back({px, L.bottom, px, L.bottom - tick, kBlack, 1});
    L.texts.push_back({px, L.bottom + 18 * scale, L.x.labels[i], font * 0.9, A::middle});
  }
  for (double v : L.x.minor) {
    const double px = map(L.x, v, L.left, L.right);
    L.segments.push_back({px, L.bottom, px, L.bottom - tick / 2, kBlack, 1});
  }
  for (std::size_t i = 0; i < L.y.major.size(); ++i) {
    const double py = map(L.y, L.y.major[i], L.bottom, L.top);
    L.segments.push_back({L.left, py, L.right, py, kGrid, 1});
    L.segments.push_back({L.left, py, L.left + tick, py, kBlack, 1});
    L.texts.push_back({L.left - 8 * scale, py + 4 * scale, L.y.labels[i], font * 0.9, A::end});
  }
  for (double v : L.y.minor) {
    const double py = map(L.y, v, L.bottom, L.top);
    L.segments.push_back({L.left, py, L.left + tick / 2, py, kBlack, 1});
  }
  // Added after the grid, because the outermost grid lines coincide with the frame and would
  // otherwise be drawn over it.
  for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{L.left, L.top, L.right, L.top},
                                       std::array<double, 4>{L.right, L.top, L.right, L.bottom},
                                       std::array<double, 4>{L.right, L.bottom, L.left, L.bottom},
                                       std::array<double, 4>{L.left, L.bottom, L.left, L.top}})
    L.segments.push_back({x1, y1, x2, y2, kBlack, 1.5 * scale});

  // Curves.
  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const Curve& c = plot.curves[k];
    CurveLayout cl;
    cl.colour = CurveColour(static_cast<int>(k));
    cl.line_type = c.line_type;
    cl.symbol = c.symbol;
    for (std::size_t i = 0; i < std::min(c.x.size(), c.y.size()); ++i)
      if (kept(plot, c.x[i], c.y[i])) {
        cl.px.push_back(map(L.x, c.x[i], L.left, L.right));
        cl.py.push_back(map(L.y, c.y[i], L.bottom, L.top));
      }
    L.curves.push_back(std::move(cl));
  }

  // Legend: a sample line, the symbol and the text per curve with a legend.
  double ly = L.top + 16 * scale;
  const double lx = L.right + 14 * scale;
  for (std::size_t k = 0; k < plot.curves.size(); ++k) {
    const Curve& c = plot.curves[k];
    if (c.legend.empty()) continue;
    // The colour follows the curve's own index, not the legend row, so curves without a legend do
    // not shift the colours of later entries.
    const Colour col = CurveColour(static_cast<int>(k));
    L.segments.push_back({lx, ly - 4 * scale, lx + 30 * scale, ly - 4 * scale, col, 2 * scale, c.line_type});
    if (c.symbol > 0) L.legend_marks.push_back({{lx + 15 * scale}, {ly - 4 * scale}, col, 1, c.symbol});
    L.texts.push_back({lx + 38 * scale, ly, c.legend, font, A::start});
    ly += 20 * scale;
  }
  return L;
}

}  // namespace qiro::plot
