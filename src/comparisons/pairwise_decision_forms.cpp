/*
 * Writes the decisions of one design as text, Markdown, CSV or JSON. The forms share column_names
 * and row_fields, which build the columns and the cells of a row under the same conditions and in
 * the same order; what differs is how a field is turned into characters. Text and Markdown put a
 * caption above an aligned table and round their numbers, CSV has the table only, and JSON carries
 * the design and the methods as members of their own. Output is appended to the caller's string.
 */
#include "comparisons/pairwise_decision_forms.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "command/answer_numbers.hpp"
#include "command/csv_writer.hpp"
#include "command/json_writer.hpp"
#include "command/markdown_writer.hpp"
#include "comparisons/comparison_forms.hpp"
#include "text/message_text.hpp"

namespace bonferroni::cli {
namespace {

// The same test by which pairwise_decisions chooses its source of t, so the estimate and se
// columns appear just when t was worked out from them.
bool from_estimates(const ComparisonRequest& request) { return request.t_values.empty(); }

// Whatever is not familywise reads as the false discovery rate, so a third kind of error rate
// would need a case here.
std::string_view rate_name(adjust::ErrorRate rate) {
  return rate == adjust::ErrorRate::kFamilywise ? "familywise error rate" : "false discovery rate";
}

// One line for the design, one per method, and a last one only when some of the design's
// comparisons were not given.
std::vector<std::string> caption(const ComparisonRequest& request, const PairwiseDecisions& decisions) {
  const int groups = request.groups.front();
  const std::size_t given = decisions.t.size();
  const std::string count = std::to_string(decisions.comparisons);
  const std::string all = comparisons_text(decisions.comparisons);
  std::vector<std::string> lines;
  lines.push_back("Adjusted p-values: K = " + std::to_string(groups) + (request.control ? " groups" : " means") +
                  ", df " + shortest_text(request.dfs.front()) + ", " +
                  (request.control ? "many to one (" + all + " with the control), " + sizes_text(request)
                                   : "all pairs (" + all + ")") +
                  ", " + (request.tails == 2 ? "two-sided" : "one-sided, the treatments above the control") +
                  "; alpha " + shortest_text(request.alphas.front()));
  // A method without `adjusting` is the family's own and is marked as a single step, as in "Tukey
  // (tukey), single step, controls the familywise error rate: 2 of 6 rejected".
  for (const MethodVerdicts& verdicts : decisions.methods) {
    const MethodOfDecisions& method = verdicts.method;
    lines.push_back(std::string(method.title) + " (" + std::string(method.name) + ")" +
                    (method.adjusting ? "" : ", single step,") + " controls the " +
                    std::string(rate_name(method.controls)) + ": " + std::to_string(verdicts.rejected) + " of " +
                    count + " rejected");
  }
  // The test also keeps the subtraction below from wrapping, as `given` is unsigned: with 4 given
  // of 6 the others are 2.
  if (given < static_cast<std::size_t>(decisions.comparisons)) {
    const std::string others = std::to_string(decisions.comparisons - given);
    lines.push_back(std::to_string(given) + " of the " + count + " comparisons given: the stepwise methods count the " +
                    others + " others as p-values of 1 (exact when theirs are above every p-value given)");
  }
  return lines;
}

// The columns' names, as CSV and JSON have them and text and Markdown head them.
std::vector<std::string> column_names(const ComparisonRequest& request, const PairwiseDecisions& decisions) {
  // The order and the conditions must stay those of row_fields: write_json pairs name c with field
  // c, and the tables set the names above the fields.
  std::vector<std::string> names{"row"};
  if (!request.labels.empty()) names.emplace_back("label");
  if (from_estimates(request)) names.insert(names.end(), {"estimate", "se"});
  names.insert(names.end(), {"t", "p"});
  for (const MethodVerdicts& verdicts : decisions.methods) {
    names.emplace_back(verdicts.method.name);
    names.push_back(std::string(verdicts.method.name) + "_reject");
  }
  return names;
}

// A row's fields: numbers in full for CSV and JSON; for text and Markdown t
// in the request's decimals and p-values in six significant digits.
struct Field {
  // For a verdict 1 is rejected and 0 is not; a label leaves it at 0 and uses `label` instead.
  double number = 0;
  // plain: the row's number, what was given; label: the row's name, from the table
  enum class Kind { kPlain, kT, kP, kVerdict, kLabel } kind = Kind::kPlain;
  // A view into the request's own text, so a field must not outlive the request.
  std::string_view label = {};
};

// `row` counts from 0 and is shown from 1. Each push here has its counterpart in column_names, and
// a method adds two fields, its adjusted p-value and its verdict.
std::vector<Field> row_fields(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::size_t row) {
  std::vector<Field> fields{{static_cast<double>(row + 1), Field::Kind::kPlain}};
  if (!request.labels.empty()) fields.push_back({0, Field::Kind::kLabel, request.labels[row]});
  if (from_estimates(request)) {
    fields.push_back({request.estimates[row], Field::Kind::kPlain});
    fields.push_back({request.errors[row], Field::Kind::kPlain});
  }
  fields.push_back({decisions.t[row], Field::Kind::kT});
  fields.push_back({decisions.p[row], Field::Kind::kP});
  for (const MethodVerdicts& verdicts : decisions.methods) {
    const double adjusted = verdicts.adjusted[row];
    fields.push_back({adjusted, Field::Kind::kP});
    // Decided on the p-value in full, not on the rounded one shown, so a p-value printed as equal
    // to alpha may still read "no".
    fields.push_back({adjust::rejected(adjusted, request.alphas.front()) ? 1.0 : 0.0, Field::Kind::kVerdict});
  }
  return fields;
}

// The text of a field for people, in text and Markdown. Plain numbers leave the switch and are
// written in their shortest form, so the values given are not rounded to the request's decimals.
std::string shown_text(const ComparisonRequest& request, const Field& field) {
  switch (field.kind) {
    case Field::Kind::kVerdict:
      return field.number != 0 ? "yes" : "no";
    case Field::Kind::kT:
      return fixed_text(field.number, request.digits);
    case Field::Kind::kP:
      return rate_text(field.number);
    case Field::Kind::kLabel:
      // Keeps a label on one line, since a line break in it would split the table's row.
      return one_line_text(field.label);
    case Field::Kind::kPlain:
      break;
  }
  return shortest_text(field.number);
}

// The JSON text of a field. CSV comes here for its verdicts alone, bare true or false; its labels
// need CSV's quoting and its numbers have a writer of their own.
void append_record_field(std::string& out, const Field& field) {
  if (field.kind == Field::Kind::kVerdict) {
    out += field.number != 0 ? "true" : "false";
  } else if (field.kind == Field::Kind::kLabel) {
    append_json_string(out, field.label);
  } else {
    append_json_number(out, field.number);
  }
}

void write_laid_out(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::string& out) {
  const bool markdown = request.form == Form::kMarkdown;
  const std::vector<std::string> lines = caption(request, decisions);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Two blanks before the line end are Markdown's hard break, without which the caption's lines
    // would run together. The last line needs none, as an empty line follows it.
    out += (markdown ? markdown_cell(lines[l]) : lines[l]) + (markdown && l + 1 < lines.size() ? "  \n" : "\n");
  }
  if (markdown) out += "\n";
  // The names are the table's first row. The whole table is gathered before it is written, because
  // a column's width depends on its longest cell.
  std::vector<std::vector<std::string>> table{column_names(request, decisions)};
  for (std::size_t row = 0; row < decisions.t.size(); ++row) {
    std::vector<std::string> texts;
    for (const Field& field : row_fields(request, decisions, row)) texts.push_back(shown_text(request, field));
    table.push_back(std::move(texts));
  }
  append_aligned_rows(table, markdown, false, out);
}

// The header and the rows only: the alpha and the counts of rejections in the caption have no
// place in this form.
void write_csv(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::string& out) {
  const std::vector<std::string> names = column_names(request, decisions);
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (c > 0) out += ',';
    append_csv_field(out, names[c]);
  }
  out += '\n';
  for (std::size_t row = 0; row < decisions.t.size(); ++row) {
    const std::vector<Field> fields = row_fields(request, decisions, row);
    for (std::size_t c = 0; c < fields.size(); ++c) {
      if (c > 0) out += ',';
      if (fields[c].kind == Field::Kind::kVerdict) {
        append_record_field(out, fields[c]);
      } else if (fields[c].kind == Field::Kind::kLabel) {
        append_csv_field(out, fields[c].label);
      } else {
        append_shortest_text(out, fields[c].number);
      }
    }
    out += '\n';
  }
}

void write_json(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::string& out) {
  out += "{\"command\":\"pairwise\",\"groups\":" + std::to_string(request.groups.front()) + ",\"df\":";
  append_json_number(out, request.dfs.front());
  out += ",\"alpha\":";
  append_json_number(out, request.alphas.front());
  out += std::string(",\"control\":") + (request.control ? "true" : "false") +
         ",\"tails\":" + std::to_string(request.tails) + ",\"comparisons\":" + std::to_string(decisions.comparisons) +
         ",\"given\":" + std::to_string(decisions.t.size()) + ",\"sizes\":[";
  // With equal sizes the request has none and the array stays empty, so a reader takes "groups"
  // for K, not the length of "sizes".
  for (std::size_t i = 0; i < request.sizes.size(); ++i) {
    if (i > 0) out += ',';
    append_json_number(out, request.sizes[i]);
  }
  out += "],\"methods\":[";
  for (std::size_t m = 0; m < decisions.methods.size(); ++m) {
    const MethodVerdicts& verdicts = decisions.methods[m];
    out += m == 0 ? "{\"method\":" : ",{\"method\":";
    append_json_string(out, verdicts.method.name);
    out += ",\"title\":";
    append_json_string(out, verdicts.method.title);
    out += ",\"controls\":";
    append_json_string(out, rate_name(verdicts.method.controls));
    out += ",\"rejected\":" + std::to_string(verdicts.rejected) + "}";
  }
  out += "],\"rows\":[";
  // The names are the same for each row, so they are built once and serve as the keys of each
  // row's object.
  const std::vector<std::string> names = column_names(request, decisions);
  for (std::size_t row = 0; row < decisions.t.size(); ++row) {
    const std::vector<Field> fields = row_fields(request, decisions, row);
    out += row == 0 ? "{" : ",{";
    for (std::size_t c = 0; c < fields.size(); ++c) {
      if (c > 0) out += ',';
      append_json_string(out, names[c]);
      out += ':';
      append_record_field(out, fields[c]);
    }
    out += '}';
  }
  out += "]}\n";
}

}  // namespace

// One case per form and no default, so that a compiler's switch warning can point here when a form
// is added.
void write_pairwise_decisions(const ComparisonRequest& request, const PairwiseDecisions& decisions, std::string& out) {
  switch (request.form) {
    case Form::kCsv:
      write_csv(request, decisions, out);
      return;
    case Form::kJson:
      write_json(request, decisions, out);
      return;
    case Form::kText:
    case Form::kMarkdown:
      write_laid_out(request, decisions, out);
      return;
  }
}

}  // namespace bonferroni::cli
