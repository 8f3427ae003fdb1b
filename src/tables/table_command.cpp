// A table's answer: its cells worked out on threads in ordered pieces, each
// written as soon as it and every piece before it are done.
#include "tables/table_command.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "command/answer_output.hpp"
#include "tables/forms.hpp"
#include "command/ordered_work.hpp"
#include "command/progress_bar.hpp"
#include "tables/table.hpp"
#include "runtime/errors.hpp"

namespace bonferroni::cli {
namespace {

// Each piece done costs the writing thread a wake-up of some microseconds, so
// a piece of exact values holds enough cells to outweigh it (a z cell takes
// 0.4 us). Classic searches take far longer, so their pieces are smaller: the
// threads share the work evenly and the bar moves.
constexpr std::size_t kExactCellsPerPiece = 128;
constexpr std::size_t kClassicCellsPerPiece = 8;
// Pieces done and not yet written: 8 a thread, so that no thread waits for a
// slow neighbour or for the writing, and at most 64 unless there are more
// threads, so that a long JSON answer holds a few MB (9 MB at 2,000,000 cells).
constexpr std::size_t kPiecesPerThread = 8;
constexpr std::size_t kMostPieces = 64;
// The exact values kept while it is not yet known whether the error column is
// there (1 MB); a longer table is first run through for a failing cell.
constexpr std::size_t kHeldValues = std::size_t{1} << 17;

// The cells of a table in pieces of equal length, the last one shorter.
struct Pieces {
  std::size_t cells;
  std::size_t per_piece;
  std::size_t count() const { return (cells + per_piece - 1) / per_piece; }
  std::size_t first(std::size_t piece) const { return piece * per_piece; }
  std::size_t end(std::size_t piece) const { return std::min(cells, first(piece) + per_piece); }
};

struct Run {
  const Request& request;
  const Streams& streams;
  unsigned threads;
  Pieces pieces;
  // Ctrl+C: the threads break their searches off, and the answer stops with
  // the status of the break (rows already written stay written).
  bool interrupted() const { return streams.interrupted && streams.interrupted(); }
  std::size_t window() const {
    return std::max<std::size_t>(threads, std::min(kPiecesPerThread * threads, kMostPieces));
  }
};

Run run_of(const Request& request, const Streams& streams, std::size_t cells) {
  const unsigned threads = request.threads > 0 ? request.threads : machine_threads();
  return {request, streams, threads,
          {cells, request.shows_classic() ? kClassicCellsPerPiece : kExactCellsPerPiece}};
}

// The exact values of the first cells, NaN where there is none; and whether a
// cell of the table fails, looking on past the held ones, should none of
// those fail, until one does.
struct HeldValues {
  std::vector<double> values;
  bool any_failed = false;
  bool interrupted = false;
};

HeldValues hold_exact_values(const Run& run, const CellIndex& index) {
  HeldValues held;
  held.values.resize(std::min(index.size(), kHeldValues));
  auto value_at = [&](std::size_t place) {
    return exact_value(run.request, index.cell(place)).value_or(std::numeric_limits<double>::quiet_NaN());
  };
  const Pieces kept{held.values.size(), run.pieces.per_piece};
  run_in_order({kept.count(), run.threads, run.window(),
                [&](std::size_t piece, std::size_t) {
                  for (std::size_t p = kept.first(piece); p < kept.end(piece); ++p) held.values[p] = value_at(p);
                },
                [&](std::size_t, std::size_t) {
                  held.interrupted = run.interrupted();
                  return !held.interrupted;
                }});
  if (held.interrupted) return held;
  held.any_failed = std::any_of(held.values.begin(), held.values.end(), [](double v) { return std::isnan(v); });
  if (held.any_failed || index.size() == held.values.size()) return held;
  const Pieces rest{index.size() - held.values.size(), run.pieces.per_piece};
  std::vector<char> failed(run.window());
  run_in_order({rest.count(), run.threads, run.window(),
                [&](std::size_t piece, std::size_t slot) {
                  failed[slot] = false;
                  for (std::size_t p = rest.first(piece); p < rest.end(piece) && !failed[slot]; ++p) {
                    failed[slot] = std::isnan(value_at(held.values.size() + p));
                  }
                },
                [&](std::size_t, std::size_t slot) {
                  held.any_failed = failed[slot];
                  held.interrupted = run.interrupted();
                  return !held.any_failed && !held.interrupted;
                }});
  return held;
}

// What the threads' cells report: each cell done counts once toward the
// bar, and a search breaks off once the answer is stopping or Ctrl+C is
// pressed. The bar is drawn by the calling thread alone: at the frames of the
// searches it runs itself (on one thread, every one), and while it waits.
class CellsWatch {
 public:
  CellsWatch(const Run& run, std::atomic<std::size_t>& cells_done, const std::atomic<bool>& stopping,
             std::function<void()> draw)
      : run_(run), cells_done_(cells_done), stopping_(stopping), draw_(std::move(draw)),
        calling_thread_(std::this_thread::get_id()) {}

  // For one piece's cells, counted from 0.
  TableWatch of_piece() const {
    auto counted = std::make_shared<std::size_t>(0);
    return {[this, counted](std::size_t done) {
              cells_done_ += done - *counted;
              *counted = done;
              if (std::this_thread::get_id() == calling_thread_) draw_();
            },
            [this] { return stopping_.load() || run_.interrupted(); }};
  }

 private:
  const Run& run_;
  std::atomic<std::size_t>& cells_done_;
  const std::atomic<bool>& stopping_;
  std::function<void()> draw_;
  std::thread::id calling_thread_;
};

// CSV and JSON: each piece of rows is written as soon as it and every piece
// before it are done.
int write_cell_rows(const Run& run) {
  const Request& request = run.request;
  const CellIndex index(request);
  HeldValues held;
  if (!always_has_error_column(request)) held = hold_exact_values(run, index);
  if (held.interrupted) return kBreakStatus;
  const std::vector<Column> columns = cell_columns(request, held.any_failed);
  const RowForm& form = row_form(request);

  struct Slot {
    std::vector<Cell> cells;
    std::string text;
    bool failed = false;
    bool interrupted = false;
  };
  std::vector<Slot> slots(run.window());
  std::atomic<std::size_t> cells_done{0};
  ProgressBar bar(run.streams.err, run.streams.err_is_terminal && request.shows_classic(), index.size(),
                  [] { return std::chrono::steady_clock::now(); });
  AnswerWriter writer(run.streams.out);
  bool any_failed = false;
  std::atomic<bool> stopping{false};
  const CellsWatch watch(run, cells_done, stopping, [&] { bar.update(cells_done); });
  bool interrupted = false;
  auto work = [&](std::size_t piece, std::size_t slot_number) {
    Slot& slot = slots[slot_number];
    slot.cells.clear();
    slot.text.clear();
    slot.failed = false;
    slot.interrupted = false;
    for (std::size_t p = run.pieces.first(piece); p < run.pieces.end(piece); ++p) slot.cells.push_back(index.cell(p));
    const std::size_t first = run.pieces.first(piece);
    // The cells whose exact values are held take them; the others are worked out.
    const std::size_t from_held =
        first < held.values.size() ? std::min(slot.cells.size(), held.values.size() - first) : 0;
    for (std::size_t i = 0; i < from_held; ++i) {
      const double value = held.values[first + i];
      set_exact(slot.cells[i], std::isnan(value) ? std::nullopt : std::optional(value));
    }
    cells_done += from_held;
    if (!fill_values(request, std::span(slot.cells).subspan(from_held), watch.of_piece())) {
      slot.interrupted = true;
      return;
    }
    for (std::size_t i = 0; i < slot.cells.size(); ++i) {
      form.append_row(slot.text, request, columns, slot.cells[i], first + i);
      slot.failed = slot.failed || slot.cells[i].failed();
    }
  };
  auto take = [&](std::size_t, std::size_t slot_number) {
    const Slot& slot = slots[slot_number];
    interrupted = slot.interrupted || run.interrupted();
    if (interrupted) {
      stopping = true;
      return false;
    }
    writer.text() += slot.text;
    if (writer.write_due()) bar.hide();
    writer.piece_done();
    if (writer.failed()) {
      stopping = true;
      return false;
    }
    any_failed = any_failed || slot.failed;
    bar.update(cells_done);
    return true;
  };
  writer.text() = form.head(columns);
  run_in_order({run.pieces.count(), run.threads, run.window(), work, take, [&] {
                  if (run.interrupted()) stopping = true;
                  bar.update(cells_done);
                }});
  if (interrupted) {
    bar.stopped();
    return kBreakStatus;
  }
  bar.hide();
  writer.text() += form.tail;
  return writer.finish(run.streams, any_failed ? kValueFailedStatus : kAnsweredStatus);
}

// Text and Markdown: every cell first, then the laid-out answer.
int write_laid_out(const Run& run) {
  const Request& request = run.request;
  std::vector<Cell> cells = table_cells(request);
  std::atomic<std::size_t> cells_done{0};
  std::atomic<bool> stopping{false};
  std::vector<char> stopped(run.window());
  bool interrupted = false;
  {
    ProgressBar bar(run.streams.err, run.streams.err_is_terminal && request.shows_classic(), cells.size(),
                    [] { return std::chrono::steady_clock::now(); });
    const CellsWatch watch(run, cells_done, stopping, [&] { bar.update(cells_done); });
    run_in_order({run.pieces.count(), run.threads, run.window(),
                  [&](std::size_t piece, std::size_t slot) {
                    const std::span<Cell> part(cells.begin() + run.pieces.first(piece),
                                               cells.begin() + run.pieces.end(piece));
                    stopped[slot] = !fill_values(request, part, watch.of_piece());
                  },
                  [&](std::size_t, std::size_t slot) {
                    interrupted = stopped[slot] || run.interrupted();
                    if (interrupted) stopping = true;
                    bar.update(cells_done);
                    return !interrupted;
                  },
                  [&] {
                    if (run.interrupted()) stopping = true;
                    bar.update(cells_done);
                  }});
    if (interrupted) bar.stopped();
  }
  // Stopped by Ctrl+C, with the bar's line blanked as at any end: no answer.
  if (interrupted) return kBreakStatus;
  const bool any_failed = std::any_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.failed(); });
  return write_answer(run.streams, laid_out_text(request, cells), any_failed ? kValueFailedStatus : kAnsweredStatus);
}

}  // namespace

int run_table_command(const Request& request, const Streams& streams) {
  const Run run = run_of(request, streams, CellIndex(request).size());
  return request.writes_rows() ? write_cell_rows(run) : write_laid_out(run);
}

}  // namespace bonferroni::cli
