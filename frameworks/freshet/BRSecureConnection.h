#pragma once

#include <QUrl>

#include "freshet/BRFreshetExport.h"

// Where updates may be asked about and fetched from. Their answers decide what code is installed, so
// only HTTPS with the system's certificate checks is accepted. Exported for the application's tests,
// which serve updates from a loopback address.
class BR_FRESHET_EXPORT BRSecureConnection
{
public:
    // Whether url is an HTTPS address with a host.
    static bool accepts(const QUrl& url);
    // Lets tests serve over plain HTTP from 127.0.0.1 or ::1; nothing else ever does.
    static void setLoopbackHttpAllowedForTesting(bool allowed);
};
