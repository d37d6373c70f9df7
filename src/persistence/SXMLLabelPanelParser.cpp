/*
 * Reads the label-sheet record that stands before a panel's fields, lets the base reader build the
 * panel, and then stores the record in it. The walk goes down into the record's children and must
 * be back at the panel's level before the base reader runs. When reading the record fails, the
 * fields not reached stay zero and the panel is still read.
 */
#include "persistence/SXMLLabelPanelParser.h"

#include <cstring>

#include "persistence/SXMLDocParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/xml_Key.h"

SXMLLabelPanelParser::~SXMLLabelPanelParser() = default;

HORef<SPanel> SXMLLabelPanelParser::Parse(uint16_t panelCode, uint16_t printingFlags, const char* layoutName)
{
    LabelSpecFormat spec{};
    ParseLabelSpec(spec);
    HORef<SPanel> panel = SXMLPanelParser::Parse(panelCode, printingFlags, layoutName);
    if (panel)
        panel->SetLabelSpec(spec);
    return panel;
}

void SXMLLabelPanelParser::ParseLabelSpec(LabelSpecFormat& spec)
{
    xml_Node panelPosition;
    SXML_GUARDED(false, [&] {
        CF_FAIL_IF(!mDocParser);
        const xml_Node element = mDocParser->Take(xml_Key::kLabelSpecTag);
        // Asked for after the record has been taken, so this is the element following it, where
        // the panel's own fields begin.
        panelPosition = mDocParser->GetCurrentNode();
        mDocParser->SetCurrentNode(SXMLDocParser::GetChildElementNode(element));
        spec.formatCat = uint16_t(mDocParser->TakeInt(xml_Key::kFormatCatTag));
        QByteArray storage;
        const QByteArrayView name = mDocParser->TakeUtf8(xml_Key::kFormatNameTag, storage);
        // At most 63 bytes, cut on a character boundary.
        qsizetype length = std::min<qsizetype>(name.size(), sizeof spec.formatName - 1);
        // If a 70-byte name has a two-byte character at bytes 62 and 63, byte 63 is a continuation
        // byte, so the length drops from 63 to 62 and the whole character is left out.
        while (length > 0 && length < name.size() && (uchar(name[length]) & 0xC0) == 0x80)
            --length;
        // No closing null is copied; it comes from the record being zeroed beforehand, as Parse
        // does.
        memcpy(spec.formatName, name.constData(), size_t(length));
        uint16_t* const fields[] = {&spec.numberAcross, &spec.numberDown, &spec.topMargin,
                                    &spec.bottomMargin, &spec.leftMargin, &spec.rightMargin,
                                    &spec.horizPitch,   &spec.vertPitch};
        const char* const names[] = {xml_Key::kNumberAcrossTag, xml_Key::kNumberDownTag,
                                     xml_Key::kTopMarginTag,    xml_Key::kBottomMarginTag,
                                     xml_Key::kLeftMarginTag,   xml_Key::kRightMarginTag,
                                     xml_Key::kHorizPitchTag,   xml_Key::kVertPitchTag};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = uint16_t(mDocParser->TakeInt(names[i]));
        return true;
    });
    // The panel's fields follow the label-sheet record, however much of it was read.
    if (mDocParser && !panelPosition.isEmpty())
        mDocParser->SetCurrentNode(panelPosition);
}
