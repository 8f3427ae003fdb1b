// A file named by --input, read whole through read_input_text: a folder or a
// file that does not open is refused with its reason, and a regular file that
// changes while it is read (cut short, or written to) is not taken for the
// whole of it.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

#include "command/input_bytes.hpp"

namespace bonferroni::cli {

// The file `given` names, opened to be read as a stream. Throws InputError
// naming --input for a folder or a file that does not open, with its reason.
std::ifstream open_input_file(const std::string& given);

// Reads the file `given` names; each line goes to `check` as it ends. Throws
// InputError naming --input.
InputText read_input_file(const std::string& given, std::size_t max_line, const LineSink& check);

}  // namespace bonferroni::cli
