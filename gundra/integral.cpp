/*
 * Integrates a dose-rate series over time by piecewise cubic interpolation. make_series copies the
 * values beside the times of the state, Committed forms the derivatives and integrates, and
 * PartialIntegral integrates the same series again to another end. Committed must therefore come
 * first on a given series.
 */
#include "gundra/integral.h"

#include "gundra/pchia.h"
#include "platform/fortran_format.h"
#include "support/pchip.h"

namespace qiro::gundra {
namespace {

[[noreturn]] void interpolation_stop(State& st, const char* routine, int ierr, const std::string& what) {
  both(st, ff::fmt("(1X,A,I4)", routine, ierr));
  fatal(st, " **** FATAL ERROR: the committed dose of " + what + " could not be integrated." +
               "\n      Program is being stopped. ****");
}

void end_before_first_time(State& st, float tEnd, const std::string& what) {
  to_log(st, ff::fmt("(' Upper end of integration,',1P,E10.3,' d after intake, lies at or before the first',"
                     "' time;',/,6X,'committed dose of ',A,' set to 0.')",
                     tEnd, what));
}

}  // namespace

Series make_series(const State& st, int N, const float* values, int stride) {
  Series s;
  s.x.resize(N);
  s.y.resize(N);
  // The derivatives start at zero and mean nothing until PCHIM has run.
  s.d.assign(N, 0.0);
  for (int i = 0; i < N; ++i) {
    s.x[i] = st.Time[i + 1];
    s.y[i] = values[i * stride];
  }
  return s;
}

float Committed(State& st, Series& s, float tEnd, bool& SKIP, const std::string& what) {
  const int N = static_cast<int>(s.x.size());
  // PCHIM needs at least two points, so a lone value is returned before it is called.
  if (N == 1) return static_cast<float>(s.y[0]);
  int ierr = 0;
  PCHIM(N, s.x.data(), s.y.data(), s.d.data(), 1, ierr);
  // Only negative codes are errors; PCHIM uses positive ones to report changes of direction in the
  // data.
  if (ierr < 0) interpolation_stop(st, "PCHIM; IERR =", ierr, what);
  if (static_cast<double>(tEnd) <= s.x[0]) {
    end_before_first_time(st, tEnd, what);
    return 0.0f;
  }
  double v;
  // Integrating to tEnd is done only inside the data; otherwise the integral ends at the last
  // point, so nothing is extrapolated.
  if (s.x[N - 1] > tEnd)
    v = PCHIA(N, s.x.data(), s.y.data(), s.d.data(), 1, SKIP, s.x[0], tEnd, ierr);
  else
    v = PCHID(N, s.x.data(), s.y.data(), s.d.data(), 1, SKIP, 1, N, ierr);
  if (ierr < 0) interpolation_stop(st, "PCHID or PCHIA; IERR =", ierr, what);
  return static_cast<float>(v);
}

float PartialIntegral(State& st, const Series& s, float tUpper, bool& SKIP, const std::string& what) {
  const int N = static_cast<int>(s.x.size());
  // An interval of no or negative length gives 0 and a log line, not a negative dose.
  if (static_cast<double>(tUpper) <= s.x[0]) {
    end_before_first_time(st, tUpper, what);
    return 0.0f;
  }
  int ierr = 0;
  double v = PCHIA(N, s.x.data(), s.y.data(), s.d.data(), 1, SKIP, s.x[0], tUpper, ierr);
  if (ierr < 0) interpolation_stop(st, "PCHID or PCHIA; IERR =", ierr, what);
  return static_cast<float>(v);
}

}  // namespace qiro::gundra
