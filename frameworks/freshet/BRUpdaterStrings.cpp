/*
 * Finds an alert text by its key in a small table and translates it on each call, so a translator
 * installed later takes effect at the next lookup.
 */
#include "freshet/BRUpdaterStrings.h"

#include <cstring>

#include <QCoreApplication>

namespace {

struct Entry
{
    const char* key;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks the text for extraction; its context must equal the one passed to
// translate, or no translation is found.
constexpr Entry kTexts[] = {
    {BRUpdaterStrings::kButtonTitleCancel, QT_TRANSLATE_NOOP("BRUpdater", "Cancel")},
    {BRUpdaterStrings::kButtonTitleRetry, QT_TRANSLATE_NOOP("BRUpdater", "Retry")},
    {BRUpdaterStrings::kCheckUpdateDialogMessageText, QT_TRANSLATE_NOOP("BRUpdater", "Software Update")},
    {BRUpdaterStrings::kCheckUpdateDialogInfoText,
     QT_TRANSLATE_NOOP("BRUpdater", "Looking for a newer version of the application…")},
    {BRUpdaterStrings::kDownloadDialogInfoText, QT_TRANSLATE_NOOP("BRUpdater", "Downloading the update…")},
    {BRUpdaterStrings::kFailDownloadDialogInfoText,
     QT_TRANSLATE_NOOP("BRUpdater", "The update could not be downloaded. Check your connection to the "
                                    "Internet and try again.")},
};

} // namespace

QString BRUpdaterStrings::text(const char* key)
{
    for (const Entry& entry : kTexts) {
        // The null test comes first because strcmp must not receive a null pointer.
        if (key && std::strcmp(entry.key, key) == 0)
            return QCoreApplication::translate("BRUpdater", entry.text);
    }
    return {};
}
