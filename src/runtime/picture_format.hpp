// The formats of picture statements: "#" digit positions, "." the decimal
// point, "^^^^" the exponent part, "!" a one-character field, all else literal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace bonferroni {

inline constexpr char kOverflowMark = '%';
inline constexpr int kOverflowSpill = 4;
inline constexpr int kPictureFieldLimit = 24;
inline constexpr char kRealExponentLetter = 'D';

struct PictureField {
  enum class Kind : unsigned char { kNumeric, kText };
  Kind kind = Kind::kNumeric;
  int before = 0;         // digit positions before the point
  int after = 0;          // 0 without a point, else 1 + digit positions after it
  bool exponent = false;  // followed by "^^^^"
};

// The running state of one picture statement.
struct PictureFormat {
  std::string picture;  // copied when the statement begins
  std::size_t scan = 0;
  std::optional<PictureField> pending;
};

}  // namespace bonferroni
