/*
 * Judges addresses by scheme and host; one process-wide flag, off at start, adds loopback HTTP.
 */
#include "freshet/BRSecureConnection.h"

#include <atomic>

#include <QHostAddress>

namespace {

std::atomic<bool> sLoopbackHttpAllowed{false};

bool isLoopbackHost(const QString& host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool BRSecureConnection::accepts(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return sLoopbackHttpAllowed && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void BRSecureConnection::setLoopbackHttpAllowedForTesting(bool allowed)
{
    sLoopbackHttpAllowed = allowed;
}
