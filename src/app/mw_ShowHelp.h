#pragma once

#include <QString>
#include <QUrl>

// Opens an anchor of the application's help: the HTML pages of the bundle's folder Resources/<book>,
// where <book> is the bundle setting "CFBundleHelpBookName". Each anchor is an element id (or a named
// link) in one of the pages. Main thread only.
class mw_ShowHelp
{
public:
    // Shows the anchor in the help window; an empty anchor or a missing help book is reported and
    // nothing opens. An anchor no page holds opens the help's first page (reported).
    static void showHelpForAnchor(const QString& anchor);
    static void showHelpForIntAnchor(int anchor) { showHelpForAnchor(QString::number(anchor)); }

    // The page and fragment of an anchor in a help folder; the folder's index.html without fragment
    // when no page holds the anchor; empty when the folder has no page at all.
    static QUrl urlForAnchor(const QString& helpFolder, const QString& anchor);
};
