/*
 * Numbers the validation passes, so that a CommandConditions object can tell whether its stored
 * answer belongs to the pass now open.
 */
#include "platform/CommandRow.h"

namespace pf {

namespace {

// Validation runs on the main thread only.
quint64 sPassCount = 0;
quint64 sOpenPass = 0;
int sDepth = 0;

} // namespace

Needs CommandConditions::current() const
{
    const quint64 pass = ValidationPass::current();
    // Pass 0 means none is open, so nothing is reused then.
    if (pass != 0 && pass == mPass)
        return mCached;
    mCached = mCompute ? mCompute() : Needs();
    mPass = pass;
    return mCached;
}

ValidationPass::ValidationPass()
{
    if (sDepth++ == 0)
        sOpenPass = ++sPassCount;
}

ValidationPass::~ValidationPass()
{
    if (--sDepth == 0)
        sOpenPass = 0;
}

quint64 ValidationPass::current()
{
    return sOpenPass;
}

} // namespace pf
