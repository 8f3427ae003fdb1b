// The forms of a decision's answer. Text and Markdown open with a caption
// that names what each method controls and how many it rejected; CSV and
// JSON carry every number in its shortest text that reads back. A table read
// with --column comes back in CSV row for row, its fields unchanged, the new
// columns after them (tab-separated when it was). Rows are written as they
// are made, a few blocks at a time formatted side by side in threads, so ten
// million of them are never held as text.
#include "decisions/decision_forms.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "command/answer_output.hpp"
#include "command/csv_writer.hpp"
#include "command/json_writer.hpp"
#include "command/markdown_writer.hpp"
#include "command/ordered_work.hpp"
#include "command/answer_numbers.hpp"
#include "text/message_text.hpp"

namespace bonferroni::cli {
namespace {

// What a column holds. value_of fetches a row's value by it, and shown_text picks the number
// format by it, so a new kind needs a case in value_of and perhaps one in shown_text.
enum class Content : unsigned char { kRow, kLabel, kObserved, kDf, kDf1, kDf2, kP, kAdjusted, kCritical, kRejected };

struct OutColumn {
  std::string key;
  Content content;
  // An index into decisions.methods; it stays 0 and unread for the other kinds.
  std::size_t method = 0;  // of kAdjusted, kCritical and kRejected
};

// Given to one_line_text for the label column's heading and for each label. A table's fields
// copied into CSV do not pass through it.
constexpr std::size_t kLabelLimit = 100;

// What one row holds in one column.
struct RowField {
  // Missing is the default, so returning {} means a missing value. Each form spells it in its own
  // way: NA in text and Markdown, null in JSON, an empty field in CSV.
  enum class Kind : unsigned char { kNumber, kFlag, kText, kMissing } kind = Kind::kMissing;
  // A flag is kept here too, as 1 for rejected and 0 for not.
  double number = 0;
  std::string text;
};

// NaN marks a missing number in the decisions. It is turned into kMissing here, so the writers
// test the kind and have no NaN to format.
RowField number_or_missing(double value) {
  if (std::isnan(value)) return {};
  return {RowField::Kind::kNumber, value, {}};
}

// Lists the columns in the order they are written. With passthrough the table's own fields are
// copied elsewhere, so only the computed columns are listed: p-values from a table with the method
// bonferroni and no critical values give just "bonferroni" and "bonferroni_reject", and a
// statistic puts "p" before them.
std::vector<OutColumn> row_columns(const DecisionRequest& request, const Decisions& decisions, bool passthrough) {
  std::vector<OutColumn> columns;
  if (!passthrough) {
    columns.push_back({"row", Content::kRow});
    if (decisions.labelled) {
      // The heading comes from the table, so labelled must be set only when there is one.
      columns.push_back({one_line_text(decisions.table->header()[decisions.label_column], kLabelLimit), Content::kLabel});
    }
    if (request.statistic != nullptr) {
      columns.push_back({std::string(request.statistic->name), Content::kObserved});
      switch (request.statistic->df_kind) {
        case DfKind::kNone:
          break;
        case DfKind::kOne:
          columns.push_back({"df", Content::kDf});
          break;
        case DfKind::kTwo:
          columns.push_back({"df1", Content::kDf1});
          columns.push_back({"df2", Content::kDf2});
          break;
      }
    }
  }
  // A table's p-values come back in their own column.
  if (!passthrough || request.statistic != nullptr) columns.push_back({"p", Content::kP});
  for (std::size_t i = 0; i < decisions.methods.size(); ++i) {
    const MethodDecisions& method = decisions.methods[i];
    const std::string name(method.info->name);
    columns.push_back({name, Content::kAdjusted, i});
    // value_of reads critical[row] without a check of its own; leaving the column out when the
    // vector is empty is what keeps that read in range.
    if (!method.critical.empty()) columns.push_back({name + "_critical", Content::kCritical, i});
    columns.push_back({name + "_reject", Content::kRejected, i});
  }
  return columns;
}

// `row` is the index in the input, not the place on the page, and it indexes every per-row vector
// here. Callers that show rows in another order must translate first, as over_block does.
RowField value_of(const DecisionRequest& request, const Decisions& decisions, const OutColumn& column,
               std::size_t row) {
  switch (column.content) {
    case Content::kRow:
      // Counted from 1 in input order, so a row keeps its number when the answer is sorted.
      return {RowField::Kind::kNumber, static_cast<double>(row + 1), {}};
    case Content::kLabel:
      return {RowField::Kind::kText, 0, one_line_text(decisions.table->field(row, decisions.label_column), kLabelLimit)};
    case Content::kObserved:
      return number_or_missing(decisions.observed[row]);
    case Content::kDf:
      return number_or_missing(decisions.df_of(request, row).df);
    case Content::kDf1:
      return number_or_missing(decisions.df_of(request, row).df1);
    case Content::kDf2:
      return number_or_missing(decisions.df_of(request, row).df2);
    case Content::kP:
      return number_or_missing(decisions.p[row]);
    case Content::kAdjusted:
      return number_or_missing(decisions.methods[column.method].adjusted[row]);
    case Content::kCritical:
      return number_or_missing(decisions.methods[column.method].critical[row]);
    case Content::kRejected: {
      const double adjusted = decisions.methods[column.method].adjusted[row];
      // A value without an adjusted p-value has no decision: it must come out as missing, not as
      // "not rejected".
      if (std::isnan(adjusted)) return {};
      return {RowField::Kind::kFlag, adjust::rejected(adjusted, request.alpha) ? 1.0 : 0.0, {}};
    }
  }
  return {};
}

// Text and Markdown: p-values in six significant digits, critical values
// in the request's decimals, the rest in full.
std::string shown_text(const DecisionRequest& request, const OutColumn& column, const RowField& value) {
  // Only a number gets past this switch; the format below then depends on the column, with row
  // numbers, observations and degrees of freedom taking the default.
  switch (value.kind) {
    case RowField::Kind::kMissing:
      return "NA";
    case RowField::Kind::kFlag:
      return value.number != 0 ? "yes" : "no";
    case RowField::Kind::kText:
      return value.text;
    case RowField::Kind::kNumber:
      break;
  }
  switch (column.content) {
    case Content::kP:
    case Content::kAdjusted:
      return rate_text(value.number);
    case Content::kCritical:
      return fixed_text(value.number, request.digits);
    default:
      return shortest_text(value.number);
  }
}

// The unit of work for a thread and of text handed to the writer.
constexpr std::size_t kBlockRows = 8192;
constexpr unsigned kMostWorkers = 8;

// The rows in blocks, worked on threads in order (command/ordered_work.hpp):
// one thread for a short answer, up to eight for a long one.
struct RowBlocks {
  std::size_t rows;
  unsigned threads;
  // Rounded up, so 8193 rows make 2 blocks and no rows make none.
  std::size_t count() const { return (rows + kBlockRows - 1) / kBlockRows; }
  // The number of slots, two per thread. It bounds the formatted text held at one time: 8 threads
  // have 16 slots, at most 131072 rows.
  std::size_t window() const { return 2 * std::size_t{threads}; }
};

RowBlocks blocks_of(const Decisions& decisions) {
  const std::size_t rows = decisions.p.size();
  // Fewer than 32768 rows (4 blocks) stay on one thread. The clamp also turns a machine_threads()
  // of 0 into 1.
  return {rows, rows < 4 * kBlockRows ? 1u : std::clamp(machine_threads(), 1u, kMostWorkers)};
}

// Runs body(slot, position, row) over the rows of `block` in the order the answer shows them.
template <typename Body>
void over_block(const Decisions& decisions, std::size_t block, std::size_t slot, const Body& body) {
  // Block 2, for example, covers positions 16384 to 24575; the last block is cut short at the
  // number of rows.
  const std::size_t begin = block * kBlockRows;
  const std::size_t end = std::min(decisions.p.size(), begin + kBlockRows);
  for (std::size_t position = begin; position < end; ++position) {
    // `order` maps a place in the answer to an input row; when it is empty the answer follows the
    // input.
    body(slot, position, decisions.order.empty() ? position : decisions.order[position]);
  }
}

// Each row's text from format_row(out, position, row), written in order.
template <typename FormatRow>
void write_decision_rows(const Decisions& decisions, AnswerWriter& writer, const FormatRow& format_row) {
  const RowBlocks blocks = blocks_of(decisions);
  // One text per slot, not per block. format_row can run on several threads at once, so it must
  // change nothing but the text it is given.
  std::vector<std::string> texts(blocks.window());
  run_in_order({blocks.count(), blocks.threads, blocks.window(),
                [&](std::size_t block, std::size_t slot) {
                  // The slot may still hold the text of an earlier block, already written.
                  texts[slot].clear();
                  over_block(decisions, block, slot, [&](std::size_t, std::size_t position, std::size_t row) {
                    format_row(texts[slot], position, row);
                  });
                },
                [&](std::size_t, std::size_t slot) {
                  // The writer is touched only in this in-order step, never while rows are being
                  // formatted, so the blocks come out in sequence.
                  writer.text() += texts[slot];
                  writer.piece_done();
                  return true;
                }});
}

// Needs a statistic; caption_of calls it only after checking for one.
std::string tails_text(const DecisionRequest& request) {
  if (!request.statistic->two_tailed) return "upper tail";
  return request.tails == 2 ? "two-tailed" : "one-tailed (upper)";
}

std::string controls_text(const adjust::MethodInfo& info) {
  return info.controls == adjust::ErrorRate::kFamilywise ? "the familywise error rate" : "the false discovery rate";
}

// The first line sums up the tests and one line per method follows. Five values of which one is
// missing, counted as 10 tests at alpha 0.05, give "Adjusted p-values for 10 tests (4 given), 1
// missing not counted; alpha 0.05".
std::vector<std::string> caption_of(const DecisionRequest& request, const Decisions& decisions) {
  std::string first;
  if (request.statistic == nullptr) {
    first = "Adjusted p-values";
  } else {
    first = std::string(request.statistic->title) + ", " + tails_text(request);
    // Degrees of freedom are named in the caption only when all rows share them; with row_df
    // filled they differ by row and are left to their columns.
    if (decisions.row_df.empty()) {
      switch (request.statistic->df_kind) {
        case DfKind::kNone:
          break;
        case DfKind::kOne:
          first += ", df " + shortest_text(request.df.df);
          break;
        case DfKind::kTwo:
          first += ", df " + shortest_text(request.df.df1) + " and " + shortest_text(request.df.df2);
          break;
      }
    }
    first += ": p-values of the observations, adjusted";
  }
  first += " for " + std::to_string(decisions.tests) + (decisions.tests == 1 ? " test" : " tests");
  if (decisions.present < decisions.tests) first += " (" + std::to_string(decisions.present) + " given)";
  // `p` has an entry for every row, missing ones included, so the difference is the number of
  // missing values.
  const std::size_t missing = decisions.p.size() - decisions.present;
  if (missing > 0) first += ", " + std::to_string(missing) + " missing not counted";
  first += "; alpha " + shortest_text(request.alpha);
  std::vector<std::string> lines{first};
  for (const MethodDecisions& method : decisions.methods) {
    lines.push_back(std::string(method.info->title) + " (" + std::string(method.info->name) + ") controls " +
                    controls_text(*method.info) + ": " + std::to_string(method.rejected_count) + " of " +
                    std::to_string(decisions.tests) + " rejected");
  }
  return lines;
}

// Goes over the rows twice, formatting each cell once to measure it and again to write it. This
// costs time but keeps memory independent of the number of rows.
void write_text(const DecisionRequest& request, const Decisions& decisions, AnswerWriter& writer) {
  const std::vector<OutColumn> columns = row_columns(request, decisions, false);
  std::vector<std::size_t> widths;
  for (const OutColumn& column : columns) widths.push_back(column.key.size());
  // The widths first, so that no row's texts are kept.
  const RowBlocks blocks = blocks_of(decisions);
  // Each slot has its own widths, so threads measuring different blocks share nothing; the
  // in-order step below merges them into `widths`.
  std::vector<std::vector<std::size_t>> slot_widths(blocks.window());
  run_in_order({blocks.count(), blocks.threads, blocks.window(),
                [&](std::size_t block, std::size_t slot) {
                  std::vector<std::size_t>& mine = slot_widths[slot];
                  mine.assign(columns.size(), 0);
                  over_block(decisions, block, slot, [&](std::size_t, std::size_t, std::size_t row) {
                    for (std::size_t i = 0; i < columns.size(); ++i) {
                      mine[i] = std::max(
                          mine[i], shown_text(request, columns[i], value_of(request, decisions, columns[i], row)).size());
                    }
                  });
                },
                [&](std::size_t, std::size_t slot) {
                  for (std::size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], slot_widths[slot][i]);
                  return true;
                }});
  for (const std::string& line : caption_of(request, decisions)) writer.text() += line + "\n";
  auto append_line = [&](std::string& out, const auto& text_at) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string text = text_at(i);
      if (i > 0) out += "  ";
      // The subtraction is unsigned, so a width must never be less than its text. That holds
      // because the first pass measured the same shown_text results and the widths began with the
      // headings. A width of 8 puts 5 spaces before "yes".
      out.append(widths[i] - text.size(), ' ');
      out += text;
    }
    // Drops trailing spaces. `out` also holds the lines before this one, and `start` keeps the
    // trim from reaching into them; for an all-blank text npos + 1 wraps to 0 and `start` wins.
    out.erase(std::max(start, out.find_last_not_of(' ') + 1));
    out += '\n';
  };
  append_line(writer.text(), [&](std::size_t i) { return columns[i].key; });
  write_decision_rows(decisions, writer, [&](std::string& out, std::size_t, std::size_t row) {
    append_line(out, [&](std::size_t i) { return shown_text(request, columns[i], value_of(request, decisions, columns[i], row)); });
  });
}

void write_markdown(const DecisionRequest& request, const Decisions& decisions, AnswerWriter& writer) {
  const std::vector<OutColumn> columns = row_columns(request, decisions, false);
  const std::vector<std::string> caption = caption_of(request, decisions);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Two spaces at a line's end are Markdown's hard line break, which keeps the caption lines
    // apart; the empty line after the last one lets the table begin.
    writer.text() += markdown_cell(caption[i]) + (i + 1 < caption.size() ? "  \n" : "\n\n");
  }
  std::string& out = writer.text();
  out += "|";
  for (const OutColumn& column : columns) out += " " + markdown_cell(column.key) + " |";
  out += "\n|";
  // Right-aligns each column. The delimiter row needs as many cells as the heading row, or the
  // table is not recognised.
  for (std::size_t i = 0; i < columns.size(); ++i) out += "---:|";
  out += "\n";
  write_decision_rows(decisions, writer, [&](std::string& line, std::size_t, std::size_t row) {
    line += "|";
    for (const OutColumn& column : columns) {
      line += " " + markdown_cell(shown_text(request, column, value_of(request, decisions, column, row))) + " |";
    }
    line += "\n";
  });
}

void append_csv_value(std::string& out, const RowField& value) {
  switch (value.kind) {
    case RowField::Kind::kNumber:
      append_shortest_text(out, value.number);
      break;
    case RowField::Kind::kFlag:
      out += value.number != 0 ? "true" : "false";
      break;
    case RowField::Kind::kText:
      append_csv_field(out, value.text);
      break;
    case RowField::Kind::kMissing:
      break;
  }
}

void write_csv(const DecisionRequest& request, const Decisions& decisions, bool out_is_terminal,
               AnswerWriter& writer) {
  // Any table makes the CSV a copy of its records with new columns added, in the table's own
  // separator; plain values get the full set of columns and commas.
  const bool passthrough = decisions.table.has_value();
  const std::vector<OutColumn> columns = row_columns(request, decisions, passthrough);
  const char separator = passthrough ? decisions.table->separator() : ',';
  // Copies a record and ends it with a separator, which is why the first added column is written
  // without one. The header "gene,p" goes on as "gene,p,bonferroni". Only output to a terminal
  // goes through append_terminal_safe; elsewhere the record's text is added as it is.
  auto append_kept = [&](std::string& out, std::string_view record) {
    if (out_is_terminal) {
      append_terminal_safe(out, record);
    } else {
      out += record;
    }
    out += separator;
  };
  if (passthrough) append_kept(writer.text(), decisions.table->header_text());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) writer.text() += separator;
    append_csv_field(writer.text(), columns[i].key, separator);
  }
  writer.text() += '\n';
  write_decision_rows(decisions, writer, [&](std::string& out, std::size_t, std::size_t row) {
    if (passthrough) append_kept(out, decisions.table->row_text(row));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += separator;
      if (columns[i].content == Content::kRow) {
        out += std::to_string(row + 1);  // the most frequent number, in its quick form
      } else {
        append_csv_value(out, value_of(request, decisions, columns[i], row));
      }
    }
    out += '\n';
  });
}

// Flags become bare true and false, and a missing value becomes null because JSON has no NaN.
void append_json_value(std::string& out, const RowField& value) {
  switch (value.kind) {
    case RowField::Kind::kNumber:
      append_json_number(out, value.number);
      break;
    case RowField::Kind::kFlag:
      out += value.number != 0 ? "true" : "false";
      break;
    case RowField::Kind::kText:
      append_json_string(out, value.text);
      break;
    case RowField::Kind::kMissing:
      out += "null";
      break;
  }
}

// The object is written piece by piece: the summary and the methods first, then the rows as they
// are formatted, then the closing brackets. The statistic and tails appear only when observations
// were given.
void write_json(const DecisionRequest& request, const Decisions& decisions, AnswerWriter& writer) {
  const std::vector<OutColumn> columns = row_columns(request, decisions, false);
  std::string& out = writer.text();
  out += "{";
  if (request.statistic != nullptr) {
    out += "\"statistic\": ";
    append_json_string(out, request.statistic->name);
    out += ", \"tails\": " + std::to_string(request.tails) + ", ";
  }
  out += "\"alpha\": " + shortest_text(request.alpha) + ", \"tests\": " + std::to_string(decisions.tests) +
         ", \"given\": " + std::to_string(decisions.present) +
         ", \"missing\": " + std::to_string(decisions.p.size() - decisions.present) + ",\n \"methods\": [";
  for (std::size_t i = 0; i < decisions.methods.size(); ++i) {
    const adjust::MethodInfo& info = *decisions.methods[i].info;
    out += i == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
    append_json_string(out, info.name);
    out += ", \"title\": ";
    append_json_string(out, info.title);
    out += ", \"controls\": ";
    append_json_string(out, info.controls == adjust::ErrorRate::kFamilywise ? "familywise error rate"
                                                                            : "false discovery rate");
    out += ", \"rejected\": " + std::to_string(decisions.methods[i].rejected_count) + "}";
  }
  out += "\n ],\n \"rows\": [";
  write_decision_rows(decisions, writer, [&](std::string& line, std::size_t position, std::size_t row) {
    // The comma goes before every element but the first, so a block needs no knowledge of whether
    // rows follow it. The test is on the position, since in a sorted answer the first row shown
    // may be any input row.
    line += position == 0 ? "\n  {" : ",\n  {";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line += ", ";
      // The label's key is "label": a table's own name could be one of the keys the answer adds.
      append_json_string(line, columns[i].content == Content::kLabel ? "label" : columns[i].key);
      line += ": ";
      append_json_value(line, value_of(request, decisions, columns[i], row));
    }
    line += '}';
  });
  writer.text() += "\n ]\n}\n";
}

}  // namespace

// Only CSV needs to know about the terminal, as it alone copies whole table records; the other
// forms take labels through one_line_text.
void write_decisions(const DecisionRequest& request, const Decisions& decisions, bool out_is_terminal,
                     AnswerWriter& writer) {
  switch (request.form) {
    case Form::kCsv:
      return write_csv(request, decisions, out_is_terminal, writer);
    case Form::kJson:
      return write_json(request, decisions, writer);
    case Form::kMarkdown:
      return write_markdown(request, decisions, writer);
    case Form::kText:
      return write_text(request, decisions, writer);
  }
}

}  // namespace bonferroni::cli
