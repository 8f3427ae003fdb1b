/*
 * Checks the sound events that a tone device writes for given frequencies. Each test gets a fresh
 * temporary file as the device node, lets the device write to it, then decodes the file back into
 * a list of tone values.
 */
#include "linux/tone_device.hpp"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bonferroni {
namespace {

namespace fs = std::filesystem;

// A regular file stands in for the speaker's event device and records the
// events written to it.
struct ToneDeviceTest : ::testing::Test {
  fs::path node;
  void SetUp() override {
    // mkstemp replaces the X characters in place, so the pattern must be a writable string, and it
    // holds the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "tone-device-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    node = pattern;
  }
  void TearDown() override { fs::remove(node); }

  std::vector<int> tones() const {
    std::ifstream in(node, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size() % sizeof(input_event), 0u);
    std::vector<int> values;
    for (std::size_t at = 0; at + sizeof(input_event) <= bytes.size(); at += sizeof(input_event)) {
      input_event event{};
      bytes.copy(reinterpret_cast<char*>(&event), sizeof event, at);
      EXPECT_EQ(event.type, EV_SND);
      EXPECT_EQ(event.code, SND_TONE);
      values.push_back(event.value);
    }
    return values;
  }
};

TEST_F(ToneDeviceTest, TheSpeakerGetsTheNearestWholeFrequencyAndZeroForSilence) {
  const struct {
    double hertz;
    int sent;
  } cases[] = {
      {784.47, 784}, {587.2, 587}, {554.5, 555}, {622.1, 622}, {0.0, 0}, {-3.0, 0}, {1e6, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hertz);
    // Emptying the file makes the first event the one sent in this pass, not one left by the
    // previous device.
    fs::resize_file(node, 0);
    ToneDevice device(-1, node.string());
    device.on(c.hertz);
    EXPECT_EQ(tones().front(), c.sent);
  }
}

TEST_F(ToneDeviceTest, OffAndTheEndOfTheDeviceSilenceTheSpeaker) {
  {
    // The inner block ends the device before the file is read. The last 0 expected below comes
    // from its destructor, as no off() follows 740.2.
    ToneDevice device(-1, node.string());
    device.on(784.47);
    device.off();
    device.on(740.2);
  }
  EXPECT_EQ(tones(), (std::vector<int>{784, 0, 740, 0}));
}

}  // namespace
}  // namespace bonferroni
