#pragma once

// Which sanitizer the build runs under: PW_ADDRESS_SANITIZER or PW_THREAD_SANITIZER is defined. GCC tells
// of them by macros, clang by features.
#if defined(__SANITIZE_ADDRESS__)
#define PW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define PW_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PW_THREAD_SANITIZER 1
#endif
#endif
