#include <array>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "runtime/print.hpp"
#include "math/progress.hpp"
#include "math/series.hpp"
#include "support/math_fixture.hpp"
#include "support/program_run.hpp"

namespace bonferroni::test_support {
namespace {

class MathSeries : public MathTest {};

struct SeriesCase {
  const char* name;
  bool exponential;
  double x;
  double expected;  // to the last bit
  int terms;        // 0: not given
};

const SeriesCase kSeriesCases[] = {
    {"log 1", false, 1, 0, 1},
    {"log 10 is the constant", false, 10, kLn10, 0},
    {"log 0.1 multiplied once", false, 0.1, -kLn10, 0},
    {"log 2 one unit below ln 2", false, 2, 0.6931471805599451, 16},
    {"log 1e300 carries the decade error", false, 1e300, 690.7755278999969, 0},
    {"log 1e-300", false, 1e-300, -690.7755278999969, 0},
    {"exp 0", true, 0, 1, 1},
    {"exp 1", true, 1, 2.7182818284590455, 18},
    {"exp -1 by the reciprocal", true, -1, 0.3678794411714423, 18},
};

TEST_F(MathSeries, ExamplesToTheLastBit) {
  for (const SeriesCase& c : kSeriesCases) {
    SCOPED_TRACE(c.name);
    const Counted result =
        c.exponential ? series_exp_counted(rt, c.x) : series_log_counted(rt, c.x);
    EXPECT_EQ(result.value, c.expected);
    if (c.terms != 0) {
      EXPECT_EQ(result.count, c.terms);
    }
  }
}

TEST_F(MathSeries, ArgumentAtTheLowerBoundIsNotMultiplied) {
  // Taken as it is, 0.1000000015 needs a long series; multiplied by 10 it
  // would be next to 1 and need two terms.
  const Counted result = series_log_counted(rt, kLogLowerBound);
  EXPECT_EQ(result.count, 79);
  EXPECT_EQ(result.value, -2.3025850780928838);
}

TEST_F(MathSeries, ExpNearTheTopOfTheDoubleRange) {
  EXPECT_EQ(series_exp(rt, 709.782), 1.7964120280206411e+308);
}

TEST_F(MathSeries, ExpPastTheDoubleRangeOverflowsInItsLoop) {
  for (const double x : {709.783, -709.79}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(raised_by([&] { series_exp(rt, x); }),
              (RaisedError{kOverflowError, kExpSeriesLocation}));
    // The last EXP text stands, finite, with the cursor at column 1 of its row.
    const std::string row = row_text(rt.console.page(), rt.console.cursor_row);
    EXPECT_EQ(row.substr(0, 5), "EXP  ");
    EXPECT_NE(row.find("D+30"), std::string::npos) << row;
    EXPECT_EQ(rt.console.cursor_column, 1);
    rt.console.clear_screen();
  }
}

TEST_F(MathSeries, LogOfNonPositiveOverflowsAtItsScaling) {
  for (const double x : {0.0, -1.0}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(raised_by([&] { series_log(rt, x); }), (RaisedError{kOverflowError, 11}));
  }
}

TEST_F(MathSeries, ExpLeavesItsLastTextAndEndsTheLine) {
  rt.console.place_cursor(5, 1);
  series_exp(rt, 1);
  EXPECT_EQ(row_trimmed(rt.console.page(), 5), "EXP  2.718281828459046");
  EXPECT_EQ(rt.console.cursor_row, 6);
  EXPECT_EQ(rt.console.cursor_column, 1);
}

TEST_F(MathSeries, ExpOfANegativeArgumentShowsTheSumForItsMagnitude) {
  series_exp(rt, -1);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "EXP  2.718281828459046");
}

TEST_F(MathSeries, LogBlanksItsRowAndStaysOnIt) {
  rt.console.place_cursor(7, 1);
  rt.console.write_text("SUM  1.5");
  rt.console.place_cursor(7, 1);
  series_log(rt, 2);
  EXPECT_EQ(row_trimmed(rt.console.page(), 7), "");
  EXPECT_EQ(rt.console.cursor_row, 7);
  EXPECT_EQ(rt.console.cursor_column, 1);
}

TEST_F(MathSeries, ExpOnTheLastRowScrolls) {
  rt.console.place_cursor(24, 1);
  series_exp(rt, 1);
  EXPECT_EQ(row_trimmed(rt.console.page(), 23), "EXP  2.718281828459046");
  EXPECT_EQ(rt.console.cursor_row, 24);
  EXPECT_EQ(rt.console.scroll_count, 1u);
}

TEST_F(MathSeries, ProgressTextsOverwriteFromColumnOne) {
  show_progress(rt, kSumLabel, 123.25);
  show_progress(rt, kSumLabel, 2);
  EXPECT_EQ(row_text(rt.console.page(), 1).substr(0, 12), "SUM  2 3.25 ");
  EXPECT_EQ(rt.console.cursor_column, 1);
  erase_progress(rt);
  EXPECT_EQ(row_trimmed(rt.console.page(), 1), "");
  EXPECT_EQ(rt.console.cursor_column, 1);
}

TEST_F(MathSeries, ProgressNearTheRightEdgeFollowsThePrintList) {
  // The number does not fit after the label: it starts a new line, and the
  // cursor then goes to column 1 of that line.
  rt.console.place_cursor(3, 70);
  show_progress(rt, kExpLabel, 2.718281828459045);
  EXPECT_EQ(row_trimmed(rt.console.page(), 3), std::string(69, ' ') + "EXP");
  EXPECT_EQ(row_trimmed(rt.console.page(), 4), " 2.718281828459045");
  EXPECT_EQ(rt.console.cursor_row, 4);
  EXPECT_EQ(rt.console.cursor_column, 1);
}

TEST_F(MathSeries, ProgressTextIsThePrintListAtEveryColumn) {
  // The direct write must leave the page and cursor as the two print items do.
  const double values[] = {0, -2.5, 2.718281828459045, -1.234567890123456e-300};
  for (const int row : {5, 24, 25}) {
    for (int column = 1; column <= 81; ++column) {
      for (const double value : values) {
        SCOPED_TRACE(::testing::Message() << row << ", " << column << ", " << value);
        ScriptedPlatform reference_platform;
        Runtime reference{reference_platform};
        for (Runtime* r : {&rt, &reference}) {
          r->console.clear_screen();
          r->console.place_cursor(row, 1);
          r->console.write_text(std::string(80, 'x'));
          r->console.place_cursor(row, column);
        }
        show_progress(rt, kExpLabel, value);
        PrintStatement statement;
        print_item(reference, statement, kExpLabel, ItemEnd::kContinue);
        print_item(reference, statement, value, ItemEnd::kContinue);
        locate(reference, std::nullopt, 1);
        for (int r = 1; r <= 25; ++r) {
          ASSERT_EQ(row_text(rt.console.page(), r), row_text(reference.console.page(), r)) << r;
        }
        ASSERT_EQ(rt.console.cursor_row, reference.console.cursor_row);
        ASSERT_EQ(rt.console.cursor_column, reference.console.cursor_column);
      }
    }
  }
}

TEST_F(MathSeries, ShorterTextLeavesTheTailOfALongerOne) {
  // Only the last of these is formatted when the row is read; the cells past
  // it still come from the texts before it.
  const struct {
    std::vector<double> values;
    const char* row;
  } cases[] = {
      {{1.990009883885347, 1.9900098838853}, "EXP  1.9900098838853 7 "},
      {{123.25, 2}, "EXP  2 3.25 "},
      {{-1e-300, 0.5, 1}, "EXP  1  300 "},
      {{0.125, 2.5, 1.25, 0}, "EXP  0 25 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    rt.console.clear_screen();
    for (const double value : c.values) show_progress(rt, kExpLabel, value);
    EXPECT_EQ(row_trimmed(rt.console.page(), 1) + " ", c.row);
  }
}

// Progress values of every length: short binary fractions, full 16-digit
// values, the exponent forms, both signs and zero.
double progress_value(std::mt19937_64& random) {
  std::uniform_int_distribution<int> shape(0, 5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> exponent(-30, 30);
  const double sign = unit(random) < 0.3 ? -1 : 1;
  switch (shape(random)) {
    case 0: return 0;
    case 1: return sign * std::ldexp(static_cast<double>(random() % 64), -static_cast<int>(random() % 8));
    case 2: return sign * unit(random);
    case 3: return sign * unit(random) * std::pow(10.0, exponent(random));
    case 4: return sign * (1 + std::ldexp(static_cast<double>(random() % 16), -4));
    default: return sign * std::pow(10.0, exponent(random));
  }
}

TEST_F(MathSeries, WaitingProgressTextsMatchTheEagerWrites) {
  // The same random run of progress writes, erasures, line ends, colour and
  // row changes, twice: the deferred console against one that writes every
  // text at once. The page must agree wherever it is read and in every frame.
  ScriptedPlatform eager_platform;
  Runtime eager{eager_platform, ProgressWrites::kAtOnce};
  trap_errors_as_exceptions(eager);
  eager.console.clear_screen();
  for (ScriptedPlatform* p : {&platform, &eager_platform}) p->keep_frames = true;
  const std::array labels{kLogLabel, kExpLabel, kSumLabel};
  std::mt19937_64 random(7);
  for (int step = 0; step < 200000; ++step) {
    const auto choice = random() % 1000;
    const double value = progress_value(random);
    const auto label = labels[random() % labels.size()];
    const auto row = static_cast<int>(random() % 24) + 1;
    for (Runtime* r : {&rt, &eager}) {
      if (choice < 960) {
        show_progress(*r, label, value);
      } else if (choice < 970) {
        erase_progress(*r);
      } else if (choice < 975) {
        print_empty_line(*r);
      } else if (choice < 980) {
        r->console.set_colors(choice % 2 == 0 ? 7 : 0, choice % 2 == 0 ? 0 : 7);
      } else if (choice < 985) {
        r->console.place_cursor(row, 1);
      } else {
        // Time passes, so the next clock check draws a frame.
        static_cast<ScriptedPlatform&>(r->platform).clock += std::chrono::milliseconds(20);
      }
    }
    if (choice % 97 == 0) {
      ASSERT_TRUE(SamePage(eager.console.page(), rt.console.page())) << step;
    }
  }
  ASSERT_TRUE(SamePage(eager.console.page(), rt.console.page()));
  ASSERT_EQ(platform.frames.size(), eager_platform.frames.size());
  EXPECT_GT(platform.frames.size(), 100u);
  for (std::size_t i = 0; i < platform.frames.size(); ++i) {
    ASSERT_TRUE(SamePage(eager_platform.frames[i], platform.frames[i])) << "frame " << i;
  }
}

}  // namespace
}  // namespace bonferroni::test_support
