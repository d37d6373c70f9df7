#pragma once

#include <cstdint>
#include <memory>

class QObject;
class mw_PrintView;
class prn_PrintDocument;

// Which print view a project type prints with, and what its print panel adds.
class mw_PrintViewFactory
{
public:
    enum class ViewKind
    {
        None,
        Plain,
        Card,
        Label,
        Envelope,
        Scrapbook
    };
    enum class Accessory
    {
        None,
        Label,
        Card
    };

    [[nodiscard]] static ViewKind viewKindForMask(uint32_t mask);
    // The print panel offers paper size and orientation.
    [[nodiscard]] static bool showsPaperAndOrientation(uint32_t mask);
    [[nodiscard]] static Accessory accessoryForMask(uint32_t mask);
    // A new view of the kind the document's mask asks for; null (reported) for an unknown mask.
    [[nodiscard]] static std::unique_ptr<mw_PrintView> printViewForDocument(prn_PrintDocument& document,
                                                                            QObject* parent = nullptr);
};
