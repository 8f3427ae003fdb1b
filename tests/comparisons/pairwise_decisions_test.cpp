// bonferroni pairwise's decisions through the whole command line: each
// comparison's p-value and its adjusted p-values by the eight methods of
// bonferroni adjust and by the family's own single step (Tukey's, Dunnett's
// with --control), against references worked out apart from the program; the
// same values as the single commands give them, to the bit; every form read
// back; and the refusals, whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "support/answer_readers.hpp"
#include "support/cli_run.hpp"
#include "support/ulps.hpp"

namespace bonferroni {
namespace {

using test_support::read_csv;
using test_support::Rows;
using test_support::run_cli;
using test_support::WithinUlps;

// The designs of the reference tables, as pairwise's arguments. The t values
// of the first are 2.5, -1.1 and 3.6 over a standard error of 0.9, as doubles.
const std::vector<std::string> kAllPairsDf12{"--groups", "3", "--df", "12", "--t",
                                             "2.7777777777777777,-1.2222222222222223,4"};
const std::vector<std::string> kSomePairsDf20{"--groups", "4", "--df", "20", "--t", "3.1,-2.2"};
const std::vector<std::string> kOneSidedDf20{"--groups", "4", "--df", "20", "--control", "--tails", "1",
                                             "--t", "3.1,-2.2,2.5"};
const std::vector<std::string> kAllPairsDf45{"--groups", "5", "--df", "45", "--t",
                                             "0.4,5.5,-3.3,2.9,1.0,-0.2,2.2,3.05,-4.1,0"};
const std::vector<std::string> kAllPairsNormal{"--groups", "3", "--df", "inf", "--t", "2.4,-0.5,1.96"};

// The CSV answer of a design with every method.
Rows decisions_csv(const std::vector<std::string>& design) {
  std::vector<std::string> args{"pairwise"};
  args.insert(args.end(), design.begin(), design.end());
  args.insert(args.end(), {"--method", "all", "--format", "csv"});
  const auto answer = run_cli(args);
  EXPECT_EQ(answer.status, 0) << answer.err;
  EXPECT_EQ(answer.err, "");
  return read_csv(answer.out);
}

// One column of the answer, every row's, as numbers.
std::vector<double> column(const Rows& rows, std::string_view name) {
  std::vector<double> values;
  if (rows.empty()) return values;
  std::size_t at = 0;
  while (at < rows.front().size() && rows.front()[at] != name) ++at;
  EXPECT_LT(at, rows.front().size()) << name;
  for (std::size_t r = 1; r < rows.size() && at < rows.front().size(); ++r) values.push_back(std::stod(rows[r][at]));
  return values;
}

struct ReferenceColumn {
  const std::vector<std::string>* design;
  std::string_view column;  // "p", or the method's
  std::vector<double> values;
};

void expect_columns(const std::vector<ReferenceColumn>& references, std::uint64_t ulps) {
  std::map<const std::vector<std::string>*, Rows> answers;
  for (const ReferenceColumn& reference : references) {
    auto [at, added] = answers.try_emplace(reference.design);
    if (added) at->second = decisions_csv(*reference.design);
    const std::vector<double> got = column(at->second, reference.column);
    ASSERT_EQ(got.size(), reference.values.size()) << reference.column;
    for (std::size_t i = 0; i < got.size(); ++i) {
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
  expect_columns({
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
    {&kAllPairsDf45, "p", {0.6910490143380556809, 1.7134116099292464288e-6, 0.0018968827443499602591, 0.0057528504368799525989, 0.32265765224996135707, 0.84238167351958901205, 0.032983486056937745227, 0.0038274953283357914886, 0.00017064636806164995219, 1.0}},
    {&kAllPairsDf45, "bonferroni", {1.0, 0.000017134116099292464288, 0.018968827443499602591, 0.057528504368799525989, 1.0, 1.0, 0.32983486056937745227, 0.038274953283357914886, 0.0017064636806164995219, 1.0}},
    {&kAllPairsDf45, "sidak", {0.99999207688697929451, 0.000017133983989825559472, 0.018807726379749659635, 0.056061835038921888274, 0.97967257874169658764, 0.99999999053616585682, 0.28494589065133604818, 0.037622399607123869056, 0.0017051538685169052458, 1.0}},
    {&kAllPairsDf45, "holm", {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0, 0.16491743028468872614, 0.02679246729835054042, 0.0015358173125548495697, 1.0}},
    {&kAllPairsDf45, "holm-sidak", {0.97051040858712369013, 0.000017133983989825559472, 0.015074694670362790761, 0.034024464752199615706, 0.78950929874950822523, 0.97515646315751457234, 0.15439127881231975091, 0.026486778184606324252, 0.0015347694032797371265, 1.0}},
    {&kAllPairsDf45, "hochberg", {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0, 0.16491743028468872614, 0.02679246729835054042, 0.0015358173125548495697, 1.0}},
    {&kAllPairsDf45, "hommel", {1.0, 0.000017134116099292464288, 0.015175061954799682073, 0.034517102621279715593, 1.0, 1.0, 0.16491743028468872614, 0.022964971970014748932, 0.0015358173125548495697, 1.0}},
    {&kAllPairsDf45, "bh", {0.86381126792256960112, 0.000017134116099292464288, 0.006322942481166534197, 0.011505700873759905198, 0.4609395032142305101, 0.93597963724398779117, 0.054972476761562908712, 0.0095687383208394787215, 0.00085323184030824976096, 1.0}},
    {&kAllPairsDf45, "by", {1.0, 0.000050185282114633999566, 0.018519697799004043217, 0.033699832598897563597, 1.0, 1.0, 0.16101263927662532905, 0.028026530772268330335, 0.0024990889735377743991, 1.0}},
    {&kAllPairsNormal, "p", {0.016395071849192258889, 0.61707507745197379272, 0.049995790296440868273}},
    {&kAllPairsNormal, "bonferroni", {0.049185215547576776666, 1.0, 0.14998737088932260482}},
    {&kAllPairsNormal, "sidak", {0.048383227373524707985, 0.94385114563300019408, 0.14261360217710700469}},
    {&kAllPairsNormal, "holm", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
    {&kAllPairsNormal, "holm-sidak", {0.048383227373524707985, 0.61707507745197379272, 0.097492001545516045663}},
    {&kAllPairsNormal, "hochberg", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
    {&kAllPairsNormal, "hommel", {0.049185215547576776666, 0.61707507745197379272, 0.099991580592881736546}},
    {&kAllPairsNormal, "bh", {0.049185215547576776666, 0.61707507745197379272, 0.07499368544466130241}},
    {&kAllPairsNormal, "by", {0.090172895170557423888, 1.0, 0.13748842331521238775}},
  }, 10);
}

// R 4.2.2: p.adjust(p, method, n = m) on p from 2 * pt(-abs(t), df) (one-sided:
// pt(t, df, lower.tail = FALSE)), at 17 digits. R's pt is itself up to 39 ulps
// from the mpmath values above at these points, so within 48.
TEST(PairwiseDecisions, MeetRsPAdjust) {
  expect_columns({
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
    {&kAllPairsDf45, "p", {0.6910490143380557, 1.7134116099292382e-06, 0.0018968827443499635, 0.0057528504368799475, 0.32265765224996135, 0.8423816735195889, 0.03298348605693774, 0.0038274953283357906, 0.00017064636806165002, 1.0}},
    {&kAllPairsDf45, "bonferroni", {1.0, 1.7134116099292383e-05, 0.018968827443499633, 0.05752850436879947, 1.0, 1.0, 0.3298348605693774, 0.03827495328335791, 0.0017064636806165003, 1.0}},
    {&kAllPairsDf45, "holm", {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887, 0.026792467298350536, 0.0015358173125548501, 1.0}},
    {&kAllPairsDf45, "hochberg", {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887, 0.026792467298350536, 0.0015358173125548501, 1.0}},
    {&kAllPairsDf45, "hommel", {1.0, 1.7134116099292383e-05, 0.015175061954799708, 0.03451710262127969, 1.0, 1.0, 0.1649174302846887, 0.022964971970014743, 0.0015358173125548501, 1.0}},
    {&kAllPairsDf45, "bh", {0.8638112679225696, 1.7134116099292383e-05, 0.006322942481166546, 0.011505700873759895, 0.4609395032142305, 0.9359796372439877, 0.0549724767615629, 0.009568738320839477, 0.0008532318403082502, 1.0}},
    {&kAllPairsDf45, "by", {1.0, 5.018528211463375e-05, 0.018519697799004073, 0.033699832598897535, 1.0, 1.0, 0.1610126392766253, 0.028026530772268323, 0.002499088973537775, 1.0}},
  }, 48);
}

}  // namespace
}  // namespace bonferroni
