/*
 * Computes Fourier and sine transforms on top of one complex routine. fft_complex reorders the
 * data and then joins ever longer partial transforms; fft_real packs and unpacks half of the
 * symmetric spectrum around it, and sine_transform calls fft_real.
 */
#include "numeric/fourier.h"

#include <utility>
#include <vector>

#include "base/constants.h"
#include "base/count.h"

namespace gado {
namespace {

using Complex = std::complex<double>;

int ReverseBits(int index, int n) {
  int reversed = 0;
  // With n = 8, index 3 (011) becomes 6 (110).
  for (int bit = 1; bit < n; bit *= 2) reversed = 2 * reversed + ((index & bit) != 0);
  return reversed;
}

}  // namespace

void fft_complex(std::span<Complex> data, int sign) {
  const int n = Count(data);
  for (int i = 0; i < n; ++i) {
    // The test i < partner swaps each pair once; a second swap would undo the first.
    if (const int partner = ReverseBits(i, n); i < partner) std::swap(data[i], data[partner]);
  }
  // Each round joins pairs of transforms of the length `half`.
  for (int half = 1; half < n; half *= 2) {
    for (int k = 0; k < half; ++k) {
      const Complex twiddle = std::polar(1.0, sign * kPi * k / half);
      for (int even = k; even < n; even += 2 * half) {
        const Complex odd = twiddle * data[even + half];
        data[even + half] = data[even] - odd;
        data[even] += odd;
      }
    }
  }
}

void fft_real(std::span<double> data, int sign) {
  const int n = Count(data), half = n / 2;
  std::vector<Complex> full(data.begin(), data.end());
  if (sign < 0) {
    // The copy above has already put F[0] in place. The upper half follows from F[n-k] being the
    // conjugate of F[k].
    full[half] = data[1];
    for (int k = 1; k < half; ++k) {
      full[k] = {data[2 * k], data[2 * k + 1]};
      full[n - k] = std::conj(full[k]);
    }
  }
  fft_complex(full, sign);
  if (sign < 0) {
    for (int k = 0; k < n; ++k) data[k] = full[k].real() / 2;
    return;
  }
  for (int k = 0; k < half; ++k) {
    data[2 * k] = full[k].real();
    data[2 * k + 1] = k == 0 ? full[half].real() : full[k].imag();
  }
}

void sine_transform(std::span<double> y) {
  // The sine sums are the imaginary parts of the transform of y padded to twice its length.
  std::vector<double> padded(y.begin(), y.end());
  padded.resize(2 * y.size());
  fft_real(padded, 1);
  // The slot padded[1] holds a real part, so k = 0 is set apart; its sine sum is 0.
  y[0] = 0;
  for (int k = 1; k < Count(y); ++k) y[k] = padded[2 * k + 1];
}

}  // namespace gado
