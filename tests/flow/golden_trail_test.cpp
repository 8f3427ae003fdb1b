// The progress trail as the user sees it, checked against records kept in
// tests/golden/. Each request runs the whole program on the scripted platform
// with a clock that ticks at every statement check, so the display draws its
// frames during the search as it would in a terminal; the record holds every
// frame from the answer to the menu on: when it was drawn, where the cursor
// stood, and the rows that changed since the frame before.
//
// tests/golden/regenerate rewrites the records (BONFERRONI_GOLDEN=regenerate);
// a reviewer runs it on purpose and reads the difference.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.hpp"
#include "runtime/runtime.hpp"
#include "flow/program.hpp"
#include "support/scripted_platform.hpp"

namespace bonferroni {
namespace {

using std::chrono::microseconds;

struct GoldenRequest {
  std::string_view answers;  // from the menu choice on, each ended by Enter
  microseconds step_time;    // virtual time of one statement check
};

struct GoldenRecord {
  std::string_view file;  // in tests/golden/
  std::vector<GoldenRequest> requests;
};

// A few requests of each statistic, the clock chosen so that each search
// draws tens of frames.
const GoldenRecord kRecords[] = {
    {"z.txt", {{"1\r.05\r1\r", microseconds(200)}, {"1\r.01\r20\r", microseconds(200)}}},
    {"t.txt",
     {{"2\r10\r.05\r5\r", microseconds(100)},
      {"2\r1\r.05\r3\r", microseconds(15)},
      {"2\r120\r.01\r12\r", microseconds(100)}}},
    {"f.txt",
     {{"3\r3\r12\r.05\r1\r", microseconds(100)},
      {"3\r10\r1\r.05\r2\r", microseconds(4)},
      {"3\r1\r30\r.01\r6\r", microseconds(100)}}},
    {"r.txt", {{"4\r20\r.05\r1\r", microseconds(100)}, {"4\r5\r.01\r3\r", microseconds(100)}}},
    {"chi_square.txt",
     {{"5\r1\r.05\r1\r", microseconds(100)},
      {"5\r10\r.05\r5\r", microseconds(100)},
      {"5\r40\r.01\r8\r", microseconds(100)}}},
};

// A cell byte as record text: printable ASCII as itself, the rest (code page
// 437 graphics and control glyphs) as \xHH, and the backslash doubled.
void append_cell_text(std::string& out, std::uint8_t byte) {
  if (byte == '\\') {
    out += "\\\\";
  } else if (byte >= 32 && byte < 127) {
    out.push_back(static_cast<char>(byte));
  } else {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
  }
}

// A row that changed: its text, and its attributes as runs of columns when
// any cell is not the normal attribute 7.
void append_row(std::string& out, const Page& page, int row) {
  std::string text;
  for (const PageCell& cell : page.row(row)) append_cell_text(text, cell.character);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  char label[8];
  std::snprintf(label, sizeof label, "%2d|", row);
  out += label;
  out += text;
  out += '\n';
  const Page::Row& cells = page.row(row);
  bool plain = true;
  for (const PageCell& cell : cells) plain &= cell.attribute == 7;
  if (plain) return;
  out += "  attributes";
  for (int first = 0; first < kScreenColumns;) {
    int last = first;
    while (last + 1 < kScreenColumns && cells[last + 1].attribute == cells[first].attribute) ++last;
    char run[32];
    std::snprintf(run, sizeof run, " %d-%d:%02X", first + 1, last + 1, cells[first].attribute);
    out += run;
    first = last + 1;
  }
  out += '\n';
}

// The scrolling rows of `page` moved up by `lines`, blank rows brought in.
void scroll(Page& page, int lines) {
  for (int row = 1; row <= kScrollingRows; ++row) {
    page.row(row) = row + lines <= kScrollingRows ? page.row(row + lines) : Page::Row{};
  }
}

// Records every frame from the wait after the menu choice to the printout
// answer.
class TrailPlatform : public test_support::ScriptedPlatform {
 public:
  std::size_t record_when_keys_left = 0;
  std::string trail;

  void present(const Page& page) override {
    if (recording_) {
      char head[80];
      std::snprintf(head, sizeof head, "frame at %lld us, cursor %d,%d%s\n",
                    static_cast<long long>(clock.count()), page.cursor_row, page.cursor_column,
                    page.cursor_shape == CursorShape::kHidden ? " hidden" : "");
      trail += head;
      // A page that scrolled is told as the scroll and the rows that differ
      // from the scrolled frame before, which keeps the records small.
      Page before = last_presented;
      const int lines = scrolled_lines(before, page);
      if (lines > 0) {
        trail += "  scrolled " + std::to_string(lines) + "\n";
        scroll(before, lines);
      }
      for (int row = 1; row <= kScreenRows; ++row) {
        if (page.row(row) != before.row(row)) append_row(trail, page, row);
      }
    }
    ScriptedPlatform::present(page);
  }

  KeyWait wait_key(Key& key) override {
    if (keys_left() == record_when_keys_left) recording_ = true;
    // The printout answer is the last frame kept; the menu that follows is
    // the same every time.
    if (keys_left() == kKeysAfterTheAnswer) recording_ = false;
    return ScriptedPlatform::wait_key(key);
  }

  // The Enter after "n", then "6" and Enter.
  static constexpr std::size_t kKeysAfterTheAnswer = 3;

 private:
  bool recording_ = false;
};

std::string visible_answers(std::string_view answers) {
  std::string text;
  for (char c : answers) text += c == '\r' ? std::string(" /") : std::string(1, c);
  return text;
}

std::string record_of(const GoldenRequest& request) {
  TrailPlatform platform;
  platform.step_time = request.step_time;
  Runtime rt{platform};
  // The introduction's Enter, the request, no printout, and the end.
  platform.type("\r");
  platform.type(request.answers);
  platform.type("n\r6\r");
  // From the wait after the menu choice on: the choice and its Enter are read.
  platform.record_when_keys_left = request.answers.size() - 2 + std::string_view("n\r6\r").size();
  try {
    run_program(rt);
    end_program(rt);
  } catch (const ProgramEnded&) {
  }
  return "== request " + visible_answers(request.answers) + ", " +
         std::to_string(request.step_time.count()) + " us a step\n" + platform.trail;
}

std::string path_of(std::string_view file) { return std::string(BONFERRONI_GOLDEN_DIR "/") + std::string(file); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where two records part, as line number and both lines, so a failure names
// the first frame that differs instead of printing kilobytes.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::string line_a;
  std::string line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return "no difference";
    if (!more_a || !more_b || line_a != line_b) {
      return "line " + std::to_string(line) + ":\n  recorded: " + (more_a ? line_a : "(end)") +
             "\n  now:      " + (more_b ? line_b : "(end)");
    }
  }
}

class GoldenTrailTest : public ::testing::TestWithParam<GoldenRecord> {};

TEST_P(GoldenTrailTest, EveryFrameMatchesTheRecord) {
  const GoldenRecord& record = GetParam();
  std::string actual;
  for (const GoldenRequest& request : record.requests) actual += record_of(request);
  const std::string path = path_of(record.file);
  const char* mode = std::getenv("BONFERRONI_GOLDEN");
  if (mode != nullptr && std::string_view(mode) == "regenerate") {
    std::ofstream(path, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << path;
  }
  const std::string expected = read_file(path);
  ASSERT_FALSE(expected.empty()) << "no record at " << path << "; tests/golden/regenerate writes it";
  EXPECT_TRUE(expected == actual) << record.file << " differs at " << first_difference(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(EachStatistic, GoldenTrailTest, ::testing::ValuesIn(kRecords),
                         [](const auto& case_info) {
                           const std::string_view file = case_info.param.file;
                           return std::string(file.substr(0, file.find('.')));
                         });

}  // namespace
}  // namespace bonferroni
