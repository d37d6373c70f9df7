#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "widgets/FileDialogFolders.h"

class mw_Document;

// What happens to files a mail was to carry when the mail cannot go: the person is told and offered
// to save the files in a folder of their choice, to attach them to a message themselves.
namespace mw_UnsentMail {

struct Offer
{
    QString message;
    // Why, when no mail program is set up, and when one is but did not take the message.
    QString informative;
    QString notTaken;
    QString saveButton;
    QString folderTitle;
    pf::FileDialogFolders::Kind folderKind = pf::FileDialogFolders::Kind::Documents;
};

// Tells the person, asks for a folder (starting where the last one of the kind was) and copies the
// files into it under their own names (a name already there gets a number); answers the files
// written. A failed copy is told to the person.
QStringList offerToSave(mw_Document& document, const QStringList& files, const Offer& offer);
// What the person is told of why: whether the desktop names a mail program (none: not known).
[[nodiscard]] QString reason(const Offer& offer, std::optional<bool> mailProgram);

} // namespace mw_UnsentMail
