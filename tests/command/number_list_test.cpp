// Lists and ranges of the options: what they give, and the refusals, each of
// which names the option, the item and what is accepted.
#include <gtest/gtest.h>

#include <limits>

#include "command/number_list.hpp"
#include "command/usage_error.hpp"

namespace bonferroni::cli {
namespace {

// Checks parse_number_list against three rules, each made of an option name, the wording of what
// is accepted, a predicate on the value, and two flags. The first flag allows ranges such as 2-10,
// the second allows inf. Accepted text must give its values in the order written; each refused
// text must throw a UsageError whose message carries the option, the reason and the accepted
// wording.
bool positive(double value) { return value > 0; }
bool rate(double value) { return value > 0 && value < 1; }

const ListRule kDfRule{"--df", "numbers above 0 or inf", positive, true, true};
// Infinity passes v >= 1, so it is the last flag, not the predicate, that keeps inf out.
const ListRule kCountRule{"--comparisons", "whole numbers from 1", [](double v) { return v >= 1; }, true, false};
const ListRule kAlphaRule{"--alpha", "rates between 0 and 1", rate, false, false};
constexpr double kInf = std::numeric_limits<double>::infinity();

// Nothing is sorted: "20,5" stays 20, 5. A range includes both ends, so "3-3" is the single value
// 3.
TEST(NumberListTest, ListsAndRangesKeepTheOrderGiven) {
  EXPECT_EQ(parse_number_list("2-10,15,20", kCountRule),
            (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20}));
  EXPECT_EQ(parse_number_list("1-3,40,60,120,inf", kDfRule), (std::vector<double>{1, 2, 3, 40, 60, 120, kInf}));
  EXPECT_EQ(parse_number_list("7.4", kDfRule), (std::vector<double>{7.4}));
  EXPECT_EQ(parse_number_list("20,5", kCountRule), (std::vector<double>{20, 5}));
  EXPECT_EQ(parse_number_list("3-3", kCountRule), (std::vector<double>{3}));
  // The minus of an exponent does not make a range: this rule refuses ranges, yet 1e-5 is read as
  // a number.
  EXPECT_EQ(parse_number_list("0.05,1e-5,.01", kAlphaRule), (std::vector<double>{0.05, 1e-5, 0.01}));
  EXPECT_EQ(parse_number_list("1E-3", kAlphaRule), (std::vector<double>{1e-3}));
  EXPECT_EQ(parse_number_list("Inf", kDfRule), (std::vector<double>{kInf}));
}

struct Refusal {
  std::string_view text;
  const ListRule* rule;
  std::string_view why;
};

// A minus has several readings here: "-3" is a negative number out of range, "5-" is no number,
// and "9-2" is a range that runs backwards.
const Refusal kRefusals[] = {
    {"abc", &kDfRule, "\"abc\" is not a number"},
    {"", &kDfRule, "has an empty item"},
    {"1,,2", &kCountRule, "has an empty item"},
    {"1,", &kCountRule, "has an empty item"},
    {"0", &kDfRule, "\"0\" is out of range"},
    {"-3", &kDfRule, "\"-3\" is out of range"},
    {"nan", &kDfRule, "\"nan\" is not a number"},
    {"1e999", &kDfRule, "\"1e999\" is not a number"},
    {"+5", &kDfRule, "\"+5\" is not a number"},
    {"5x", &kDfRule, "\"5x\" is not a number"},
    {"0x10", &kDfRule, "\"0x10\" is not a number"},
    {"inf", &kCountRule, "\"inf\" is not taken here"},
    {"1.5-4", &kCountRule, "without whole-number ends"},
    {"9-2", &kCountRule, "start is above its end"},
    {"0-3", &kCountRule, "reaches values out of range"},
    {"5-", &kCountRule, "\"5-\" is not a number"},
    {"1-1000000", &kCountRule, "too long a range"},
    {"0.01-0.05", &kAlphaRule, "is a range, which is not taken here"},
    {"1", &kAlphaRule, "\"1\" is out of range"},
};

class NumberListRefusalTest : public ::testing::TestWithParam<Refusal> {};

// The reason is searched for anywhere in the message, but the option must open it.
TEST_P(NumberListRefusalTest, NamesTheOptionTheItemAndWhatIsAccepted) {
  const Refusal& c = GetParam();
  try {
    parse_number_list(c.text, *c.rule);
    FAIL() << "taken: " << c.text;
  } catch (const UsageError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with(std::string(c.rule->option) + ": ")) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    EXPECT_NE(message.find("accepted: " + std::string(c.rule->accepted)), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(BadItems, NumberListRefusalTest, ::testing::ValuesIn(kRefusals));

// The range alone gives 99999 values, and the two items after it bring the list to 100001.
TEST(NumberListTest, ALongListIsRefusedBeforeItTakesMuchMemory) {
  std::string text = "1-99999";
  text += ",1,2";
  EXPECT_THROW(parse_number_list(text, kCountRule), UsageError);
}

}  // namespace
}  // namespace bonferroni::cli
