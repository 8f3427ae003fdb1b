// CSV and JSON are written a piece at a time as the cells are done, on every
// core: the bytes are the rows of every cell in order, the same for any
// number of threads, with the error column decided by every cell of the
// table; they take tables of up to 10^7 cells, the laid-out forms 10^5; and a
// write that fails, at the start or midway, stops the answer with one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "exact/quantiles.hpp"
#include "support/cli_run.hpp"
#include "support/temp_folder.hpp"

extern char** environ;

namespace bonferroni {
namespace {

using test_support::run_cli;

std::string shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::size_t lines_of(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The bytes as the forms write them, put together here from the quantiles:
// a failing cell (t with a thousandth of a df) brings the error column to
// every row, and JSON's objects each hold every key.
TEST(StreamedRowsTest, TheBytesAreEveryCellsRowInOrder) {
  const double rates[] = {0.05, 0.025};
  std::string csv = "statistic,tails,method,alpha,comparisons,df,rate,exact,error\n";
  std::string json = "[";
  bool first = true;
  for (const double df : {0.001, 2.0, 30.0}) {
    for (int m = 1; m <= 2; ++m) {
      const double rate = rates[m - 1];
      const double value = exact::critical_t(df, rate, 2);
      const bool has_value = std::isfinite(value);
      const std::string exact = has_value ? shortest(value) : "";
      const std::string error = has_value ? "" : "no exact value found";
      csv += "t,2,bonferroni,0.05," + std::to_string(m) + "," + shortest(df) + "," + shortest(rate) + "," + exact +
             "," + error + "\n";
      json += std::string(first ? "\n  {" : ",\n  {") + "\"statistic\": \"t\", \"tails\": 2, \"method\": " +
              "\"bonferroni\", \"alpha\": 0.05, \"comparisons\": " + std::to_string(m) + ", \"df\": " + shortest(df) +
              ", \"rate\": " + shortest(rate) + ", \"exact\": " + (has_value ? exact : "null") +
              ", \"error\": " + (has_value ? "null" : "\"" + error + "\"") + "}";
      first = false;
    }
  }
  json += "\n]\n";
  const std::vector<std::string> args{"t", "--df", "0.001,2,30", "-m", "1-2"};
  for (const char* threads : {"1", "3"}) {
    SCOPED_TRACE(threads);
    const auto as_csv = run_cli(with(args, {"-f", "csv", "--threads", threads}));
    EXPECT_EQ(as_csv.status, 1);
    EXPECT_EQ(as_csv.out, csv);
    const auto as_json = run_cli(with(args, {"-f", "json", "--threads", threads}));
    EXPECT_EQ(as_json.status, 1);
    EXPECT_EQ(as_json.out, json);
  }
}

// 1401 df by 100 comparisons is more cells than are held while the error
// column is undecided: a failing cell at the very end still brings it to
// the first row, and without that cell there is none.
TEST(StreamedRowsTest, AFailingCellPastTheHeldValuesStillBringsTheErrorColumn) {
  for (const char* threads : {"1", "6"}) {
    SCOPED_TRACE(threads);
    const auto failing = run_cli({"t", "--df", "1-1400,0.001", "-m", "1-100", "-f", "csv", "--threads", threads});
    EXPECT_EQ(failing.status, 1);
    ASSERT_EQ(lines_of(failing.out), 140101u);
    EXPECT_TRUE(failing.out.starts_with("statistic,tails,method,alpha,comparisons,df,rate,exact,error\n"
                                        "t,2,bonferroni,0.05,1,1,0.05,12.7"))
        << failing.out.substr(0, 200);
    const std::size_t row_start = failing.out.find('\n') + 1;
    const std::string first_row = failing.out.substr(row_start, failing.out.find('\n', row_start) - row_start);
    EXPECT_TRUE(first_row.ends_with(",")) << first_row;  // its error field is empty
    EXPECT_TRUE(failing.out.ends_with(",5e-04,,no exact value found\n"))
        << failing.out.substr(failing.out.size() - 200);
    const auto passing = run_cli({"t", "--df", "1-1400", "-m", "1-100", "-f", "json", "--threads", threads});
    EXPECT_EQ(passing.status, 0);
    EXPECT_EQ(passing.out.find("\"error\""), std::string::npos);
    EXPECT_TRUE(passing.out.ends_with("\"rate\": 5e-04, \"exact\": " + shortest(exact::critical_t(1400, 5e-4, 2)) +
                                      "}\n]\n"));
  }
}

// Every form, every source, tables of many pieces: one thread writes the
// very bytes that every core does.
TEST(ThreadsTest, OneThreadAndEveryCoreWriteTheSameBytes) {
  const std::vector<std::vector<std::string>> tables{
      {"t", "--df", "1-300,inf", "-m", "1-20"},
      {"f", "--df1", "1-10", "--df2", "1-30,inf", "-m", "1-3"},
      {"r", "--df", "1-50", "-m", "1-40", "--tails", "1"},
      {"chi2", "--df", "0.001,1-60", "-m", "1-30", "-a", "0.05,0.5"},
      {"z", "-m", "1-120", "--method", "holm"},
      {"chi2", "--df", "1-40", "-m", "1-10", "--compare"},
      {"t", "--df", "1-30", "-m", "1-8", "--classic"},
  };
  for (const auto& table : tables) {
    for (const char* form : {"text", "csv", "json", "markdown"}) {
      SCOPED_TRACE(table[0] + " " + table[2] + " " + table.back() + " " + form);
      const auto one = run_cli(with(table, {"-f", form, "--threads", "1"}));
      const auto every = run_cli(with(table, {"-f", form}));
      const auto seven = run_cli(with(table, {"-f", form, "--threads", "7"}));
      EXPECT_GT(one.out.size(), 1000u);
      EXPECT_EQ(every.out, one.out);
      EXPECT_EQ(seven.out, one.out);
      EXPECT_EQ(every.status, one.status);
      EXPECT_EQ(seven.status, one.status);
    }
  }
}

TEST(ThreadsTest, TheThreadCountIsAWholeNumberFrom1To256) {
  for (const char* bad : {"0", "257", "-1", "two", "1.5", "99999"}) {
    SCOPED_TRACE(bad);
    const auto answer = run_cli({"z", "--threads", bad});
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_NE(answer.err.find("--threads: \"" + std::string(bad) + "\" is not taken; accepted: a whole number from 1 "
                              "to 256"),
              std::string::npos)
        << answer.err;
  }
  EXPECT_EQ(run_cli({"z", "--threads", "256"}).status, 0);
}

// 200,000 cells: past the laid-out forms' limit, inside that of CSV and
// JSON; 10,100,000 cells: past every limit.
TEST(CellLimitTest, RowFormsTakeTenMillionCellsAndLaidOutFormsAHundredThousand) {
  const std::vector<std::string> big{"z", "-m", "1-100000", "-a", "0.05,0.01"};
  for (const char* form : {"text", "markdown"}) {
    const auto answer = run_cli(with(big, {"-f", form}));
    EXPECT_EQ(answer.status, 2);
    EXPECT_NE(answer.err.find("more than 100000 cells; accepted: shorter lists, or up to 10000000 cells as --format "
                              "csv or json"),
              std::string::npos)
        << answer.err;
  }
  const auto csv = run_cli(with(big, {"-f", "csv"}));
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(lines_of(csv.out), 200001u);
  EXPECT_TRUE(csv.out.ends_with("z,2,bonferroni,0.01,100000,1e-07," + shortest(exact::critical_z(1e-7, 2)) + "\n"));
  std::string alphas = "0.001";
  for (int i = 2; i <= 101; ++i) alphas += ",0." + std::to_string(i);
  for (const char* form : {"csv", "json"}) {
    const auto answer = run_cli({"z", "-m", "1-100000", "-a", alphas, "-f", form});
    EXPECT_EQ(answer.status, 2);
    EXPECT_NE(answer.err.find("more than 10000000 cells; accepted: shorter lists (see"), std::string::npos)
        << answer.err;
  }
}

// Ctrl+C stops the rows where they are, with the status of the break: what
// was written is the start of the whole answer, and exact values alone, not
// yet written when it comes, leave nothing.
TEST(StreamedRowsTest, CtrlCStopsTheRowsWithStatus130) {
  const std::vector<std::string> classic{"t", "--df", "1-30", "-m", "1-8", "--classic", "-f", "csv"};
  const std::vector<std::string> exact{"t", "--df", "1-1000", "-m", "1-100", "-f", "json"};
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    for (const auto& args : {classic, exact}) {
      const std::string whole = run_cli(with(args, {"--threads", threads})).out;
      std::atomic<int> looks{0};
      std::ostringstream out;
      std::ostringstream err;
      const int status = cli::run_command_line(with(args, {"--threads", threads}),
                                               {out, err, false, [&looks] { return ++looks > 40; }});
      EXPECT_EQ(status, 130);
      EXPECT_EQ(err.str(), "");
      EXPECT_LT(out.str().size(), whole.size());
      EXPECT_TRUE(whole.starts_with(out.str()));
      if (args == exact) {
        EXPECT_EQ(out.str(), "");
      }
    }
  }
}

// Takes the first `room` bytes, then refuses every write as a full disk does.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  const std::string& kept() const { return kept_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::streamsize fits = 0;
    for (; fits < count && kept_.size() < room_; ++fits) kept_.push_back(text[fits]);
    if (fits < count) errno = ENOSPC;
    return fits;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
  std::string kept_;
};

TEST(StreamedRowsTest, AWriteThatFailsMidwayStopsTheAnswerWithOneLine) {
  const std::vector<std::vector<std::string>> tables{
      {"t", "--df", "1-1000", "-m", "1-100", "-f", "csv"},
      {"t", "--df", "1-1000", "-m", "1-100", "-f", "json", "--threads", "1"},
      {"chi2", "--df", "1-400,1600", "-m", "1-3", "--classic", "-f", "csv"},
  };
  for (const auto& table : tables) {
    SCOPED_TRACE(table[0] + " " + table[5]);
    FillingBuffer buffer(20000);
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(cli::run_command_line(table, {out, err, false}), 1);
    EXPECT_EQ(err.str(), "bonferroni: write error: No space left on device\n");
    EXPECT_EQ(buffer.kept().size(), 20000u);
  }
}

// The real binary on a full disk, started with its arguments as they are.
TEST(StreamedRowsTest, AFullDiskIsAWriteErrorWithStatusOne) {
  const test_support::TempFolder folder("streamed rows");
  const std::string err_path = (folder.path() / "err").string();
  for (const char* form : {"csv", "json"}) {
    SCOPED_TRACE(form);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{BONFERRONI_BINARY, "t", "--df", "1-1000", "-m", "1-100", "-f", form};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, BONFERRONI_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(test_support::read_file(err_path), "bonferroni: write error: No space left on device\n");
  }
}

}  // namespace
}  // namespace bonferroni
