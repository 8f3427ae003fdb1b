// bonferroni pairwise's decisions through the whole command line: each
// comparison's p-value and its adjusted p-values by the eight methods of
// bonferroni adjust and by the family's own single step (Tukey's, Dunnett's
// with --control), against references worked out apart from the program; the
// same values as the single commands give them, to the bit; every form read
// back; and the refusals, whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"
#include "support/relative.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::Rows;
using test_support::run_cli;
using test_support::WithinRelative;
using test_support::WithinUlps;

// The designs of the reference tables, as pairwise's arguments. The t values
// of the first are 2.5, -1.1 and 3.6 over a standard error of 0.9, as doubles.
const std::vector<std::string> kAllPairsDf12{"--groups", "3", "--df", "12", "--t",
                                             "2.7777777777777777,-1.2222222222222223,4"};
// Only two of the six pairs of K = 4 are given. The methods must still count six: Bonferroni's
// first value is 0.005645 x 6 = 0.03387, not twice the p-value.
const std::vector<std::string> kSomePairsDf20{"--groups", "4", "--df", "20", "--t", "3.1,-2.2"};
// Four groups with a control make three comparisons. The test is one-sided, so the sign of t
// counts: -2.2 lies on the wrong side and gets a p-value of 0.98, which also tries the cap at 1.
const std::vector<std::string> kOneSidedDf20{"--groups", "4", "--df", "20", "--control", "--tails", "1",
                                             "--t", "3.1,-2.2,2.5"};
// All ten pairs of K = 5 are given, in no order of size, so the stepwise methods have to sort them
// and put the results back in place. The t of 0 gives a p-value of exactly 1.
const std::vector<std::string> kAllPairsDf45{"--groups", "5", "--df", "45", "--t",
                                             "0.4,5.5,-3.3,2.9,1.0,-0.2,2.2,3.05,-4.1,0"};
// With df inf the t distribution is the normal one. The 1.96 gives a p-value of 0.049996, just
// under .05.
const std::vector<std::string> kAllPairsNormal{"--groups", "3", "--df", "inf", "--t", "2.4,-0.5,1.96"};

// bonferroni adjust's eight methods, as the columns name them.
constexpr std::string_view kEightMethods[] = {"bonferroni", "sidak", "holm", "holm-sidak",
                                              "hochberg", "hommel", "bh", "by"};

// The CSV answer of a design with every method.
Rows decisions_csv(const std::vector<std::string>& design) {
  // The design holds only options, so the subcommand goes in front. The method and the format go
  // behind it, which means that a design must not name either itself.
  std::vector<std::string> args{"pairwise"};
  args.insert(args.end(), design.begin(), design.end());
  args.insert(args.end(), {"--method", "all", "--format", "csv"});
  const auto answer = run_cli(args);
  // The function returns a value, so ASSERT cannot be used in it. After a failed run the answer
  // may have no rows, and column() allows for that.
  EXPECT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.err, "");
  return read_csv(answer.out);
}

// One column of the answer, every row's, as numbers.
std::vector<double> column(const Rows& rows, std::string_view name) {
  std::vector<double> values;
  // front() may not be called on an empty vector, so an answer without a header gives no values
  // and the caller's check of the size fails.
  if (rows.empty()) return values;
  std::size_t at = 0;
  while (at < rows.front().size() && rows.front()[at] != name) ++at;
  // A name that is not in the header leaves at equal to the width. That is reported here, and the
  // same test in the loop below then keeps it from indexing past the end of a row.
  EXPECT_LT(at, rows.front().size()) << name;
  // Starts at 1 to leave out the header. stod throws on text that is no number, so a column of
  // verdicts cannot be asked for.
  for (std::size_t r = 1; r < rows.size() && at < rows.front().size(); ++r) values.push_back(std::stod(rows[r][at]));
  return values;
}

// Ties one column of a design's answer to its reference values. A table of these can hold many
// columns of the same design without running the command again for each.
struct ReferenceColumn {
  // This points to one of the constants above and does not own it. The address also serves as the
  // key under which expect_columns keeps the answer.
  const std::vector<std::string>* design;
  std::string_view column;  // "p", or the method's
  // One value for each comparison given, in the order of the t list and not sorted by size.
  // Comparisons that are not given have no row.
  std::vector<double> values;
};

// Compares each column with its references to within ulps, a distance counted in neighbouring
// doubles. It is thus as strict for 1.7e-6 as for 0.98, where one absolute tolerance would be too
// loose or too tight.
void expect_columns(const std::vector<ReferenceColumn>& references, std::uint64_t ulps) {
  // The key is the address of the design, not its contents, so the columns share an answer only if
  // they point to the same constant. The map lives for one call, so another test runs the commands
  // anew.
  std::map<const std::vector<std::string>*, Rows> answers;
  for (const ReferenceColumn& reference : references) {
    // try_emplace puts in an empty entry only if the design is new, and added says so. The command
    // therefore runs at a design's first column, and the columns may come in any order.
    auto [at, added] = answers.try_emplace(reference.design);
    if (added) at->second = decisions_csv(*reference.design);
    const std::vector<double> got = column(at->second, reference.column);
    // This guards the indexing below. A failed ASSERT leaves only this function, so the columns
    // after it are not compared, but the calling test goes on.
    ASSERT_EQ(got.size(), reference.values.size()) << reference.column;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Index 3 is the value of --df, because the designs used with this function all begin with
      // --groups K --df V. A design in another order would need another label here.
      EXPECT_TRUE(WithinUlps(reference.values[i], got[i], ulps))
          << (*reference.design)[3] << " df, " << reference.column << ", row " << i + 1;
    }
  }
}

// mpmath 1.3.0 at 40 digits (pairwise_references.py TAILS DF M T...): the
// p-values of Student's t from the incomplete beta function, and the eight
// methods from their definitions over m = K (K - 1) / 2 or K - 1 comparisons,
// those not given as p-values of 1 (Hommel by every set of hypotheses).
// Within 10 ulps: the p-values of the program are within 7 of these here.
TEST(PairwiseDecisions, MeetTheMpmathReferences) {
  // In the first design the smallest p-value, 0.0017617, is multiplied by 3 for Bonferroni and
  // Holm, giving 0.0052851, and for by also by 1 + 1/2 + 1/3, giving 0.0096893. The ten pairs at
  // df 45 are what tells Hommel from Hochberg: for p = 0.0038275 the factor is 6 for the one and 7
  // for the other, 0.022965 against 0.026792.
  expect_columns(
      {
          {&kAllPairsDf12, "p", {0.0167191268746719237, 0.24508824672673160646, 0.0017616962443950274212}},
          {&kAllPairsDf12, "bonferroni", {0.0501573806240157711, 0.73526474018019481939, 0.0052850887331850822635}},
          {&kAllPairsDf12, "sidak", {0.049323466497879319751, 0.56978201588324974789, 0.0052757834797665922794}},
          {&kAllPairsDf12, "holm", {0.0334382537493438474, 0.24508824672673160646, 0.0052850887331850822635}},
          {&kAllPairsDf12, "holm-sidak", {0.033158724545892470433, 0.24508824672673160646, 0.0052757834797665922794}},
          {&kAllPairsDf12, "hochberg", {0.0334382537493438474, 0.24508824672673160646, 0.0052850887331850822635}},
          {&kAllPairsDf12, "hommel", {0.0334382537493438474, 0.24508824672673160646, 0.0052850887331850822635}},
          {&kAllPairsDf12, "bh", {0.02507869031200788555, 0.24508824672673160646, 0.0052850887331850822635}},
          {&kAllPairsDf12, "by", {0.045977598905347790175, 0.44932845233234127852, 0.0096893293441726508164}},
          {&kSomePairsDf20, "p", {0.0056448769391241889203, 0.039728589580467351254}},
          {&kSomePairsDf20, "bonferroni", {0.033869261634745133522, 0.23837153748280410752}},
          {&kSomePairsDf20, "sidak", {0.033394874342849151263, 0.21591346758548610332}},
          {&kSomePairsDf20, "holm", {0.033869261634745133522, 0.19864294790233675627}},
          {&kSomePairsDf20, "holm-sidak", {0.033394874342849151263, 0.18347404295629857485}},
          {&kSomePairsDf20, "hochberg", {0.033869261634745133522, 0.19864294790233675627}},
          {&kSomePairsDf20, "hommel", {0.033869261634745133522, 0.19864294790233675627}},
          {&kSomePairsDf20, "bh", {0.033869261634745133522, 0.11918576874140205376}},
          {&kSomePairsDf20, "by", {0.082979691005125577128, 0.29200513341643503172}},
          {&kOneSidedDf20, "p", {0.0028224384695620944601, 0.98013570520976632437, 0.010616772719566198453}},
          {&kOneSidedDf20, "bonferroni", {0.0084673154086862833804, 1.0, 0.031850318158698595358}},
          {&kOneSidedDf20, "sidak", {0.0084434394159362661547, 0.99999216174379661624, 0.03151336724846095721}},
          {&kOneSidedDf20, "holm", {0.0084673154086862833804, 0.98013570520976632437, 0.021233545439132396905}},
          {&kOneSidedDf20, "holm-sidak", {0.0084434394159362661547, 0.98013570520976632437, 0.021120829576153471852}},
          {&kOneSidedDf20, "hochberg", {0.0084673154086862833804, 0.98013570520976632437, 0.021233545439132396905}},
          {&kOneSidedDf20, "hommel", {0.0084673154086862833804, 0.98013570520976632437, 0.021233545439132396905}},
          {&kOneSidedDf20, "bh", {0.0084673154086862833804, 0.98013570520976632437, 0.015925159079349297679}},
          {&kOneSidedDf20, "by", {0.015523411582591519531, 1.0, 0.029196124978807045744}},
          {&kAllPairsDf45,
           "p",
           {0.6910490143380556809, 1.7134116099292464288e-6, 0.0018968827443499602591, 0.0057528504368799525989,
            0.32265765224996135707, 0.84238167351958901205, 0.032983486056937745227, 0.0038274953283357914886,
            0.00017064636806164995219, 1.0}},
          {&kAllPairsDf45,
           "bonferroni",
           {1.0, 0.000017134116099292464288, 0.018968827443499602591, 0.057528504368799525989, 1.0, 1.0,
            0.32983486056937745227, 0.038274953283357914886, 0.0017064636806164995219, 1.0}},
          {&kAllPairsDf45,
           "sidak",
           {0.99999207688697929451, 0.000017133983989825559472, 0.018807726379749659635, 0.056061835038921888274,
            0.97967257874169658764, 0.99999999053616585682, 0.28494589065133604818, 0.037622399607123869056,
            0.0017051538685169052458, 1.0}},
          {&kAllPairsDf45,
           "holm",
           {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0,
            0.16491743028468872614, 0.02679246729835054042, 0.0015358173125548495697, 1.0}},
          {&kAllPairsDf45,
           "holm-sidak",
           {0.97051040858712369013, 0.000017133983989825559472, 0.015074694670362790761, 0.034024464752199615706,
            0.78950929874950822523, 0.97515646315751457234, 0.15439127881231975091, 0.026486778184606324252,
            0.0015347694032797371265, 1.0}},
          {&kAllPairsDf45,
           "hochberg",
           {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0,
            0.16491743028468872614, 0.02679246729835054042, 0.0015358173125548495697, 1.0}},
          {&kAllPairsDf45,
           "hommel",
           {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0,
            0.16491743028468872614, 0.022964971970014748932, 0.0015358173125548495697, 1.0}},
          {&kAllPairsDf45,
           "bh",
           {0.86381126792256960112, 0.000017134116099292464288, 0.006322942481166534197, 0.011505700873759905198,
            0.4609395032142305101, 0.93597963724398779117, 0.054972476761562908712, 0.0095687383208394787215,
            0.00085323184030824976096, 1.0}},
          {&kAllPairsDf45,
           "by",
           {1.0, 0.000050185282114633999566, 0.018519697799004043217, 0.033699832598897563597, 1.0, 1.0,
            0.16101263927662532905, 0.028026530772268330335, 0.0024990889735377743991, 1.0}},
          {&kAllPairsNormal, "p", {0.016395071849192258889, 0.61707507745197379272, 0.049995790296440868273}},
          {&kAllPairsNormal, "bonferroni", {0.049185215547576776666, 1.0, 0.14998737088932260482}},
          {&kAllPairsNormal, "sidak", {0.048383227373524707985, 0.94385114563300019408, 0.14261360217710700469}},
          {&kAllPairsNormal, "holm", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
          {&kAllPairsNormal, "holm-sidak", {0.048383227373524707985, 0.61707507745197379272, 0.097492001545516045663}},
          {&kAllPairsNormal, "hochberg", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
          {&kAllPairsNormal, "hommel", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
          {&kAllPairsNormal, "bh", {0.049185215547576776666, 0.61707507745197379272, 0.07499368544466130241}},
          {&kAllPairsNormal, "by", {0.090172895170557423888, 1.0, 0.13748842331521238775}},
      },
      10);
}

// R 4.2.2: p.adjust(p, method, n = m) on p from 2 * pt(-abs(t), df) (one-sided:
// pt(t, df, lower.tail = FALSE)), at 17 digits. R's pt is itself up to 39 ulps
// from the mpmath values above at these points, so within 48.
TEST(PairwiseDecisions, MeetRsPAdjust) {
  // p.adjust has neither Sidak nor Holm-Sidak, so those two columns rest on the mpmath values
  // alone, as does the whole design with df inf.
  expect_columns(
      {
          {&kAllPairsDf12, "p", {0.016719126874671912, 0.24508824672673166, 0.0017616962443950269}},
          {&kAllPairsDf12, "bonferroni", {0.050157380624015736, 0.7352647401801949, 0.005285088733185081}},
          {&kAllPairsDf12, "holm", {0.033438253749343824, 0.24508824672673166, 0.005285088733185081}},
          {&kAllPairsDf12, "hochberg", {0.033438253749343824, 0.24508824672673166, 0.005285088733185081}},
          {&kAllPairsDf12, "hommel", {0.033438253749343824, 0.24508824672673166, 0.005285088733185081}},
          {&kAllPairsDf12, "bh", {0.025078690312007868, 0.24508824672673166, 0.005285088733185081}},
          {&kAllPairsDf12, "by", {0.04597759890534776, 0.44932845233234137, 0.009689329344172649}},
          {&kSomePairsDf20, "p", {0.005644876939124175, 0.03972858958046739}},
          {&kSomePairsDf20, "bonferroni", {0.03386926163474505, 0.23837153748280435}},
          {&kSomePairsDf20, "holm", {0.03386926163474505, 0.19864294790233694}},
          {&kSomePairsDf20, "hochberg", {0.03386926163474505, 0.19864294790233694}},
          {&kSomePairsDf20, "hommel", {0.03386926163474505, 0.19864294790233694}},
          {&kSomePairsDf20, "bh", {0.03386926163474505, 0.11918576874140217}},
          {&kSomePairsDf20, "by", {0.08297969100512538, 0.29200513341643536}},
          {&kOneSidedDf20, "p", {0.0028224384695620876, 0.9801357052097663, 0.010616772719566197}},
          {&kOneSidedDf20, "bonferroni", {0.008467315408686263, 1.0, 0.03185031815869859}},
          {&kOneSidedDf20, "holm", {0.008467315408686263, 0.9801357052097663, 0.021233545439132393}},
          {&kOneSidedDf20, "hochberg", {0.008467315408686263, 0.9801357052097663, 0.021233545439132393}},
          {&kOneSidedDf20, "hommel", {0.008467315408686263, 0.9801357052097663, 0.021233545439132393}},
          {&kOneSidedDf20, "bh", {0.008467315408686263, 0.9801357052097663, 0.015925159079349296}},
          {&kOneSidedDf20, "by", {0.015523411582591481, 1.0, 0.02919612497880704}},
          {&kAllPairsDf45,
           "p",
           {0.6910490143380557, 1.7134116099292382e-06, 0.0018968827443499635, 0.0057528504368799475,
            0.32265765224996135, 0.8423816735195889, 0.03298348605693774, 0.0038274953283357906, 0.00017064636806165002,
            1.0}},
          {&kAllPairsDf45,
           "bonferroni",
           {1.0, 1.7134116099292383e-05, 0.018968827443499633, 0.05752850436879947, 1.0, 1.0, 0.3298348605693774,
            0.03827495328335791, 0.0017064636806165003, 1.0}},
          {&kAllPairsDf45,
           "holm",
           {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887,
            0.026792467298350536, 0.0015358173125548501, 1.0}},
          {&kAllPairsDf45,
           "hochberg",
           {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887,
            0.026792467298350536, 0.0015358173125548501, 1.0}},
          {&kAllPairsDf45,
           "hommel",
           {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887,
            0.022964971970014743, 0.0015358173125548501, 1.0}},
          {&kAllPairsDf45,
           "bh",
           {0.8638112679225696, 1.7134116099292383e-05, 0.006322942481166546, 0.011505700873759895, 0.4609395032142305,
            0.9359796372439877, 0.0549724767615629, 0.009568738320839477, 0.0008532318403082502, 1.0}},
          {&kAllPairsDf45,
           "by",
           {1.0, 5.018528211463375e-05, 0.018519697799004073, 0.033699832598897535, 1.0, 1.0, 0.1610126392766253,
            0.028026530772268323, 0.002499088973537775, 1.0}},
      },
      48);
}

// One comparison's adjusted p-value by the family's own single step.
struct FamilyReference {
  // The design is held by value, not by pointer as in ReferenceColumn, because several of these
  // designs are used once and are written out in the table.
  std::vector<std::string> design;
  std::size_t row;  // from 0
  // Kept as text because it has more digits than a double holds. WithinRelative takes it in this
  // form, so the reference is not rounded to a double first in this test.
  std::string_view mpmath;
  double r = 0;  // R's ptukey, where R has the distribution
};

// mpmath 1.3.0 at 34 digits (tests/families/references.py): Tukey's
// P(Q > q) at the double q = sqrt 2 |t| ("tail K DF Q"), and Dunnett's
// P(max |T| > t) or P(max T > t) of equal sizes ("dunnett-tail TAILS DF T
// 1 1 ...") and of sizes 20,10,15,30; within 1e-13 relative (they are within
// 1e-15 here). R 4.2.2's ptukey(sqrt(2) * abs(t), K, df, lower.tail = FALSE),
// which R's manual holds to about 4 decimals, only within 1e-7.
TEST(PairwiseDecisions, TheFamilysSingleStepMeetsTheReferences) {
  // The family's step lies between the plain p-value and Bonferroni's: in the first row 0.0412
  // stands between 0.0167 and 0.0502. Dunnett's t of 3.1 at df 20 is here with one side and with
  // two, 0.00755 and 0.01511, so a mix-up of the sides would show as a factor of about two.
  const FamilyReference references[] = {
      {kAllPairsDf12, 0, "0.041183544289716991161300302748157", 0.041183544289944862},
      {kAllPairsDf12, 1, "0.46326219667572034530413498482523", 0.4632621966757644},
      {kAllPairsDf12, 2, "0.0046340805717021921899878803842684", 0.0046340805717429712},
      {kSomePairsDf20, 0, "0.026634451839589494955582275557042", 0.026634451840099604},
      {kSomePairsDf20, 1, "0.15739534836100344823769811323007", 0.15739534836481972},
      {{"--groups", "10", "--df", "inf", "--t", "4.5"},
       0,
       "0.00029073207632468964657292435792268",
       0.00029073207632490661},
      {kAllPairsDf45, 1, "0.000016455128621140961333795353648416", 1.6455128217351955e-05},
      {{"--groups", "6", "--df", "inf", "--control", "--t", "2.9"}, 0, "0.016534294333651943388005822920765"},
      {kOneSidedDf20, 0, "0.0075543909184676583664529666378063"},
      {kOneSidedDf20, 2, "0.027166134051590545730713124595865"},
      {{"--groups", "4", "--df", "20", "--control", "--t", "3.1"}, 0, "0.015107200978104154882775656428078"},
      {{"--df", "61", "--control", "--sizes", "20,10,15,30", "--t", "2.5"}, 0, "0.040994571432511261161190762201885"},
  };
  for (const FamilyReference& reference : references) {
    const Rows rows = decisions_csv(reference.design);
    // The designs here give t and no estimates, so the CSV begins with row, t and p, and the first
    // method stands at index 3. With --method all that is the family's own, so its name tells
    // which family the design belongs to.
    const bool control = rows.front()[3] == "dunnett";
    const std::vector<double> adjusted = column(rows, control ? "dunnett" : "tukey");
    // The row is checked before it is used as an index. If the column was not found, adjusted is
    // empty and the test stops here.
    ASSERT_LT(reference.row, adjusted.size());
    const double value = adjusted[reference.row];
    EXPECT_TRUE(WithinRelative(reference.mpmath, value, 1e-13L)) << reference.design[1] << " " << reference.row;
    // A reference of 0 marks a row without a value from R. The Dunnett rows leave it at that
    // default, and none of the true tail values is 0.
    if (reference.r != 0) {
      // The quotient is compared with 1, which makes the tolerance relative. An absolute 1e-7
      // would say little about a value such as 1.6e-5.
      EXPECT_NEAR(value / reference.r, 1, 1e-7) << reference.design[1] << " " << reference.row;
    }
  }
}

// A number's text in 17 digits, which reads back to the same double.
std::string text_of(double value) {
  // A double in this format needs at most 24 characters, such as a sign, 17 digits, a point and
  // e-308, so 32 leave room for the closing null.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Makes the list form that the options and adjust take, so {2.5, -1} becomes 2.5,-1. A comma goes
// in front of each value but the first, which is known by the text still being empty.
std::string joined(const std::vector<double>& values) {
  std::string text;
  for (const double value : values) text += (text.empty() ? "" : ",") + text_of(value);
  return text;
}

// The eight methods are bonferroni adjust's on the same p-values with --n the
// design's count, and the family's single step is the tukey command's P(Q > q)
// at q = sqrt 2 |t| or the dunnett command's adjusted p-value, all to the bit.
TEST(PairwiseDecisions, AreTheSingleCommandsValuesToTheBit) {
  const struct {
    std::vector<std::string> design;
    // This is the design's full count, not the number of t values given: 5 means have 10 pairs, 4
    // have 6, and with a control K groups have K - 1, so 4 give 3 and 6 give 5.
    std::string comparisons;
    std::vector<std::string> family;  // the single command, before its --observed
  } cases[] = {
      {kAllPairsDf45, "10", {"tukey", "--groups", "5", "--df", "45"}},
      {kSomePairsDf20, "6", {"tukey", "--groups", "4", "--df", "20"}},
      {kOneSidedDf20, "3", {"dunnett", "--groups", "4", "--df", "20", "--tails", "1"}},
      {{"--groups", "6", "--df", "17", "--control", "--t", "-3.3,2.1,0.2,2.95"},
       "5",
       {"dunnett", "--groups", "6", "--df", "17"}},
      {{"--df", "61", "--control", "--sizes", "20,10,15,30", "--t", "2.5,-1,2.2"},
       "3",
       {"dunnett", "--df", "61", "--sizes", "20,10,15,30"}},
  };
  // Each design is run once through pairwise, then its p-values go through adjust in one run, and
  // its t values go one at a time through the family's own command.
  for (const auto& c : cases) {
    const Rows rows = decisions_csv(c.design);
    // The t and p values are read back from pairwise's own CSV and handed on in 17 digits. The
    // other commands thus start from the same doubles, without which equality to the bit could not
    // be asked for.
    const std::vector<double> t = column(rows, "t");
    const std::vector<double> p = column(rows, "p");
    // --n is needed because adjust sees only the p-values in its list. For the second design that
    // is two, while the family has six comparisons.
    std::vector<std::string> adjust{"adjust", "--method", "all", "--n", c.comparisons, "--format", "csv", joined(p)};
    const auto adjusted = run_cli(adjust);
    ASSERT_EQ(adjusted.status, 0) << adjusted.err;
    const Rows adjust_rows = read_csv(adjusted.out);
    for (const std::string_view method : kEightMethods) {
      // Whole columns are compared, so a difference in length fails as well as a difference in any
      // bit.
      EXPECT_EQ(column(rows, method), column(adjust_rows, method)) << c.design[1] << " " << method;
    }
    const bool tukey = c.family.front() == "tukey";
    std::vector<double> observed;
    // Tukey's range has no sign and stands on the q scale, so t goes in as sqrt 2 times its size:
    // 5.5 becomes 7.78. Dunnett's command takes t as it is, because in the one-sided design the
    // sign decides the tail.
    for (const double value : t) observed.push_back(tukey ? std::numbers::sqrt2 * std::fabs(value) : value);
    const std::vector<double> family = column(rows, tukey ? "tukey" : "dunnett");
    // The loop below uses one index for both vectors, so their lengths must agree first.
    ASSERT_EQ(family.size(), observed.size());
    for (std::size_t i = 0; i < observed.size(); ++i) {
      // A fresh copy for each value keeps the options of the last run from piling up in the case's
      // own list.
      std::vector<std::string> single = c.family;
      single.insert(single.end(), {"--observed", text_of(observed[i]), "--format", "csv"});
      const auto answer = run_cli(single);
      ASSERT_EQ(answer.status, 0) << answer.err;
      // The p-value is the last field of the single command's row. at(1) throws if there is no row
      // under the header, which fails the test where a plain index would read outside the vector.
      EXPECT_EQ(family[i], std::stod(read_csv(answer.out).at(1).back())) << c.design[1] << " row " << i + 1;
    }
  }
}

// Two means are one comparison, and Tukey's single step is the t test: its
// adjusted p-value is the p-value, but for the rounding of q = sqrt 2 |t|.
TEST(PairwiseDecisions, TwoMeansAreTheTTest) {
  // Runs one t value through a very small, a middling and an infinite df, since the range and the
  // t distribution are worked out by different commands' functions and have to agree across them.
  for (const std::string df : {"3", "10", "inf"}) {
    const Rows rows = decisions_csv({"--groups", "2", "--df", df, "--t", "2.3"});
    const std::vector<double> p = column(rows, "p");
    ASSERT_EQ(p.size(), 1u);
    // A few ulps are allowed here and none for the eight methods below. Only Tukey's value goes
    // through q = sqrt 2 |t|, which is rounded, while the others start from the p-value itself.
    EXPECT_TRUE(WithinUlps(p.front(), column(rows, "tukey").front(), 4)) << df;
    for (const std::string_view method : kEightMethods) {
      // With one comparison there is nothing to correct for, so a method must return the p-value
      // unchanged. Even Sidak's 1 - (1 - p)^1 may not lose a bit on the way.
      EXPECT_EQ(column(rows, method), p) << df << " " << method;
    }
  }
  // Here df stays at 10 and t varies instead, with one negative value, whose two-sided p-value
  // must not depend on its sign.
  for (const std::string t : {"-0.7", "1.96", "4.1"}) {
    const Rows rows = decisions_csv({"--groups", "2", "--df", "10", "--t", t});
    EXPECT_TRUE(WithinUlps(column(rows, "p").front(), column(rows, "tukey").front(), 4)) << t;
  }
}

// From estimates and their errors, t is their quotient and every value is the
// one those t values give.
TEST(PairwiseDecisions, EstimatesGiveTheirQuotientsDecisions) {
  // --adjusted is what asks for decisions here. Estimates with standard errors alone would give
  // the table of critical values with intervals.
  const Rows from_estimates =
      decisions_csv({"--groups", "4", "--df", "20", "--adjusted", "--estimate", "2.5,-1.1,3.6", "--se", "0.9,0.4,1.7"});
  // The quotients are worked out here in double and must equal the printed t exactly. Writing them
  // as rounded decimals would give other doubles and break the comparison.
  const std::vector<double> t{2.5 / 0.9, -1.1 / 0.4, 3.6 / 1.7};
  EXPECT_EQ(column(from_estimates, "t"), t);
  EXPECT_EQ(column(from_estimates, "estimate"), (std::vector<double>{2.5, -1.1, 3.6}));
  EXPECT_EQ(column(from_estimates, "se"), (std::vector<double>{0.9, 0.4, 1.7}));
  // joined() writes the t values in 17 digits, so the second run starts from the same doubles that
  // the first one computed.
  const Rows from_t = decisions_csv({"--groups", "4", "--df", "20", "--t", joined(t)});
  // Every row but its estimate and se, field for field.
  Rows without = from_estimates;
  // Takes out the fields at 1 and 2, the estimate and its error; the end at 3 is not included. The
  // header is row 0 and loses its two names in the same way.
  for (auto& row : without) row.erase(row.begin() + 1, row.begin() + 3);
  // The fields are compared as text, so the two answers must print their numbers alike and not
  // only hold the same values.
  EXPECT_EQ(without, from_t);
}

// A verdict is a rejection exactly when its adjusted p-value is at most
// alpha, and each method's count of them is the caption's and JSON's.
TEST(PairwiseDecisions, VerdictsAreTheAdjustedPValuesAtAlpha) {
  // The alphas are chosen around the adjusted values. At 0.05 Sidak's 0.0493 is rejected while
  // Bonferroni's 0.0502 is not. The third is about the smallest plain p-value, below the smallest
  // adjusted one of 0.0046, so no method rejects anything and a count of 0 is tried too.
  for (const std::string alpha : {"0.05", "0.01", "0.0017616962443950273"}) {
    std::vector<std::string> args{"pairwise", "--alpha", alpha, "--format", "json"};
    // The design goes in last and names neither a method nor a format. Leaving --method out also
    // tests the default set of methods.
    args.insert(args.end(), kAllPairsDf12.begin(), kAllPairsDf12.end());
    const auto answer = run_cli(args);
    ASSERT_EQ(answer.status, 0) << answer.err;
    const auto json = nlohmann::json::parse(answer.out);
    EXPECT_EQ(json["alpha"].get<double>(), std::stod(alpha));
    EXPECT_EQ(json["comparisons"], 3);
    EXPECT_EQ(json["given"], 3);
    // Tukey's single step and the eight methods of adjust make nine.
    ASSERT_EQ(json["methods"].size(), 9u);
    for (const auto& method : json["methods"]) {
      const std::string name = method["method"];
      int rejected = 0;
      for (const auto& row : json["rows"]) {
        // The verdict is worked out again from the printed number. This holds only because JSON
        // gives the adjusted p-value in full; a rounded one could fall on the other side of alpha.
        const bool reject = row[name].get<double>() <= std::stod(alpha);
        EXPECT_EQ(row[name + "_reject"].get<bool>(), reject) << name;
        rejected += reject ? 1 : 0;
      }
      // The count is compared with the rows of this answer. All three pairs are given, so no
      // comparison is left out of it.
      EXPECT_EQ(method["rejected"], rejected) << name;
    }
  }
}

// Unequal sizes, the control's first, give Dunnett's correlations; the
// caption and JSON name them.
TEST(PairwiseDecisions, SizesAreDunnettsDesign) {
  // The number of groups comes from the four sizes alone. Only two of the three comparisons are
  // given, and the caption must still count three.
  const std::vector<std::string> args{"pairwise", "--df", "61", "--control", "--sizes", "20,10,15,30",
                                      "--t", "2.5,-1", "--method", "dunnett"};
  const auto text = run_cli(args);
  ASSERT_EQ(text.status, 0) << text.err;
  // Only the caption, the first line, is compared. It also states what was not asked for:
  // two-sided and alpha 0.05 are the defaults.
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "Adjusted p-values: K = 4 groups, df 61, many to one (3 comparisons with the control), sizes 20,10,15,30 "
            "(the control first), two-sided; alpha 0.05");
  std::vector<std::string> json_args = args;
  json_args.insert(json_args.end(), {"--format", "json"});
  // The run's status is not checked apart, but parse throws on an empty or broken answer, which
  // fails the test.
  const auto json = nlohmann::json::parse(run_cli(json_args).out);
  EXPECT_EQ(json["groups"], 4);
  EXPECT_EQ(json["sizes"], nlohmann::json::parse("[20,10,15,30]"));
  EXPECT_EQ(json["comparisons"], 3);
}

// The text form whole (the adjusted p-values in six digits, t in --digits
// decimals), its Markdown the same cells, and JSON the CSV's numbers.
TEST(PairwiseDecisions, EveryFormHoldsTheSameDecisions) {
  // One standard error serves all three estimates. Three of the six pairs are given, so the text
  // must also carry the note about the others.
  const std::vector<std::string> args{"pairwise", "--groups", "4", "--df", "20", "--estimate", "2.5,-1.1,3.6",
                                      "--se", "0.9", "--adjusted", "--method", "tukey,holm,bh"};
  const auto text = run_cli(args);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  // The numbers can be followed by hand. In row 1 Holm takes 0.0116134 x 5 = 0.0580669, above
  // 0.05, while bh takes 0.0116134 x 6 / 2 = 0.0348401, below it. That is why the two verdicts of
  // that row differ. The rejected are counted out of 6, with the pairs that were not given.
  EXPECT_EQ(text.out,
            "Adjusted p-values: K = 4 means, df 20, all pairs (6 comparisons), two-sided; alpha 0.05\n"
            "Tukey (tukey), single step, controls the familywise error rate: 1 of 6 rejected\n"
            "Holm (holm) controls the familywise error rate: 1 of 6 rejected\n"
            "Benjamini-Hochberg (bh) controls the false discovery rate: 2 of 6 rejected\n"
            "3 of the 6 comparisons given: the stepwise methods count the 3 others as p-values of 1 (exact when theirs "
            "are above every p-value given)\n"
            "row  estimate   se        t            p       tukey  tukey_reject        holm  holm_reject          bh  "
            "bh_reject\n"
            "  1       2.5  0.9   2.7778    0.0116134   0.0522048            no   0.0580669           no   0.0348401  "
            "      yes\n"
            "  2      -1.1  0.9  -1.2222     0.235833    0.620483            no    0.943332           no    0.471666  "
            "       no\n"
            "  3       3.6  0.9   4.0000  0.000703523  0.00361547           yes  0.00422114          yes  0.00422114  "
            "      yes\n");
  // Adds options to a copy of args, which is captured by reference and must stay as it was for the
  // next form.
  auto with = [&args](std::initializer_list<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more);
    const auto answer = run_cli(all);
    EXPECT_EQ(answer.status, 0) << answer.err;
    return answer.out;
  };
  Rows markdown = test_support::read_markdown(with({"--format", "markdown"}));
  // There must be a second row before it can be taken out in the next step.
  ASSERT_GT(markdown.size(), 1u);
  markdown.erase(markdown.begin() + 1);  // the alignment row
  // The 5 is the number of lines above the column heads: the caption, one line for each of the
  // three methods, and the note about the pairs not given. Another method in args would need
  // another number here.
  EXPECT_EQ(markdown, test_support::read_text(text.out, 5));
  const Rows csv = read_csv(with({"--format", "csv"}));
  const auto json = nlohmann::json::parse(with({"--format", "json"}));
  EXPECT_EQ(json["command"], "pairwise");
  EXPECT_EQ(json["control"], false);
  EXPECT_EQ(json["tails"], 2);
  EXPECT_EQ(json["comparisons"], 6);
  EXPECT_EQ(json["given"], 3);
  // CSV has a header row and JSON has none, so the CSV is one row longer, and row r there is row r
  // - 1 here.
  ASSERT_EQ(json["rows"].size(), csv.size() - 1);
  for (std::size_t r = 1; r < csv.size(); ++r) {
    const auto& row = json["rows"][r - 1];
    // The fields are looked up below by the CSV's names. The equal count adds that JSON has no
    // field beyond those.
    ASSERT_EQ(row.size(), csv.front().size());
    for (std::size_t c = 0; c < csv.front().size(); ++c) {
      const std::string& name = csv.front()[c];
      // A verdict is a boolean in JSON and the word true or false in CSV, unlike the yes and no of
      // the text form, so it cannot be read as a number.
      if (name.ends_with("_reject")) {
        EXPECT_EQ(row[name].get<bool>() ? "true" : "false", csv[r][c]) << name;
      } else {
        EXPECT_EQ(row[name].get<double>(), std::stod(csv[r][c])) << name;
      }
    }
  }
}

// Much of this is about options that are good by themselves but not together, so a case gives only
// what it adds to one shared design of three means.
TEST(PairwiseDecisionOptions, EachRefusalSaysWhatIsTaken) {
  // The end that all these messages share, added once in the loop.
  const std::string kSee = " (see bonferroni pairwise --help)\n";
  // The middle part of the list of accepted methods. The family's own method goes in front and an
  // example behind, so the text for all pairs begins with tukey and ends in tukey,holm, and the
  // one for --control has dunnett in both places.
  const std::string kEight =
      "bonferroni, sidak, holm, holm-sidak, hochberg, hommel, bh (or fdr), by, all (every one of these), in a list "
      "such as ";
  const struct {
    std::vector<std::string> args;
    // Held without the program's name in front and without the pointer to the help, which the loop
    // puts around it.
    std::string err;
  } cases[] = {
      {{"--method", "holm"},
       "--method: taken only with the decisions; accepted: --method with --t LIST, or with --adjusted --estimate "
       "LIST --se LIST"},
      {{"--estimate", "1", "--se", "1", "--tails", "2"},
       "--tails: taken only with the decisions; accepted: --tails with --t LIST, or with --adjusted --estimate LIST "
       "--se LIST"},
      {{"--adjusted"},
       "--adjusted: nothing to decide; accepted: --adjusted with --estimate LIST and --se LIST, or --t LIST"},
      {{"--adjusted", "--se", "1"}, "--se: given alone; accepted: --estimate LIST with --se LIST"},
      {{"--t", "1", "--estimate", "1"},
       "--estimate: given with --t; accepted: --t LIST, or --estimate LIST with --se LIST"},
      {{"--t", "1", "--se", "1"}, "--se: given with --t; accepted: --t LIST, or --estimate LIST with --se LIST"},
      {{"--t", "1", "--tails", "1"},
       "--tails: \"1\" is not taken; accepted: 2 for all pairs (a range has no side); 1 or 2 with --control"},
      {{"--control", "--t", "1", "--tails", "3"}, "--tails: \"3\" is not taken; accepted: 1 or 2"},
      {{"--t", "1", "--alpha", "0.05,0.01"},
       "--t: decisions are for one design; accepted: one --groups, one --df and one --alpha"},
      {{"--adjusted", "--estimate", "1", "--se", "1", "--alpha", "0.05,0.01"},
       "--estimate: decisions are for one design; accepted: one --groups, one --df and one --alpha"},
      {{"--t", "1,2,3,4"},
       "--t: \"1,2,3,4\" gives 4 values for the 3 comparisons of all pairs of K = 3 means; accepted: at most one "
       "value per comparison"},
      {{"--control", "--adjusted", "--estimate", "1,2,3", "--se", "1"},
       "--estimate: \"1,2,3\" gives 3 values for the 2 comparisons with the control of K = 3 groups; accepted: at "
       "most one value per comparison"},
      {{"--t", "1,x"}, "--t: \"x\" is not a number; accepted: finite t values, e.g. 2.1,-2.9"},
      {{"--t", "inf"}, "--t: \"inf\" is not taken here; accepted: finite t values, e.g. 2.1,-2.9"},
      {{"--t", "1", "--method", "qvalue"},
       "--method: \"qvalue\" is not taken; accepted: tukey, " + kEight + "tukey,holm"},
      {{"--t", "1", "--method", "holm,,bh"}, "--method: \"\" is not taken; accepted: tukey, " + kEight + "tukey,holm"},
      {{"--t", "1", "--method", "dunnett"},
       "--method: \"dunnett\" is not taken: Dunnett's is for --control; accepted: tukey, " + kEight + "tukey,holm"},
      {{"--control", "--t", "1", "--method", "bh,tukey"},
       "--method: \"tukey\" is not taken: Tukey's range is for all pairs, not --control; accepted: dunnett, " + kEight +
           "dunnett,holm"},
  };
  for (const auto& c : cases) {
    // K = 3 has three pairs, or two comparisons with a control. So four t values, or three
    // estimates with --control, are just one too many.
    std::vector<std::string> args{"pairwise", "--groups", "3", "--df", "10"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto answer = run_cli(args);
    // The expected message names the case, as the arguments all begin alike and would not tell one
    // from another.
    EXPECT_EQ(answer.status, 2) << c.err;
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "bonferroni: " + c.err + kSee);
  }
}

// The decisions' options given to another command name pairwise.
TEST(PairwiseDecisionOptions, TheirOptionsGivenElsewhereNamePairwise) {
  // --t takes a value and --adjusted takes none, so for the second one the 1 that follows is a
  // stray operand. The refusal must still be about the option.
  for (const std::string option : {"--t", "--adjusted"}) {
    const auto answer = run_cli({"tukey", "--groups", "3", "--df", "10", option, "1"});
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    // rfind from position 0 can match only at the very start, so this asks for a prefix. The list
    // of tukey's own options after it is left open.
    EXPECT_EQ(
        answer.err.rfind("bonferroni: \"" + option + "\" belongs to bonferroni pairwise, not to bonferroni tukey", 0),
        0u)
        << answer.err;
  }
}

}  // namespace
}  // namespace bonferroni
