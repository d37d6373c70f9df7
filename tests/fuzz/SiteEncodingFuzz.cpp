// Feeds arbitrary bytes, as clipboard CBOR, to the site factory. Whatever it builds must encode again
// and come back from its own encoding; nothing may crash or leak on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QtGlobal>

#include "model/SSite.h"
#include "model/mw_SiteEncoding.h"
#include "model/mw_SiteFactory.h"
#include "FuzzApplication.h"
#include "LeakSuppressions.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Body text lays out with fonts, which need the GUI application.
    startQuietGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> encoding = mw_SiteEncoding::FromCbor(bytes);
    if (!encoding)
        return 0;
    const HORef<SSite> site = mw_SiteFactory::ConstructSiteFromEncoding(*encoding);
    if (!site)
        return 0;
    const std::optional<QVariantMap> again =
        mw_SiteEncoding::FromCbor(mw_SiteEncoding::ToCbor(site->Encode()));
    if (!again || !mw_SiteFactory::ConstructSiteFromEncoding(*again))
        std::abort();
    if (!site->Clone()->Decode(*again))
        std::abort();
    return 0;
}
