#include "core/decimal_parse.hpp"

#include "core/errors.hpp"

namespace korvalt {

std::string TrimBlanks(std::string_view text) { return std::string(text); }

Extended ParseDecimalText(std::string_view text) {
  throw EConvertError(std::string(text));
}

}  // namespace korvalt
