// The text of a number in one numeric field of a picture: rounding to the
// field, the sign, the overflow mark and the exponent part.
#pragma once

#include <string>

#include "runtime/number_text.hpp"
#include "runtime/picture_format.hpp"

namespace bonferroni {

// Everything the field writes for `item`, `kOverflowMark` included.
std::string numeric_field_text(const PictureField& field, const NumberItem& item);

}  // namespace bonferroni
