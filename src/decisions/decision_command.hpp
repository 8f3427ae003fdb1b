// A decision command: read the values, decide, write the answer.
#pragma once

#include <string>
#include <vector>

#include "command/streams.hpp"
#include "command/option_table.hpp"
#include "decisions/decision_request.hpp"
#include "decisions/decisions.hpp"

namespace bonferroni::cli {

// `args` without the program's name and the command's word; returns the exit status.
int run_decision_command(Command command, const std::vector<std::string>& args, const Streams& streams);

// The answer in the request's form, into `writer`'s pieces.
class AnswerWriter;
void write_decisions(const DecisionRequest& request, const Decisions& decisions, bool out_is_terminal,
                     AnswerWriter& writer);

}  // namespace bonferroni::cli
