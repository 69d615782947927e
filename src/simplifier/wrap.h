// Two's-complement 32-bit coefficient arithmetic, computed in unsigned arithmetic.
#pragma once

#include <cstdint>

#include "model/model.h"

namespace invelim {

/// a + b, wrapped to 32 bits.
constexpr Coef wrapAdd(Coef a, Coef b) {
  return static_cast<Coef>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

/// a * b, wrapped to 32 bits.
constexpr Coef wrapMul(Coef a, Coef b) {
  return static_cast<Coef>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

/// -a, wrapped to 32 bits (-2147483648 stays -2147483648).
constexpr Coef wrapNeg(Coef a) { return static_cast<Coef>(0U - static_cast<std::uint32_t>(a)); }

/// The exact absolute value; 2147483648 fits in 32 unsigned bits.
constexpr std::uint32_t absValue(Coef x) {
  const auto bits = static_cast<std::uint32_t>(x);
  return x < 0 ? 0U - bits : bits;
}

/// The greatest common divisor by Euclid's algorithm; gcd(a, 0) is a.
constexpr std::uint32_t gcd(std::uint32_t a, std::uint32_t b) {
  while (b != 0) {
    const std::uint32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

/// x divided by a divisor g of it, in 64 bits, so that -2147483648 divided by 2147483648 is -1.
constexpr Coef divideExact(Coef x, std::uint32_t g) {
  return static_cast<Coef>(static_cast<std::int64_t>(x) / static_cast<std::int64_t>(g));
}

}  // namespace invelim
