/*
 * Carries the planning command from its arguments to its exit status. A parsed request becomes a
 * grid with a row for each combination of the given inputs and a column for each number of
 * comparisons. Rows are worked out as ordered pieces in reusable slots, moved into the table in
 * row order, and written once the table is complete.
 */
#include "planning/planning_command.hpp"

#include <algorithm>

#include "command/answer_output.hpp"
#include "command/option_table.hpp"
#include "command/ordered_work.hpp"
#include "command/usage_error.hpp"
#include "planning/planning_forms.hpp"
#include "planning/planning_options.hpp"

namespace bonferroni::cli {
namespace {

// The row inputs of cell `row`: the product of the lists the answer does
// not fill in, effects slowest.
PlanningCell cell_inputs(const PlanningRequest& request, std::size_t row, double comparisons) {
  PlanningCell cell;
  cell.comparisons = comparisons;
  // Reads the row number as digits of mixed base, where `inner` is the number of rows before this
  // list moves on. With 2 effects, 3 sizes and the power asked for, row 4 takes effect 4 / 3 = 1
  // and size 4 % 3 = 1, both counted from 0. An unused list gives 0.
  const auto take = [row](const std::vector<double>& values, bool used, std::size_t inner) {
    return used ? values[(row / inner) % values.size()] : 0.0;
  };
  const bool effect_used = request.asked != Asked::kEffect;
  const bool n_used = request.asked != Asked::kSampleSize;
  const bool power_used = request.asked != Asked::kPower;
  // The list being solved for counts as one entry, so it does not stretch the steps of the others.
  const std::size_t power_count = power_used ? request.powers.size() : 1;
  const std::size_t n_count = n_used ? request.sizes.size() : 1;
  cell.effect = take(request.effects, effect_used, n_count * power_count);
  cell.n = take(request.sizes, n_used, power_count);
  cell.target = take(request.powers, power_used, 1);
  return cell;
}

PlanningCell answer_cell(const PlanningRequest& request, PlanningCell cell) {
  // A copy, because the number of comparisons differs by cell while the request is shared by all
  // the workers.
  power::Plan plan = request.plan;
  plan.comparisons = cell.comparisons;
  cell.level = power::comparison_level(plan.method, plan.alpha, plan.comparisons);
  switch (request.asked) {
    case Asked::kPower:
      cell.at = power::plan_powers(plan, cell.effect, cell.n);
      break;
    case Asked::kSampleSize: {
      const power::SampleSize size = power::sample_size(plan, cell.effect, cell.target);
      // Only this case sets `found` and the powers just below n; the other two leave them at their
      // defaults.
      cell.found = size.found;
      cell.n = size.n;
      cell.at = size.at_n;
      cell.has_below = size.has_below;
      cell.below = size.below;
      break;
    }
    case Asked::kEffect: {
      const power::SmallestEffect effect = power::smallest_effect(plan, cell.n, cell.target);
      cell.effect = effect.effect;
      cell.at = effect.at;
      break;
    }
  }
  return cell;
}

}  // namespace

int run_planning_command(const std::vector<std::string>& args, const Streams& streams) {
  ParsedPlanning parsed;
  try {
    parsed = parse_planning_command_line(args);
  } catch (const UsageError& error) {
    streams.err << "bonferroni: " << error.what() << " (see bonferroni power --help)\n";
    return kUsageStatus;
  }
  if (!parsed.request) return write_answer(streams, parsed.answer, kAnsweredStatus);
  const PlanningRequest& request = *parsed.request;
  const std::size_t rows = planning_rows(request);
  const std::size_t columns = request.comparisons.size();
  // Each row a piece, its cells worked out on any thread and taken in order.
  const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(machine_threads(), rows));
  // Two slots per thread, so 4 threads get 8, and at least one when there are no rows.
  std::vector<std::vector<PlanningCell>> slots(std::max<std::size_t>(2 * threads, 1));
  std::vector<std::vector<PlanningCell>> table;
  table.reserve(rows);
  OrderedWork order;
  order.pieces = rows;
  order.threads = std::max(threads, 1u);
  order.window = slots.size();
  order.work = [&](std::size_t row, std::size_t slot) {
    std::vector<PlanningCell>& cells = slots[slot];
    // The slot's cells may have been moved out by an earlier take; clearing brings the vector back
    // to a known empty state.
    cells.clear();
    for (std::size_t column = 0; column < columns; ++column) {
      cells.push_back(answer_cell(request, cell_inputs(request, row, request.comparisons[column])));
    }
  };
  order.take = [&](std::size_t, std::size_t slot) {
    // Appending without a lock relies on the rows being taken one at a time and in order.
    table.push_back(std::move(slots[slot]));
    return true;
  };
  run_in_order(order);
  AnswerWriter writer(streams.out);
  write_planning(request, table, writer);
  // A single cell without an answer changes the status, though the whole table has been written by
  // then.
  const bool all_found = std::all_of(table.begin(), table.end(), [](const std::vector<PlanningCell>& row) {
    return std::all_of(row.begin(), row.end(), [](const PlanningCell& cell) { return cell.found; });
  });
  return writer.finish(streams, all_found ? kAnsweredStatus : kValueFailedStatus);
}

}  // namespace bonferroni::cli
