/*
 * Writes a finished planning table as text, Markdown, CSV or JSON. Text and Markdown share one
 * routine, which lists a lone cell in full and lays several out as a grid with a column for each
 * number of comparisons. CSV and JSON instead give each cell as a record with its powers. The
 * forms append to the writer's buffer and mark a piece done after each row, or once for a lone
 * cell. An input that was itself the thing asked for is left out or replaced by the answer,
 * depending on the form.
 */
#include "planning/planning_forms.hpp"

#include <algorithm>
#include <string>

#include "command/answer_numbers.hpp"
#include "command/csv_writer.hpp"
#include "command/json_writer.hpp"
#include "command/markdown_writer.hpp"

namespace bonferroni::cli {
namespace {

using power::JointPowers;

// Tells whether n counts one group's members, as it does for a two-sample t or a design with
// groups, rather than the whole sample.
bool per_group(const PlanningRequest& request) {
  const power::Design& design = request.plan.design;
  return (design.test == power::Test::kT && design.t_design == power::TDesign::kTwoSample) || design.groups > 0;
}

// "t (two-sample, two-tailed), alpha 0.05 experimentwise, bonferroni"
std::string caption(const PlanningRequest& request) {
  std::string text = std::string(request.statistic) + " (" + std::string(request.design_name);
  const power::Design& design = request.plan.design;
  if (design.test == power::Test::kT || design.test == power::Test::kZ || design.test == power::Test::kR) {
    text += design.tails == 2 ? ", two-tailed" : ", one-tailed";
  }
  if (design.groups > 0) text += ", " + shortest_text(design.groups) + " groups";
  // Without groups there is no group count to print, so the first degrees of freedom identify the
  // design instead.
  if (design.test == power::Test::kF && design.groups == 0) text += ", U " + shortest_text(design.df1);
  if (design.test == power::Test::kChiSquare) text += ", df " + shortest_text(design.df1);
  // A ratio of 1 means equal groups and goes unmentioned.
  if (design.test == power::Test::kT && design.t_design == power::TDesign::kTwoSample && design.ratio != 1) {
    text += ", n2 / n1 " + shortest_text(design.ratio);
  }
  text += "), alpha " + rate_text(request.plan.alpha) + " experimentwise, " + std::string(request.method_name);
  // Holm's level changes from step to step, so the caption says which one is meant.
  if (request.plan.method == power::Method::kHolm) text += " (its first step's level)";
  return text;
}

long double goal_of(const PlanningRequest& request, const JointPowers& powers) {
  return power::goal_power(powers, request.plan.goal);
}

// What a cell of the laid-out table shows: the answer asked for.
std::string cell_text(const PlanningRequest& request, const PlanningCell& cell) {
  switch (request.asked) {
    case Asked::kPower:
      return fixed_text(static_cast<double>(goal_of(request, cell.at)), request.digits);
    case Asked::kSampleSize:
      // Of the three answers only a sample size can be missing, when the search found none.
      return cell.found ? shortest_text(cell.n) : "none";
    case Asked::kEffect:
      return fixed_text(cell.effect, request.digits);
  }
  return "";
}

// The row's inputs, as the table's first columns show them.
std::vector<std::string> row_heads(const PlanningRequest& request) {
  // These tests and their order must match row_values, or the values land under the wrong
  // headings.
  std::vector<std::string> heads;
  if (request.asked != Asked::kEffect) heads.emplace_back(request.effect_name);
  if (request.asked != Asked::kSampleSize) heads.emplace_back("n");
  if (request.asked != Asked::kPower) heads.emplace_back("power");
  return heads;
}

// Gives the inputs under the headings of row_heads. When the sample size is asked for, that is the
// effect and then the power; the n that was found appears in the grid's own cells.
std::vector<std::string> row_values(const PlanningRequest& request, const PlanningCell& cell) {
  std::vector<std::string> values;
  if (request.asked != Asked::kEffect) values.push_back(shortest_text(cell.effect));
  if (request.asked != Asked::kSampleSize) values.push_back(shortest_text(cell.n));
  if (request.asked != Asked::kPower) values.push_back(shortest_text(cell.target));
  return values;
}

// Completes the heading line of a grid. In the last two cases "that" refers to the power column,
// which row_heads includes whenever the power is not what was asked for.
std::string what_cells_show(const PlanningRequest& request) {
  const std::string goal = std::string(request.goal_name);
  switch (request.asked) {
    case Asked::kPower:
      return "the " + goal + " power";
    case Asked::kSampleSize:
      return std::string("the smallest n") + (per_group(request) ? " per group" : "") + " with that " + goal +
             " power";
    case Asked::kEffect:
      return "the smallest " + std::string(request.effect_name) + " with that " + goal + " power";
  }
  return "";
}

// One cell in full: the powers of M comparisons, and at n - 1 beside them.
std::vector<std::pair<std::string, std::string>> details(const PlanningRequest& request, const PlanningCell& cell) {
  // A lone cell has room for more figures than a grid, so it shows at least four decimals: 2
  // becomes 4, while 6 stays 6.
  const int digits = std::max(request.digits, 4);
  const auto shown = [&](long double value) { return fixed_text(static_cast<double>(value), digits); };
  std::vector<std::pair<std::string, std::string>> lines;
  const std::string group = per_group(request) ? " per group" : "";
  const std::string m = shortest_text(cell.comparisons);
  lines.emplace_back(std::string(request.effect_name), shortest_text(cell.effect));
  // Without a sample size there are no powers to show, so the list ends after these two lines.
  if (!cell.found) {
    lines.emplace_back("n", "none up to 10000000 reaches " + std::string(request.goal_name) + " power " +
                                shortest_text(cell.target));
    return lines;
  }
  lines.emplace_back("n", shortest_text(cell.n) + group);
  lines.emplace_back("comparisons", m);
  lines.emplace_back("level per comparison", rate_text(cell.level));
  // The target is 0 when the power itself was asked for, and then there is no goal to repeat.
  if (cell.target > 0) lines.emplace_back("power asked (" + std::string(request.goal_name) + ")", shortest_text(cell.target));
  // The powers of M comparisons beside one's, where there are several.
  const bool several = cell.comparisons > 1;
  const auto add_powers = [&](const JointPowers& powers, const std::string& at) {
    lines.emplace_back("power of one comparison" + at, shown(powers.marginal));
    // With M = 1, "at least one" and "all" mean the same single comparison, so one figure is
    // enough.
    if (!several) return;
    lines.emplace_back("of at least one of " + m + at, shown(powers.disjunctive));
    lines.emplace_back("of all " + m + at, shown(powers.conjunctive));
    lines.emplace_back("expected number found" + at, shown(powers.expected));
  };
  add_powers(cell.at, "");
  // Shows what one fewer would give: an n of 64 adds the same lines again, marked "at n 63".
  if (cell.has_below) add_powers(cell.below, " at n " + shortest_text(cell.n - 1));
  return lines;
}

void write_text(const PlanningRequest& request, const std::vector<std::vector<PlanningCell>>& table,
                AnswerWriter& writer, bool markdown) {
  std::string& out = writer.text();
  const bool one = table.size() == 1 && table.front().size() == 1;
  out += "Power of " + caption(request) + ":";
  if (one) {
    out += "\n";
    // Markdown needs a heading row before the rule, so an empty one stands in, set off from the
    // caption by a blank line.
    if (markdown) out += "\n| | |\n|---|---|\n";
    const auto lines = details(request, table.front().front());
    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    for (const auto& [name, value] : lines) {
      if (markdown) {
        out += "| " + markdown_cell(name) + " | " + markdown_cell(value) + " |\n";
      } else {
        // Pads each name to the longest plus two blanks, so the values line up. If the longest
        // name has 20 characters, a name of 1 gets 21 blanks. The width is the maximum over these
        // same names, so the subtraction cannot wrap.
        out += "  " + name + std::string(width + 2 - name.size(), ' ') + value + "\n";
      }
    }
    writer.piece_done();
    return;
  }
  out += " " + what_cells_show(request) + ", by number of comparisons M\n";
  std::vector<std::string> heads = row_heads(request);
  for (const double m : request.comparisons) heads.push_back("M=" + shortest_text(m));
  std::vector<std::vector<std::string>> rows;
  for (const std::vector<PlanningCell>& row : table) {
    // The inputs shown are the same in each cell of a row, so the first cell supplies them; a row
    // must therefore hold at least one cell.
    std::vector<std::string> cells = row_values(request, row.front());
    for (const PlanningCell& cell : row) cells.push_back(cell_text(request, cell));
    rows.push_back(std::move(cells));
  }
  if (markdown) {
    out += "\n|";
    for (const std::string& head : heads) out += " " + markdown_cell(head) + " |";
    out += "\n|";
    // The colon at the end of each rule aligns the column to the right, as the plain text grid
    // does.
    for (std::size_t i = 0; i < heads.size(); ++i) out += "---:|";
    out += "\n";
    for (const auto& cells : rows) {
      out += "|";
      for (const std::string& cell : cells) out += " " + markdown_cell(cell) + " |";
      out += "\n";
      writer.piece_done();
    }
    return;
  }
  // Widths cover the headings as well as the values. The unsigned subtraction in `line` depends on
  // this, since a cell wider than its column would wrap to a huge count of blanks.
  std::vector<std::size_t> widths(heads.size());
  for (std::size_t i = 0; i < heads.size(); ++i) widths[i] = heads[i].size();
  for (const auto& cells : rows) {
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Aligns to the right, with two blanks between columns and none before the first. In a later
      // column of width 5, "64" gets 3 + 2 = 5 blanks.
      out += std::string(widths[i] - cells[i].size() + (i == 0 ? 0 : 2), ' ') + cells[i];
    }
    out += "\n";
  };
  line(heads);
  for (const auto& cells : rows) {
    line(cells);
    writer.piece_done();
  }
}

// The position of each name is the number field_of takes. The CSV and JSON loops count to 4 over
// both, so a new power has to be added in all of these places.
constexpr const char* kPowerFields[] = {"marginal", "disjunctive", "conjunctive", "expected"};

// Gives the power that belongs to the name at the same index of kPowerFields; 3 falls to the
// default.
long double field_of(const JointPowers& powers, int field) {
  switch (field) {
    case 0:
      return powers.marginal;
    case 1:
      return powers.disjunctive;
    case 2:
      return powers.conjunctive;
    default:
      return powers.expected;
  }
}

void write_csv(const PlanningRequest& request, const std::vector<std::vector<PlanningCell>>& table,
               AnswerWriter& writer) {
  std::string& out = writer.text();
  // The headings must keep the order in which the loop below appends its fields: twelve for the
  // request and the cell, four powers at n, and four at n - 1, which makes twenty columns.
  out += "statistic,design,tails,alpha,method,comparisons,level,goal,";
  append_csv_field(out, request.effect_name);
  out += ",n,power_goal,found";
  for (const char* field : kPowerFields) out += std::string(",") + field;
  for (const char* field : kPowerFields) out += std::string(",") + field + "_below";
  out += "\n";
  for (const auto& row : table) {
    for (const PlanningCell& cell : row) {
      append_csv_field(out, request.statistic);
      out += ",";
      append_csv_field(out, request.design_name);
      out += "," + std::to_string(request.plan.design.tails) + ",";
      append_shortest_text(out, request.plan.alpha);
      out += "," + std::string(request.method_name) + ",";
      append_shortest_text(out, cell.comparisons);
      out += ",";
      append_shortest_text(out, cell.level);
      out += "," + std::string(request.goal_name) + ",";
      append_shortest_text(out, cell.effect);
      out += ",";
      // A missing n leaves an empty field between its commas, so the later columns keep their
      // places.
      if (cell.found) append_shortest_text(out, cell.n);
      out += ",";
      if (cell.target > 0) append_shortest_text(out, cell.target);
      out += cell.found ? ",true" : ",false";
      // The comma is written before the test in both loops, so a cell without these powers still
      // yields four empty fields and the record keeps its twenty columns.
      for (int field = 0; field < 4; ++field) {
        out += ",";
        if (cell.found) append_shortest_text(out, static_cast<double>(field_of(cell.at, field)));
      }
      for (int field = 0; field < 4; ++field) {
        out += ",";
        if (cell.has_below) append_shortest_text(out, static_cast<double>(field_of(cell.below, field)));
      }
      out += "\n";
    }
    writer.piece_done();
  }
}

// Appends the four members without braces or a leading comma, so the caller can place them after
// an "n" member in either the cell or its "below" object.
void append_powers_json(std::string& out, const JointPowers& powers) {
  for (int field = 0; field < 4; ++field) {
    out += std::string(field == 0 ? "" : ",") + "\"" + kPowerFields[field] + "\":";
    append_json_number(out, static_cast<double>(field_of(powers, field)));
  }
}

void write_json(const PlanningRequest& request, const std::vector<std::vector<PlanningCell>>& table,
                AnswerWriter& writer) {
  std::string& out = writer.text();
  out += "{\"statistic\":";
  append_json_string(out, request.statistic);
  out += ",\"design\":";
  append_json_string(out, request.design_name);
  out += ",\"tails\":" + std::to_string(request.plan.design.tails) + ",\"alpha\":";
  append_json_number(out, request.plan.alpha);
  out += ",\"method\":";
  append_json_string(out, request.method_name);
  out += ",\"goal\":";
  append_json_string(out, request.goal_name);
  out += ",\"asked\":";
  // For an effect this is the effect's own name, the same text that serves as its key in each
  // cell.
  append_json_string(out, request.asked == Asked::kPower        ? "power"
                          : request.asked == Asked::kSampleSize ? "n"
                                                                : std::string(request.effect_name));
  out += ",\"cells\":[";
  // Kept outside both loops because the cells of all rows form one flat array; resetting it at
  // each row would drop the comma between rows.
  bool first = true;
  for (const auto& row : table) {
    for (const PlanningCell& cell : row) {
      out += first ? "{" : ",{";
      first = false;
      append_json_string(out, request.effect_name);
      out += ":";
      append_json_number(out, cell.effect);
      out += ",\"comparisons\":";
      append_json_number(out, cell.comparisons);
      out += ",\"level\":";
      append_json_number(out, cell.level);
      // Where CSV leaves a field empty, JSON omits the key, so a reader has to test for it. This
      // one is absent when the power was asked for.
      if (cell.target > 0) {
        out += ",\"power_goal\":";
        append_json_number(out, cell.target);
      }
      out += std::string(",\"found\":") + (cell.found ? "true" : "false");
      if (cell.found) {
        out += ",\"n\":";
        append_json_number(out, cell.n);
        out += ",";
        append_powers_json(out, cell.at);
      }
      // The powers at n - 1 go into an object of their own, since their names repeat those of the
      // cell.
      if (cell.has_below) {
        out += ",\"below\":{\"n\":";
        append_json_number(out, cell.n - 1);
        out += ",";
        append_powers_json(out, cell.below);
        out += "}";
      }
      out += "}";
    }
    writer.piece_done();
  }
  // Closes the array and the object after the last row, so the text is not complete JSON until
  // this point.
  out += "]}\n";
}

}  // namespace

// Fills the writer but does not finish it; the caller does that, together with the exit status.
void write_planning(const PlanningRequest& request, const std::vector<std::vector<PlanningCell>>& table,
                    AnswerWriter& writer) {
  switch (request.form) {
    case Form::kText:
      write_text(request, table, writer, false);
      break;
    case Form::kMarkdown:
      write_text(request, table, writer, true);
      break;
    case Form::kCsv:
      write_csv(request, table, writer);
      break;
    case Form::kJson:
      write_json(request, table, writer);
      break;
  }
}

}  // namespace bonferroni::cli
