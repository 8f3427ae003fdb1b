/*
 * Sounds a tone by one of two routes fixed at construction: an EV_SND event written to an input
 * device, or the KIOCSOUND ioctl on a virtual console. The console is considered only when the
 * speaker device did not open, so at most one descriptor is set, and with neither set on() and
 * off() do nothing.
 */
#include "linux/tone_device.hpp"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/platform.hpp"

namespace bonferroni {
namespace {

constexpr int kLargestDivisor = 65535;

int open_speaker(const std::string& node) {
  if (node.empty()) return -1;
  return ::open(node.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// Only a Linux virtual console answers the keyboard-type query; a terminal
// emulator's pseudo-terminal does not, and gets no tone ioctl.
bool is_virtual_console(int fd) {
  if (fd < 0) return false;
  char type = 0;
  return ::ioctl(fd, KDGKBTYPE, &type) == 0 && (type == KB_101 || type == KB_84);
}

}  // namespace

ToneDevice::ToneDevice(int console_fd) : ToneDevice(console_fd, kPcSpeakerNode) {}

ToneDevice::ToneDevice(int console_fd, const std::string& speaker_node)
    : speaker_fd_(open_speaker(speaker_node)) {
  if (speaker_fd_ < 0 && is_virtual_console(console_fd)) console_fd_ = console_fd;
}

ToneDevice::~ToneDevice() {
  // Silence has to come before the close: a console tone goes on sounding until it is told to
  // stop.
  off();
  if (speaker_fd_ >= 0) ::close(speaker_fd_);
}

void ToneDevice::on(double hertz) {
  // Written as a negated test so that NaN also ends in silence instead of reaching the integer
  // conversions.
  if (!(hertz > 0.0)) {
    off();
    return;
  }
  if (speaker_fd_ >= 0) {
    send_speaker_tone(static_cast<int>(std::lround(std::min(hertz, 32767.0))));
  } else if (console_fd_ >= 0) {
    // The console takes a clock divisor, not a frequency, so a higher pitch is a smaller number.
    // Clamping before the cast keeps a tiny frequency's huge quotient inside int, and the lower
    // bound of 1 keeps a very high one from becoming 0, which means off.
    const double divisor = std::round(double{kTimerClockHz} / hertz);
    send_console_divisor(static_cast<int>(std::clamp(divisor, 1.0, double{kLargestDivisor})));
  }
}

void ToneDevice::off() {
  if (speaker_fd_ >= 0) send_speaker_tone(0);
  if (console_fd_ >= 0) send_console_divisor(0);
}

void ToneDevice::send_speaker_tone(int hertz) {
  input_event event{};
  event.type = EV_SND;
  event.code = SND_TONE;
  event.value = hertz;
  // A lost tone is only a quieter tune; nothing to report.
  while (::write(speaker_fd_, &event, sizeof event) < 0 && errno == EINTR) {
  }
}

void ToneDevice::send_console_divisor(int divisor) {
  ::ioctl(console_fd_, KIOCSOUND, divisor);
}

}  // namespace bonferroni
