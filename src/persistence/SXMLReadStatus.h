#pragma once

#include <atomic>
#include <optional>
#include <type_traits>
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

    // While it lives, the readers on this thread stop early once `cancelled` is raised (what they
    // return then is to be thrown away).
    class CancelScope
    {
    public:
        explicit CancelScope(const std::atomic<bool>& cancelled) : mOuter(sCancelled)
        {
            sCancelled = &cancelled;
        }
        ~CancelScope() { sCancelled = mOuter; }
        CancelScope(const CancelScope&) = delete;
        CancelScope& operator=(const CancelScope&) = delete;

    private:
        const std::atomic<bool>* mOuter;
    };
    [[nodiscard]] static bool Cancelled() { return sCancelled && *sCancelled; }

    // The failure convention of the readers: as cf_Guarded, and the failure is counted. The neutral
    // result comes from a function, called only on a failure: some results cost an allocation each.
    template <class Neutral, class Body>
    static std::invoke_result_t<Neutral> Guarded(const char* sourceFile, int handlerLine, Neutral&& neutral,
                                                 Body&& body) noexcept
    {
        using Result = std::invoke_result_t<Neutral>;
        std::optional<Result> result =
            cf_Guarded(sourceFile, handlerLine, std::optional<Result>(), [&]() -> std::optional<Result> {
                try {
                    return std::optional<Result>(std::forward<Body>(body)());
                } catch (...) {
                    NoteFailure();
                    throw;
                }
            });
        return result ? std::move(*result) : std::forward<Neutral>(neutral)();
    }

private:
    static thread_local int sFailures;
    static thread_local const std::atomic<bool>* sCancelled;
};

#define SXML_GUARDED(neutral, ...)                                                                           \
    SXMLReadStatus::Guarded(                                                                                 \
        __FILE__, __LINE__, [&] { return (neutral); }, __VA_ARGS__)

// Logs a failure that the read goes on from.
#define SXML_NOTE_FAILURE()                                                                                  \
    do {                                                                                                     \
        CReportError::ReportError(__FILE__, __LINE__);                                                       \
        SXMLReadStatus::NoteFailure();                                                                       \
    } while (false)
