// The forms an answer is written in, as --format names them, and the
// decimals of the laid-out forms.
#pragma once

#include <cstdint>
#include <string_view>

namespace bonferroni::cli {

enum class Form : std::uint8_t { kText, kCsv, kJson, kMarkdown };

struct FormName {
  std::string_view name;  // as --format takes it
  Form form;
};
inline constexpr FormName kFormNames[] = {
    {"text", Form::kText}, {"csv", Form::kCsv}, {"json", Form::kJson}, {"markdown", Form::kMarkdown},
    {"md", Form::kMarkdown}};

inline constexpr int kDefaultDigits = 4;  // the decimals the page shows
inline constexpr int kMaxDigits = 15;

}  // namespace bonferroni::cli
