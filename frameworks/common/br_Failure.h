#pragma once

#include <type_traits>
#include <utility>

#include "common/BRReportError.h"

// The frameworks' failure convention: a function raises the line where it detects a failure,
// catches it itself, reports file and line to BRReportError and returns its neutral result.
//
//     return BR_GUARDED(false, [&] {
//         BR_FAIL_IF(path.isEmpty());
//         ...
//         return true;
//     });
//
// Any other exception is reported with the line of the guard and error number 0.

struct br_Failure
{
    int line;
};

#define BR_FAIL()                                                                                            \
    throw br_Failure                                                                                         \
    {                                                                                                        \
        __LINE__                                                                                             \
    }
#define BR_FAIL_IF(condition)                                                                                \
    do {                                                                                                     \
        if (condition)                                                                                       \
            BR_FAIL();                                                                                       \
    } while (false)

// Reports the exception being handled; call only inside a catch block.
inline void br_ReportCaught(const char* sourceFile, int handlerLine) noexcept
{
    try {
        throw;
    } catch (const br_Failure& failure) {
        BRReportError::ReportError(sourceFile, failure.line);
    } catch (...) {
        BRReportError::ReportError(sourceFile, handlerLine, 0ul);
    }
}

template <class Result, class Body>
Result br_Guarded(const char* sourceFile, int handlerLine, Result neutral, Body&& body) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>)
            std::forward<Body>(body)();
        else
            return std::forward<Body>(body)();
    } catch (...) {
        br_ReportCaught(sourceFile, handlerLine);
    }
    return neutral;
}

#define BR_GUARDED(neutral, ...) br_Guarded(__FILE__, __LINE__, (neutral), __VA_ARGS__)
#define BR_GUARDED_VOID(...) br_Guarded(__FILE__, __LINE__, 0, __VA_ARGS__)
