// The tone generator of the Linux platform: the PC speaker's input device where
// it can be opened, else the tone of the Linux virtual console the program runs
// on, else silence. The caller does the timing.
#pragma once

#include <string>

namespace bonferroni {

inline constexpr const char* kPcSpeakerNode = "/dev/input/by-path/platform-pcspkr-event-spkr";

class ToneDevice {
 public:
  explicit ToneDevice(int console_fd);
  // `speaker_node` names the speaker's event device; an empty text skips it.
  ToneDevice(int console_fd, const std::string& speaker_node);
  ~ToneDevice();
  ToneDevice(const ToneDevice&) = delete;
  ToneDevice& operator=(const ToneDevice&) = delete;

  // A frequency of 0 or less is silence.
  void on(double hertz);
  void off();

 private:
  void send_speaker_tone(int hertz);
  void send_console_divisor(int divisor);

  int speaker_fd_ = -1;   // the speaker's event device, owned
  int console_fd_ = -1;   // a virtual console that takes the tone ioctl, not owned
};

}  // namespace bonferroni
