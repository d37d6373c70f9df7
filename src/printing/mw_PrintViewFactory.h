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

    // What the print panel offers of the paper: nothing (cards choose their paper in their own part),
    // the paper size (a label sheet is laid out for its paper and stays upright), or size and orientation.
    enum class PaperChoice
    {
        None,
        Size,
        SizeAndOrientation
    };

    [[nodiscard]] static ViewKind viewKindForMask(uint32_t mask);
    [[nodiscard]] static PaperChoice paperChoiceForMask(uint32_t mask);
    [[nodiscard]] static Accessory accessoryForMask(uint32_t mask);
    // A new view of the kind the document's mask asks for; null (reported) for an unknown mask.
    [[nodiscard]] static std::unique_ptr<mw_PrintView> printViewForDocument(prn_PrintDocument& document,
                                                                            QObject* parent = nullptr);
};
