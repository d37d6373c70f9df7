#pragma once

#include <optional>

#include "freshet/BRError.h"

class BRUpdater;

// What the application hears from the updater, on the main thread.
class BRUpdaterDelegate
{
public:
    virtual ~BRUpdaterDelegate() = default;

    // A check has ended; its result is updater.updateInfo() (nothing when there is no update).
    // error is always empty: a failed check looks like no update.
    virtual void updaterDidFinishCheckUpdate(BRUpdater& updater, const std::optional<BRError>& error) = 0;
    // A download has ended; error is empty on success.
    virtual void updaterDidFinishDownload(BRUpdater& updater, const std::optional<BRError>& error) = 0;
};
