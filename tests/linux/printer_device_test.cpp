/*
 * Drives PrinterDevice from outside and judges it by what reaches the disk. A fixture gives each
 * test a fresh folder, and its tests send bytes through write, end an opening with close or the
 * destructor, then read back the port, the print file, the records of a fake lp script, or the
 * lines from take_notices. Tests that fill a disk, lower a size limit or risk a blocked write run
 * in a child process, which hands its verdict back as an exit status. Tests that change the
 * working directory or signal handling in this process put it back before they end. The last tests
 * check the two functions that turn port status bits and open errors into a PrinterStatus.
 */
#include "linux/printer_device.hpp"

#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "linux/signals.hpp"
#include "support/child_process.hpp"
#include "support/small_disk.hpp"
#include "support/temp_folder.hpp"

namespace bonferroni {
namespace {

namespace fs = std::filesystem;

using test_support::read_file;

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// mode is set. A script written here is therefore complete and no longer open for writing when it
// is run. Text already in the file is replaced, and the mode is set outright, whatever the umask.
void write_file(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, perms);
}

// Mode 0700: the owner's execute bit is what makes a file count as a command in the lookup.
constexpr fs::perms kExecutable = fs::perms::owner_all;
// Mode 0600: readable and writable, so it serves for ports and print files as well as for an lp
// that must be passed over.
constexpr fs::perms kNotExecutable = fs::perms::owner_read | fs::perms::owner_write;

// A stand-in spooler: each job's standard input is saved as job-N, its
// arguments and where its standard output went alongside.
constexpr const char* kFakeSpooler = R"sh(#!/bin/sh
# The signal masks as the spooler started with them, read by the shell itself
# before it starts any command (it blocks signals while it does).
signals=
while IFS= read -r line; do
  case $line in SigBlk:*|SigIgn:*) signals="$signals$line
" ;; esac
done < /proc/$$/status
dir=$(dirname "$0")/..
n=$(ls "$dir" | grep -c '^job-')
printf '%s\n' "$@" > "$dir/args-$n"
out=$(readlink /proc/$$/fd/1)
echo "$out" > "$dir/stdout-$n"
printf '%s' "$signals" > "$dir/signals-$n"
read -r _ _ _ _ _ session _ < /proc/$$/stat
echo "$$ $session" > "$dir/session-$n"
echo "request id is printer-1 (1 file(s))"
cat > "$dir/job-$n"
)sh";

// googletest builds a new fixture object for each test, so job numbers start at 0 again and no
// test sees another's files. `folder` must stay declared before `dir`, which is initialised from
// it.
struct PrinterDeviceTest : ::testing::Test {
  test_support::TempFolder folder{"printer-device"};
  const fs::path dir = folder.path();
  void SetUp() override { fs::create_directory(dir / "bin"); }

  fs::path missing_port() const { return dir / "no-lp0"; }
  // The first entry names a folder that no test creates, so each lookup through this path has to
  // go past a missing entry before it reaches bin.
  std::string search_path() const { return (dir / "empty").string() + ":" + (dir / "bin").string(); }
  // The script finds its record folder as the parent of the one it stands in, so it has to be
  // installed exactly one level below `dir` for job-N and the rest to land there.
  void install_spooler() const { write_file(dir / "bin" / "lp", kFakeSpooler, kExecutable); }
  // Neither of the two levels exists at first. Tests that expect a kept copy thereby also check
  // that the device makes the folders itself.
  std::string state_folder() const { return (dir / "state" / "bonferroni").string(); }
  // The standard printer, its port at `port`, the spooler on the test's path.
  PrinterSetup standard(const std::string& port) const {
    // A port path that exists leads to the port, and a missing one to the spooler, so the argument
    // alone picks the route. Members not named here keep their defaults.
    return PrinterSetup{.destination = {PrinterDestination::Kind::kStandard, port},
                        .search_path = search_path(),
                        .state_folder = state_folder()};
  }

  // Stops at the first byte that is not taken and returns its status; the bytes after it are not
  // sent. An empty string returns kOk without touching the device, so it opens nothing.
  static PrinterStatus send(PrinterDevice& device, const std::string& bytes) {
    for (const char c : bytes) {
      // Where char is signed, a byte such as 0xC9 is negative; the cast passes it on as 201.
      const PrinterStatus status = device.write(static_cast<std::uint8_t>(c));
      if (status != PrinterStatus::kOk) return status;
    }
    return PrinterStatus::kOk;
  }
};

TEST_F(PrinterDeviceTest, ThePortTakesEveryByteRawAndAtOnce) {
  const fs::path port = dir / "lp0";
  write_file(port, "", kNotExecutable);
  PrinterDevice device(standard(port.string()));
  // The length is given because the text holds a NUL at index 6. Built from the bare literal, the
  // string would end there and the four high and control bytes after it would go untested.
  const std::string bytes("E/w\n\r\n\0\x07\xC9\xCD\xFF", 11);

  // One byte goes alone first, so that the file can be read between two writes. Had all eleven
  // been sent together, a buffer flushed at the end would look the same.
  ASSERT_EQ(device.write(static_cast<std::uint8_t>(bytes[0])), PrinterStatus::kOk);
  EXPECT_EQ(read_file(port), "E");  // unbuffered: on the device before the next byte

  ASSERT_EQ(send(device, bytes.substr(1)), PrinterStatus::kOk);
  EXPECT_EQ(read_file(port), bytes);
  device.close();
  // The second look shows that closing adds nothing of its own, such as a form feed or a line end.
  EXPECT_EQ(read_file(port), bytes);
}

TEST_F(PrinterDeviceTest, AJobTheSpoolerRefusesIsKeptInTheStateFolderAndTold) {
  // This lp reads its whole input before it fails, so the refusal comes from the exit status and
  // not from a broken pipe. What it writes to standard error must turn up in the notice, without
  // its line end.
  write_file(dir / "bin" / "lp", "#!/bin/sh\ncat > /dev/null\necho 'no default destination' >&2\nexit 1\n",
             kExecutable);
  PrinterDevice device(standard(missing_port().string()));
  // The bytes mix CR LF, a bare LF and a high byte, so a copy that was translated on its way to
  // the state folder would differ from the 27 sent.
  const std::string job("E/w alpha\r\n   =  3.1693\n\r\n\xC9", 27);
  ASSERT_EQ(send(device, job), PrinterStatus::kOk);
  EXPECT_EQ(device.close(), PrinterStatus::kIoError);
  EXPECT_EQ(device.close(), PrinterStatus::kOk);  // nothing left to hand over

  const std::vector<std::string> notices = device.take_notices();
  ASSERT_EQ(notices.size(), 1u);
  const std::string told =
      "bonferroni: the print job was not printed: lp refused the job (exit status 1): no default destination; "
      "its text is kept in ";
  // This must be an assertion that ends the test: the path is cut out after the prefix, and with
  // another prefix the cut would yield a meaningless path or throw.
  ASSERT_EQ(notices[0].substr(0, told.size()), told);
  // The kept file's name is the device's choice, so it is taken from the notice. That also proves
  // that the path the user is told leads to the copy.
  const fs::path kept = notices[0].substr(told.size());
  EXPECT_EQ(kept.parent_path(), state_folder());
  EXPECT_EQ(read_file(kept), job);
  EXPECT_TRUE(device.take_notices().empty());  // told once
}

TEST_F(PrinterDeviceTest, AJobThatCannotBeKeptEitherIsToldSo) {
  // With nothing on standard error, the notice ends its reason at the exit status and has no colon
  // with a text after it.
  write_file(dir / "bin" / "lp", "#!/bin/sh\nexit 1\n", kExecutable);
  // Creating state/bonferroni beneath a plain file fails with ENOTDIR, which is the "Not a
  // directory" expected in the notice.
  write_file(dir / "state", "", kNotExecutable);  // a file where the folder would go
  PrinterDevice device(standard(missing_port().string()));
  ASSERT_EQ(send(device, "x\r\n"), PrinterStatus::kOk);
  EXPECT_EQ(device.close(), PrinterStatus::kIoError);
  // Kept nowhere, the copy itself follows the notice, line by line.
  EXPECT_EQ(device.take_notices(),
            (std::vector<std::string>{"bonferroni: the print job was not printed: lp refused the job (exit status 1); "
                                      "it could not be kept either: " +
                                          (dir / "state" / "bonferroni").string() + ": Not a directory; here it is:",
                                      "x"}));
}

// A link planted where the state folder goes does not take the copy anywhere.
TEST_F(PrinterDeviceTest, AStateFolderThatIsALinkKeepsNoCopyAndTheNoticeSaysWhy) {
  write_file(dir / "bin" / "lp", "#!/bin/sh\nexit 1\n", kExecutable);
  fs::create_directory(dir / "planted");
  fs::create_directory(dir / "state");
  // Only the last component is a link; `state` above it is a real folder. The link's target exists
  // and is writable, so keeping the copy would succeed if the link were followed.
  fs::create_directory_symlink(dir / "planted", state_folder());
  PrinterDevice device(standard(missing_port().string()));
  ASSERT_EQ(send(device, "x\r\n"), PrinterStatus::kOk);
  EXPECT_EQ(device.close(), PrinterStatus::kIoError);
  EXPECT_EQ(device.take_notices(),
            (std::vector<std::string>{"bonferroni: the print job was not printed: lp refused the job (exit status 1); "
                                      "it could not be kept either: " +
                                          state_folder() +
                                          " is a symbolic link; copies are kept only in a real folder of your own "
                                          "(remove the link and it is made anew); here it is:",
                                      "x"}));
  // The notice alone could be right while a file was still left behind the link, so the target is
  // checked too.
  EXPECT_TRUE(fs::is_empty(dir / "planted"));
}

TEST_F(PrinterDeviceTest, AStateFolderFromTheEnvironmentIsToldWithoutItsControlBytes) {
  write_file(dir / "bin" / "lp", "#!/bin/sh\nexit 1\n", kExecutable);
  // Both wordings of the notice carry the folder's path, one when the copy is kept and one when it
  // is not, so both are tried with an escape byte in that path.
  for (const bool keepable : {true, false}) {
    SCOPED_TRACE(keepable ? "kept" : "not kept");
    const fs::path odd = dir / (keepable ? "state\x1b[2J" : "file\x1b[2J");
    if (!keepable) write_file(odd, "", kNotExecutable);  // a file where the folder would go
    PrinterSetup setup = standard(missing_port().string());
    setup.state_folder = (odd / "bonferroni").string();
    PrinterDevice device(setup);
    ASSERT_EQ(send(device, "x\r\n"), PrinterStatus::kOk);
    EXPECT_EQ(device.close(), PrinterStatus::kIoError);
    const std::vector<std::string> notices = device.take_notices();
    // A kept copy takes one line. One that is not kept takes two: the reason, then the job's
    // single line "x".
    ASSERT_EQ(notices.size(), keepable ? 1u : 2u);
    EXPECT_EQ(notices[0].find('\x1b'), std::string::npos) << notices[0];
    // Only the escape byte is replaced, by a question mark: "state", ESC, "[2J" is told as
    // "state?[2J". The rest of the path stays readable.
    EXPECT_NE(notices[0].find((keepable ? "state" : "file") + std::string("?[2J/bonferroni")), std::string::npos)
        << notices[0];
  }
}

TEST_F(PrinterDeviceTest, APortThatRefusesAWriteWithoutAReportIsUnavailable) {
  // /dev/full refuses every write and answers no printer status.
  PrinterDevice device(standard("/dev/full"));
  // The spooler is there to be found, yet the byte is still refused: once the port has been
  // opened, a failed write does not turn the job over to lp.
  install_spooler();
  EXPECT_EQ(device.write('x'), PrinterStatus::kUnavailable);
  EXPECT_EQ(device.take_notices(),
            std::vector<std::string>{"bonferroni: the printer /dev/full refused a byte: No space left on device"});
}

TEST_F(PrinterDeviceTest, WithoutAPortTheBytesGoToTheSpoolerAsOneRawJobOnClose) {
  install_spooler();
  PrinterDevice device(standard(missing_port().string()));
  const std::string line("For probability .010000\n\r\n\xC9", 27);

  ASSERT_EQ(send(device, line), PrinterStatus::kOk);
  // With a spooler, kOk from write means only that the byte was collected. Whether the job went
  // through is known at close, which is why close has a status of its own.
  EXPECT_FALSE(fs::exists(dir / "job-0"));  // nothing handed over before the close
  EXPECT_EQ(device.close(), PrinterStatus::kOk);

  EXPECT_EQ(read_file(dir / "job-0"), line);
  // The script prints one argument on each line, so this pins their number and order as well as
  // their text. "raw" asks the spooler to pass the bytes on without filtering them.
  EXPECT_EQ(read_file(dir / "args-0"), "-s\n-o\nraw\n");
  // The script prints a request line as lp does. Sent to the program's own standard output, that
  // line would land in the middle of the page.
  EXPECT_EQ(read_file(dir / "stdout-0"), "/dev/null\n");
  // Looking for the port must not create it, or the next write would find a plain file there and
  // take it for the printer.
  EXPECT_FALSE(fs::exists(missing_port()));
}

// The mask of `signal` in a "SigBlk:" or "SigIgn:" line of /proc/PID/status.
bool signal_in_line(const std::string& status, const std::string& field, int signal) {
  const std::size_t at = status.find(field + ":");
  // A field that is not found counts as set. The callers expect false, so an empty or misread
  // status file fails the test instead of passing it.
  if (at == std::string::npos) return true;
  // stoull skips the tab after the colon and stops at the line end, so just this field's
  // hexadecimal mask is read, even with more lines after it.
  const unsigned long long mask = std::stoull(status.substr(at + field.size() + 1), nullptr, 16);
  // Bit 0 stands for signal 1. SIGPIPE is 13 on Linux, so it is bit 12: a mask of 1000 in
  // hexadecimal gives true, and one of 800 gives false.
  return (mask >> (signal - 1)) & 1u;
}

TEST_F(PrinterDeviceTest, TheSpoolerStartsWithNoSignalBlockedOrIgnored) {
  // The program ignores SIGPIPE and blocks signals around its waits; the
  // spooler must not inherit either.
  install_spooler();
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  struct sigaction found{};
  // The disposition found is saved in the same call, because both it and the mask below belong to
  // the whole test process and later tests run in it.
  sigaction(SIGPIPE, &ignore, &found);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigset_t mask;
  sigprocmask(SIG_BLOCK, &blocked, &mask);
  {
    PrinterDevice device(standard(missing_port().string()));
    // A check that does not end the test, on purpose: returning from here would leave SIGPIPE
    // ignored and SIGINT blocked for the tests that follow.
    EXPECT_EQ(send(device, "x"), PrinterStatus::kOk);
  }
  // The device's scope has ended by now, so its destructor handed the job over while SIGINT was
  // still blocked. Restoring the mask any earlier would leave nothing for the spooler to inherit.
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGPIPE, &found, nullptr);

  const std::string status = read_file(dir / "signals-0");
  EXPECT_FALSE(signal_in_line(status, "SigIgn", SIGPIPE)) << status;
  EXPECT_FALSE(signal_in_line(status, "SigBlk", SIGINT)) << status;
}

TEST_F(PrinterDeviceTest, TheSpoolerLeadsASessionOfItsOwn) {
  // Out of the program's session and process group, neither the hang-up of
  // the program's terminal nor a key's signal can end it.
  install_spooler();
  {
    PrinterDevice device(standard(missing_port().string()));
    EXPECT_EQ(send(device, "x"), PrinterStatus::kOk);
  }
  std::istringstream ids(read_file(dir / "session-0"));
  pid_t pid = 0;
  pid_t session = 0;
  ids >> pid >> session;
  // A process whose session number equals its own process number is the leader of that session.
  EXPECT_EQ(session, pid);
  // The comparison with the test's own session rules out one that was merely passed down.
  EXPECT_NE(session, ::getsid(0));
}

TEST_F(PrinterDeviceTest, EachOpeningOfTheChannelIsAJobOfItsOwn) {
  install_spooler();
  {
    PrinterDevice device(standard(missing_port().string()));
    ASSERT_EQ(send(device, "first\r\n"), PrinterStatus::kOk);
    device.close();
    device.close();  // closing a closed channel sends nothing
    // Writing after a close opens the channel again, with no call needed in between.
    ASSERT_EQ(send(device, "second\r\n"), PrinterStatus::kOk);
  }  // the destructor closes, handing over the second job

  EXPECT_EQ(read_file(dir / "job-0"), "first\r\n");
  EXPECT_EQ(read_file(dir / "job-1"), "second\r\n");
  // An empty job from the repeated close would have taken the number 1 and pushed the second text
  // to job-2, so the three checks together show that there were exactly two jobs.
  EXPECT_FALSE(fs::exists(dir / "job-2"));
}

TEST_F(PrinterDeviceTest, AChannelClosedWithNothingWrittenStartsNoJob) {
  install_spooler();
  {
    PrinterDevice device(standard(missing_port().string()));
    // Opening is left to the first write, so this close has nothing to hand over, and the
    // installed spooler must not be given an empty job.
    device.close();
  }
  EXPECT_FALSE(fs::exists(dir / "job-0"));
}

TEST_F(PrinterDeviceTest, WithNeitherPortNorSpoolerEveryWriteIsUnavailable) {
  const struct {
    const char* name;
    void (*prepare)(const fs::path& bin);
  } cases[] = {
      {"no lp at all", [](const fs::path&) {}},
      {"lp not executable", [](const fs::path& bin) { write_file(bin / "lp", kFakeSpooler, kNotExecutable); }},
      {"lp a directory", [](const fs::path& bin) { fs::create_directory(bin / "lp"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves its own kind of `lp`, a file or a directory, so bin is built anew before
    // the next.
    fs::remove_all(dir / "bin");
    fs::create_directory(dir / "bin");
    c.prepare(dir / "bin");
    // A new device for each case, as the notice is given once per device. Two refused writes below
    // must still leave a single line.
    PrinterDevice device(standard(missing_port().string()));
    EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);
    EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);  // stays closed, tries again
    device.close();
    // The page says only "Device unavailable"; the line after it says what
    // is missing and how to print all the same, once.
    EXPECT_EQ(device.take_notices(),
              std::vector<std::string>{"bonferroni: no printer: " + missing_port().string() +
                                       ": No such file or directory, and no lp (the print spooler's command) on the "
                                       "PATH; to print to a file, start bonferroni with --printer file:PATH"});
  }
}

TEST_F(PrinterDeviceTest, AQueueWithoutTheSpoolerIsUnavailableAndToldHowToPrintToAFile) {
  PrinterSetup setup = standard(missing_port().string());
  // A queue is reached only through lp, so the notice names the queue and says nothing of the
  // port, although the setup started out with one.
  setup.destination = {PrinterDestination::Kind::kQueue, "office"};
  PrinterDevice device(setup);
  EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);
  EXPECT_EQ(device.take_notices(),
            std::vector<std::string>{"bonferroni: the queue office needs lp (the print spooler's command) on the "
                                     "PATH; to print to a file, start bonferroni with --printer file:PATH"});
}

TEST_F(PrinterDeviceTest, TheSpoolerFoundLaterIsUsedByTheNextWrite) {
  // The spooler is missing when the device is built and at its first write. The second write
  // succeeds only if the search path is looked through again each time the channel is opened.
  PrinterDevice device(standard(missing_port().string()));
  EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);
  install_spooler();
  EXPECT_EQ(device.write('b'), PrinterStatus::kOk);
  device.close();
  // The job is "b" alone: the refused 'a' was not held back to be printed later.
  EXPECT_EQ(read_file(dir / "job-0"), "b");
}

TEST_F(PrinterDeviceTest, FindOnPathTakesTheFirstExecutableInOrder) {
  for (const char* sub : {"one", "two", "three"}) fs::create_directory(dir / sub);
  write_file(dir / "one" / "lp", "", kNotExecutable);
  write_file(dir / "two" / "lp", "", kExecutable);
  write_file(dir / "three" / "lp", "", kExecutable);
  const std::string one = (dir / "one").string();
  const std::string two = (dir / "two").string();
  const std::string three = (dir / "three").string();

  // The `lp` in "one" is passed over for want of an execute bit, and the search goes on to "two"
  // instead of giving up. "three" would do as well but comes later.
  EXPECT_EQ(find_on_path("lp", one + ":" + two + ":" + three), two + "/lp");
  EXPECT_EQ(find_on_path("lp", three + ":" + two), three + "/lp");
  // Nothing found is an empty string, not an error.
  EXPECT_EQ(find_on_path("lp", one), "");
  EXPECT_EQ(find_on_path("lpr", one + ":" + two), "");
}

TEST_F(PrinterDeviceTest, FindOnPathNeverTakesAProgramFromARelativeEntry) {
  // An `lp` planted in the directory the program is started from, and one in
  // a directory reached by a relative name, must never be run.
  fs::create_directories(dir / "here" / "sub");
  write_file(dir / "here" / "lp", kFakeSpooler, kExecutable);
  write_file(dir / "here" / "sub" / "lp", kFakeSpooler, kExecutable);
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end. The checks in between are the kind that do not end the test, so the last line is reached
  // even when one fails.
  const fs::path started_in = fs::current_path();
  // The relative entries below are resolved from here, and "." , "sub" and "../here" then each
  // lead to an executable `lp`. Without this step they would find nothing and prove nothing.
  fs::current_path(dir / "here");
  const std::string bin = (dir / "bin").string();
  const struct {
    const char* name;
    // An empty entry in a search path traditionally means the current directory, hence the cases
    // with a leading, a middle and a trailing colon.
    std::string path;
  } cases[] = {
      {"empty path", ""},
      {"dot", "."},
      {"dot slash", "./"},
      {"relative", "sub"},
      {"dot relative", "./sub"},
      {"parent relative", "../here"},
      {"leading empty entry", ":" + bin},
      {"middle empty entry", bin + "::" + bin},
      {"trailing empty entry", bin + ":"},
      {"dot before bin", ".:" + bin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // bin holds no `lp` yet, so an entry that was wrongly accepted shows up as a result that is
    // not empty.
    EXPECT_EQ(find_on_path("lp", c.path), "");
  }
  // With an `lp` in the absolute entry that one is found, wherever it stands.
  install_spooler();
  // A relative entry is skipped and does not end the search: ".:sub:" and then bin gives the one
  // in bin, though the first two hold an `lp` too.
  EXPECT_EQ(find_on_path("lp", ".:sub:" + bin), bin + "/lp");
  EXPECT_EQ(find_on_path("lp", ":" + bin), bin + "/lp");
  fs::current_path(started_in);
}

TEST_F(PrinterDeviceTest, AnLpInTheStartingDirectoryIsNoSpooler) {
  fs::create_directory(dir / "cwd");
  write_file(dir / "cwd" / "lp", kFakeSpooler, kExecutable);
  const fs::path started_in = fs::current_path();
  fs::current_path(dir / "cwd");
  {
    // The empty entry, the dot and a missing folder leave no usable entry. This takes the rule
    // through the device itself, where a mistake would run the script and leave a job-0.
    PrinterDevice device(PrinterSetup{.destination = {PrinterDestination::Kind::kStandard, missing_port().string()}, .search_path = ":.:" + (dir / "empty").string(), .state_folder = state_folder()});
    EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);
  }
  fs::current_path(started_in);
  EXPECT_FALSE(fs::exists(dir / "job-0"));
}

TEST_F(PrinterDeviceTest, AQueueGoesToTheSpoolerWithItsNameAndNeverToThePort) {
  install_spooler();
  const fs::path port = dir / "lp0";
  // The port exists and could be written, so an empty port at the end means that it was passed
  // over and not that it was out of reach.
  write_file(port, "", kNotExecutable);
  PrinterSetup setup = standard(port.string());
  setup.destination = {PrinterDestination::Kind::kQueue, "office"};
  {
    PrinterDevice device(setup);
    ASSERT_EQ(send(device, "x\r\n"), PrinterStatus::kOk);
    EXPECT_EQ(device.close(), PrinterStatus::kOk);
  }
  // The queue's name follows -d as an argument of its own, after the three that each job gets.
  EXPECT_EQ(read_file(dir / "args-0"), "-s\n-o\nraw\n-d\noffice\n");
  EXPECT_EQ(read_file(dir / "job-0"), "x\r\n");
  EXPECT_EQ(read_file(port), "");
}

TEST_F(PrinterDeviceTest, AFileIsAppendedToByteByByte) {
  const fs::path file = dir / "copies.prn";
  write_file(file, "before\r\n", kNotExecutable);
  PrinterSetup setup = standard(missing_port().string());
  setup.destination = {PrinterDestination::Kind::kFile, file.string()};
  PrinterDevice device(setup);
  const std::string bytes("line\n\r\n\0\xC9", 9);
  ASSERT_EQ(device.write('l'), PrinterStatus::kOk);
  // Read before the close: the first byte stands after the old text already, so the file was
  // neither emptied nor buffered.
  EXPECT_EQ(read_file(file), "before\r\nl");  // unbuffered, after what was there
  ASSERT_EQ(send(device, bytes.substr(1)), PrinterStatus::kOk);
  EXPECT_EQ(device.close(), PrinterStatus::kOk);
  // The second opening appends as well, so the earlier copy stays in front of "again".
  ASSERT_EQ(send(device, "again"), PrinterStatus::kOk);
  device.close();
  EXPECT_EQ(read_file(file), "before\r\n" + bytes + "again");

  const fs::path made = dir / "made.prn";  // a missing file is made
  setup.destination.name = made.string();
  PrinterDevice making(setup);
  ASSERT_EQ(send(making, "new"), PrinterStatus::kOk);
  EXPECT_EQ(read_file(made), "new");
}

// A file that stops taking bytes part way through a copy (a full disk, a size
// limit) is given back as it was, and the whole copy is kept elsewhere, or,
// when that disk is the full one too, shown on standard error: nothing of it
// is lost, and the notice says why.
TEST_F(PrinterDeviceTest, AFileThatRefusesAByteIsGivenBackAndTheWholeCopyKept) {
  // Distinct from the child's own results 0 and 1, so a machine that cannot set up the limit is
  // told apart from a failed check.
  constexpr int kNoSmallDisk = 77;
  constexpr std::size_t kDisk = 4096;
  // 4086 bytes leave room for 10 more below the limit. The job has 27, so the file takes ten of
  // them and refuses the eleventh, and those ten are what has to be taken out again.
  const std::string before(kDisk - 10, 'b');
  const std::string job("E/w alpha\r\n   =  3.1693\n\r\n\xC9", 27);
  const fs::path small = dir / "small";
  const struct {
    const char* name;
    bool (*fill)(const fs::path& small, std::size_t bytes);  // in the child: the disk's limit
    // In the case without a file, the refusal comes when the file is to be made. That too counts
    // as a full disk, with the whole job kept, and not as a file that cannot be opened.
    bool file_there;                                           // the file holds `before`, else it is not there
    fs::path state;                                            // where the copy is kept
    const char* why;
  } cases[] = {
      {"a full disk", [](const fs::path& at, std::size_t bytes) { return test_support::mount_small_disk(at, bytes); },
       true, dir / "state" / "bonferroni", "No space left on device"},
      {"a full disk holding the state folder too",
       [](const fs::path& at, std::size_t bytes) { return test_support::mount_small_disk(at, bytes); }, true,
       small / "state" / "bonferroni", "No space left on device"},
      {"a disk with no room for one more file",
       [](const fs::path& at, std::size_t bytes) { return test_support::mount_small_disk(at, bytes, 1); }, false,
       dir / "state" / "bonferroni", "No space left on device"},
      {"a size limit",
       [](const fs::path&, std::size_t bytes) {
         // The limit's signal would end the process; the write fails instead.
         signal(SIGXFSZ, SIG_IGN);
         // Soft and hard limit are both 4096 and hold for each file the child writes. The 27 bytes
         // of the kept copy and the 4086 of the report to the parent stay below it.
         const rlimit limit{bytes, bytes};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
       },
       true, dir / "state" / "bonferroni", "File too large"},
  };
  std::string skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(small);
    fs::remove_all(dir / "state");
    fs::create_directory(small);
    const fs::path file = small / "copies.prn";
    // The limits, the signal disposition and the mount are set up in a child, so they end with it
    // and the next case starts clean.
    const int status = test_support::in_child([&] {
      if (!c.fill(small, kDisk)) return kNoSmallDisk;
      if (c.file_there) write_file(file, before, kNotExecutable);
      PrinterSetup setup = standard(missing_port().string());
      setup.destination = {PrinterDestination::Kind::kFile, file.string()};
      setup.state_folder = c.state.string();
      PrinterDevice device(setup);
      // Each write of the job returns kOk, even those after the refusal; only close tells of it.
      // The statement that prints thus runs to its end and the copy can be kept whole.
      if (send(device, job) != PrinterStatus::kOk || device.close() != PrinterStatus::kIoError) return 1;
      std::string told;
      for (const std::string& line : device.take_notices()) told += line + "\n";
      std::ofstream(dir / "told", std::ios::binary) << told;
      // The small disk is the child's alone: what stands on it is read here.
      std::ofstream(dir / "file", std::ios::binary) << read_file(file);
      std::error_code missing;
      // With an error code, a state folder that was never made gives the end iterator, so the
      // count is 0 instead of an exception in the child.
      std::ofstream(dir / "left") << std::distance(fs::directory_iterator(c.state, missing), fs::directory_iterator());
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoSmallDisk) {
      skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
      // A case that cannot be set up does not stop the others. The names are collected, and the
      // test is marked as skipped only after the rest have been checked.
      continue;
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The old text must be back to the byte: ten more would mean that the start of the job was
    // left in the file.
    EXPECT_EQ(read_file(dir / "file"), c.file_there ? before : "") << "the file holds a torn copy";
    const std::string told = read_file(dir / "told");
    const std::string head = "bonferroni: the print job was not written to " + file.string() + ": " + c.why + "; ";
    ASSERT_TRUE(told.starts_with(head)) << told;
    const std::string rest = told.substr(head.size());
    if (c.state.string().starts_with(small.string())) {
      const std::string kept_not = "it could not be kept either: " + c.state.string() + "/print-";
      ASSERT_TRUE(rest.starts_with(kept_not)) << told;
      // Shown on the terminal, the job becomes text: the carriage returns are gone, the empty line
      // stays, and byte 0xC9 appears as U+2554, its character in code page 437.
      const std::string tail = std::string(".prn: ") + c.why + "; here it is:\nE/w alpha\n   =  3.1693\n\n\u2554\n";
      EXPECT_TRUE(rest.ends_with(tail)) << told;
      // The state folder may well be made on the small disk, but a copy cut short must not remain
      // in it, where it could pass for the whole job.
      EXPECT_EQ(read_file(dir / "left"), "0") << "a torn copy stays in the state folder";
    } else {
      const std::string kept = "its text is kept in ";
      ASSERT_TRUE(rest.starts_with(kept)) << told;
      // One less than what remains, because the child ended each notice with a line feed that is
      // no part of the path.
      const fs::path copy = rest.substr(kept.size(), rest.size() - kept.size() - 1);
      EXPECT_EQ(copy.parent_path(), c.state);
      EXPECT_EQ(read_file(copy), job);
      EXPECT_EQ(read_file(dir / "left"), "1");
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "no file system of its own for a test here: " << skipped;
}

// Bytes that a file took before it refused one are part of the kept copy,
// and only the refused opening's bytes leave the file.
TEST_F(PrinterDeviceTest, AFileRefusingLaterKeepsEveryByteOfThatOpeningOnce) {
  const fs::path file = dir / "copies.prn";
  write_file(file, "before\r\n", kNotExecutable);
  const int status = test_support::in_child([&] {
    PrinterSetup setup = standard(missing_port().string());
    setup.destination = {PrinterDestination::Kind::kFile, file.string()};
    setup.state_folder = state_folder();
    PrinterDevice device(setup);
    // The child returns a different number for each step that fails, so the exit status in the
    // parent's message tells which one it was.
    if (send(device, "first\r\n") != PrinterStatus::kOk || device.close() != PrinterStatus::kOk) return 1;
    if (send(device, "second\r\n") != PrinterStatus::kOk) return 2;
    signal(SIGXFSZ, SIG_IGN);
    // The limit is set to the size reached so far: 8 bytes of "before", 7 of "first" and 8 of
    // "second" make 23. The first byte of "third" is then refused in the middle of an opening,
    // after bytes that were already in the file.
    const auto size = static_cast<rlim_t>(fs::file_size(file));
    const rlimit limit{size, size};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    // The kept copy has 15 bytes, within the limit of 23 that holds for it too, so saving it is
    // not hindered by what stopped the file.
    if (send(device, "third\r\n") != PrinterStatus::kOk || device.close() != PrinterStatus::kIoError) return 4;
    return device.take_notices().size() == 1 ? 0 : 5;
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The "second" line had been written and is taken out again, back to 15 bytes. "first" stays, as
  // its opening had been closed with success.
  EXPECT_EQ(read_file(file), "before\r\nfirst\r\n");
  const std::vector<fs::path> kept{fs::directory_iterator(state_folder()), fs::directory_iterator()};
  ASSERT_EQ(kept.size(), 1u);
  // The bytes from before the refusal come first and appear once, neither lost nor doubled.
  EXPECT_EQ(read_file(kept[0]), "second\r\nthird\r\n");
}

TEST_F(PrinterDeviceTest, ANamedDeviceOrFileThatCannotBeOpenedIsUnavailableWithoutTheSpooler) {
  // The spooler is ready to take over, so the missing job-0 at the end shows that only the
  // standard printer falls back to it. A destination the user named is not replaced by another.
  install_spooler();
  const struct {
    const char* name;
    PrinterDestination destination;
    std::string told;
  } cases[] = {
      {"device", {PrinterDestination::Kind::kDevice, (dir / "no-usb-lp0").string()},
       "bonferroni: the printer " + (dir / "no-usb-lp0").string() + " cannot be opened: No such file or directory"},
      {"file", {PrinterDestination::Kind::kFile, (dir / "no-folder" / "copies.prn").string()},
       "bonferroni: the print file " + (dir / "no-folder" / "copies.prn").string() +
           " cannot be opened: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterSetup setup = standard(missing_port().string());
    setup.destination = c.destination;
    PrinterDevice device(setup);
    EXPECT_EQ(device.write('a'), PrinterStatus::kUnavailable);
    device.close();
    EXPECT_EQ(device.take_notices(), std::vector<std::string>{c.told}) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir / "job-0"));
}

TEST_F(PrinterDeviceTest, ANamedDeviceTakesEveryByteAtOnce) {
  const fs::path device_node = dir / "usb-lp0";
  write_file(device_node, "", kNotExecutable);
  PrinterSetup setup = standard(missing_port().string());
  setup.destination = {PrinterDestination::Kind::kDevice, device_node.string()};
  PrinterDevice device(setup);
  ASSERT_EQ(send(device, "ab"), PrinterStatus::kOk);
  // Read while the device is still open, so the bytes cannot have waited for a close.
  EXPECT_EQ(read_file(device_node), "ab");
}

// A device that never takes its bytes, or a FIFO nobody reads, must not hold
// the page: each case runs in a child, so that a write that blocks shows as a
// child that hung.
struct StuckDeviceTest : PrinterDeviceTest {
  fs::path fifo;
  int reader = -1;  // held open, never read: the pipe fills and stays full
  void SetUp() override {
    // The base must run first; overriding it without this call would leave the tests without their
    // bin folder.
    PrinterDeviceTest::SetUp();
    fifo = dir / "stuck";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  }
  void TearDown() override {
    if (reader >= 0) ::close(reader);
  }
  // Without O_NONBLOCK, opening a FIFO to read waits for a writer and the test itself would hang.
  // The descriptor passes to the forked children, and as long as it is open their writes fill the
  // pipe instead of failing for want of a reader.
  void hold_reader() { reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
  PrinterSetup stuck(PrinterDestination::Kind kind, std::chrono::milliseconds bound) const {
    PrinterSetup setup = standard(missing_port().string());
    // The kind is the caller's, so the same FIFO can be named as a device, which may wait up to
    // the bound, or as a print file, which must not wait.
    setup.destination = {kind, fifo.string()};
    setup.device_bound = bound;
    return setup;
  }
  // Writes until a byte is refused; that byte's status.
  static PrinterStatus fill(PrinterDevice& device, const KeepWaiting& keep_waiting = [] { return true; }) {
    // About four million bytes, far above the 65536 that a Linux pipe holds by default. The end of
    // the loop is a stop for a device that refuses nothing; the kOk it gives then is a failure to
    // each caller.
    for (int i = 0; i < (1 << 22); ++i) {
      const PrinterStatus status = device.write('x', keep_waiting);
      if (status != PrinterStatus::kOk) return status;
    }
    return PrinterStatus::kOk;
  }
  static void expect_exit_zero(int status) {
    // Checked first, since an exit status means something only for a child that exited.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
};

TEST_F(StuckDeviceTest, AFileThatIsNoRegularFileIsUnavailableWithoutWaitingForAReader) {
  // The order matters, as the reader stays open once it is held. Without one, a plain open for
  // writing would wait for ever; with one it would succeed, so the refusal has to come from what
  // the file is.
  for (const bool read_somewhere : {false, true}) {
    SCOPED_TRACE(read_somewhere ? "a reader" : "no reader");
    if (read_somewhere) hold_reader();
    expect_exit_zero(test_support::in_child([&] {
      PrinterDevice device(stuck(PrinterDestination::Kind::kFile, std::chrono::milliseconds(100)));
      return device.write('a') == PrinterStatus::kUnavailable ? 0 : 1;
    }));
  }
}

TEST_F(StuckDeviceTest, ADeviceThatTakesNoMoreIsNotReadyOnceTheBoundRunsOut) {
  hold_reader();
  expect_exit_zero(test_support::in_child([&] {
    PrinterDevice device(stuck(PrinterDestination::Kind::kDevice, std::chrono::milliseconds(200)));
    // Taken before the filling, so the time measured is at least that of the last wait. A steady
    // clock cannot be set back during it.
    const auto started = std::chrono::steady_clock::now();
    if (fill(device) != PrinterStatus::kNotReady) return 1;
    // The wait was the bound's, not a write that gave up at once.
    return std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(200) ? 0 : 2;
  }));
}

TEST_F(StuckDeviceTest, ASignalTheWatchActsOnEndsTheWaitAndTheBreakDoesNot) {
  hold_reader();
  expect_exit_zero(test_support::in_child([&] {
    // The handlers must be in place before the signal is raised, or its default action would end
    // the child.
    SignalHandlers handlers(CrashRestore{});
    // A break noted before: the byte still waits its bound, and the break
    // stays for the statement after it.
    raise(SIGINT);
    {
      PrinterDevice device(stuck(PrinterDestination::Kind::kDevice, std::chrono::milliseconds(300)));
      const auto started = std::chrono::steady_clock::now();
      if (fill(device) != PrinterStatus::kNotReady) return 1;
      if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(300)) return 2;
      // The break was noted before the first byte, and the wait neither acted on it nor used it
      // up.
      if (take_signal_events(kBreakEvent) != kBreakEvent) return 3;
    }
    // A request to end while the byte waits: the watch says no at once.
    PrinterDevice device(stuck(PrinterDestination::Kind::kDevice, std::chrono::seconds(15)));
    // The signal comes from a second thread because the main one is held in a write by then.
    std::thread ender([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(getpid(), SIGTERM);
    });
    // Counted to show that the watch was asked at all; a wait that ended for some other reason
    // would leave it at 0.
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    const PrinterStatus status = fill(device, [&] {
      ++asked;
      return !signal_event_noted(kTerminateEvent);
    });
    // Joined before any return: destroying a thread that can still be joined would terminate the
    // child and hide the result.
    ender.join();
    if (status != PrinterStatus::kNotReady || asked == 0) return 4;
    // The signal comes after 0.3 s and the bound is 15 s, so ending within 10 s can only be the
    // watch's doing, with ample room for a slow machine.
    return std::chrono::steady_clock::now() - started < std::chrono::seconds(10) ? 0 : 5;
  }));
}

// The conditions are taken in order: paper out, then not selected, then the error line. Selected
// with the error bit set is a port reporting nothing wrong, so a write that failed all the same is
// a plain I/O error. Busy and acknowledge change none of the results here.
TEST(PrinterPortReport, TheStatusByteNamesTheCondition) {
  const struct {
    int status;
    PrinterStatus expected;
  } cases[] = {
      {LP_POUTPA | LP_PSELECD | LP_PERRORP, PrinterStatus::kOutOfPaper},
      {LP_POUTPA, PrinterStatus::kOutOfPaper},  // paper out outranks off line and error
      {LP_PERRORP, PrinterStatus::kNotReady},   // not selected: off line
      {LP_PBUSY | LP_PERRORP, PrinterStatus::kNotReady},
      {0, PrinterStatus::kNotReady},
      {LP_PSELECD, PrinterStatus::kFault},  // the error line is active low
      {LP_PSELECD | LP_PBUSY | LP_PACK, PrinterStatus::kFault},
      {LP_PSELECD | LP_PERRORP, PrinterStatus::kIoError},
      {LP_PSELECD | LP_PERRORP | LP_PBUSY, PrinterStatus::kIoError},
  };
  for (const auto& c : cases) {
    // The trace shows the byte in decimal: the first row is 0x20, 0x10 and 0x08 together, so 56.
    SCOPED_TRACE(c.status);
    EXPECT_EQ(status_from_port_report(c.status), c.expected);
  }
}

TEST(PrinterPortReport, AnOpenRefusedByThePrinterIsItsConditionOtherwiseThereIsNoPort) {
  // The kernel's printer driver can refuse the open itself when the printer is out of paper or off
  // line. The port is there in that case, so the result is a printer status.
  EXPECT_EQ(status_from_open_error(ENOSPC), PrinterStatus::kOutOfPaper);
  EXPECT_EQ(status_from_open_error(EIO), PrinterStatus::kNotReady);
  // These mean that there is no usable port at all, which an empty result keeps apart from a
  // printer in trouble.
  for (const int err : {ENOENT, ENXIO, ENODEV, EACCES, EISDIR}) {
    SCOPED_TRACE(err);
    EXPECT_EQ(status_from_open_error(err), std::nullopt);
  }
}

}  // namespace
}  // namespace bonferroni
