/*
 * Maps an engine result code to a plain return, a reported return or a throw.
 */
#include "model/CheckDapResult.h"

#include "engine/entry/TypeResult.h"
#include "foundation/CReportError.h"

void CheckDapResult(uint16_t result)
{
    switch (result) {
    case TYPERESULT_OK:
    case TYPERESULT_NOTHING_TO_DRAW:
        return;
    case TYPERESULT_ABORTED:
        CReportError::ReportError("TYPERESULT_ABORTED", __FILE__, __LINE__);
        throw uint16_t(result);
    case TYPERESULT_CHARTING_ERROR:
        CReportError::ReportError("TYPERESULT_CHARTING_ERROR", __FILE__, __LINE__);
        return;
    case TYPERESULT_DATA_INVALID:
        CReportError::ReportError("TYPERESULT_DATA_INVALID", __FILE__, __LINE__);
        return;
    default:
        // The type differs from the one thrown for an abort, and a handler for uint16_t does not
        // catch int16_t, so callers need both.
        throw int16_t(result);
    }
}
