// A table of critical values: its cells worked out and written in the
// request's form.
#pragma once

#include "command/streams.hpp"
#include "tables/request.hpp"

namespace bonferroni::cli {

// Returns the exit status.
int run_table_command(const Request& request, const Streams& streams);

}  // namespace bonferroni::cli
