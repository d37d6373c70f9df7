#include "persistence/SXMLDocParser.h"

#include <charconv>
#include <limits>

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

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text of a number: leading blanks and a plus sign skipped (from_chars takes the minus).
std::string_view numberText(QByteArrayView text)
{
    std::string_view view(text.constData(), size_t(text.size()));
    while (!view.empty() && isBlank(view.front()))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+' && view.size() > 1 && view[1] != '-')
        view.remove_prefix(1);
    return view;
}

// The markup of the node's first child, which must be a text node; viewed in the tree.
QByteArrayView firstText(const xml_Node& node)
{
    const std::optional<QByteArrayView> markup = node.getFirstChildMarkup();
    CF_FAIL_IF(!markup);
    return *markup;
}

} // namespace

SXMLDocParser::SXMLDocParser(xml_Document* document, SXMLPanelParser* panelParser)
    : mDocument(document), mPanelParser(panelParser)
{}

SXMLDocParser::~SXMLDocParser() = default;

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
        const QByteArrayView text = firstText(node);
        const std::string_view digits = numberText(text);
        long long value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc::result_out_of_range)
            return digits.starts_with('-') ? std::numeric_limits<int>::min()
                                           : std::numeric_limits<int>::max();
        CF_FAIL_IF(error != std::errc()); // not a number: 0, and the read is partial
        return int(
            std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    });
}

double SXMLDocParser::GetFloatValue(const xml_Node& node)
{
    return SXML_GUARDED(0.0, [&] {
        const QByteArrayView text = firstText(node);
        const std::string_view digits = numberText(text);
        double value = 0.0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        CF_FAIL_IF(error != std::errc());
        return value;
    });
}

QString SXMLDocParser::GetTextValue(const xml_Node& node)
{
    return SXML_GUARDED(QString(""), [&] {
        CF_FAIL_IF(node.isEmpty());
        // Usually the element holds one text node (or none), read in place.
        const xml_Node first = node.getFirstChild();
        if (first.isEmpty() || first.getNodeType() != xml_Node::kText)
            return xml_Text::DecodeText({});
        const xml_Node second = first.getNextSibling();
        if (second.isEmpty() || second.getNodeType() != xml_Node::kText)
            return xml_Text::DecodeText(first.getMarkup());
        QByteArray markup;
        for (xml_Node child = first; !child.isEmpty(); child = child.getNextSibling()) {
            if (child.getNodeType() != xml_Node::kText)
                break;
            markup.append(child.getMarkup());
        }
        return xml_Text::DecodeText(markup);
    });
}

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
    xml_Node channel = GetChildElementNode(node);
    const auto next = [&](const char* name) -> uint16_t {
        if (channel.isEmpty())
            return 0;
        const int value = GetNamedIntValue(channel, name);
        channel.stepToNextElement();
        return uint16_t(value);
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
        const QVariantMap properties = content.getPlistDictionary();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            container.SetExPropertyWithOptions(it.key(), it.value(),
                                               container.GetExPropertyOptions(it.key()) |
                                                   mw_ExPropertyContainer::kSavedInDocument);
        return true;
    });
}

namespace {

// Reads the named integer at the position and moves on; a missing element fails the caller.
int takeIntAt(xml_Node& position, const char* name)
{
    CF_FAIL_IF(position.isEmpty());
    const int value = SXMLDocParser::GetNamedIntValue(position, name);
    position.stepToNextElement();
    return value;
}

xml_Node takeAt(xml_Node& position, const char* name)
{
    CF_FAIL_IF(position.isEmpty());
    const xml_Node taken = position;
    if (!SXMLDocParser::VerifyNode(taken, name))
        SXML_NOTE_FAILURE();
    position.stepToNextElement();
    return taken;
}

} // namespace

xml_Node SXMLDocParser::GetPlacementNode(const xml_Node& node, Placement& placement) const
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!VerifyNode(node, xml_Key::kPlacementTag));
        xml_Node field = GetChildElementNode(node);
        placement.length = uint16_t(takeIntAt(field, xml_Key::kLengthTag));
        placement.breadth = uint16_t(takeIntAt(field, xml_Key::kBreadthTag));
        xml_Node pivot = takeAt(field, xml_Key::kPivotTag);
        xml_Node coordinate = GetChildElementNode(pivot);
        placement.pivot.x = int16_t(takeIntAt(coordinate, xml_Key::kXTag));
        placement.pivot.y = int16_t(takeIntAt(coordinate, xml_Key::kYTag));
        placement.baselineAngle = uint16_t(takeIntAt(field, xml_Key::kBaselineAngleTag));
        placement.skew = uint16_t(takeIntAt(field, xml_Key::kSkewTag));
        placement.angleRange = uint16_t(takeIntAt(field, xml_Key::kAngleRangeTag));
        placement.xStretch = int16_t(takeIntAt(field, xml_Key::kStretchTag));
        placement.type = uint8_t(takeIntAt(field, xml_Key::kTypeTag));
        placement.lengthFraction = uint8_t(takeIntAt(field, xml_Key::kLengthFractionTag));
        return node;
    });
}

xml_Node SXMLDocParser::GetCropNode(const xml_Node& node, Unrectangle& crop) const
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!VerifyNode(node, xml_Key::kCropTag));
        xml_Node field = GetChildElementNode(node);
        crop.left = uint16_t(takeIntAt(field, xml_Key::kLeftTag));
        crop.top = uint16_t(takeIntAt(field, xml_Key::kTopTag));
        crop.right = uint16_t(takeIntAt(field, xml_Key::kRightTag));
        crop.bottom = uint16_t(takeIntAt(field, xml_Key::kBottomTag));
        return node;
    });
}

int SXMLDocParser::TakeInt(const char* name)
{
    return takeIntAt(mCurrentNode, name);
}

double SXMLDocParser::TakeFloat(const char* name)
{
    CF_FAIL_IF(mCurrentNode.isEmpty());
    const double value = GetNamedFloatValue(mCurrentNode, name);
    mCurrentNode.stepToNextElement();
    return value;
}

QString SXMLDocParser::TakeText(const char* name)
{
    CF_FAIL_IF(mCurrentNode.isEmpty());
    const QString value = GetNamedTextValue(mCurrentNode, name);
    mCurrentNode.stepToNextElement();
    return value;
}

xml_Node SXMLDocParser::Take(const char* name)
{
    return takeAt(mCurrentNode, name);
}

xml_Node SXMLDocParser::EnterProjectElement(const char* name)
{
    return SXML_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument);
        const xml_Node root = mDocument->getDocumentElement();
        CF_FAIL_IF(!VerifyNode(root, xml_Key::kDocumentRootTag));
        const xml_Node resource = GetChildElementNode(root);
        CF_FAIL_IF(!VerifyNode(resource, xml_Key::kResourceTag));
        const xml_Node project = GetNextElementNode(resource);
        CF_FAIL_IF(!VerifyNode(project, name));
        mCurrentNode = GetChildElementNode(project);
        CF_FAIL_IF(mCurrentNode.isEmpty());
        return project;
    });
}

int SXMLDocParser::TakeLayoutFields()
{
    TakeInt(xml_Key::kLayoutInchTag);
    TakeInt(xml_Key::kDPITag);
    const int printFlags = TakeInt(xml_Key::kPrintFlagsTag);
    TakeInt(xml_Key::kPrinterIDTag);
    return printFlags;
}

void SXMLDocParser::TakePanelCountField()
{
    // The first panel follows; it may be missing, which PanelsReadable reports.
    CF_FAIL_IF(mCurrentNode.isEmpty());
    mPanelCount = GetNamedIntValue(mCurrentNode, xml_Key::kPanelCountTag);
    mCurrentNode.stepToNextElement();
}

bool SXMLDocParser::PanelsReadable()
{
    return SXML_GUARDED(false, [&] {
        CF_FAIL_IF(mPanelCount <= 0);
        CF_FAIL_IF(mCurrentNode.isEmpty());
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
        if (setsPanelCount && mPanelCount > 0)
            model.SetPanelCount(uint32_t(mPanelCount));
        return true;
    });
    if (fieldsRead && PanelsReadable())
        ParsePanels(model, uint16_t((printFlags & 0xFF) | defaultFlags));
    if (fieldsRead)
        SXMLDocParser::Parse(model);
}

HORef<SPanel> SXMLDocParser::ParsePanel(dm_MWModel&, uint16_t printingFlags)
{
    return SXML_GUARDED(HORef<SPanel>(), [&] {
        CF_FAIL_IF(!mPanelParser);
        CF_FAIL_IF(!VerifyNode(mCurrentNode, xml_Key::kPanelTag));
        mCurrentNode = GetChildElementNode(mCurrentNode);
        mPanelParser->SetDocParser(this);
        return mPanelParser->Parse(kReadPanelCode, printingFlags, "");
    });
}

void SXMLDocParser::ParsePanels(dm_MWModel& model, uint16_t printingFlags)
{
    SXML_GUARDED(false, [&] {
        model.PresetPanels();
        CF_FAIL_IF(model.GetPanelCount() != uint32_t(mPanelCount));
        for (int index = 0; index < mPanelCount; ++index) {
            if (mCurrentNode.isEmpty()) {
                SXML_NOTE_FAILURE(); // fewer panels than counted
                break;
            }
            const xml_Node panelElement = mCurrentNode;
            if (const HORef<SPanel> panel = ParsePanel(model, printingFlags)) {
                model.SetPanel(panel, uint32_t(index));
                if (index == 0) {
                    model.SetMultiWidth(panel->GetPanelStruct().layoutWidth);
                    model.SetMultiHeight(panel->GetPanelStruct().layoutHeight);
                }
            }
            mCurrentNode = GetNextElementNode(panelElement);
        }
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
        const xml_Node properties = root.getChildWithTag(QString::fromLatin1(xml_Key::kExPropertiesTag));
        CF_FAIL_IF(properties.isEmpty());
        CF_FAIL_IF(!ParseExtensibleProperties(properties, model));
        // A custom thumbnail is saved again only by designers.
        model.SetExPropertyOptions(QString::fromLatin1(dm_MWModel::kCustomThumbnailDataKey),
                                   PreferencesDefaultsKeysCPP::GetDesignerMode() ? 1 : 0);
        return true;
    });
}
