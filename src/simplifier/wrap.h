// Two's-complement 32-bit coefficient arithmetic, computed in unsigned arithmetic.
#pragma once

#include <cstdint>

#include "model/model.h"

namespace invelim {

/// a + b, wrapped to 32 bits.
constexpr Coef wrapAdd(Coef a, Coef b) {
  return static_cast<Coef>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

/// a - b, wrapped to 32 bits.
constexpr Coef wrapSub(Coef a, Coef b) {
  return static_cast<Coef>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

/// a * b, wrapped to 32 bits.
constexpr Coef wrapMul(Coef a, Coef b) {
  return static_cast<Coef>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

/// -a, wrapped to 32 bits (-2147483648 stays -2147483648).
constexpr Coef wrapNeg(Coef a) { return static_cast<Coef>(0U - static_cast<std::uint32_t>(a)); }

}  // namespace invelim
