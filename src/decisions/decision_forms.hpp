// The forms of a decision's answer: text, CSV, JSON and Markdown.
#pragma once

#include "decisions/decision_request.hpp"
#include "decisions/decisions.hpp"

namespace bonferroni::cli {

// The answer in the request's form, into `writer`'s pieces.
class AnswerWriter;
void write_decisions(const DecisionRequest& request, const Decisions& decisions, bool out_is_terminal,
                     AnswerWriter& writer);


}  // namespace bonferroni::cli
