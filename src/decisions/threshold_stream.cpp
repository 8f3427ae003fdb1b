/*
 * Answers a request with a threshold by reading p-values from a stream in chunks, so the whole
 * text is never held at once. A reader splits the stream into values, and each one is parsed and
 * added to a single ThresholdAdjustment. Only after the stream ends is the number of tests settled
 * and each method asked for its answers. The same answers and verdicts then feed three layouts:
 * JSON, which returns early, and CSV and plain text, which share one row loop.
 */
#include "decisions/threshold_stream.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "adjust/threshold.hpp"
#include "command/answer_numbers.hpp"
#include "command/csv_writer.hpp"
#include "command/json_writer.hpp"
#include "command/input_values.hpp"

namespace bonferroni::cli {
namespace {

// The stream's values, a chunk at a time; a value cut by a chunk's end waits
// for the next, up to `longest` bytes (a stream without separators, such as
// /dev/zero, is refused there). Each value goes to `take(text, line)`.
template <typename Take>
void each_value(std::istream& in, std::size_t longest, const Take& take) {
  constexpr std::size_t kChunk = 1 << 20;
  std::string buffer;
  std::string chunk(kChunk, '\0');
  std::uint64_t line = 1;
  for (;;) {
    // A stream without a buffer counts as empty, and a read of nothing marks the last pass.
    const auto got = in.rdbuf() == nullptr ? 0 : in.rdbuf()->sgetn(chunk.data(), static_cast<std::streamsize>(kChunk));
    const bool last = got <= 0;
    buffer.append(chunk.data(), last ? 0 : static_cast<std::size_t>(got));
    std::size_t i = 0;
    for (;;) {
      while (i < buffer.size() && separates(buffer[i])) line += buffer[i++] == '\n' ? 1 : 0;
      std::size_t stop = i;
      while (stop < buffer.size() && !separates(buffer[stop])) ++stop;
      // With `i` left at the start of a value that touches the buffer's end, that value stays for
      // the next chunk: "0.0" followed by a chunk opening with "2" is taken as 0.02, not as two
      // values. On the last pass nothing can follow, so a final value without a line end is taken
      // too.
      if (i == buffer.size() || (stop == buffer.size() && !last)) break;
      // The view points into `buffer`, so `take` must be done with it before the erase below.
      take(std::string_view(buffer).substr(i, stop - i), line);
      i = stop;
    }
    // What remains is at most the one cut value, so the size tested next is that value's length so
    // far.
    buffer.erase(0, i);
    if (buffer.size() > longest) {
      throw InputError("line " + std::to_string(line) + ": a value longer than " + std::to_string(longest) +
                       " bytes; accepted: p-values with blanks, commas or line ends between them");
    }
    if (last) return;
  }
}

std::string above_text(double threshold) { return ">" + shortest_text(threshold); }

}  // namespace

void answer_threshold(const DecisionRequest& request, std::istream& in, AnswerWriter& writer) {
  adjust::ThresholdAdjustment stream(request.threshold);
  std::uint64_t values = 0;
  // The request's line limit serves here as the limit on a single unfinished value.
  each_value(in, request.max_line, [&](std::string_view text, std::uint64_t line) {
    // Counts values, not lines: three values on one line get the numbers 1, 2 and 3, while error
    // messages name the line.
    ++values;
    const double p = field_value(text, kPValueRule, [&] { return "line " + std::to_string(line); });
    stream.add(p, values);
  });
  // This has to wait for the end of the stream, since the count is not known before. A `tests` of
  // 0 means none was given, and the count read is used.
  if (request.tests != 0 && request.tests < stream.counted()) {
    throw InputError("--n: \"" + std::to_string(request.tests) + "\" is below the count of p-values read, " +
                     std::to_string(stream.counted()) + "; accepted: a whole number from " +
                     std::to_string(stream.counted()));
  }
  const std::uint64_t tests = request.tests != 0 ? request.tests : stream.counted();
  struct Column {
    const adjust::MethodInfo* info;
    std::vector<adjust::ThresholdAdjustment::Answer> answers;
    std::size_t rejected = 0;
  };
  std::vector<Column> columns;
  for (const adjust::Method method : request.methods) {
    Column& column = columns.emplace_back();
    column.info = &adjust::info(method);
    column.answers = stream.answers(method, tests);
  }
  // A value above t is not rejected when t is at least alpha; below alpha its verdict is not known.
  const bool above_rejects_none = request.threshold >= request.alpha;
  using Standing = adjust::ThresholdAdjustment::Standing;
  // An exact answer is one number, one above the threshold reads like ">0.1", and one known only
  // within bounds reads "low..high".
  auto value_text = [&](const adjust::ThresholdAdjustment::Answer& answer) {
    switch (answer.standing) {
      case Standing::kExact:
        return shortest_text(answer.adjusted);
      case Standing::kAboveThreshold:
        return above_text(request.threshold);
      case Standing::kBetween:
        break;
    }
    return shortest_text(answer.adjusted) + ".." + shortest_text(answer.upper);
  };
  // Gives "true", "false", or an empty string when the verdict cannot be known. At alpha 0.05, a
  // range 0.01..0.04 is rejected whole, 0.06..0.2 is not rejected at all, and 0.03..0.08 straddles
  // alpha and stays empty.
  auto verdict = [&](const adjust::ThresholdAdjustment::Answer& answer) -> std::string {
    switch (answer.standing) {
      case Standing::kExact:
        return adjust::rejected(answer.adjusted, request.alpha) ? "true" : "false";
      case Standing::kAboveThreshold:
        return above_rejects_none ? "false" : "";
      case Standing::kBetween:
        break;
    }
    if (adjust::rejected(answer.upper, request.alpha)) return "true";
    return adjust::rejected(answer.adjusted, request.alpha) ? "" : "false";
  };
  // Unknown verdicts are not counted, so this is the number of certain rejections.
  for (Column& column : columns) {
    for (const auto& answer : column.answers) column.rejected += verdict(answer) == "true" ? 1 : 0;
  }
  std::string& out = writer.text();
  const std::size_t kept = stream.kept();
  if (request.form == Form::kJson) {
    out += "{\"alpha\": " + shortest_text(request.alpha) + ", \"threshold\": " + shortest_text(request.threshold) +
           ", \"tests\": " + std::to_string(tests) + ", \"read\": " + std::to_string(stream.counted()) +
           ", \"kept\": " + std::to_string(kept) + ",\n \"methods\": [";
    for (std::size_t m = 0; m < columns.size(); ++m) {
      out += m == 0 ? "\n  {\"method\": " : ",\n  {\"method\": ";
      append_json_string(out, columns[m].info->name);
      out += ", \"rejected\": " + std::to_string(columns[m].rejected) + "}";
    }
    out += "\n ],\n \"rows\": [";
    for (std::size_t i = 0; i < kept; ++i) {
      out += i == 0 ? "\n  {" : ",\n  {";
      // Row and p come from the first method's answers, so there must be at least one method, and
      // every method's answers must list the kept values in the same order.
      out += "\"row\": " + std::to_string(columns.front().answers[i].row) +
             ", \"p\": " + shortest_text(columns.front().answers[i].p);
      for (const Column& column : columns) {
        const std::string name(column.info->name);
        out += ", ";
        append_json_string(out, name);
        out += ": ";
        const auto& answer = column.answers[i];
        // Only an exact value is a JSON number; ">0.1" or a range has to be a quoted string.
        if (answer.standing == Standing::kExact) {
          out += shortest_text(answer.adjusted);
        } else {
          append_json_string(out, value_text(answer));
        }
        const std::string said = verdict(answer);
        out += ", ";
        append_json_string(out, name + "_reject");
        // The verdict goes in bare as a JSON boolean, and an unknown one becomes null.
        out += ": " + (said.empty() ? std::string("null") : said);
      }
      out += "}";
      writer.piece_done();
    }
    out += "\n ]\n}\n";
    return;
  }
  const bool csv = request.form == Form::kCsv;
  if (!csv) {
    out += "Adjusted p-values for " + std::to_string(tests) + " tests (" + std::to_string(stream.counted()) +
           " read), the " + std::to_string(kept) + " at or below the threshold " + shortest_text(request.threshold) +
           " kept; alpha " + shortest_text(request.alpha) + "\n";
    for (const Column& column : columns) {
      out += std::string(column.info->title) + " (" + std::string(column.info->name) + "): " +
             std::to_string(column.rejected) + " rejected among the kept";
      if (column.info->method == adjust::Method::kHommel) {
        out += "; its values lie between BH's and Hochberg's, shown as a range";
      }
      out += "\n";
    }
    out += "A value above the threshold is written " + above_text(request.threshold) + ": it is not worked out\n";
  }
  const std::string gap = csv ? "," : "  ";
  out += "row" + gap + "p";
  for (const Column& column : columns) {
    out += gap + std::string(column.info->name) + gap + std::string(column.info->name) + "_reject";
  }
  out += "\n";
  for (std::size_t i = 0; i < kept; ++i) {
    out += std::to_string(columns.front().answers[i].row) + gap + shortest_text(columns.front().answers[i].p);
    for (const Column& column : columns) {
      const std::string said = verdict(column.answers[i]);
      // CSV leaves an unknown verdict as an empty field, while text shows NA.
      const std::string shown = csv ? said : said.empty() ? "NA" : said == "true" ? "yes" : "no";
      out += gap + value_text(column.answers[i]) + gap + shown;
    }
    out += "\n";
    writer.piece_done();
  }
}

}  // namespace bonferroni::cli
