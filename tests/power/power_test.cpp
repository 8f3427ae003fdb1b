// The power of each design, the sample sizes and the smallest effects,
// against two kinds of reference:
//   mpmath 1.3.0 at 50 digits (make_power_table.py beside this file): the
//   critical value solved at 60 digits on the central tail, the power its
//   noncentral tail there; the correlation's power from the exact density of
//   r (Fisher's hypergeometric form) by mp.quad. Held to 2e-15 relative: the
//   program's critical value is the double nearest the true one, and the
//   power moves c f(c) / power times as much as c, relatively (8 times at
//   level 5e-8, d 0.2, n 1000, which is 6.5e-16 off).
//   R 4.2.2 with pwr 1.3.0 and stats' power.t.test (the calls are in the
//   rows): the same designs as R defines them, to R's own accuracy (its
//   noncentral tails and uniroot's tolerance), and R's sample sizes rounded up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "exact/quantiles.hpp"
#include "power/correlation.hpp"
#include "power/multiplicity.hpp"
#include "power/power.hpp"
#include "power/sample_size.hpp"

namespace bonferroni {
namespace {

using power::Design;
using power::Goal;
using power::Method;
using power::Plan;
using power::TDesign;

long double reference(std::string_view text) { return std::strtold(std::string(text).c_str(), nullptr); }

::testing::AssertionResult Near(long double value, long double expected, long double tolerance) {
  const long double relative = std::fabs(value - expected) / expected;
  if (relative <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << static_cast<double>(value) << ", "
                                       << static_cast<double>(relative) << " relative off "
                                       << static_cast<double>(expected);
}

struct PowerCase {
  Design design;
  double effect;
  double n;
  double level;  // per comparison
  std::string_view expected;
};

constexpr PowerCase kMpmath[] = {
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 64, 0.05, "8.0145955792225408730126639087573297509803165268035e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 63, 0.05, "7.9516833812333783032424338084615685812749511380182e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 64, 0.005, "4.9090813658461854824710019916297813649470744825522e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.2, 1000, 5e-08, "1.5967669562112645104513977687909391546480135762061e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 2, 0, 0, 2}, 0.5, 40, 0.05, "7.2606991997749249539792935697689338156088608156828e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1.5, 0, 0, 1}, 0.8, 21, 0.01, "6.7236036790059757112438860326125374265726100972931e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 7, 3, 0.01, "9.8392811193331072572695220221615003286772558779015e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 7, 2, 0.01, "3.9201212269236249682065289702624038669230352672811e-1"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 1}, 0.3, 90, 0.05, "8.8089152285456293180928266205875187031188638739517e-1"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 2}, 0.05, 20000, 1e-06, "9.8527143208531020619474005224851956189250954852675e-1"},
    {{power::Test::kT, TDesign::kPaired, 1, 0, 0, 2}, 1.2, 10, 0.001, "2.8773055854409838684800950414963953962715840805685e-1"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 30, 0.05, "7.8190799873197980650845672832711507527433113629085e-1"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 1}, 0.1, 2000, 1e-06, "3.8924462107937081135138353302532056864886348778466e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 4, 0, 1}, 0.28, 20, 0.05, "5.1497929196369367341056271403451458802380419686418e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 3, 0, 1}, 0.25, 50, 0.005, "4.6588108552971153046627386037498514555875921910545e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 8, 0, 1}, 0.1, 400, 0.008333333333333333, "9.7146209095726986623469226632542928977980040521842e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 3, 1}, 0.15, 50, 0.05, "5.8212956376716011959010646917375102131921995234439e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 10, 1}, 0.02, 1000, 0.0001, "2.5571112362002872883743512791754811504338974381531e-1"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 3, 1}, 0.3, 100, 0.05, "7.1125359979504227937685929754262574237943795882058e-1"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 1, 1}, 0.1, 2000, 5e-08, "1.6374688721076022293118096484443000383283164200006e-1"},
    {{power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 2}, 0.3, 50, 0.05, "5.7218681721243730454971631775486411164917915400244e-1"},
    {{power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 1}, 0.5, 30, 0.01, "7.1378381805543264146145117472736079633060016245599e-1"},
    {{power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 2}, 0.1, 1000, 0.0025, "5.5758402317271221320805587960805659089927939165098e-1"},
};

// Random designs across the ranges the command takes (make_random_designs.py,
// seeds 1 to 4, ten each): effects, sizes from 4 to 3e4 and levels from 1e-8
// to 0.1.
constexpr PowerCase kRandomDesigns[] = {
    {{power::Test::kT, TDesign::kPaired, 1, 0, 0, 1}, 0.246, 46, 9.65e-05, "1.4495318681760979266514153115310192023595277214678e-2"},
    {{power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 2}, 0.103, 4979, 2.02e-05, "9.9877002654190022149899286149087713000605381608374e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.566, 221, 0.0179, "9.9981670897265817137808187606467560526782372239751e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 2, 0, 0, 1}, 0.0522, 25, 8.19e-06, "1.9861851856375490339123982412743278344821493849637e-5"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.145, 188, 2.3e-05, "2.2241829823886309277733274821529996141912848710807e-3"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 2, 1}, 0.0255, 1668, 4.03e-08, "7.6867886987116647115616771448394352251542867369919e-1"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 16, 1}, 0.0379, 3051, 3.92e-06, "1.8635372266113155106217588096906939157725459591422e-4"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 8, 1}, 1.85, 21, 0.000339, "9.9985538469062232223528029722373439393173019282812e-1"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 1}, 0.131, 172, 5.99e-05, "1.664839828026806244845575379292721313851180992269e-2"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 9, 1}, 0.0932, 52, 1.64e-05, "5.5196372706231025666847404666622693222340579547337e-4"},
    {{power::Test::kT, TDesign::kTwoSample, 2, 0, 0, 2}, 0.0897, 7497, 4.38e-08, "8.0636086153847666376654043142370093693202158582633e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 5, 1}, 0.225, 245, 6.45e-05, "9.9124725453942780425526129159075346596340013586172e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 7, 1}, 0.244, 81, 1.8e-05, "1.0916906349829982463481953681817672915626566063584e-1"},
    {{power::Test::kT, TDesign::kPaired, 1, 0, 0, 1}, 0.0658, 37, 8.39e-05, "3.373844484850144858838280381684455246492169393885e-4"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 8, 1}, 0.109, 110, 0.00337, "2.6182129063184793809409669079354742493446543507821e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 8, 1}, 0.0912, 267, 0.000428, "5.7239401675207396619927114694288603103584738679463e-1"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 17, 1}, 0.145, 30, 1.52e-06, "3.2782046695511116199914242407770729838775239386514e-6"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 1}, 0.473, 8, 0.0954, "5.1181887566956370169070871119461508878878310443714e-1"},
    {{power::Test::kT, TDesign::kTwoSample, 2, 0, 0, 1}, 0.0645, 8, 9.13e-06, "1.5719456081123020284755529353775908453369431275079e-5"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 1}, 0.148, 6, 3.8e-08, "8.4270288982307596273521644005744637560064650310925e-8"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 1}, 0.386, 127, 0.000141, "7.6383762878711354103301850239453343795085656856371e-1"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 2}, 0.0835, 48, 0.000173, "6.5363799284763797000154180641802598355058354161831e-4"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 1}, 0.036, 69, 1.31e-07, "5.3867389072828726784125453820643686635973515879032e-7"},
    {{power::Test::kT, TDesign::kPaired, 1, 0, 0, 1}, 0.246, 6, 0.0142, "4.3096976979450491126570584121476484633505911085368e-2"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 6, 0, 1}, 0.181, 227, 0.0573, "9.999323253912953104667403383434313178609531440752e-1"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 14, 1}, 0.356, 536, 0.000104, "9.9551299873025731807765594427524466748246533919352e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 9, 0, 1}, 0.0456, 8, 9.88e-07, "1.2625707684918938506977186528329709857829961690678e-6"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 1}, 0.186, 5, 7.47e-06, "1.7280537201647326566638649869045909288684320075693e-5"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 20, 1}, 0.743, 7, 0.0129, "5.6861280388351400294858694977586002861692641756229e-2"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 9, 1}, 0.257, 90, 0.00107, "4.1233907608925583025444467786847798913678516491148e-2"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 2}, 0.0459, 330, 1.33e-06, "3.1491212131625585194833326202926186269621435936459e-5"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.0793, 5517, 6.47e-06, "3.641495251047654785890199105972517717491445126922e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 2, 1}, 0.352, 22, 8.65e-07, "7.5031870289331301356807181124066408491832740170675e-4"},
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.0626, 5516, 0.00635, "7.1152642837336780183620550072385610318993554029976e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 7, 0, 1}, 0.0453, 3028, 0.000245, "9.743747439794682457056081460084373158346585645849e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 3, 1}, 0.0057, 419, 0.000503, "1.0868466216506995997635882865966824158426902766704e-2"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 2}, 0.0617, 217, 7.9e-06, "1.8618795636357438177057591923804461921560572896842e-4"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 3, 0, 1}, 0.0383, 5371, 6.57e-07, "3.5289851244846487813032803455808394977290859092747e-1"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 7, 0, 1}, 0.0577, 1453, 4.29e-05, "7.8869640818275529608123092929558740123068247507032e-1"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 1}, 0.197, 1297, 2.92e-08, "9.5264937439348375783256686027232999525130426298106e-1"},
};

TEST(PowerTest, EachDesignMeetsMpmath) {
  for (const PowerCase& c : kMpmath) {
    EXPECT_TRUE(Near(power::comparison_power(c.design, c.effect, c.n, c.level), reference(c.expected), 2e-15L))
        << "test " << static_cast<int>(c.design.test) << " effect " << c.effect << " n " << c.n << " level "
        << c.level;
  }
}

TEST(PowerTest, RandomDesignsMeetMpmath) {
  for (const PowerCase& c : kRandomDesigns) {
    EXPECT_TRUE(Near(power::comparison_power(c.design, c.effect, c.n, c.level), reference(c.expected), 2e-15L))
        << "test " << static_cast<int>(c.design.test) << " effect " << c.effect << " n " << c.n << " level "
        << c.level << " tails " << c.design.tails;
  }
}

// R's values for the same designs. pwr's noncentral F is 2.3e-10 off at
// pwr.anova.test(f = 0.28, k = 4, n = 20) (0.5149792921968589; mpmath
// 0.51497929196369367), so R is held to 1e-9 relative; R's correlation is
// Fisher's approximation, checked below on its own.
struct RCase {
  Design design;
  double effect;
  double n;
  double level;
  double r_value;
  std::string_view call;
};

constexpr RCase kR[] = {
    {{power::Test::kT, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 64, 0.05, 0.80145955792232759, "pwr.t.test(d=0.5, n=64)$power"},
    {{power::Test::kT, TDesign::kOneSample, 1, 0, 0, 1}, 0.3, 90, 0.05, 0.88089152285457706,
     "pwr.t.test(d=0.3, n=90, type='one.sample', alternative='greater')$power"},
    {{power::Test::kT, TDesign::kPaired, 1, 0, 0, 2}, 1.2, 10, 0.001, 0.28773055854446405,
     "pwr.t.test(d=1.2, n=10, sig.level=0.001, type='paired')$power"},
    {{power::Test::kT, TDesign::kTwoSample, 2, 0, 0, 2}, 0.5, 40, 0.05, 0.7260699199777374,
     "pwr.t2n.test(d=0.5, n1=40, n2=80)$power"},
    {{power::Test::kZ, TDesign::kTwoSample, 1, 0, 0, 2}, 0.5, 30, 0.05, 0.78190799873197991, "pwr.norm.test(d=0.5, n=30)$power"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 4, 0, 2}, 0.28, 20, 0.05, 0.5149792921968589,
     "pwr.anova.test(k=4, f=0.28, n=20)$power"},
    {{power::Test::kF, TDesign::kTwoSample, 1, 0, 3, 2}, 0.15, 50, 0.05, 0.58212956413268224,
     "pwr.f2.test(u=3, v=46, f2=0.15)$power"},
    {{power::Test::kChiSquare, TDesign::kTwoSample, 1, 0, 3, 2}, 0.3, 100, 0.05, 0.71125359979504221,
     "pwr.chisq.test(w=0.3, N=100, df=3)$power"},
};

TEST(PowerTest, EachDesignIsRsDesign) {
  for (const RCase& c : kR) {
    EXPECT_TRUE(Near(power::comparison_power(c.design, c.effect, c.n, c.level), c.r_value, 1e-9L)) << c.call;
  }
}

// pwr.r.test's Fisher approximation, written out as pwr writes it, is R's
// to its last digits; the exact power (mpmath's above) differs from it by
// 6e-4 at rho 0.3, n 50 and 1.5e-5 at rho 0.1, n 1000.
TEST(PowerTest, FisherApproximationIsPwrsAndHowFarOffItIs) {
  struct FisherCase {
    double n, rho, level;
    int tails;
    double r_value;
    std::string_view exact;
  };
  constexpr FisherCase kCases[] = {
      {50, 0.3, 0.05, 2, 0.57155584186020802, "5.7218681721243730454971631775486411164917915400244e-1"},
      {30, 0.5, 0.01, 1, 0.7110818325485978, "7.1378381805543264146145117472736079633060016245599e-1"},
      {1000, 0.1, 0.0025, 2, 0.55756886221957036, "5.5758402317271221320805587960805659089927939165098e-1"},
  };
  for (const FisherCase& c : kCases) {
    const Design design{power::Test::kR, TDesign::kTwoSample, 1, 0, 0, c.tails};
    const double critical = exact::critical_r(c.n - 2, c.level, c.tails);
    const double fisher = c.tails == 2 ? power::fisher_correlation_beyond(c.n, c.rho, critical)
                                       : power::fisher_correlation_upper(c.n, c.rho, critical);
    EXPECT_TRUE(Near(fisher, c.r_value, 1e-13L)) << "n " << c.n << " rho " << c.rho;
    const long double exact = power::comparison_power(design, c.rho, c.n, c.level);
    EXPECT_TRUE(Near(exact, reference(c.exact), 2e-15L)) << "n " << c.n << " rho " << c.rho;
    EXPECT_GT(std::fabs(exact - fisher), 1e-5) << "n " << c.n << " rho " << c.rho;
  }
}

// The smallest n reaches the power and the one below does not, both per
// mpmath's powers above; R's n rounds up to the same.
TEST(SampleSizeTest, IsTheSmallestWholeNPerMpmath) {
  struct SizeCase {
    Plan plan;
    double effect;
    double target;
    double n;
    std::string_view at_n;   // mpmath's marginal power at n
    std::string_view below;  // and at n - 1, or empty where n is the design's smallest
  };
  const Plan two_sided{};
  Plan tenth = two_sided;
  tenth.comparisons = 10;
  Plan conjunctive = tenth;
  conjunctive.goal = Goal::kConjunctive;
  Plan correlation;
  correlation.design = {power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 2};
  const SizeCase kCases[] = {
      // pwr.t.test(d=0.5, power=0.8)$n is 63.765610444141771.
      {two_sided, 0.5, 0.8, 64, "8.0145955792225408730126639087573297509803165268035e-1",
       "7.9516833812333783032424338084615685812749511380182e-1"},
      // pwr.t.test(d=0.5, power=0.8, sig.level=0.005)$n is 108.48337811356642.
      {tenth, 0.5, 0.8, 109, "8.0246541266302769026971552004966740493915341887026e-1", "7.976710828829508304556495762556847385915303005826e-1"},
      // All ten found with power 0.8: each at 0.8^(1/10).
      {conjunctive, 0.5, 0.8, 188, "9.7805053922593776421971179336368616081795144414726e-1", "9.7736170706401436134222235419550305496103780663289e-1"},
      // pwr.r.test(r=0.3, power=0.8)$n is 84.07364 by Fisher's approximation, so 85; the exact one needs 84.
      {correlation, 0.3, 0.8, 84, "8.0033895342686956452784806958401657676358021006552e-1",
       "7.9550488103168643456160861259478385580089764763026e-1"},
      // pwr.t.test(d=7, power=0.8) stops: "f() values at end points not of opposite sign".
      {two_sided, 7, 0.8, 2, "9.1284292203201500228701629804895800502965694029282e-1", ""},
  };
  for (const SizeCase& c : kCases) {
    const power::SampleSize size = power::sample_size(c.plan, c.effect, c.target);
    ASSERT_TRUE(size.found) << "effect " << c.effect;
    EXPECT_EQ(size.n, c.n) << "effect " << c.effect;
    EXPECT_TRUE(Near(size.at_n.marginal, reference(c.at_n), 2e-15L)) << "effect " << c.effect;
    EXPECT_GE(power::goal_power(power::joint_powers(reference(c.at_n), c.plan.comparisons), c.plan.goal), c.target);
    EXPECT_EQ(size.has_below, !c.below.empty());
    if (c.below.empty()) continue;
    EXPECT_TRUE(Near(size.below.marginal, reference(c.below), 2e-15L)) << "effect " << c.effect;
    EXPECT_LT(power::goal_power(power::joint_powers(reference(c.below), c.plan.comparisons), c.plan.goal), c.target);
  }
}

TEST(SampleSizeTest, RoundsUpWhatRFinds) {
  Plan alpha_01;
  alpha_01.alpha = 0.01;
  // power.t.test(delta=7, power=0.8, sig.level=0.01)$n is 2.443367133806555.
  EXPECT_EQ(power::sample_size(alpha_01, 7, 0.8).n, 3);
  Plan anova;
  anova.design = {power::Test::kF, TDesign::kTwoSample, 1, 3, 0, 2};
  anova.alpha = 0.005;
  // pwr.anova.test(k=3, f=0.25, power=0.8, sig.level=0.005)$n is 85.234573449671672.
  EXPECT_EQ(power::sample_size(anova, 0.25, 0.8).n, 86);
}

TEST(SampleSizeTest, SaysSoWhereNoNReachesThePower) {
  const Plan plan;
  EXPECT_FALSE(power::sample_size(plan, 1e-4, 0.99).found);
}

// The effect found reaches the power at n and the double below it does not;
// pwr.t.test(n=64, power=0.8)$d is 0.49907199124257134, to uniroot's tolerance.
TEST(SmallestEffectTest, IsTheSmallestEffectThatReachesThePower) {
  const Plan plan;
  const power::SmallestEffect found = power::smallest_effect(plan, 64, 0.8);
  EXPECT_GE(found.at.marginal, 0.8L);
  EXPECT_LT(power::plan_powers(plan, std::nextafter(found.effect, 0.0), 64).marginal, 0.8L);
  EXPECT_NEAR(found.effect, 0.49907199124257134, 1e-5);
  // A power the level reaches with no effect at all.
  EXPECT_EQ(power::smallest_effect(plan, 64, 0.04).effect, 0);
  Plan correlation;
  correlation.design = {power::Test::kR, TDesign::kTwoSample, 1, 0, 0, 2};
  const power::SmallestEffect rho = power::smallest_effect(correlation, 50, 0.8);
  EXPECT_GE(rho.at.marginal, 0.8L);
  EXPECT_LT(power::plan_powers(correlation, std::nextafter(rho.effect, 0.0), 50).marginal, 0.8L);
}

TEST(MultiplicityTest, LevelsAndJointPowers) {
  EXPECT_EQ(power::comparison_level(Method::kBonferroni, 0.05, 10), 0.005);
  EXPECT_EQ(power::comparison_level(Method::kHolm, 0.05, 10), 0.005);
  // 1 - (1 - 0.05)^(1/10), by mpmath at 30 digits: 0.00511619689182370142541.
  EXPECT_NEAR(power::comparison_level(Method::kSidak, 0.05, 10), 0.00511619689182370142541, 2e-18);
  const power::JointPowers joint = power::joint_powers(0.8L, 3);
  EXPECT_NEAR(static_cast<double>(joint.disjunctive), 0.992, 1e-16);
  EXPECT_NEAR(static_cast<double>(joint.conjunctive), 0.512, 1e-16);
  EXPECT_NEAR(static_cast<double>(joint.expected), 2.4, 4e-16);
  EXPECT_EQ(power::goal_power(joint, Goal::kMarginal), 0.8L);
  // A tiny power keeps its digits in the disjunction: 1 - (1 - 1e-20)^5.
  EXPECT_NEAR(static_cast<double>(power::joint_powers(1e-20L, 5).disjunctive), 5e-20, 1e-35);
}

}  // namespace
}  // namespace bonferroni
