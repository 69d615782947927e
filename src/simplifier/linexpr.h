// Arithmetic on whole linear expressions, with 32-bit wrap-around of the coefficients.
#pragma once

#include <span>

#include "model/model.h"

namespace invelim {

/// The sum a + b; a name in both whose coefficients add up to 0 is left out.
LinExpr addLin(const LinExpr& a, const LinExpr& b);

/// The difference a - b; a name in both whose coefficients are equal is left out.
LinExpr subLin(const LinExpr& a, const LinExpr& b);

/// Every coefficient of e negated.
LinExpr negateLin(LinExpr e);

/// Every coefficient of e multiplied by n; no entry is left out, even one whose product is 0.
LinExpr scaleLin(Coef n, LinExpr e);

/// out = ka*a + kb*b, reusing out's storage: a name in both operands whose combined coefficient
/// is 0 is left out, a name in one operand only is kept whatever its product. out must not be
/// a or b.
void addScaledInto(Coef ka, std::span<const Term> a, Coef kb, std::span<const Term> b,
                   LinExpr& out);

/// Every coefficient of e divided by the greatest common divisor of their absolute values;
/// e unchanged when that divisor is 0.
LinExpr reduceByGcd(LinExpr e);

}  // namespace invelim
