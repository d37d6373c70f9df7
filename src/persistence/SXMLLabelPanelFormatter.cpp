/*
 * Writes a panel's label-sheet record and then the ordinary panel fields through the base writer.
 * Both go under the document writer's current parent, and the order matters because
 * SXMLLabelPanelParser takes the record first.
 */
#include "persistence/SXMLLabelPanelFormatter.h"

#include <cstring>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "persistence/SXMLDocFormatter.h"
#include "persistence/xml_Key.h"

SXMLLabelPanelFormatter::~SXMLLabelPanelFormatter() = default;

void SXMLLabelPanelFormatter::Format(const SPanel& panel)
{
    // A failure in here stays within its own guarded block, so the panel itself is still written.
    FormatLabelSpec(panel);
    SXMLPanelFormatter::Format(panel);
}

void SXMLLabelPanelFormatter::FormatLabelSpec(const SPanel& panel)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocFormatter);
        const LabelSpecFormat& spec = panel.GetPanelStruct().labelSpec;
        const xml_Node element =
            mDocFormatter->AddNode(xml_Key::kLabelSpecTag, mDocFormatter->GetCurrentParent());
        CF_FAIL_IF(element.isEmpty());
        // The length stops at the array's size, so a name that fills it without a closing null is
        // not read past its end; "A4" gives 2.
        const QByteArray name(spec.formatName, qsizetype(strnlen(spec.formatName, sizeof spec.formatName)));
        // The elements follow the order in which ParseLabelSpec takes them; keep the two in step.
        mDocFormatter->AddIntNode(xml_Key::kFormatCatTag, spec.formatCat, element);
        mDocFormatter->AddTextValueNode(xml_Key::kFormatNameTag, QString::fromUtf8(name), element);
        mDocFormatter->AddIntNode(xml_Key::kNumberAcrossTag, spec.numberAcross, element);
        mDocFormatter->AddIntNode(xml_Key::kNumberDownTag, spec.numberDown, element);
        mDocFormatter->AddIntNode(xml_Key::kTopMarginTag, spec.topMargin, element);
        mDocFormatter->AddIntNode(xml_Key::kBottomMarginTag, spec.bottomMargin, element);
        mDocFormatter->AddIntNode(xml_Key::kLeftMarginTag, spec.leftMargin, element);
        mDocFormatter->AddIntNode(xml_Key::kRightMarginTag, spec.rightMargin, element);
        mDocFormatter->AddIntNode(xml_Key::kHorizPitchTag, spec.horizPitch, element);
        mDocFormatter->AddIntNode(xml_Key::kVertPitchTag, spec.vertPitch, element);
    });
}
