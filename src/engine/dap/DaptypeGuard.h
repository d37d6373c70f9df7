#pragma once

#include <cstdint>
#include <new>

#include "engine/entry/DaptypePrivate.h"
#include "engine/entry/TypeResult.h"
#include "foundation/CReportError.h"

// The frame of an engine entry point: clears the result, runs the body (which returns an inner
// result), and returns the result in force. Nothing escapes: memory exhaustion becomes 13, anything
// else is reported and leaves the result as it stands.
template <class Body> uint16_t DaptypeGuard(const char* sourceFile, int line, Body&& body) noexcept
{
    DaptypeEnter();
    try {
        DaptypeSetResult(body());
    } catch (const std::bad_alloc&) {
        DaptypeSetResult(TYPERESULT_OUT_OF_MEMORY);
    } catch (...) {
        CReportError::ReportError(sourceFile, line, 0ul);
    }
    return DaptypeExit();
}

#define DAPTYPE_GUARD(...) DaptypeGuard(__FILE__, __LINE__, __VA_ARGS__)
