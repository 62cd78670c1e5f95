// Whether this build runs under the address sanitizer. Such builds keep the program's blocks on
// malloc, where the sanitizer sees every overrun, use after release and leak, and poison what
// the arenas hold free.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KW6_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW6_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KW6_ADDRESS_SANITIZER
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
