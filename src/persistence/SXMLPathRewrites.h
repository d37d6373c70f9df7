#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "foundation/HORef.h"
#include "model/GraphicStruct.h"

class SSite;

// The sites whose graphic or photo paths a save rewrote into embedded-graphic references. The
// rewrite stands only once the file is written: Commit keeps it; otherwise the sites get their
// graphic records and photo paths back when this goes (or on Revert).
class SXMLPathRewrites
{
public:
    SXMLPathRewrites() = default;
    SXMLPathRewrites(const SXMLPathRewrites&) = delete;
    SXMLPathRewrites& operator=(const SXMLPathRewrites&) = delete;
    ~SXMLPathRewrites();

    // Keeps what the site holds now, before its first rewrite; later calls for it change nothing.
    void Remember(const HORef<SSite>& site);
    void Commit();
    void Revert();
    [[nodiscard]] bool IsEmpty() const { return mSaved.empty(); }

private:
    struct Saved
    {
        HORef<SSite> site;
        GraphicStruct graphic;
        std::optional<QString> photoPath;
    };

    std::vector<Saved> mSaved;
};
