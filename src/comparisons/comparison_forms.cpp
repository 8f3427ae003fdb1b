/*
 * Turns worked values into text, appended to a string the caller owns. Two shapes of result come
 * in, cells of a df by K table and pairwise rows that hold one value per method, and each has a
 * laid-out writer for text and Markdown and a record writer for CSV and JSON. The two public
 * writers choose between them by request.form. The laid-out writers gather their fields first,
 * since column widths depend on the longest field, while the record writers append as they go. The
 * request supplies the heads, so it must be the one the values were worked from.
 */
#include "comparisons/comparison_forms.hpp"

#include <algorithm>
#include <string_view>

#include "command/answer_numbers.hpp"
#include "command/csv_writer.hpp"
#include "command/json_writer.hpp"
#include "command/markdown_writer.hpp"
#include "text/message_text.hpp"

namespace bonferroni::cli {
namespace {

bool tukey(const ComparisonRequest& request) { return request.command == Command::kTukey; }
// Observed values turn the table round: a cell's given value is then the statistic and its value a
// p, where otherwise the given value is alpha and the value a critical value.
bool observed(const ComparisonRequest& request) { return !request.observed.empty(); }

// The names of a cell's given value and its value, in CSV and JSON.
std::string_view given_name(const ComparisonRequest& request) {
  if (!observed(request)) return "alpha";
  return tukey(request) ? "q" : "t";
}
std::string_view value_name(const ComparisonRequest& request) {
  if (observed(request)) return "p";
  return tukey(request) ? "q" : "c";
}

std::string caption(const ComparisonRequest& request, double given) {
  const std::string sides = request.tails == 2 ? "two-sided" : "one-sided";
  constexpr std::string_view kRowsTukey = "; rows: error df, columns: K means";
  constexpr std::string_view kRowsDunnett = "; rows: error df, columns: K groups with the control";
  if (tukey(request)) {
    return (observed(request) ? "Tukey's studentized range, P(Q > " + shortest_text(given) + ")"
                              : "Tukey's studentized range, upper " + rate_text(given) + " points q") +
           std::string(kRowsTukey);
  }
  return (observed(request) ? "Dunnett's adjusted p-values of t = " + shortest_text(given) + ", " + sides
                            : "Dunnett's critical values, " + sides + ", alpha " + rate_text(given)) +
         ", " + sizes_text(request) + std::string(kRowsDunnett);
}

// The request's digits apply to critical values alone; p-values are written as rates.
std::string number_cell(const ComparisonRequest& request, double value) {
  if (observed(request)) return rate_text(value);
  return fixed_text(value, request.digits);
}

// One block of a laid-out table: df rows, K columns.
void write_grid(const ComparisonRequest& request, const ComparisonCell* cells, std::string& out) {
  const bool markdown = request.form == Form::kMarkdown;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{"df"};
  for (const int k : request.groups) header.push_back("K=" + std::to_string(k));
  rows.push_back(header);
  for (std::size_t d = 0; d < request.dfs.size(); ++d) {
    std::vector<std::string> row{shortest_text(request.dfs[d])};
    for (std::size_t g = 0; g < request.groups.size(); ++g) {
      // Cells lie with df as the outer order and K as the inner one. With three K columns, row d =
      // 2 and column g = 1 is cell 2 * 3 + 1 = 7, so a change in the order of the cells must be
      // matched here.
      row.push_back(number_cell(request, cells[d * request.groups.size() + g].value));
    }
    rows.push_back(row);
  }
  // The first cell speaks for the block, which therefore must not be empty and must hold one given
  // value throughout.
  out += (markdown ? "**" : "") + caption(request, cells[0].given) + (markdown ? "**\n\n" : "\n");
  append_aligned_rows(rows, markdown, true, out);
}

// JSON states tails and sizes once, ahead of the cells, and for Dunnett's alone. CSV has no such
// place, so tails becomes a column repeated on each line, and the sizes are not written.
void write_cell_records(const ComparisonRequest& request, const std::vector<ComparisonCell>& cells, std::string& out) {
  const bool json = request.form == Form::kJson;
  const bool dunnett = !tukey(request);
  if (json) {
    out += "{\"command\":";
    append_json_string(out, tukey(request) ? "tukey" : "dunnett");
    if (dunnett) {
      out += ",\"tails\":" + std::to_string(request.tails) + ",\"sizes\":[";
      for (std::size_t i = 0; i < request.sizes.size(); ++i) {
        if (i > 0) out += ',';
        append_json_number(out, request.sizes[i]);
      }
      out += "]";
    }
    out += ",\"cells\":[";
  } else {
    // Dunnett's critical values get the heads groups,df,tails,alpha,c. The fields of each line
    // below follow this order, so both must change together.
    out += std::string("groups,df,") + (dunnett ? "tails," : "") + std::string(given_name(request)) + "," +
           std::string(value_name(request)) + "\n";
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ComparisonCell& cell = cells[i];
    if (json) {
      out += (i == 0 ? "{\"groups\":" : ",{\"groups\":") + std::to_string(cell.groups) + ",\"df\":";
      append_json_number(out, cell.df);
      out += ",\"" + std::string(given_name(request)) + "\":";
      append_json_number(out, cell.given);
      out += ",\"" + std::string(value_name(request)) + "\":";
      append_json_number(out, cell.value);
      out += "}";
    } else {
      out += std::to_string(cell.groups) + ",";
      append_shortest_text(out, cell.df);
      out += dunnett ? "," + std::to_string(request.tails) + "," : ",";
      append_shortest_text(out, cell.given);
      out += ",";
      append_shortest_text(out, cell.value);
      out += "\n";
    }
  }
  if (json) out += "]}\n";
}

// The number of comparisons comes from K and from whether there is a control, the same two facts
// that define the family. Sizes are named only with a control.
std::string design_text(const ComparisonRequest& request, const PairwiseRow& row) {
  return "K = " + std::to_string(row.groups) + " means, df " + shortest_text(row.df) + ", alpha " +
         rate_text(row.alpha) + ", " +
         (request.control ? "many to one (" + comparisons_text(comparison_count(row.groups, true)) +
                                " with the control), " + sizes_text(request)
                          : "all pairs (" + comparisons_text(comparison_count(row.groups, false)) + ")");
}

// Writes one block per design, with a line per method. Heads and lines are collected as strings
// before any is written, because the text form pads to the widest field of a column.
void write_pairwise_laid_out(const ComparisonRequest& request, const std::vector<PairwiseRow>& rows, std::string& out) {
  const bool markdown = request.form == Form::kMarkdown;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const PairwiseRow& row = rows[r];
    if (r > 0) out += "\n";
    out += (markdown ? "**" : "") + std::string("Critical values on the t scale: ") + design_text(request, row) +
           (markdown ? "**\n\n" : "\n");
    // method, m, t, the mark, an interval per estimate, the rate controlled.
    std::vector<std::vector<std::string>> lines{{"method", "m", "t", ""}};
    // Adds one column per estimate between the mark and the last head. Labels, where there are
    // any, are matched to estimates by position, so there must be at least as many of them.
    for (std::size_t e = 0; e < request.estimates.size(); ++e) {
      lines.front().push_back(request.labels.empty() ? "estimate " + shortest_text(request.estimates[e])
                                                     : one_line_text(request.labels[e]));
    }
    lines.front().push_back("controls");
    for (const FamilyValue& value : row.values) {
      // A count of 0 means that the method has no fixed number of comparisons to show, written
      // here as "all", as null in JSON and as an empty field in CSV.
      std::vector<std::string> line{std::string(value.method),
                                    value.comparisons > 0 ? shortest_text(value.comparisons) : "all",
                                    fixed_text(value.value, request.digits), value.smallest ? "smallest" : ""};
      for (std::size_t e = 0; e < request.estimates.size(); ++e) {
        // The half width is the critical value times the standard error. With a value of 2.5, an
        // error of 0.8 and an estimate of 3, half is 2 and the interval is 1 to 5.
        const double half = value.value * request.errors[e];
        line.push_back(fixed_text(request.estimates[e] - half, request.digits) + " to " +
                       fixed_text(request.estimates[e] + half, request.digits));
      }
      line.push_back(std::string(value.controls));
      lines.push_back(std::move(line));
    }
    // Sized from the heads, so no line may have more fields than they do. Both are built as four
    // fields, one per estimate, and one more.
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines) {
      for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
      for (std::size_t c = 0; c < lines[l].size(); ++c) {
        const std::string& text = lines[l][c];
        if (markdown) {
          out += "| " + markdown_cell(text) + " ";
        } else if (c + 1 == lines[l].size()) {
          // The last column is left-aligned and gets no padding, since nothing follows it.
          out += "  " + text;
        } else {
          // The first column puts its blanks after the text and the middle ones before it. The
          // subtraction cannot wrap, because widths[c] is the largest size in that column.
          const bool left = c == 0;
          out += std::string(c == 0 ? 0 : 2, ' ') + (left ? text : "") + std::string(widths[c] - text.size(), ' ') +
                 (left ? "" : text);
        }
      }
      // An empty last field would leave the blanks before it at the end of the line. The loop
      // cannot reach the line above, since it stops at the newline there.
      if (!markdown) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
      }
      out += markdown ? "|\n" : "\n";
      // Markdown needs the rule line straight after the heads for the block to be read as a table.
      if (markdown && l == 0) {
        for (std::size_t c = 0; c < lines[l].size(); ++c) out += "| --- ";
        out += "|\n";
      }
    }
  }
}

// Writes one record per method of each design, so the design's fields are repeated in each.
// Intervals are nested objects in JSON and pairs of flat columns in CSV.
void write_pairwise_records(const ComparisonRequest& request, const std::vector<PairwiseRow>& rows, std::string& out) {
  const bool json = request.form == Form::kJson;
  if (json) {
    out += "{\"command\":\"pairwise\",\"control\":";
    out += request.control ? "true" : "false";
    out += ",\"rows\":[";
  } else {
    out += "groups,df,alpha,method,comparisons,t,smallest,controls";
    // Without labels the estimates are numbered from 1, which gives "lower 1" and "upper 1" for
    // the first. The pairs come in the order in which the lines below write their bounds.
    for (std::size_t e = 0; e < request.estimates.size(); ++e) {
      const std::string name = request.labels.empty() ? std::to_string(e + 1) : request.labels[e];
      for (const std::string_view bound : {"lower ", "upper "}) {
        out += ',';
        append_csv_field(out, std::string(bound) + name);
      }
    }
    out += "\n";
  }
  // The flag runs across both loops, because the records of all designs form one JSON array; an
  // index of the inner loop would drop the comma at each new design.
  bool first = true;
  for (const PairwiseRow& row : rows) {
    for (const FamilyValue& value : row.values) {
      if (json) {
        out += first ? "{\"groups\":" : ",{\"groups\":";
        out += std::to_string(row.groups) + ",\"df\":";
        append_json_number(out, row.df);
        out += ",\"alpha\":";
        append_json_number(out, row.alpha);
        out += ",\"method\":";
        append_json_string(out, value.method);
        out += ",\"comparisons\":";
        if (value.comparisons > 0) {
          append_json_number(out, value.comparisons);
        } else {
          out += "null";
        }
        out += ",\"t\":";
        append_json_number(out, value.value);
        out += std::string(",\"smallest\":") + (value.smallest ? "true" : "false") + ",\"controls\":";
        append_json_string(out, value.controls);
        // The key is left out altogether without estimates, rather than written as an empty array.
        if (!request.estimates.empty()) {
          out += ",\"intervals\":[";
          for (std::size_t e = 0; e < request.estimates.size(); ++e) {
            const double half = value.value * request.errors[e];
            out += e == 0 ? "{" : ",{";
            if (!request.labels.empty()) {
              out += "\"label\":";
              append_json_string(out, request.labels[e]);
              out += ',';
            }
            out += "\"estimate\":";
            append_json_number(out, request.estimates[e]);
            out += ",\"se\":";
            append_json_number(out, request.errors[e]);
            out += ",\"lower\":";
            append_json_number(out, request.estimates[e] - half);
            out += ",\"upper\":";
            append_json_number(out, request.estimates[e] + half);
            out += "}";
          }
          out += "]";
        }
        out += "}";
      } else {
        out += std::to_string(row.groups) + ",";
        append_shortest_text(out, row.df);
        out += ",";
        append_shortest_text(out, row.alpha);
        // The method goes out unquoted, so its name must hold no comma, quote or line break;
        // controls passes through the CSV writer instead.
        out += "," + std::string(value.method) + ",";
        if (value.comparisons > 0) append_shortest_text(out, value.comparisons);
        out += ",";
        append_shortest_text(out, value.value);
        out += value.smallest ? ",yes," : ",no,";
        append_csv_field(out, value.controls);
        for (std::size_t e = 0; e < request.estimates.size(); ++e) {
          const double half = value.value * request.errors[e];
          out += ",";
          append_shortest_text(out, request.estimates[e] - half);
          out += ",";
          append_shortest_text(out, request.estimates[e] + half);
        }
        out += "\n";
      }
      first = false;
    }
  }
  if (json) out += "]}\n";
}

}  // namespace

// Needs at least one row, and no row wider than the first, since the widths are sized from it.
// Markdown does its own alignment, so the widths serve the text form.
void append_aligned_rows(const std::vector<std::vector<std::string>>& rows, bool markdown, bool first_left,
                         std::string& out) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& text = rows[r][c];
      if (markdown) {
        out += "| " + markdown_cell(text) + " ";
      } else {
        // In a column 5 wide, "12" gets 3 blanks before it, after the 2 that part it from the
        // column before.
        out += std::string(c == 0 ? 0 : 2, ' ') + std::string(widths[c] - text.size(), ' ') + text;
      }
    }
    out += markdown ? "|\n" : "\n";
    if (markdown && r == 0) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) out += c == 0 && first_left ? "| --- " : "| ---: ";
      out += "|\n";
    }
  }
}

std::string sizes_text(const ComparisonRequest& request) {
  if (request.sizes.empty()) return "equal sizes";
  std::string text = "sizes ";
  for (std::size_t i = 0; i < request.sizes.size(); ++i) {
    if (i > 0) text += ',';
    text += shortest_text(request.sizes[i]);
  }
  return text + " (the control first)";
}

void write_cells(const ComparisonRequest& request, const std::vector<ComparisonCell>& cells, std::string& out) {
  if (request.form == Form::kCsv || request.form == Form::kJson) {
    write_cell_records(request, cells, out);
    return;
  }
  // The cells must come block by block. Two rates, three dfs and four K make 24 cells in blocks of
  // 12, starting at 0 and 12. An empty list of dfs or groups would make the block 0 and the loop
  // would not advance.
  const std::size_t block = request.dfs.size() * request.groups.size();
  for (std::size_t start = 0; start < cells.size(); start += block) {
    if (start > 0) out += "\n";
    write_grid(request, cells.data() + start, out);
  }
}

void write_pairwise(const ComparisonRequest& request, const std::vector<PairwiseRow>& rows, std::string& out) {
  if (request.form == Form::kCsv || request.form == Form::kJson) {
    write_pairwise_records(request, rows, out);
  } else {
    write_pairwise_laid_out(request, rows, out);
  }
}

}  // namespace bonferroni::cli
