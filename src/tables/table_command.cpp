// A table's answer: its cells worked out on threads in ordered pieces, each
// written as soon as it and every piece before it are done.
#include "tables/table_command.hpp"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "command/answer_output.hpp"
#include "tables/forms.hpp"
#include "command/ordered_work.hpp"
#include "command/progress_bar.hpp"
#include "tables/table.hpp"
#include "runtime/errors.hpp"

namespace bonferroni::cli {
namespace {

// Each piece done costs the writing thread a wake-up of some microseconds,
// tens on a busy machine, so a piece of exact values holds enough cells to
// outweigh it (a z cell takes 0.3 us: 512 take 150 us; with 128, a 10^7-cell
// z table on 15 threads of a busy machine took three times as long). Classic
// searches take far longer, so their pieces are smaller: the threads share
// the work evenly and the bar moves.
constexpr std::size_t kExactCellsPerPiece = 512;
constexpr std::size_t kClassicCellsPerPiece = 8;
// Pieces done and not yet written: 8 a thread, so that no thread waits for a
// slow neighbour or for the writing, and at most 64 unless there are more
// threads, so that a long JSON answer holds a few MB (15 MB at 2,000,000 cells
// on 15 threads, 7 of them the program itself).
constexpr std::size_t kPiecesPerThread = 8;
constexpr std::size_t kMostPieces = 64;
// A piece's cells are made, worked out and written this many at a time, so
// that a slot holds its rows' text and few cells.
constexpr std::size_t kCellsAtOnce = 128;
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

// What the threads' cells report, and a search breaks off once the answer is
// stopping or Ctrl+C is pressed. A classic cell takes milliseconds and counts
// toward the bar as it is done, its search's frames too, so a long cell is
// seen to run; exact cells take a microsecond or so and count a piece at a
// time, so that the threads write the shared count once a piece, not once a
// cell (which cost a z table a tenth of its time on 15 threads). The bar is
// drawn by the calling thread alone: at the frames of the searches it runs
// itself (on one thread, every one), and while it waits.
class CellsWatch {
 public:
  CellsWatch(const Run& run, std::atomic<std::size_t>& cells_done, const std::atomic<bool>& stopping,
             std::function<void()> draw)
      : run_(run), cells_done_(cells_done), stopping_(stopping), draw_(std::move(draw)),
        calling_thread_(std::this_thread::get_id()), per_cell_(run.request.shows_classic()) {}

  // For one piece's cells, counted from 0.
  TableWatch of_piece() const {
    const auto interrupted = [this] { return stopping_.load(std::memory_order_relaxed) || run_.interrupted(); };
    if (!per_cell_) return {nullptr, interrupted};
    auto counted = std::make_shared<std::size_t>(0);
    return {[this, counted](std::size_t done) {
              cells_done_ += done - *counted;
              *counted = done;
              drawn_here();
            },
            interrupted};
  }

  // A piece of `cells` cells is done.
  void piece_done(std::size_t cells) const {
    if (per_cell_) return;
    cells_done_.fetch_add(cells, std::memory_order_relaxed);
    drawn_here();
  }

 private:
  void drawn_here() const {
    if (std::this_thread::get_id() == calling_thread_) draw_();
  }

  const Run& run_;
  std::atomic<std::size_t>& cells_done_;
  const std::atomic<bool>& stopping_;
  std::function<void()> draw_;
  std::thread::id calling_thread_;
  bool per_cell_;
};

// The bar's line names what is being worked out.
ProgressBar bar_for(const Run& run, std::size_t cells) {
  return ProgressBar(run.streams.err, run.streams.err_is_terminal, cells,
                     [] { return std::chrono::steady_clock::now(); },
                     run.request.shows_exact() ? "exact values" : "classic values");
}

// CSV and JSON: each piece of rows is written as soon as it and every piece
// before it are done.
int write_cell_rows(const Run& run) {
  const Request& request = run.request;
  const CellIndex index(request);
  // Whether the error column is there is known before the first row, from at
  // most two cells a df below 1: every other cell is worked out once, as its
  // row is written.
  const std::vector<Column> columns =
      cell_columns(request, !always_has_error_column(request) && some_exact_value_fails(request, index));
  const RowForm& form = row_form(request);

  // Each thread's slot on cache lines of its own, since its cells and text
  // grow with every cell.
  struct alignas(64) Slot {
    std::vector<Cell> cells;
    std::string text;
    bool failed = false;
    bool interrupted = false;
  };
  std::vector<Slot> slots(run.window());
  std::atomic<std::size_t> cells_done{0};
  ProgressBar bar = bar_for(run, index.size());
  AnswerWriter writer(run.streams.out);
  bool any_failed = false;
  std::atomic<bool> stopping{false};
  const CellsWatch watch(run, cells_done, stopping, [&] { bar.update(cells_done); });
  bool interrupted = false;
  auto work = [&](std::size_t piece, std::size_t slot_number) {
    Slot& slot = slots[slot_number];
    slot.text.clear();
    slot.failed = false;
    slot.interrupted = false;
    const std::size_t end = run.pieces.end(piece);
    for (std::size_t first = run.pieces.first(piece); first < end; first += kCellsAtOnce) {
      slot.cells.clear();
      for (std::size_t p = first; p < std::min(end, first + kCellsAtOnce); ++p) slot.cells.push_back(index.cell(p));
      if (!fill_values(request, slot.cells, watch.of_piece())) {
        slot.interrupted = true;
        return;
      }
      for (std::size_t i = 0; i < slot.cells.size(); ++i) {
        form.append_row(slot.text, request, columns, slot.cells[i], first + i);
        slot.failed = slot.failed || slot.cells[i].failed();
      }
    }
    watch.piece_done(end - run.pieces.first(piece));
  };
  auto take = [&](std::size_t, std::size_t slot_number) {
    const Slot& slot = slots[slot_number];
    interrupted = slot.interrupted || run.interrupted();
    if (interrupted) {
      stopping = true;
      return false;
    }
    writer.text() += slot.text;
    // Rows on the same terminal start on a blank line; elsewhere the bar stays.
    if (writer.write_due() && run.streams.out_is_terminal) bar.hide();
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
    ProgressBar bar = bar_for(run, cells.size());
    const CellsWatch watch(run, cells_done, stopping, [&] { bar.update(cells_done); });
    run_in_order({run.pieces.count(), run.threads, run.window(),
                  [&](std::size_t piece, std::size_t slot) {
                    const std::span<Cell> part(cells.begin() + run.pieces.first(piece),
                                               cells.begin() + run.pieces.end(piece));
                    stopped[slot] = !fill_values(request, part, watch.of_piece());
                    if (!stopped[slot]) watch.piece_done(part.size());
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
