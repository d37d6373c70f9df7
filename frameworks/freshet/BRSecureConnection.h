#pragma once

#include <QUrl>

// Where updates may be asked about and fetched from. Their answers decide what code is installed, so
// only HTTPS with the system's certificate checks is accepted.
class BRSecureConnection
{
public:
    // Whether url is an HTTPS address with a host.
    static bool accepts(const QUrl& url);
    // Lets tests serve over plain HTTP from 127.0.0.1 or ::1; nothing else ever does.
    static void setLoopbackHttpAllowedForTesting(bool allowed);
};
