// The CSV and TSV reader of the values given: quoted fields, doubled quotes anywhere in
// a row, and fields that come back through the one CSV writer unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/csv_writer.hpp"
#include "command/input_values.hpp"

namespace bonferroni {
namespace {

const cli::ValueRule kPValues{"p-values from 0 to 1", 0, 1};

// A doubled quote inside a quoted field is one quote, wherever the field
// stands: before the values' column (which must still be found), in it, after
// it, at a field's start or end, and as the whole field.
TEST(DecisionInputTest, ADoubledQuoteInAQuotedFieldIsOneQuoteAnywhereInARow) {
  const struct {
    std::string text;
    std::size_t values_column;
    std::vector<std::vector<std::string>> fields;  // every row's fields, unquoted
    std::vector<double> values;
  } cases[] = {
      {"name,p\n\"x\"\",y\",0.01\n", 1, {{"x\",y", "0.01"}}, {0.01}},
      {"name,p,note\n\"x\"\",y\",0.01,\"a\"\"b\"\n\"\"\"q\"\"\",0.5,\"\"\"\"\n\"plain\",\"0.25\",x\n",
       1,
       {{"x\",y", "0.01", "a\"b"}, {"\"q\"", "0.5", "\""}, {"plain", "0.25", "x"}},
       {0.01, 0.5, 0.25}},
      {"a,b,p\n\"\"\"\",\"1,\"\"2\"\",3\",0.75\n", 2, {{"\"", "1,\"2\",3", "0.75"}}, {0.75}},
      {"name\tp\n\"x\"\"\ty\"\t0.125\n", 1, {{"x\"\ty", "0.125"}}, {0.125}},
      {"p,name\n0.5,\"x\"\",y\"\r\n", 0, {{"0.5", "x\",y"}}, {0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const cli::InputTable table(c.text);
    ASSERT_EQ(table.rows(), c.fields.size());
    for (std::size_t row = 0; row < c.fields.size(); ++row) {
      for (std::size_t column = 0; column < c.fields[row].size(); ++column) {
        EXPECT_EQ(table.field(row, column), c.fields[row][column]) << "row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(table.values(c.values_column, kPValues), c.values);
  }
}

// A field the reader takes, written back by the one CSV writer, reads again
// to the same field, in CSV and in TSV.
TEST(DecisionInputTest, AFieldWrittenBackByTheCsvWriterReadsTheSame) {
  const std::string fields[] = {"",          "plain",      "a,b",      "x\",y",      "\"",          "\"\"",
                                "line\nend", "cr\rinside", " spaced ", "tab\there", "ends in cr\r", "\"lead"};
  for (const char separator : {',', '\t'}) {
    for (const std::string& field : fields) {
      SCOPED_TRACE(testing::Message() << "separator " << static_cast<int>(separator) << ", field \"" << field << "\"");
      std::string text = std::string("h") + separator + "p\n";
      cli::append_csv_field(text, field, separator);
      text += separator;
      text += "0.5\n";
      const cli::InputTable table(text);
      ASSERT_EQ(table.rows(), 1u);
      EXPECT_EQ(table.field(0, 0), field);
      EXPECT_EQ(table.values(1, kPValues), std::vector<double>{0.5});
    }
  }
}

TEST(CsvWriterTest, QuotesOnlyWhatNeedsItAndDoublesItsQuotes) {
  const struct {
    std::string field;
    char separator;
    std::string written;
  } cases[] = {
      {"plain", ',', "plain"},          {"a,b", ',', "\"a,b\""},          {"a,b", '\t', "a,b"},
      {"a\tb", '\t', "\"a\tb\""},       {"x\",y", ',', "\"x\"\",y\""},    {"two\nlines", ',', "\"two\nlines\""},
      {"cr\r", ',', "\"cr\r\""},        {"", ',', ""},
  };
  for (const auto& c : cases) {
    std::string out = "<";
    cli::append_csv_field(out, c.field, c.separator);
    EXPECT_EQ(out, "<" + c.written) << c.field;
  }
}

}  // namespace
}  // namespace bonferroni
