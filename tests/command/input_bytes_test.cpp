// The bytes of a decision's input: the byte order mark and the line ends of
// other systems, the longest line, a file cut short while it is read, and the
// rows of a table shown on a terminal without what would act on it.
#include "command/input_bytes.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command/input_values.hpp"
#include "support/cli_run.hpp"
#include "support/sanitizer.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni::cli {
namespace {

using test_support::run_cli;
namespace fs = std::filesystem;

// A source that gives its bytes one at a time, as a slow pipe may.
class Trickle : public std::streambuf {
 public:
  explicit Trickle(std::string text) : text_(std::move(text)) {}

 protected:
  std::streamsize xsgetn(char* to, std::streamsize count) override {
    if (at_ >= text_.size() || count <= 0) return 0;
    *to = text_[at_++];
    return 1;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

struct Read {
  std::string text;
  std::vector<std::string> lines;  // "N:text" as the sink had them
  std::uint64_t bytes = 0;
};

Read read_all(std::streambuf& in, std::size_t max_line = kDefaultMaxLine, bool keep = true) {
  Read read;
  const InputText got = read_input_text(&in, "standard input", max_line, keep,
                                        [&](std::string_view line, std::size_t number) {
                                          read.lines.push_back(std::to_string(number) + ":" + std::string(line));
                                        });
  read.text = got.text;
  read.bytes = got.bytes;
  return read;
}

// However the bytes arrive: a byte order mark only at the start is dropped,
// a lone CR ends a line as LF does (and is read as LF), CR LF stays.
TEST(InputBytesTest, TheMarkGoesAndEveryLineEndEndsALine) {
  const struct {
    std::string input;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"\xEF\xBB\xBF" "0.1\r0.2\r\n0.3\n\n0.4", "0.1\n0.2\r\n0.3\n\n0.4", {"1:0.1", "2:0.2", "3:0.3", "4:", "5:0.4"}},
      {"p\r0.01\r0.04\r", "p\n0.01\n0.04\n", {"1:p", "2:0.01", "3:0.04"}},
      {"0.5\r", "0.5\n", {"1:0.5"}},
      {"0.1\xEF\xBB\xBF", "0.1\xEF\xBB\xBF", {"1:0.1\xEF\xBB\xBF"}},  // only at the start
      {"\xEF\xBB\xBF", "", {}},
      {"\xEF\xBB", "\xEF\xBB", {"1:\xEF\xBB"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::stringbuf whole(c.input);
    Trickle trickle(c.input);
    for (std::streambuf* in : {static_cast<std::streambuf*>(&whole), static_cast<std::streambuf*>(&trickle)}) {
      const Read read = read_all(*in);
      EXPECT_EQ(read.text, c.text);
      EXPECT_EQ(read.lines, c.lines);
      EXPECT_EQ(read.bytes, c.input.size());
    }
  }
}

// A line past the limit is refused as soon as it passes it, naming the
// limit and the option; lines up to it are taken, and lines not kept go.
TEST(InputBytesTest, ALineLongerThanTheLimitIsRefusedWhereItPassesIt) {
  std::stringbuf fits(std::string(16, '1') + "\n" + std::string(16, '2'));
  const Read read = read_all(fits, 16, false);
  EXPECT_EQ(read.text, "");
  EXPECT_EQ(read.lines, (std::vector<std::string>{"1:" + std::string(16, '1'), "2:" + std::string(16, '2')}));

  std::stringbuf second("0.5\n" + std::string(2000, 'x'));
  try {
    read_input_text(&second, "--input \"/dev/zero\"", 1024, true, [](std::string_view, std::size_t) {});
    FAIL() << "taken";
  } catch (const InputError& error) {
    EXPECT_EQ(std::string(error.what()),
              "--input \"/dev/zero\", line 2: longer than 1K, the longest line --max-line takes; accepted: text with "
              "shorter lines (this may be no text file), or a larger --max-line SIZE, such as --max-line 1G");
  }
}

TEST(InputBytesTest, SizesAreReadAsSortTakesThem) {
  const struct {
    const char* text;
    std::optional<std::size_t> size;
  } cases[] = {
      {"64M", std::size_t{64} << 20}, {"1g", std::size_t{1} << 30}, {"10", 10},   {"1KiB", 1024},
      {"2kb", 2048},                  {"3T", std::size_t{3} << 40}, {"0", {}},    {"x", {}},
      {"5Q", {}},                     {"1.5M", {}},                 {"-1M", {}},  {"M", {}},
      {"99999999999T", {}},           {"", {}},                     {"1MiBs", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_size(c.text), c.size);
  }
  EXPECT_EQ(size_text(kDefaultMaxLine), "64M");
  EXPECT_EQ(size_text(1000), "1000");
  EXPECT_EQ(size_text(std::size_t{1} << 30), "1G");
}

// What a file from another system holds is read as it is meant: a plain list
// or a table behind a byte order mark, CR-only line ends.
TEST(InputBytesTest, FilesFromOtherSystemsAreRead) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  } cases[] = {
      {{"adjust", "-f", "csv"}, "\xEF\xBB\xBF" "0.01\n0.02\n",
       "row,p,bonferroni,bonferroni_reject\n1,0.01,0.02,true\n2,0.02,0.04,true\n"},
      {{"adjust", "-f", "csv"}, "0.01\r0.02\r", "row,p,bonferroni,bonferroni_reject\n1,0.01,0.02,true\n2,0.02,0.04,true\n"},
      {{"adjust", "--column", "p", "-f", "csv"}, "p\r0.01\r0.04\r",
       "p,bonferroni,bonferroni_reject\n0.01,0.02,true\n0.04,0.08,false\n"},
      {{"adjust", "--column", "p", "-f", "csv"}, "\xEF\xBB\xBFp,q\r\n0.01,x\r\n",
       "p,q,bonferroni,bonferroni_reject\n0.01,x,0.01,true\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto answer = run_cli(c.args, c.input);
    EXPECT_EQ(answer.status, 0) << answer.err;
    EXPECT_EQ(answer.out, c.out);
  }
}

// A table's rows given back on a terminal hold nothing that acts on it or
// makes the row read other than it is: no control byte, C1 control, invalid
// UTF-8, bidirectional control or other unseen character.
TEST(InputBytesTest, ARowGivenBackOnATerminalShowsUnseenCharactersAsQuestionMarks) {
  const std::string table = "p,name\n0.5,\xE2\x80\xAE" "evil\xE2\x80\x8B\xEF\xBB\xBF\x1b[2J\xc2\x9b\x9b\xC3\xA9\n";
  const auto shown = run_cli({"adjust", "--column", "p", "-f", "csv"}, table, {.out = true});
  EXPECT_EQ(shown.out, "p,name,bonferroni,bonferroni_reject\n0.5,?evil???[2J??\xC3\xA9,0.5,false\n");
  // Not on a terminal, the rows stay exactly as they stood.
  const auto kept = run_cli({"adjust", "--column", "p", "-f", "csv"}, table);
  EXPECT_EQ(kept.out, "p,name,bonferroni,bonferroni_reject\n0.5," + table.substr(11, table.size() - 12) +
                          ",0.5,false\n");
}

// The real binary, with its exit status and the most memory it held.
struct Ran {
  int status = -1;  // the wait status
  long max_kilobytes = 0;
  std::string err;
};

Ran run_binary_with(const std::vector<std::string>& args, const fs::path& err_path,
                    const std::function<void(pid_t)>& meanwhile = nullptr) {
  std::vector<std::string> words{BONFERRONI_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Ran ran;
  if (meanwhile) meanwhile(child);
  rusage usage{};
  if (child > 0 && wait4(child, &ran.status, 0, &usage) == child) ran.max_kilobytes = usage.ru_maxrss;
  ran.err = test_support::read_file(err_path);
  return ran;
}

// A stream without line ends (/dev/zero) ends at the longest line, with a
// message naming the limit and how to raise it, in bounded memory.
TEST(InputBytesTest, AnEndlessInputEndsAtTheLongestLine) {
  const test_support::TempFolder folder("endless");
  const Ran ran = run_binary_with({"adjust", "--input", "/dev/zero"}, folder.path() / "err");
  ASSERT_TRUE(WIFEXITED(ran.status)) << ran.status;
  EXPECT_EQ(WEXITSTATUS(ran.status), 2);
  EXPECT_EQ(ran.err, "bonferroni: --input \"/dev/zero\", line 1: longer than 64M, the longest line --max-line "
                     "takes; accepted: text with shorter lines (this may be no text file), or a larger --max-line "
                     "SIZE, such as --max-line 1G\n");
  // AddressSanitizer keeps freed memory aside: the bound is the program's own.
  if (!test_support::kAddressSanitizer) {
    EXPECT_LT(ran.max_kilobytes, 200 * 1024);
  }
  const Ran raised = run_binary_with({"adjust", "--input", "/dev/zero", "--max-line", "1K"}, folder.path() / "err");
  EXPECT_NE(raised.err.find("longer than 1K,"), std::string::npos) << raised.err;
}

// A large file that is no list of values is refused at its first bad line,
// and one that is no table with the column asked for at its header, without
// being read whole.
TEST(InputBytesTest, AJunkFileIsRefusedAtItsFirstLineUnread) {
  const test_support::TempFolder folder("junk");
  const fs::path binary = folder.path() / "junk.bin";
  const fs::path log = folder.path() / "access.log";
  {
    std::ofstream out(binary, std::ios::binary);
    std::string block(1 << 20, '\0');
    unsigned state = 12345;
    for (char& c : block) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    for (int i = 0; i < 100; ++i) out << block;
    std::ofstream lines(log, std::ios::binary);
    std::string text;
    while (text.size() < (1 << 20)) text += "GET /index.html 200 5120\n";
    for (int i = 0; i < 100; ++i) lines << text;
  }
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"adjust", "--input", binary.string()}, "bonferroni: line 1: \""},
      {{"adjust", "--input", log.string()},
       "bonferroni: line 1, item 1: \"GET\" is not a number; accepted: p-values from 0 to 1"},
      {{"adjust", "--input", log.string(), "--column", "p"},
       "bonferroni: --column: \"p\" is not a column of the header (line 1); accepted: one of its names"},
  };
  // What the program holds to refuse a small input, whatever the build.
  const long baseline = run_binary_with({"adjust", "--input", "/dev/null"}, folder.path() / "err").max_kilobytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Ran ran = run_binary_with(c.args, folder.path() / "err");
    ASSERT_TRUE(WIFEXITED(ran.status)) << ran.status;
    EXPECT_EQ(WEXITSTATUS(ran.status), 2);
    EXPECT_TRUE(ran.err.starts_with(c.says)) << ran.err;
    EXPECT_LT(ran.max_kilobytes, baseline + 32 * 1024) << "the file of 100 MB was read whole";
  }
}

// The file offset of the input file `path` open in process `pid`; -1 before
// it is open.
long long offset_of(pid_t pid, const fs::path& path) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fds, error)) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) != path) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + entry.path().filename().string());
    std::string key;
    long long position = -1;
    info >> key >> position;
    return key == "pos:" ? position : -1;
  }
  return -1;
}

// A file cut short while it is read is not taken for the whole of it.
TEST(InputBytesTest, AFileCutShortWhileItIsReadIsRefused) {
  const test_support::TempFolder folder("cut short");
  const fs::path file = folder.path() / "p values.txt";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 8'000'000; ++i) out << "0.5\n";
  }
  const auto size = static_cast<long long>(fs::file_size(file));
  long long cut = -1;
  const Ran ran = run_binary_with({"adjust", "--input", file.string(), "-f", "csv"}, folder.path() / "err",
                                  [&](pid_t child) {
                                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                                    while (std::chrono::steady_clock::now() < deadline) {
                                      const long long at = offset_of(child, file);
                                      if (at > 0 && at < size) {
                                        fs::resize_file(file, static_cast<std::uintmax_t>(at));
                                        cut = at;
                                        return;
                                      }
                                      std::this_thread::yield();
                                    }
                                  });
  if (cut < 0) GTEST_SKIP() << "the file was read before it could be cut";
  ASSERT_TRUE(WIFEXITED(ran.status)) << ran.status;
  EXPECT_EQ(WEXITSTATUS(ran.status), 2);
  EXPECT_TRUE(ran.err.starts_with("bonferroni: --input \"" + file.string() + "\" changed while it was read: "))
      << ran.err;
}

}  // namespace
}  // namespace bonferroni::cli
