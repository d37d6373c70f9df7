/*
 * Keeps the engine's result word and its count of open calls as plain globals, which is why the
 * calls that reset them assert the engine thread. Enter, Open and Close clear the result; Exit
 * reads it without clearing.
 */
#include "engine/entry/DaptypePrivate.h"

#include "engine/core/EngineThread.h"

namespace DaptypePrivate {

uint16_t theResult = 0;
int16_t invocationCount = 0;

} // namespace DaptypePrivate

uint16_t DaptypeEnter()
{
    PW_ASSERT_ENGINE_THREAD();
    DaptypePrivate::theResult = 0;
    return 0;
}

uint16_t DaptypeExit()
{
    return DaptypePrivate::theResult;
}

uint16_t DaptypeOpen()
{
    PW_ASSERT_ENGINE_THREAD();
    DaptypePrivate::theResult = 0;
    ++DaptypePrivate::invocationCount;
    return 768;
}

// Must pair with DaptypeOpen to bring the count back. It also clears the result, so read that
// first.
uint16_t DaptypeClose()
{
    PW_ASSERT_ENGINE_THREAD();
    DaptypePrivate::theResult = 0;
    --DaptypePrivate::invocationCount;
    return 0;
}

uint16_t DaptypeSetResult(uint16_t result)
{
    // Zero never wipes out an earlier error: 3 then 0 leaves 3, while 3 then 5 leaves 5.
    if (result != 0)
        DaptypePrivate::theResult = result;
    return DaptypePrivate::theResult;
}
