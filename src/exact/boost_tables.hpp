// Boost.Math 1.74 keeps its factorial and Bernoulli tables in constexpr local
// arrays, which GCC builds on the stack at every call: 2.7 KB of long double
// factorials inside the series that Student's t's tail takes above about 30
// df, a third of that tail's time at 57 df. Made static tables, they are built
// once and the values are the same. Every source here that includes Boost.Math
// includes this first, so all of them see one form of the tables.
#pragma once

#if defined(BOOST_MATH_SP_UC_FACTORIALS_HPP) || defined(BOOST_MATH_UNCHECKED_BERNOULLI_HPP)
#error "exact/boost_tables.hpp comes before any Boost.Math header"
#endif

#include <boost/math/tools/config.hpp>

#undef BOOST_MATH_HAVE_CONSTEXPR_TABLES
#undef BOOST_MATH_CONSTEXPR_TABLE_FUNCTION
#define BOOST_MATH_CONSTEXPR_TABLE_FUNCTION
