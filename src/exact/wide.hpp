// The 113-bit binary floating-point type of the tails that long double cannot
// carry: IEEE quadruple's precision and exponent range, without expression
// templates, which Boost.Math's special functions do not need.
#pragma once

#include "exact/boost_tables.hpp"

#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

namespace bonferroni::exact {

using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<113, boost::multiprecision::digit_base_2, void, std::int32_t, -16382, 16383>,
    boost::multiprecision::et_off>;

}  // namespace bonferroni::exact
