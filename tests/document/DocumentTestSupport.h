#pragma once

#include <memory>

#include <QString>

#include "document/mw_Document.h"
#include "foundation/cf_String.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "support/SampleProject.h"

namespace doctest {

inline constexpr OSType kSign = dm_MWModelRegistry::FourCharCode("MWSN");
inline constexpr OSType kLabel = dm_MWModelRegistry::FourCharCode("MWLB");
inline constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");

// A document over a sample project, not read from a file.
inline std::unique_ptr<mw_Document> sampleDocument(int panels = 2, int sitesPerPanel = 4, OSType type = kSign)
{
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(pwtest::makeSampleProject(panels, sitesPerPanel, type),
                         QStringLiteral("/projects/a.plwx"));
    return document;
}

inline QByteArray bytes(const mw_Document& document)
{
    return pwtest::projectBytes(*document.mwModel());
}

} // namespace doctest
