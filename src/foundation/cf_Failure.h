/*
 * Turns a failed check into a log entry and a neutral return value. CF_FAIL_IF throws a cf_Failure
 * holding a line number, and the nearest guard or CF_CATCH_REPORT reports it; other exceptions are
 * reported under the handler's own line with error number 0. Nothing thrown in a guarded body
 * travels on to the caller.
 */
#pragma once

#include <type_traits>
#include <utility>

#include "foundation/CReportError.h"

// The program's failure convention: a function raises the source line where it detects a failure,
// catches it itself, reports file and line to the error log and returns its neutral result.
//
//     bool SPanel::Foo(Bar* bar)
//     {
//         try {
//             CF_FAIL_IF(!bar);
//             ...
//             return true;
//         }
//         CF_CATCH_REPORT
//         return false;
//     }
//
// or, for a body that fits a lambda: return CF_GUARDED(false, [&] { ...; return true; });

struct cf_Failure
{
    // Only the line travels with the exception. The handler adds its own __FILE__, so a failure
    // should be caught in the source file that raised it, or the log pairs the line with another
    // file.
    int line;
};

#define CF_FAIL()                                                                                            \
    throw cf_Failure                                                                                         \
    {                                                                                                        \
        __LINE__                                                                                             \
    }
// The do/while wrapper makes the check one statement, so it can stand in an unbraced if/else.
#define CF_FAIL_IF(condition)                                                                                \
    do {                                                                                                     \
        if (condition)                                                                                       \
            CF_FAIL();                                                                                       \
    } while (false)

// Catch-all handlers report their own line with error number 0.
#define CF_CATCH_REPORT                                                                                      \
    catch (const cf_Failure& failure_)                                                                       \
    {                                                                                                        \
        CReportError::ReportError(__FILE__, failure_.line);                                                  \
    }                                                                                                        \
    catch (...)                                                                                              \
    {                                                                                                        \
        CReportError::ReportError(__FILE__, __LINE__, 0ul);                                                  \
    }

// Result is deduced from the neutral value, and what the body returns is converted to it: a
// neutral of 0 makes the whole call an int. A return inside the body leaves only the body, not the
// function around it.
template <class Result, class Body>
Result cf_Guarded(const char* sourceFile, int handlerLine, Result neutral, Body&& body) noexcept
{
    try {
        // A body without a result yields the neutral value on success too, so the caller cannot
        // tell the outcomes apart.
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::forward<Body>(body)();
            return neutral;
        } else {
            return std::forward<Body>(body)();
        }
    } catch (const cf_Failure& failure) {
        CReportError::ReportError(sourceFile, failure.line);
    } catch (...) {
        CReportError::ReportError(sourceFile, handlerLine, 0ul);
    }
    return neutral;
}

// Variadic because commas in a lambda's body would otherwise split it into several macro
// arguments.
#define CF_GUARDED(neutral, ...) cf_Guarded(__FILE__, __LINE__, (neutral), __VA_ARGS__)

template <class Body> void cf_GuardedVoid(const char* sourceFile, int handlerLine, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const cf_Failure& failure) {
        CReportError::ReportError(sourceFile, failure.line);
    } catch (...) {
        CReportError::ReportError(sourceFile, handlerLine, 0ul);
    }
}

#define CF_GUARDED_VOID(...) cf_GuardedVoid(__FILE__, __LINE__, __VA_ARGS__)
