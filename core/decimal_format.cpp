#include "core/decimal_format.hpp"

namespace korvalt {

DecimalForm MakeDecimalForm(Extended, int) noexcept { return {}; }
std::string LayoutDecimalForm(const DecimalForm&, int, char) { return "0"; }
std::string FormatSignificant(Extended, int) { return "0"; }

}  // namespace korvalt
