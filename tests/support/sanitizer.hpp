// Whether the tests run under AddressSanitizer, whose shadow memory makes the
// process's address space and resident memory far larger than the program's.
#pragma once

namespace bonferroni::test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace bonferroni::test_support
