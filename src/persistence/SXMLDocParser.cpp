/*
 * Reads a project from an XML document tree into a model. EnterProjectElement checks the path from
 * the root and sets mCursor on the project's first field; the Take methods then consume one
 * element per call, in the order the writer used. ParseCardProject drives this for cards: fields,
 * panel count, panels through the panel parser, then the saved properties. A wrong name or value
 * is noted as a failure and replaced by a default, so reading goes on, while running out of
 * elements leaves the current step for the nearest guard.
 */
#include "persistence/SXMLDocParser.h"

#include <utility>

#include "engine/core/Placement.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "model/SPanel.h"
#include "model/Unrectangle.h"
#include "model/dm_MWModel.h"
#include "model/mw_ExPropertyContainer.h"
#include "persistence/SXMLPanelParser.h"
#include "persistence/SXMLReadStatus.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "persistence/xml_Text.h"

namespace {

constexpr uint16_t kReadPanelCode = 32;

// The markup of the node's first child, which must be a text node; viewed in the tree.
QByteArrayView firstText(const xml_Node& node)
{
    // There is no guard here: a missing text fails into the guard of GetIntValue or GetFloatValue,
    // which then returns 0.
    const std::optional<QByteArrayView> markup = node.getFirstChildMarkup();
    CF_FAIL_IF(!markup);
    return *markup;
}

} // namespace

// The panel parser is not told of this object here but in ParsePanel, just before it is used.
SXMLDocParser::SXMLDocParser(xml_Document* document, SXMLPanelParser* panelParser)
    : mDocument(document), mPanelParser(panelParser)
{}

SXMLDocParser::~SXMLDocParser() = default;

// Steps a copy, so the caller's node stays where it is. A node without child elements gives an
// empty node, which ParseExtensibleProperties accepts as "no content"; an empty input is a
// failure.
xml_Node SXMLDocParser::GetChildElementNode(const xml_Node& node)
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(node.isEmpty());
        xml_Node child = node;
        child.stepToFirstChildElement();
        return child;
    });
}

xml_Node SXMLDocParser::GetNextElementNode(const xml_Node& node)
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(node.isEmpty());
        xml_Node next = node;
        next.stepToNextElement();
        return next;
    });
}

// A different name just gives false and is no failure by itself, so callers that require the name
// note the failure themselves. Only an empty node or a missing name fails here.
bool SXMLDocParser::VerifyNode(const xml_Node& node, const char* name)
{
    return SXML_GUARDED(false, [&] {
        CF_FAIL_IF(!name || !*name || node.isEmpty());
        return node.isNamed(name);
    });
}

bool SXMLDocParser::VerifyNode(const xml_Node& node, const QString& name)
{
    return SXML_GUARDED(false, [&] {
        CF_FAIL_IF(node.isEmpty() || name.isEmpty());
        return node.isNamed(name);
    });
}

int SXMLDocParser::GetIntValue(const xml_Node& node)
{
    return SXML_GUARDED(0, [&] {
        const std::optional<int> value = SXMLFieldCursor::IntOf(firstText(node));
        CF_FAIL_IF(!value); // not a number: 0, and the read is partial
        return *value;
    });
}

double SXMLDocParser::GetFloatValue(const xml_Node& node)
{
    return SXML_GUARDED(0.0, [&] {
        const std::optional<double> value = SXMLFieldCursor::FloatOf(firstText(node));
        CF_FAIL_IF(!value);
        return *value;
    });
}

QString SXMLDocParser::GetTextValue(const xml_Node& node)
{
    return SXML_GUARDED(QString(""), [&] {
        CF_FAIL_IF(node.isEmpty());
        // Usually the element holds one text node (or none), read in place.
        const xml_Node first = node.getFirstChild();
        // An element that is empty, or begins with something other than text, reads as empty text
        // and not as a failure.
        if (first.isEmpty() || first.getNodeType() != xml_Node::kText)
            return xml_Text::DecodeText({});
        const xml_Node second = first.getNextSibling();
        if (second.isEmpty() || second.getNodeType() != xml_Node::kText)
            return xml_Text::DecodeText(first.getMarkup());
        QByteArray markup;
        // Joins the run of text nodes at the start and decodes it as one piece. Children "ab",
        // "cd", an element and "ef" give "abcd", as the run ends at the first node that is not
        // text.
        for (xml_Node child = first; !child.isEmpty(); child = child.getNextSibling()) {
            if (child.getNodeType() != xml_Node::kText)
                break;
            markup.append(child.getMarkup());
        }
        return xml_Text::DecodeText(markup);
    });
}

// The value of a wrongly named element is never used: the result is 0 and the failure is noted.
int SXMLDocParser::GetNamedIntValue(const xml_Node& node, const char* name)
{
    if (VerifyNode(node, name))
        return GetIntValue(node);
    SXML_NOTE_FAILURE();
    return 0;
}

double SXMLDocParser::GetNamedFloatValue(const xml_Node& node, const char* name)
{
    if (VerifyNode(node, name))
        return GetFloatValue(node);
    SXML_NOTE_FAILURE();
    return 0.0;
}

QString SXMLDocParser::GetNamedTextValue(const xml_Node& node, const char* name)
{
    if (VerifyNode(node, name))
        return GetTextValue(node);
    SXML_NOTE_FAILURE();
    return QString("");
}

RGBColor SXMLDocParser::GetRGBColor(const xml_Node& node)
{
    SXMLFieldCursor channel(GetChildElementNode(node));
    return ReadRGBColor(channel);
}

RGBColor SXMLDocParser::TakeRGBColor(const char* name)
{
    if (!mCursor.hasExactName(name))
        return GetRGBColor(Take(name));
    // The copy goes into the colour while mCursor moves past it, so mCursor stands on the next
    // field however many channels there are.
    SXMLFieldCursor channel = mCursor;
    channel.enter();
    mCursor.next();
    return ReadRGBColor(channel);
}

RGBColor SXMLDocParser::ReadRGBColor(SXMLFieldCursor& channel)
{
    const auto next = [&](const char* name) -> uint16_t {
        // Missing channels at the end are 0 without a failure: a colour holding only red and green
        // gets blue 0. Without this test TakeIntAt would fail at the end. A misnamed channel also
        // gives 0, but is noted and uses up its element.
        if (channel.atEnd())
            return 0;
        return uint16_t(TakeIntAt(channel, name));
    };
    RGBColor colour;
    colour.red = next(xml_Key::kRedTag);
    colour.green = next(xml_Key::kGreenTag);
    colour.blue = next(xml_Key::kBlueTag);
    return colour;
}

bool SXMLDocParser::ParseExtensibleProperties(const xml_Node& node, mw_ExPropertyContainer& container)
{
    return SXML_GUARDED(false, [&] {
        CF_FAIL_IF(!VerifyNode(node, xml_Key::kExPropertiesTag));
        const xml_Node content = GetChildElementNode(node);
        if (content.isEmpty())
            return true;
        CF_FAIL_IF(!content.isNamed(QStringLiteral("dict")));
        bool read = false;
        const QVariantMap properties = content.getPlistDictionary(&read);
        CF_FAIL_IF(!read);
        // Properties the file does not name keep their values. The saved bit is added to the
        // options a key already has, so its other bits survive and the property is written again
        // on the next save.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            container.SetExPropertyWithOptions(it.key(), it.value(),
                                               container.GetExPropertyOptions(it.key()) |
                                                   mw_ExPropertyContainer::kSavedInDocument);
        return true;
    });
}

template <class Value>
Value SXMLDocParser::TakeNumberAt(SXMLFieldCursor& position, const char* name,
                                  std::optional<Value> (SXMLFieldCursor::*quickRead)(const char*) const,
                                  Value (*fullRead)(const xml_Node&, const char*))
{
    // At the end there is no element to take, and the failure goes up to the caller's guard, since
    // this function has none.
    CF_FAIL_IF(position.atEnd());
    const std::optional<Value> quick = (position.*quickRead)(name);
    // The quick read covers the plain case; when it gives nothing, the full read by name decides
    // the value and notes what is wrong. The position moves on in both cases, so one bad field
    // does not shift those after it.
    const Value value = quick ? *quick : fullRead(position.node(), name);
    position.next();
    return value;
}

int SXMLDocParser::TakeIntAt(SXMLFieldCursor& position, const char* name)
{
    return TakeNumberAt(position, name, &SXMLFieldCursor::quickInt, GetNamedIntValue);
}

void SXMLDocParser::ReadPlacement(SXMLFieldCursor& field, Placement& placement)
{
    placement.length = uint16_t(TakeIntAt(field, xml_Key::kLengthTag));
    placement.breadth = uint16_t(TakeIntAt(field, xml_Key::kBreadthTag));
    // The copy stays on the pivot element to read its x and y, while field already moves on to the
    // baseline angle.
    SXMLFieldCursor coordinate = field;
    SkipAt(field, xml_Key::kPivotTag);
    coordinate.enter();
    placement.pivot.x = int16_t(TakeIntAt(coordinate, xml_Key::kXTag));
    placement.pivot.y = int16_t(TakeIntAt(coordinate, xml_Key::kYTag));
    placement.baselineAngle = uint16_t(TakeIntAt(field, xml_Key::kBaselineAngleTag));
    placement.skew = uint16_t(TakeIntAt(field, xml_Key::kSkewTag));
    // The writer stores one word under both names, so if the two elements differ, the angle range
    // counts, being read last.
    placement.angleRange = uint16_t(TakeIntAt(field, xml_Key::kAngleRangeTag));
    placement.xStretch = int16_t(TakeIntAt(field, xml_Key::kStretchTag));
    // The casts keep only the low bits: a type of 257 becomes 1, with no failure noted.
    placement.type = uint8_t(TakeIntAt(field, xml_Key::kTypeTag));
    placement.lengthFraction = uint8_t(TakeIntAt(field, xml_Key::kLengthFractionTag));
}

void SXMLDocParser::ReadCrop(SXMLFieldCursor& field, Unrectangle& crop)
{
    crop.left = uint16_t(TakeIntAt(field, xml_Key::kLeftTag));
    crop.top = uint16_t(TakeIntAt(field, xml_Key::kTopTag));
    crop.right = uint16_t(TakeIntAt(field, xml_Key::kRightTag));
    crop.bottom = uint16_t(TakeIntAt(field, xml_Key::kBottomTag));
}

template <class Record>
xml_Node SXMLDocParser::GetRecordNode(const xml_Node& node, const char* tag, Record& record,
                                      void (*readFields)(SXMLFieldCursor&, Record&))
{
    // The node comes back as the sign of success. When a field fails midway, the result is empty,
    // but the record keeps the fields read before it.
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!VerifyNode(node, tag));
        SXMLFieldCursor field(node);
        field.enter();
        readFields(field, record);
        return node;
    });
}

template <class Record>
bool SXMLDocParser::TakeRecord(const char* tag, Record& record, void (*readFields)(SXMLFieldCursor&, Record&))
{
    if (!mCursor.hasExactName(tag))
        return !GetRecordNode(Take(tag), tag, record, readFields).isEmpty();
    SXMLFieldCursor field = mCursor;
    // Moved on before the fields are read, so a record that breaks off still leaves mCursor on the
    // element after it.
    mCursor.next();
    return SXML_GUARDED(false, [&] {
        field.enter();
        readFields(field, record);
        return true;
    });
}

xml_Node SXMLDocParser::GetPlacementNode(const xml_Node& node, Placement& placement) const
{
    return GetRecordNode(node, xml_Key::kPlacementTag, placement, ReadPlacement);
}

xml_Node SXMLDocParser::GetCropNode(const xml_Node& node, Unrectangle& crop) const
{
    return GetRecordNode(node, xml_Key::kCropTag, crop, ReadCrop);
}

bool SXMLDocParser::TakePlacement(Placement& placement)
{
    return TakeRecord(xml_Key::kPlacementTag, placement, ReadPlacement);
}

bool SXMLDocParser::TakeCrop(Unrectangle& crop)
{
    return TakeRecord(xml_Key::kCropTag, crop, ReadCrop);
}

int SXMLDocParser::TakeInt(const char* name)
{
    return TakeIntAt(mCursor, name);
}

double SXMLDocParser::TakeFloat(const char* name)
{
    return TakeNumberAt(mCursor, name, &SXMLFieldCursor::quickFloat, GetNamedFloatValue);
}

QString SXMLDocParser::TakeText(const char* name)
{
    CF_FAIL_IF(mCursor.atEnd());
    const std::optional<QByteArrayView> quick = mCursor.quickMarkup(name);
    QString value;
    // Without an ampersand there is no entity to decode, so the bytes are converted directly. The
    // full read is left for elements that are neither simple text nor bare, and for wrong names.
    if (quick)
        value = quick->contains('&') ? xml_Text::DecodeText(*quick) : QString::fromUtf8(*quick);
    else if (mCursor.isBare(name))
        value = xml_Text::DecodeText({}); // what the full read gives for an element without text
    else
        value = GetNamedTextValue(mCursor.node(), name);
    mCursor.next();
    return value;
}

// The result points either into the tree or into storage, so the caller must keep both alive and
// unchanged while using it.
QByteArrayView SXMLDocParser::TakeUtf8(const char* name, QByteArray& storage)
{
    CF_FAIL_IF(mCursor.atEnd());
    const std::optional<QByteArrayView> quick = mCursor.quickText(name);
    // The uchar cast matters where char is signed: a byte such as 0xC3 would be negative and pass
    // as ASCII. On this path TakeText moves the cursor, so next must not be called again.
    if (!quick || !std::all_of(quick->begin(), quick->end(), [](char c) { return uchar(c) < 0x80; })) {
        storage = TakeText(name).toUtf8();
        // Never a view without data, also for a null text: callers copy from it.
        return QByteArrayView(storage.constData(), storage.size());
    }
    mCursor.next();
    return *quick;
}

xml_Node SXMLDocParser::Take(const char* name)
{
    CF_FAIL_IF(mCursor.atEnd());
    const xml_Node taken = mCursor.node();
    // A wrong name is noted, yet the element is still consumed and returned, so callers that
    // depend on the name must check it again, as GetRecordNode does.
    if (!VerifyNode(taken, name))
        SXML_NOTE_FAILURE();
    mCursor.next();
    return taken;
}

void SXMLDocParser::Skip(const char* name)
{
    SkipAt(mCursor, name);
}

void SXMLDocParser::SkipAt(SXMLFieldCursor& position, const char* name)
{
    CF_FAIL_IF(position.atEnd());
    // The exact name test comes first and spares the making of a node in the usual case.
    if (!position.hasExactName(name) && !VerifyNode(position.node(), name))
        SXML_NOTE_FAILURE();
    position.next();
}

xml_Node SXMLDocParser::EnterProjectElement(const char* name)
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument);
        const xml_Node root = mDocument->getDocumentElement();
        CF_FAIL_IF(!VerifyNode(root, xml_Key::kDocumentRootTag));
        // The resource element must be the root's first child element and the project the one
        // right after it; other orders are rejected.
        const xml_Node resource = GetChildElementNode(root);
        CF_FAIL_IF(!VerifyNode(resource, xml_Key::kResourceTag));
        const xml_Node project = GetNextElementNode(resource);
        CF_FAIL_IF(!VerifyNode(project, name));
        SetCurrentNode(GetChildElementNode(project));
        // A project without child elements fails here, so a caller that gets a node can rely on
        // the cursor standing on a first field.
        CF_FAIL_IF(mCursor.atEnd());
        return project;
    });
}

int SXMLDocParser::TakeLayoutFields()
{
    // These values are dropped, but the elements must be consumed to reach the ones behind them.
    // Only the print flags are returned.
    TakeInt(xml_Key::kLayoutInchTag);
    TakeInt(xml_Key::kDPITag);
    const int printFlags = TakeInt(xml_Key::kPrintFlagsTag);
    TakeInt(xml_Key::kPrinterIDTag);
    return printFlags;
}

void SXMLDocParser::TakePanelCountField()
{
    // The first panel follows; it may be missing, which PanelsReadable reports.
    mPanelCount = TakeIntAt(mCursor, xml_Key::kPanelCountTag);
}

// A count of zero or less is a failure as well, not a valid project without panels.
bool SXMLDocParser::PanelsReadable()
{
    return SXML_GUARDED(false, [&] {
        CF_FAIL_IF(mPanelCount <= 0);
        CF_FAIL_IF(mCursor.atEnd());
        return true;
    });
}

void SXMLDocParser::ParseCardProject(const char* tag, dm_MWModel& model, bool setsPanelCount)
{
    const uint16_t defaultFlags = model.GetDefaultPrintingFlags();
    int printFlags = 0;
    const bool fieldsRead = SXML_GUARDED(false, [&] {
        CF_FAIL_IF(EnterProjectElement(tag).isEmpty());
        Take(xml_Key::kProjectTypeTag);
        TakeInt(xml_Key::kFaceVersionTag);
        printFlags = TakeLayoutFields();
        TakePanelCountField();
        // With a count of 5 and two elements left, the failure is noted and the model gets two
        // panels. With none left the count drops to 0, the model is not resized and PanelsReadable
        // stops the panel step.
        if (setsPanelCount && mPanelCount > 0) {
            // Each panel is an element of its own: a larger count is damage, and would size the model
            // for panels the file cannot hold.
            const int present = mCursor.elementsLeft();
            if (mPanelCount > present) {
                SXML_NOTE_FAILURE();
                mPanelCount = present;
            }
            if (mPanelCount > 0)
                model.SetPanelCount(uint32_t(mPanelCount));
        }
        return true;
    });
    // The stored low byte is joined with the model's defaults: 0x03 from the file and defaults of
    // 0x0100 give 0x0103.
    if (fieldsRead && PanelsReadable())
        ParsePanels(model, uint16_t((printFlags & 0xFF) | defaultFlags));
    // The properties are read even when the panels cannot be, but not when the fields broke off.
    // The qualified call avoids any override.
    if (fieldsRead)
        SXMLDocParser::Parse(model);
}

HORef<SPanel> SXMLDocParser::ParsePanel(dm_MWModel&, uint16_t printingFlags)
{
    return SXML_GUARDED(HORef<SPanel>(), [&] {
        CF_FAIL_IF(!mPanelParser);
        CF_FAIL_IF(!VerifyNode(GetCurrentNode(), xml_Key::kPanelTag));
        // Leaves mCursor inside the panel's element, so the caller has to put it back, as
        // ParsePanels does.
        mCursor.enter();
        mPanelParser->SetDocParser(this);
        return mPanelParser->Parse(kReadPanelCode, printingFlags, "");
    });
}

void SXMLDocParser::ParsePanels(dm_MWModel& model, uint16_t printingFlags)
{
    SXML_GUARDED(false, [&] {
        model.PresetPanels();
        // PresetPanels must leave the model with as many panels as were counted, otherwise no
        // panel is read and FinalizePanels is not run.
        CF_FAIL_IF(model.GetPanelCount() != uint32_t(mPanelCount));
        for (int index = 0; index < mPanelCount && !SXMLReadStatus::Cancelled(); ++index) {
            if (mCursor.atEnd()) {
                SXML_NOTE_FAILURE(); // fewer panels than counted
                break;
            }
            // Remembers the panel's element before ParsePanel moves mCursor into it. Stepping this
            // copy afterwards finds the next panel, even if the parse stopped halfway.
            SXMLFieldCursor panelElement = mCursor;
            if (const HORef<SPanel> panel = ParsePanel(model, printingFlags)) {
                model.SetPanel(panel, uint32_t(index));
                // The first panel alone sets the model's multi width and height; if it cannot be
                // read, no later panel does so in its place.
                if (index == 0) {
                    model.SetMultiWidth(panel->GetPanelStruct().layoutWidth);
                    model.SetMultiHeight(panel->GetPanelStruct().layoutHeight);
                }
            }
            panelElement.next();
            mCursor = std::move(panelElement);
        }
        // Also reached after a cancel or when elements run out, so the panels read so far are
        // finalized.
        model.FinalizePanels();
        return true;
    });
}

void SXMLDocParser::Parse(dm_MWModel& model)
{
    SXML_GUARDED(false, [&] {
        CF_FAIL_IF(!mDocument);
        const xml_Node root = mDocument->getDocumentElement();
        CF_FAIL_IF(!VerifyNode(root, xml_Key::kDocumentRootTag));
        // Looked up by tag and not by position, so it may stand anywhere among the root's
        // children.
        const xml_Node properties = root.getChildWithTag(QString::fromLatin1(xml_Key::kExPropertiesTag));
        CF_FAIL_IF(properties.isEmpty());
        CF_FAIL_IF(!ParseExtensibleProperties(properties, model));
        // A custom thumbnail is saved again only by designers.
        model.SetExPropertyOptions(QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey),
                                   PreferencesDefaultsKeysCPP::GetDesignerMode() ? 1 : 0);
        return true;
    });
}
