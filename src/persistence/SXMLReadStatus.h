#pragma once

#include <utility>

#include "foundation/cf_Failure.h"

// Counts the failures that the native readers log on this thread, so that whoever starts a read can
// tell a document read whole from one read in part. Readers run on the thread that asked for them.
class SXMLReadStatus
{
public:
    static void NoteFailure() { ++sFailures; }
    [[nodiscard]] static int Failures() { return sFailures; }

    // Counts the failures from its construction on.
    class Scope
    {
    public:
        Scope() : mStart(sFailures) {}
        [[nodiscard]] bool Complete() const { return sFailures == mStart; }

    private:
        int mStart;
    };

    // The failure convention of the readers: as cf_Guarded, and the failure is counted.
    template <class Result, class Body>
    static Result Guarded(const char* sourceFile, int handlerLine, Result neutral, Body&& body) noexcept
    {
        return cf_Guarded(sourceFile, handlerLine, std::move(neutral), [&]() -> Result {
            try {
                return std::forward<Body>(body)();
            } catch (...) {
                NoteFailure();
                throw;
            }
        });
    }

private:
    static thread_local int sFailures;
};

#define SXML_GUARDED(neutral, ...) SXMLReadStatus::Guarded(__FILE__, __LINE__, (neutral), __VA_ARGS__)

// Logs a failure that the read goes on from.
#define SXML_NOTE_FAILURE()                                                                                  \
    do {                                                                                                     \
        CReportError::ReportError(__FILE__, __LINE__);                                                       \
        SXMLReadStatus::NoteFailure();                                                                       \
    } while (false)
