#pragma once

#include <complex>
#include <span>

// Fast transforms in place. Every length is a power of two, and nothing is normalised.

namespace gado {

/// F[j] = sum of x[k] exp(sign 2 pi i j k / n), with sign 1 or -1.
void fft_complex(std::span<std::complex<double>> data, int sign);

/// With sign 1, n real values become F[0], F[n/2] and the real and imaginary parts of F[1]..F[n/2-1].
/// Sign -1 takes them back to the values times n/2.
void fft_real(std::span<double> data, int sign);

/// F[k] = sum of y[j] sin(pi j k / n). Done twice it gives y times n/2, with y[0] = 0.
void sine_transform(std::span<double> y);

}  // namespace gado
