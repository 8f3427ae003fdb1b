// The words the option table gives for an option's value (the words the
// completion scripts offer) are taken by the command's parser: none of them
// leads to a refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/option_table.hpp"
#include "support/cli_run.hpp"

namespace bonferroni::cli {
namespace {

TEST(ValueWordsTest, EveryWordOfAnOptionIsTakenByItsCommand) {
  struct Line {
    Command command;
    std::vector<std::string> args;  // a line the command answers, without the option
  };
  const Line lines[] = {
      {Command::kTable, {"t", "--df", "10", "--comparisons", "3"}},
      {Command::kObserved, {"t", "--df", "20", "--observed", "2.1,3.5"}},
      {Command::kAdjust, {"adjust", "0.01", "0.04"}},
  };
  for (const Line& line : lines) {
    EXPECT_FALSE(value_words(line.command, "--format").empty()) << line.args.front();
    for (const std::string option : {"--format", "-f", "--method", "--tails"}) {
      for (const std::string& word : value_words(line.command, option)) {
        std::vector<std::string> args = line.args;
        args.insert(args.end(), {option, word});
        const test_support::CliAnswer answer = test_support::run_cli(args);
        EXPECT_EQ(answer.status, 0) << line.args.front() << " " << option << " " << word << ": " << answer.err;
      }
    }
  }
}

TEST(ValueWordsTest, TheStatisticsAreTheOperandsWordsAndATypedValueHasNone) {
  EXPECT_EQ(value_words(Command::kTable, "statistic"),
            (std::vector<std::string>{"z", "t", "f", "r", "chi2", "chisq"}));
  EXPECT_EQ(value_words(Command::kTable, "--alpha"), std::vector<std::string>());
  EXPECT_EQ(value_words(Command::kTable, "--observed"), std::vector<std::string>());  // not the table's
  EXPECT_EQ(value_words(Command::kAdjust, "--tails"), std::vector<std::string>());
}

}  // namespace
}  // namespace bonferroni::cli
