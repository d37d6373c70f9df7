/*
 * Passes the paths on unchanged to sendmail::sendMail.
 */
#include "foundation/cf_sendMailCPP.h"

#include "foundation/sendmail.h"

void cf_sendMailCPP::SendMail(const QStringList& paths)
{
    sendmail::sendMail(paths);
}
