// The completion scripts made from a command list given to the generator: a
// first-word command that takes a statistic as its second word, one whose
// option takes a fixed set of words, and a decision beside a statistic's line,
// as bash offers their words (and zsh and fish read the scripts, where they
// are installed).
#include "completion/completion.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/binary_run.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni::cli {
namespace {

using test_support::run_executable;
using test_support::TempFolder;

CompletedOption option(std::vector<std::string> names, std::string value_name = "",
                       std::vector<std::string> values = {}) {
  return {std::move(names), "what it does", std::move(value_name), std::move(values)};
}

// A small command line: statistics z and t, whose tables take --alpha and
// --format and whose observations take --observed, --tails and a decision's
// --method;
// "decide" (a decision's options, p-values after it), "plan" (a statistic,
// then its own options) and "group" (an option with words of its own).
CompletedCommands small_table() {
  const CompletedOption help = option({"--help", "-h"});
  const CompletedOption format = option({"--format", "-f"}, "FORM", {"text", "csv"});
  const CompletedOption method = option({"--method"}, "LIST", {"bonferroni", "holm"});
  return {{"z", "t"},
          {help, option({"--alpha", "-a"}, "LIST"), format},
          {help, option({"--observed"}, "LIST"), option({"--tails"}, "N", {"1", "2"}), method, format},
          {{"decide", {help, method, format, option({"--input"}, "FILE")}, {}, "p-value"},
           {"plan", {help, option({"--effect"}, "D"), option({"--design"}, "NAME", {"two-sample", "paired"})},
            {"z", "t"}, ""},
           {"group", {help, option({"--goal"}, "NAME", {"all-pairs", "control"}), option({"--sorted"})}, {}, ""}}};
}

class CompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string shell : {"bash", "zsh", "fish"}) {
      std::ofstream(folder_.path() / shell) << completion_script(small_table(), shell);
    }
  }

  // The words bash offers after "bonferroni" and `typed`, the last being completed, blank-separated.
  std::string offered(const std::vector<std::string>& typed) const {
    std::vector<std::string> args{"--norc", "--noprofile", "-c",
                                  "compopt() { :; }; source \"$1\"; shift; COMP_WORDS=(\"$@\"); "
                                  "COMP_CWORD=$(($# - 1)); _bonferroni; echo \"${COMPREPLY[*]}\"",
                                  "completion", (folder_.path() / "bash").string(), "bonferroni"};
    args.insert(args.end(), typed.begin(), typed.end());
    const test_support::BinaryAnswer answer = run_executable("/bin/bash", args);
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_EQ(answer.err, "");
    return answer.out.substr(0, answer.out.size() - 1);
  }

  TempFolder folder_{"completion test"};
};

TEST_F(CompletionTest, BashOffersEachCommandsWordsAndOnlyItsOptions) {
  struct Case {
    std::vector<std::string> typed;
    std::string offered;
  };
  const Case cases[] = {
      // The first word: a statistic or a command; a command's word only there.
      {{""}, "z t decide plan group"},
      {{"p"}, "plan"},
      {{"--alpha", "0.05", ""}, "z t"},
      {{"--alpha", "0.05", "p"}, ""},
      // plan: the statistic first (its options' values passed over), then its options, and no other word.
      {{"plan", ""}, "z t"},
      {{"plan", "--design", "paired", ""}, "z t"},
      {{"plan", "t", ""}, ""},
      {{"plan", "t", "--"}, "--help --effect --design"},
      {{"plan", "t", "--design", ""}, "two-sample paired"},
      {{"plan", "t", "--design", "=", "t"}, "two-sample"},
      {{"plan", "t", "--effect", ""}, ""},
      {{"plan", "t", "--format", ""}, ""},
      // group: its option's words, its flag, no statistic.
      {{"group", ""}, ""},
      {{"group", "-"}, "--help -h --goal --sorted"},
      {{"group", "--goal", ""}, "all-pairs control"},
      {{"group", "--sorted", "--goal", "c"}, "control"},
      // decide: a decision's options and values, its operands typed.
      {{"decide", "--"}, "--help --method --format --input"},
      {{"decide", "--method", "holm,b"}, "holm,bonferroni"},
      {{"decide", "-f", "c"}, "csv"},
      {{"decide", "0.01", ""}, ""},
      {{"decide", "--tails", ""}, ""},  // the observations' option, not decide's
      // A statistic's line: the tables' options and the observations', none of the commands'.
      {{"t", "-"}, "--help -h --alpha -a --format -f --observed --tails --method"},
      {{"z", "--observed", "1.5", "--tails", ""}, "1 2"},
      {{"t", "--de"}, ""},
      {{"t", "--design", ""}, ""},
      {{"z", "--observed", "1.5", "--method", "h"}, "holm"},
      {{"z", "--format", "t"}, "text"},
  };
  for (const Case& c : cases) {
    std::string typed;
    for (const std::string& word : c.typed) typed += " [" + word + "]";
    EXPECT_EQ(offered(c.typed), c.offered) << "after bonferroni" << typed;
  }
}

TEST_F(CompletionTest, FishOffersEachCommandsWordsAndZshReadsItsScript) {
  if (std::filesystem::exists("/usr/bin/zsh")) {
    const auto zsh = run_executable("/usr/bin/zsh", {"-n", (folder_.path() / "zsh").string()});
    EXPECT_EQ(zsh.status, 0) << zsh.err;
  }
  if (!std::filesystem::exists("/usr/bin/fish")) GTEST_SKIP() << "fish is not installed";
  struct Case {
    std::string typed;
    std::string offered;  // the words fish offers, one a line, descriptions cut
  };
  const Case cases[] = {
      {"bonferroni plan ", "t\nz\n"},
      {"bonferroni plan t --design p", "paired\n"},
      {"bonferroni plan t --", "--design\n--effect\n--help\n"},
      {"bonferroni t --de", ""},
      {"bonferroni group --de", ""},
      {"bonferroni group --goal c", "control\n"},
      {"bonferroni decide --method holm,b", "holm,bonferroni\n"},
  };
  for (const Case& c : cases) {
    const auto fish = run_executable(
        "/usr/bin/fish", {"--no-config", "-c", "source $argv[1]; complete -C $argv[2] | string replace -r '\\t.*' ''",
                          (folder_.path() / "fish").string(), c.typed});
    EXPECT_EQ(fish.err, "");
    EXPECT_EQ(fish.out, c.offered) << "after " << c.typed;
  }
}

}  // namespace
}  // namespace bonferroni::cli
