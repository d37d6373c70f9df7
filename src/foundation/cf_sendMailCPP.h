#pragma once

#include <QStringList>

// Mail with files attached, for code outside the interface.
class cf_sendMailCPP
{
public:
    static void SendMail(const QStringList& paths);
};
