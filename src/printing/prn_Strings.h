#pragma once

#include <QString>

#include "platform/StringTable.h"

// An interface text of the printing windows: the default string table's text for the key, else the
// fallback.
inline QString prn_Text(const char* key, const char* fallback)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromLatin1(key),
                                   QString::fromUtf8(fallback));
}
