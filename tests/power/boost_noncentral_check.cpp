// Measures Boost.Math's own noncentral t, chi-squared and F tails (double and
// long double) against the mpmath rows of noncentral_tails_test.cpp, written
// one to a line as in the test: g++ -std=c++20 -O2 boost_noncentral_check.cpp
// then ./a.out t|chi2|f ROWS.txt. Prints each row's relative error.
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_f.hpp>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <fstream>
#include <sstream>
#include <vector>
namespace bm=boost::math;
using P=bm::policies::policy<bm::policies::overflow_error<bm::policies::ignore_error>,bm::policies::evaluation_error<bm::policies::ignore_error>>;
template<class T> T ev(const std::string& kind, const std::vector<std::string>& w, bool& up){
  try{
  if(kind=="f"){ T a=atof(w[0].c_str()),b=atof(w[1].c_str()),l=atof(w[2].c_str()),f=atof(w[3].c_str()); up=w[4]=="kUpper";
    bm::non_central_f_distribution<T,P> d(a,b,l); return up?cdf(complement(d,f)):cdf(d,f);}
  T a=atof(w[0].c_str()),l=atof(w[1].c_str()),f=atof(w[2].c_str()); up=w[3]=="kUpper";
  if(kind=="t"){ bm::non_central_t_distribution<T,P> d(a,l); return up?cdf(complement(d,f)):cdf(d,f);}
  bm::non_central_chi_squared_distribution<T,P> d(a,l); return up?cdf(complement(d,f)):cdf(d,f);
  } catch(std::exception& e){ return NAN; }
}
int main(int argc, char** argv){
  std::string kind=argv[1];
  for(int fi=2;fi<argc;fi++){
  std::ifstream in(argv[fi]); std::string line;
  while(std::getline(in,line)){
    std::string orig=line;
    for(char&c:line) if(c=='{'||c=='}'||c==','||c=='"') c=' ';
    std::istringstream s(line); std::vector<std::string> w; std::string x; while(s>>x) w.push_back(x);
    bool up; long double ref=strtold(w.back().c_str(),nullptr);
    double vd=ev<double>(kind,w,up); long double vl=ev<long double>(kind,w,up);
    double rd=fabs((vd-ref)/ref), rl=(double)fabsl((vl-ref)/ref);
    printf("%s | double %.2e long %.2e\n", orig.substr(0,60).c_str(), rd, rl);
  }}
}
