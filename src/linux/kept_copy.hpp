// A print job that could not be handed over is not dropped: its bytes are kept
// in a file of the user's state folder, for printing later.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bonferroni {

// $XDG_STATE_HOME/bonferroni when that is an absolute path, else
// $HOME/.local/state/bonferroni; the empty text when neither is known.
// Either argument may be null (the variable is not set).
std::string state_folder(const char* xdg_state_home, const char* home);
std::string state_folder_from_environment();

// Where the job went, or why it could not be kept.
struct KeptCopy {
  bool kept = false;
  std::string path;   // the new file
  std::string error;  // what failed, when not kept
};

// Writes the job's bytes, exactly, into a new file "print-DATE-TIME-XXXXXX.prn"
// (mode 0600) of `folder`, making the folder and its parents (mode 0700) when
// they are missing. The folder must be the user's own real folder, not a
// symbolic link, that neither group nor others can write to; otherwise the
// copy is not kept and the error says why.
KeptCopy keep_copy(const std::string& folder, std::span<const std::uint8_t> job);

// The job's text for the terminal, when it could be kept nowhere: one line for
// each line of the copy (ended by CR LF, LF or CR), every byte as its code
// page 437 glyph, so none acts on the terminal.
std::vector<std::string> job_lines(std::span<const std::uint8_t> job);

}  // namespace bonferroni
