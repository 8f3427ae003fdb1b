// bonferroni adjust end to end: R's p.adjust (R 4.2.2) on a set with ties, a
// missing value, p = 0 and n above the count, through every form; a table's
// rows coming back unchanged; missing values, --sort and --n; and every bad
// input refused with its one line and status 2, by the real binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/binary_run.hpp"
#include "support/cli_run.hpp"
#include "support/temp_folder.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::run_cli;
using test_support::read_csv;
using test_support::read_markdown;
using test_support::read_text;
using test_support::Rows;
using test_support::run_binary;
using test_support::WithinUlps;

// Command lines and standard input go to run_cli, and the printed answer is read back into rows or
// JSON and compared with worked values; the refusals, the interrupt and the file name with blanks
// go to the built program instead. number turns a printed field back into a double, so comparisons
// can be exact; text that is not a number gives 0, so fields that may be empty are compared as
// text. kReferences pairs with kPValues by position, so the two change together. CSV row counts
// are asserted before rows are indexed, since a short answer would otherwise be read past its end.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The order matters: item i here belongs to expected[i] below. The tie is at positions 2 and 6,
// the missing value at 5 and the zero at 7.
constexpr std::string_view kPValues = "0.01 0.04 0.03 0.005 NA 0.04 0";

// p.adjust(c(0.01, 0.04, 0.03, 0.005, NA, 0.04, 0), method[, n = 10]),
// printed with 17 digits; the missing value stays NA.
struct ReferenceCase {
  // Spelled as a user may type it, in either case or by another name (BH, fdr, by); the name the
  // answer uses is read from the answer.
  std::string_view method;
  std::string_view n;  // empty: the count
  // One value for each item of kPValues, in input order and not in sorted order.
  double expected[7];
};
// Marks the missing slot. NaN is unequal even to itself, so the slot is found with std::isnan and
// not by comparison.
constexpr double kNA = NAN;
// Six of the seven values are present, so bonferroni gives 0.01 * 6 = 0.06, and 0.1 with n = 10.
// Holm multiplies the sorted values by 6, 5, 4, 3, 2, 1 and keeps a running maximum: 0.03 * 3 =
// 0.09, and both 0.04s (0.08 and 0.04) are raised to 0.09. BH gives 0.01, third smallest, 0.01 * 6
// / 3 = 0.02.
const ReferenceCase kReferences[] = {
    {"bonferroni", "", {0.059999999999999998, 0.239999999999999991, 0.179999999999999993, 0.029999999999999999, kNA,
                        0.239999999999999991, 0}},
    {"bonferroni", "10", {0.100000000000000006, 0.400000000000000022, 0.299999999999999989, 0.050000000000000003, kNA,
                          0.400000000000000022, 0}},
    {"holm", "", {0.040000000000000001, 0.089999999999999997, 0.089999999999999997, 0.025000000000000001, kNA,
                  0.089999999999999997, 0}},
    {"holm", "10", {0.080000000000000002, 0.239999999999999991, 0.209999999999999992, 0.044999999999999998, kNA,
                    0.239999999999999991, 0}},
    {"hochberg", "", {0.040000000000000001, 0.040000000000000001, 0.040000000000000001, 0.025000000000000001, kNA,
                      0.040000000000000001, 0}},
    {"hochberg", "10", {0.080000000000000002, 0.200000000000000011, 0.200000000000000011, 0.044999999999999998, kNA,
                        0.200000000000000011, 0}},
    {"hommel", "", {0.040000000000000001, 0.040000000000000001, 0.040000000000000001, 0.025000000000000001, kNA,
                    0.040000000000000001, 0}},
    {"hommel", "10", {0.080000000000000002, 0.200000000000000011, 0.149999999999999994, 0.044999999999999998, kNA,
                      0.200000000000000011, 0}},
    {"BH", "", {0.020000000000000000, 0.040000000000000001, 0.040000000000000001, 0.014999999999999999, kNA,
                0.040000000000000001, 0}},
    {"fdr", "10", {0.033333333333333333, 0.066666666666666666, 0.066666666666666666, 0.025000000000000001, kNA,
                   0.066666666666666666, 0}},
    {"BY", "", {0.049000000000000002, 0.098000000000000004, 0.098000000000000004, 0.036750000000000005, kNA,
                0.098000000000000004, 0}},
    {"by", "10", {0.097632275132275126, 0.195264550264550252, 0.195264550264550252, 0.073224206349206344, kNA,
                  0.195264550264550252, 0}},
};

TEST(AdjustTest, JsonAndCsvCarryRsAdjustedPValues) {
  for (const ReferenceCase& c : kReferences) {
    std::vector<std::string> args{"adjust", "--method", std::string(c.method)};
    // Without --n the program counts the tests itself, which is the other half of the reference
    // table.
    if (!c.n.empty()) args.insert(args.end(), {"--n", std::string(c.n)});
    // The options are added to a copy, so args stays free of json and "-" for the CSV run below.
    // The "-" operand names standard input; the CSV run leaves it out and reads the same text.
    auto json = run_cli([&] { auto a = args; a.insert(a.end(), {"--format", "json", "-"}); return a; }(),
                      std::string(kPValues));
    // Stops here on a refusal, because parsing an empty answer as JSON would throw and hide the
    // message in json.err.
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json answer = nlohmann::json::parse(json.out);
    // Columns are looked up under the name the answer gives, since the table's spelling need not
    // be the column's.
    const std::string key = answer["methods"][0]["method"];
    // Seven items less the missing one make 6; a given n replaces that count, while the missing
    // value is still reported apart.
    EXPECT_EQ(answer["tests"], c.n.empty() ? 6 : 10);
    EXPECT_EQ(answer["missing"], 1);
    args.insert(args.end(), {"--format", "csv"});
    auto csv = run_cli(args, std::string(kPValues));
    const Rows rows = read_csv(csv.out);
    // A header and seven rows, the missing value's row among them.
    ASSERT_EQ(rows.size(), 8u) << csv.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"row", "p", key, key + "_reject"}));
    for (std::size_t i = 0; i < 7; ++i) {
      const nlohmann::json& row = answer["rows"][i];
      // JSON shows the missing value as null and CSV as empty fields, its reject column included.
      // The literal "5" is its row number, so it changes if NA moves in kPValues.
      if (std::isnan(c.expected[i])) {
        EXPECT_TRUE(row[key].is_null() && row[key + "_reject"].is_null() && row["p"].is_null());
        EXPECT_EQ(rows[i + 1], (std::vector<std::string>{"5", "", "", ""}));
        continue;
      }
      const double adjusted = row[key].get<double>();
      // One unit in the last place is allowed, as the order of multiplying and dividing can round
      // differently from R.
      EXPECT_TRUE(WithinUlps(c.expected[i], adjusted, 1)) << c.method << " n " << c.n << " row " << i + 1;
      // The default alpha is 0.05 and the bound is inclusive: 0.005 with bonferroni and n = 10
      // lands on 0.05 and is rejected.
      EXPECT_EQ(row[key + "_reject"].get<bool>(), adjusted <= 0.05);
      // CSV carries the very same doubles.
      EXPECT_EQ(number(rows[i + 1][2]), adjusted);
      EXPECT_EQ(rows[i + 1][3], adjusted <= 0.05 ? "true" : "false");
    }
  }
}

TEST(AdjustTest, SidakKeepsTheDigitsOfTinyPValues) {
  // 1 - (1 - p)^4 = 4p - 6p^2 + ...: 4p to the last bit for p up to 1e-12;
  // 1 - 0.5^4 = 0.9375 exactly.
  const auto answer = run_cli({"adjust", "--method", "sidak", "-f", "csv", "1e-300", "1e-17", "1e-12", "0.5"});
  const Rows rows = read_csv(answer.out);
  ASSERT_EQ(rows.size(), 5u) << answer.err;
  // Computed as written, 1 - 1e-300 rounds to 1 and the result would be 0; the same happens at
  // 1e-17.
  EXPECT_EQ(number(rows[1][2]), 4e-300);
  EXPECT_EQ(number(rows[2][2]), 4e-17);
  // Here the second term shows: 4e-12 - 6e-24 = 3.999999999994e-12.
  EXPECT_TRUE(WithinUlps(3.999999999994e-12, number(rows[3][2]), 1));
  EXPECT_EQ(number(rows[4][2]), 0.9375);
}

TEST(AdjustTest, TextAndMarkdownShowTheSameRowsWithACaption) {
  // One operand may hold a list, so these three operands make four rows. NaN is the missing
  // fourth, which leaves three tests.
  const std::vector<std::string> args{"adjust", "--method", "holm,bh", "0.01,0.04", "0.03", "NaN"};
  const auto text = run_cli([&] { auto a = args; a.insert(a.end(), {"-f", "text"}); return a; }());
  EXPECT_TRUE(text.out.starts_with("Adjusted p-values for 3 tests, 1 missing not counted; alpha 0.05\n"
                                   "Holm (holm) controls the familywise error rate: 1 of 3 rejected\n"
                                   "Benjamini-Hochberg (bh) controls the false discovery rate: 3 of 3 rejected\n"))
      << text.out;
  // Holm: 0.01 * 3 = 0.03, 0.03 * 2 = 0.06, and 0.04 * 1 is raised to 0.06. BH: 0.01 * 3 = 0.03,
  // and 0.03 * 3 / 2 = 0.045 is lowered to the 0.04 of the larger value.
  const Rows expected{{"row", "p", "holm", "holm_reject", "bh", "bh_reject"},
                      {"1", "0.01", "0.03", "yes", "0.03", "yes"},
                      {"2", "0.04", "0.06", "no", "0.04", "yes"},
                      {"3", "0.03", "0.06", "no", "0.04", "yes"},
                      {"4", "NA", "NA", "NA", "NA", "NA"}};
  // Three caption lines stand before the table: the summary and one for each of the two methods.
  const Rows text_rows = read_text(text.out, 3);
  const auto markdown = run_cli([&] { auto a = args; a.insert(a.end(), {"-f", "markdown"}); return a; }());
  Rows markdown_rows = read_markdown(markdown.out);
  // Erasing the second row needs at least two rows to exist.
  ASSERT_GE(markdown_rows.size(), 2u);
  markdown_rows.erase(markdown_rows.begin() + 1);  // the alignment row
  EXPECT_EQ(text_rows, markdown_rows);
  EXPECT_EQ(text_rows, expected);
}

TEST(AdjustTest, ATablesRowsComeBackUnchangedWithTheNewColumnsAfter) {
  // Quoted fields (a comma, doubled quotes, a line end), CRLF line ends, a
  // blank line and a missing p-value.
  const std::string table =
      "id,\"p value\",note\r\n1,0.04,\"two\nlines\"\r\n\r\n2,0.01,\"say \"\"hi\"\", then\"\r\n3,,x\r\n";
  const auto csv = run_cli({"adjust", "--column", "p value", "-f", "csv"}, table);
  ASSERT_EQ(csv.status, 0) << csv.err;
  // With no --method the answer is bonferroni, here times 2. Fields keep their quotes and the line
  // end inside them, while the CRLF row ends become plain ones and the blank line is dropped.
  EXPECT_EQ(csv.out,
            "id,\"p value\",note,bonferroni,bonferroni_reject\n"
            "1,0.04,\"two\nlines\",0.08,false\n"
            "2,0.01,\"say \"\"hi\"\", then\",0.02,true\n"
            "3,,x,,\n");
  // A row longer than the header is refused at its line: a field too many
  // (0,5 for 0.5) would shift the column read.
  const auto longer = run_cli({"adjust", "--column", "p", "-f", "csv"}, "id,p\na,0.01\nb,0,5\nc,0.04\n");
  EXPECT_EQ(longer.status, 2);
  // The good row before the bad one must not have been printed: a refusal leaves standard output
  // empty.
  EXPECT_EQ(longer.out, "");
  EXPECT_EQ(longer.err, "bonferroni: line 3: 3 fields where the header has 2; accepted: as many fields in each row as "
                        "the header has (a decimal comma only in a quoted field; a point marks decimals)\n");
  // Sorted by p-value, the missing one last; TSV stays TSV; a column by number.
  const auto tsv = run_cli({"adjust", "--column", "2", "--sort", "-f", "csv"}, "a\tp\nx\t0.5\ny\tNA\nz\t0.01\n");
  // The source's NA is kept as it was written, while its new fields are empty. Two values are
  // present, so 0.01 becomes 0.02 and 0.5 becomes 1.
  EXPECT_EQ(tsv.out, "a\tp\tbonferroni\tbonferroni_reject\nz\t0.01\t0.02\ttrue\nx\t0.5\t1\tfalse\ny\tNA\t\t\n");
  // On a terminal the rows' control bytes are shown as "?".
  const auto shown = run_cli({"adjust", "--column", "p", "-f", "csv"}, "p,name\n0.5,\x1b[2J\xc2\x9b\n", {.out = true});
  // The escape byte becomes one "?", and so does the two-byte UTF-8 control character; the
  // printable "[2J" between them stays.
  EXPECT_EQ(shown.out, "p,name,bonferroni,bonferroni_reject\n0.5,?[2J?,0.5,false\n");
}

TEST(AdjustTest, LabelsNameTheRowsOfTheOtherFormsInTheirOrder) {
  // Holds a tie (BRCA1 and MYC) and an empty p-value in the middle, so sorting has to move rows
  // and still keep the tied ones in order.
  const std::string table = "gene,p\nBRCA1,0.03\nTP53,0.001\nEGFR,\nMYC,0.03\n";
  const auto json = run_cli({"adjust", "--column", "p", "--label", "gene", "--method", "holm", "--sort", "-f", "json"},
                          table);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json answer = nlohmann::json::parse(json.out);
  // Ties keep the input's order; the missing value comes last.
  const std::vector<std::string> genes{"TP53", "BRCA1", "MYC", "EGFR"};
  // Row numbers are places in the input, counted from 1 without the header, and stay with their
  // rows after sorting.
  const std::vector<int> rows{2, 1, 4, 3};
  ASSERT_EQ(answer["rows"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(answer["rows"][i]["label"], genes[i]);
    EXPECT_EQ(answer["rows"][i]["row"], rows[i]);
  }
  // Three values are present: 0.001 * 3 = 0.003, and the tied 0.03s give 0.03 * 2 = 0.06, above
  // alpha, so one row is rejected.
  EXPECT_EQ(answer["rows"][0]["holm"].get<double>(), 0.003);
  EXPECT_EQ(answer["rows"][1]["holm"].get<double>(), 0.06);
  EXPECT_TRUE(answer["rows"][3]["holm"].is_null());
  EXPECT_EQ(answer["methods"][0]["rejected"], 1);
  EXPECT_EQ(answer["methods"][0]["controls"], "familywise error rate");
}

TEST(AdjustTest, NCountsTheTestsNotGivenAndAllListsEveryMethod) {
  // One p-value out of 8 tests: the smallest is multiplied by 8 under bonferroni and bh alike, and
  // 0.008 is within the alpha of 0.01.
  const auto answer = run_cli({"adjust", "--method", "all", "--n", "8", "--alpha", "0.01", "-f", "json", "0.001"});
  const nlohmann::json json = nlohmann::json::parse(answer.out);
  EXPECT_EQ(json["tests"], 8);
  EXPECT_EQ(json["given"], 1);
  EXPECT_EQ(json["alpha"], 0.01);
  std::vector<std::string> methods;
  for (const auto& method : json["methods"]) methods.push_back(method["method"]);
  // Pins the order as well as the names, since the methods are listed in the order the program
  // reports them.
  EXPECT_EQ(methods, (std::vector<std::string>{"bonferroni", "sidak", "holm", "holm-sidak", "hochberg", "hommel",
                                               "bh", "by"}));
  EXPECT_EQ(json["rows"][0]["bonferroni"].get<double>(), 0.008);
  EXPECT_EQ(json["rows"][0]["bh_reject"], true);
}

TEST(AdjustTest, ALongAnswerKeepsEveryRowInOrderInEveryForm) {
  // Long enough to be written by several threads, block by block.
  std::string input;
  constexpr int kCount = 40000;
  // 7919 shares no factor with 40000, so the remainders visit each value from 0 to 39999 once in a
  // scattered order. The p-values run from 0.000025 to 1 without ties, and the six decimals of
  // std::to_string are enough to write them exactly.
  for (int i = 0; i < kCount; ++i) input += std::to_string((i * 7919 % kCount + 1) / double(kCount)) + "\n";
  for (const bool sorted : {false, true}) {
    // Index 4 is the format's value and is overwritten below for the other forms; --sort is added
    // at the end so that index holds.
    std::vector<std::string> args{"adjust", "--method", "bh", "-f", "csv"};
    if (sorted) args.push_back("--sort");
    const Rows csv = read_csv(run_cli(args, input).out);
    ASSERT_EQ(csv.size(), kCount + 1u);
    for (int i = 1; i <= kCount; ++i) {
      if (!sorted) {
        // ASSERT rather than EXPECT: one lost row would shift the rest and print thousands of
        // failures.
        ASSERT_EQ(csv[i][0], std::to_string(i));
      } else if (i > 1) {
        ASSERT_LE(number(csv[i - 1][1]), number(csv[i][1])) << i;
      }
    }
    args[4] = "json";
    const nlohmann::json json = nlohmann::json::parse(run_cli(args, input).out);
    ASSERT_EQ(json["rows"].size(), std::size_t{kCount});
    // The CSV order was checked above, so the other forms are compared with it, which covers the
    // sorted order too.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(json["rows"][i]["row"].get<double>(), number(csv[i + 1][0]));
    args[4] = "text";
    // A single method gives two caption lines.
    const Rows text = read_text(run_cli(args, input).out, 2);
    ASSERT_EQ(text.size(), kCount + 1u);
    for (int i = 1; i <= kCount; ++i) ASSERT_EQ(text[i][0], csv[i][0]);
  }
}

// args leaves out the program's name. input is standard input, left empty where the operands or
// options hold the values.
struct BadInput {
  std::vector<std::string> args;
  std::string input;
  std::string message;  // the whole line on standard error
};

TEST(AdjustTest, BadInputIsOneLineNamingWhereAndWhatWithStatusTwo) {
  const std::string missing = ", or empty, NA or NaN for a missing value\n";
  const BadInput cases[] = {
      {{"adjust", "0.2", "1.5"}, "",
       "bonferroni: operand 2: \"1.5\" is above 1; accepted: p-values from 0 to 1" + missing},
      {{"adjust"}, "0.1\n0.2 -0.01\n",
       "bonferroni: line 2, item 2: \"-0.01\" is below 0; accepted: p-values from 0 to 1" + missing},
      {{"adjust", "-"}, "0.1\n\x1b]0;x\x07\n",
       "bonferroni: line 2: \"?]0;x?\" is not a number; accepted: p-values from 0 to 1" + missing},
      {{"adjust", "--column", "p"}, "id,p\n1,0.5\n2,five\n",
       "bonferroni: line 3, column 2 (p): \"five\" is not a number; accepted: p-values from 0 to 1" + missing},
      {{"adjust", "--column", "q"}, "id,p\n1,0.5\n",
       "bonferroni: --column: \"q\" is not a column of the header (line 1); accepted: one of its names, id, p, or a "
       "number from 1 to 2\n"},
      {{"adjust", "--column", "p"}, "id,p\n1\n",
       "bonferroni: line 2, column 2 (p): missing; the row has 1 field; accepted: a field in every row, empty, NA or "
       "NaN for a missing value\n"},
      {{"adjust", "--column", "p"}, "id,p\n1,\"0.5\n", "bonferroni: line 2: a quote is not closed\n"},
      {{"adjust", "--n", "2", "0.1", "0.2", "0.3"}, "",
       "bonferroni: --n: \"2\" is below the count of p-values given, 3; accepted: a whole number from 3\n"},
      {{"adjust", "--method", "holm,bonf", "0.1"}, "",
       "bonferroni: --method: \"bonf\" is not taken; accepted: bonferroni, sidak, holm, holm-sidak, hochberg, "
       "hommel, bh (or fdr), by, all (every one of these), qvalue, bky, in a list such as holm,bh (see "
       "bonferroni adjust --help)\n"},
      {{"adjust"}, " \n\n", "bonferroni: standard input: no p-values found; accepted: p-values from 0 to 1\n"},
      {{"t", "--df", "5", "--observed", "1,inf"}, "",
       "bonferroni: --observed, item 2: \"inf\" is not a number; accepted: t values, finite" + missing},
      {{"r", "--df", "5", "--observed", "0.5 -1.01"}, "",
       "bonferroni: --observed, item 2: \"-1.01\" is below -1; accepted: r values from -1 to 1" + missing},
      {{"chi2", "--column", "x", "--df-column", "df"}, "x,df\n3,0\n",
       "bonferroni: line 2, column 2 (df): \"0\" is below 0.001; accepted: df from 0.001 to 1e10" + missing},
      {{"--alpha", "0.01", "adjust", "0.2"}, "",
       "bonferroni: \"adjust\" is a command of its own and comes first; accepted: bonferroni adjust [OPTIONS] "
       "[P ...] (see bonferroni --help)\n"},
      {{"t", "--observed", "2"}, "",
       "bonferroni: --df: missing; t needs its degrees of freedom: --df N, or --df-column NAME with a table (see "
       "bonferroni --help)\n"},
  };
  for (const BadInput& c : cases) {
    const test_support::BinaryAnswer answer = run_binary(c.args, c.input);
    // The expected message is printed with a failure to tell which case it was.
    EXPECT_EQ(answer.status, 2) << c.message;
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.message);
  }
}

TEST(AdjustTest, CtrlCEndsAnAdjustWaitingForItsInput) {
  // Standard input a pipe that stays open: the program waits in its read.
  int pipe_ends[2];
  // The child reads from this pipe and nothing is written to it, so its read can neither return
  // data nor end.
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[0], 0);
    // The child gives up its copy of the write end, which leaves the parent's as the one that
    // holds the pipe open.
    close(pipe_ends[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    execl(BONFERRONI_BINARY, BONFERRONI_BINARY, "adjust", static_cast<char*>(nullptr));
    // Reached when execl fails. _exit leaves without running the copied test program's exit
    // handlers, and a normal exit then fails the signal check below.
    _exit(127);
  }
  // Must come before kill: a failed fork returns -1, and kill(-1, SIGINT) would signal every
  // process the user may signal.
  ASSERT_GT(child, 0);
  close(pipe_ends[0]);
  // Nothing reports that the child has reached its read, so it is given a fixed time to start.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Closed after the wait on purpose. Closed earlier, it would end the child's input, and the
  // program could exit by itself before the signal.
  close(pipe_ends[1]);
  // Death by the signal itself is required, not an exit with a status, so a calling shell can see
  // the interrupt.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

TEST(AdjustTest, TheRealBinaryReadsAFileWhoseNameHasBlanks) {
  const test_support::TempFolder folder("adjust input");
  const auto path = folder.path() / "p values.txt";
  // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the program opens it.
  std::ofstream(path) << "0.01\n0.02\n";
  const test_support::BinaryAnswer answer = run_binary({"adjust", "--input", path.string(), "-f", "csv"});
  EXPECT_EQ(answer.status, 0) << answer.err;
  // Two tests double the values, and 0.04 is still within 0.05.
  EXPECT_EQ(answer.out, "row,p,bonferroni,bonferroni_reject\n1,0.01,0.02,true\n2,0.02,0.04,true\n");
}

}  // namespace
}  // namespace bonferroni
