#pragma once
// Number texts of the measurement program: the general format (shortest of fixed and
// scientific at a number of significant digits) and the fixed format (rounded to significant
// digits, then written with a set number of decimals), both with the system's decimal separator.

#include <optional>
#include <string>
#include <string_view>

namespace lkb {

struct NumberStyle {
  char decimalSeparator = '.';
};

// Fixed notation when the value has at most `precision` digits before the separator and is
// at least 0.00001 in magnitude; otherwise scientific ("1.2346E5", "1E-6"). Trailing zeros
// are dropped.
std::string formatGeneral(double value, int precision, NumberStyle style = {});
// The value rounded to `precision` significant digits, written with exactly `decimals` decimals.
std::string formatFixed(double value, int precision, int decimals, NumberStyle style = {});
// A number typed by the user: optional blanks around it, the style's decimal separator, an
// optional exponent. Empty, partial, infinite or NaN texts give nothing.
std::optional<double> parseNumber(std::string_view text, NumberStyle style = {});

}  // namespace lkb
