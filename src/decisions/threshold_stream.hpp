// bonferroni adjust --threshold T: p-values of any number, one or more a
// line, read as a stream and never held whole; only those at or below T are
// kept, with their places, and answered once the stream ends (adjust's
// threshold.hpp has why every value at or below T is exact). Memory is that
// of the kept rows, whatever the stream's length.
#pragma once

#include <istream>

#include "command/answer_output.hpp"
#include "decisions/decision_request.hpp"

namespace bonferroni::cli {

// Reads `in` to its end and writes the answer; throws InputError.
void answer_threshold(const DecisionRequest& request, std::istream& in, AnswerWriter& writer);

}  // namespace bonferroni::cli
