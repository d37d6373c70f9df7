/*
 * Allocates and frees the owned handle; a handle that a caller has set to null is skipped.
 */
#include "foundation/SNewHGlobal.h"

#include "foundation/CReportError.h"

SNewHGlobal::SNewHGlobal(std::uint16_t flags, std::uint32_t size) : SHGlobal(GlobalAlloc(flags, size))
{
    if (!mHandle)
        CReportError::ReportError(__FILE__, __LINE__, 0ul);
}

SNewHGlobal::~SNewHGlobal()
{
    if (mHandle)
        GlobalFree(mHandle);
}
