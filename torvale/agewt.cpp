/*
 * Finds where an age falls in an ascending 1-based age list and interpolates linearly there,
 * holding the end value outside the list.
 */
#include "torvale/agewt.h"

namespace qiro::torvale {

void AGEWT(const int* a, float y, float& w, int n, int& i1, int& i2) {
  w = 1.0f;
  if (n <= 0) {
    i1 = i2 = 1;
    return;
  }
  if (static_cast<float>(a[1]) >= y) {
    i1 = i2 = 1;
    return;
  }
  if (static_cast<float>(a[n]) <= y) {
    i1 = i2 = n;
    return;
  }
  for (int j = 1; j < n; ++j) {
    if (static_cast<float>(a[j]) <= y && y < static_cast<float>(a[j + 1])) {
      i1 = j;
      i2 = j + 1;
      // Ages 100 and 365 with y = 200 give w = 165/265, about 0.62, for the lower age.
      w = (static_cast<float>(a[i2]) - y) / static_cast<float>(a[i2] - a[i1]);
      return;
    }
  }
  i1 = i2 = n;  // not reached for an ascending list
}

void AGEINTRP(const float* v, float* out, const int* x, const int* g, int nx, int ng) {
  for (int i = 1; i <= ng; ++i) {
    const int a = g[i];
    if (nx <= 0) {
      out[i] = 0.0f;
    } else if (a >= x[nx]) {
      out[i] = v[nx];
    } else if (a <= x[1]) {
      out[i] = v[1];
    } else {
      // Stands only if no interval below matches, which an ascending list rules out.
      out[i] = v[nx];
      for (int j = 1; j < nx; ++j) {
        if (x[j] < a && a <= x[j + 1]) {
          out[i] = v[j] + (v[j + 1] - v[j]) * static_cast<float>(a - x[j]) / static_cast<float>(x[j + 1] - x[j]);
          break;
        }
      }
    }
  }
}

}  // namespace qiro::torvale
