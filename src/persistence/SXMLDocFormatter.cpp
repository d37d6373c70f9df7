/*
 * Writes a project into an XML document tree: the project element, its fields, its panels and
 * last, under the root, the saved properties. FormatCardProject calls BeginProject first, adds the
 * fields and then runs Format, which leaves the content of each panel to the panel writer. The
 * shared state is mCurrentParent: BeginProject points it at the project, and FormatPanels moves it
 * to a panel's element and back. The reader takes the project's fields by position, so the order
 * of the calls here is part of the file format.
 */
#include "persistence/SXMLDocFormatter.h"

#include <array>
#include <charconv>

#include "engine/core/Placement.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/Unrectangle.h"
#include "model/dm_MWModel.h"
#include "model/mw_ExPropertyContainer.h"
#include "persistence/SXMLPanelFormatter.h"
#include "persistence/XNumber.h"
#include "persistence/xml_Document.h"
#include "persistence/xml_Key.h"
#include "persistence/xml_MarkupWriter.h"
#include "persistence/xml_Text.h"

namespace {

// The first character takes the highest byte, so "MWGC" gives 0x4D574743. The uint8_t casts keep a
// negative char from setting the bits above its own byte.
constexpr OSType fourCharCode(const char (&text)[5])
{
    return OSType(uint8_t(text[0])) << 24 | OSType(uint8_t(text[1])) << 16 | OSType(uint8_t(text[2])) << 8 |
           OSType(uint8_t(text[3]));
}

struct ProjectTypeEntry
{
    OSType code;
    OSType twin;
    const char* name;
};

// Each name serves a model type code and its twin.
constexpr std::array<ProjectTypeEntry, 20> kProjectTypeNames{{
    {fourCharCode("MWGC"), fourCharCode("sAGC"), "Greeting Card"},
    {fourCharCode("MWIN"), fourCharCode("sAIN"), "Invitation"},
    {fourCharCode("MWPC"), fourCharCode("sAPC"), "Postcard"},
    {fourCharCode("MWPD"), fourCharCode("sAPD"), "PhotoCard"},
    {fourCharCode("MWPH"), fourCharCode("sAPH"), "PhotoGreetingCard"},
    {fourCharCode("MWSB"), fourCharCode("sASB"), "Scrapbook"},
    {fourCharCode("MWSN"), fourCharCode("sASN"), "PosterSign"},
    {fourCharCode("MWTS"), fourCharCode("sATS"), "T-Shirt"},
    {fourCharCode("MWLH"), fourCharCode("sALH"), "Letterhead"},
    {fourCharCode("MWLB"), fourCharCode("sALB"), "Label"},
    {fourCharCode("MWMS"), fourCharCode("sAMS"), "MatchingSet"},
    {fourCharCode("MWNL"), fourCharCode("sANL"), "Newsletter"},
    {fourCharCode("MWCT"), fourCharCode("sACT"), "Certificate"},
    {fourCharCode("MWEN"), fourCharCode("sAEN"), "Envelope"},
    {fourCharCode("MWEG"), fourCharCode("sAEG"), "Email Greeting"},
    {fourCharCode("MWFX"), fourCharCode("sAFX"), "Fax"},
    {fourCharCode("MWBN"), fourCharCode("sABN"), "Banner"},
    {fourCharCode("MWBC"), fourCharCode("sABC"), "Business Card"},
    {fourCharCode("MWCL"), fourCharCode("sACL"), "Calendar"},
    {fourCharCode("MWCR"), fourCharCode("sACR"), "Craft"},
}};

} // namespace

SXMLDocFormatter::SXMLDocFormatter(xml_Document* document, SXMLPanelFormatter* panelFormatter)
    : mDocument(document), mPanelFormatter(panelFormatter)
{
    if (mPanelFormatter)
        mPanelFormatter->SetDocFormatter(this);
    if (mDocument)
        mCurrentParent = mDocument->getDocumentElement();
}

// Defined here because the header only forward declares the panel writer, while releasing the
// reference to it needs the full type.
SXMLDocFormatter::~SXMLDocFormatter() = default;

xml_Node SXMLDocFormatter::addElement(const char* name, QByteArrayView markup, const xml_Node& parent) const
{
    return CF_GUARDED(xml_Node(), [&] {
        CF_FAIL_IF(!mDocument || !name);
        // Made in place: most elements are written straight into their parent.
        if (parent.isEmpty()) {
            // Without a parent the element is created detached, and the caller has to place it.
            // Empty markup adds no text child, so the element stays bare.
            const xml_Node element = mDocument->createElement(QString::fromLatin1(name));
            CF_FAIL_IF(element.isEmpty());
            CF_FAIL_IF(!markup.isEmpty() && element.appendUtf8Text(markup).isEmpty());
            return element;
        }
        const xml_Node element = parent.appendElement(name, markup);
        CF_FAIL_IF(element.isEmpty());
        return element;
    });
}

xml_Node SXMLDocFormatter::AddNode(const char* name, const QString* markup, const xml_Node& parent) const
{
    // The temporary UTF-8 array lives until the end of the whole call, so the view stays valid
    // while addElement uses it.
    return addElement(name, markup ? QByteArrayView(markup->toUtf8()) : QByteArrayView(), parent);
}

xml_Node SXMLDocFormatter::AddIntNode(const char* name, int value, const xml_Node& parent) const
{
    // As XNumber writes it, without a string on the heap.
    std::array<char, 16> digits{};
    // The longest 32-bit value, -2147483648, takes 11 characters, so the 16 in the buffer suffice
    // and the error code of to_chars needs no check.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return addElement(name, QByteArrayView(digits.data(), end - digits.data()), parent);
}

xml_Node SXMLDocFormatter::AddFloatNode(const char* name, double value, const xml_Node& parent) const
{
    // The XNumber temporary outlives the call, which makes it valid to pass the address of its
    // string.
    return AddNode(name, &XNumber(value).Get(), parent);
}

xml_Node SXMLDocFormatter::AddTextValueNode(const char* name, QStringView text, const xml_Node& parent) const
{
    return addElement(name, xml_Text::SubEntitiesText(text), parent);
}

void SXMLDocFormatter::AddTextNode(const QString* markup, const xml_Node& node) const
{
    CF_GUARDED_VOID([&] {
        // Having nothing to add is normal and returns before the checks, so it is no failure even
        // when the node is empty.
        if (!markup || markup->isEmpty())
            return;
        CF_FAIL_IF(!mDocument || node.isEmpty());
        CF_FAIL_IF(node.appendText(*markup).isEmpty());
    });
}

void SXMLDocFormatter::PutExtensibleProperties(const mw_ExPropertyContainer& container,
                                               const xml_Node& parent) const
{
    CF_GUARDED_VOID([&] {
        // The element is written even when there is nothing to save, because SXMLDocParser::Parse
        // counts a missing one as a failure.
        const xml_Node element = AddNode(xml_Key::kExPropertiesTag, parent);
        const cf_AutoRef<QVariantMap> saved =
            container.GetExPropertiesWithOptions(mw_ExPropertyContainer::kSavedInDocument);
        const bool hasSaved = saved && !saved->isEmpty();
        // Properties left out would be lost without a word once the file is replaced.
        const bool written = !element.isEmpty() && (!hasSaved || element.appendChild(xml_Node(*saved)));
        // The document is told only when there were properties to lose; the check below reports a
        // missing element in either case.
        if (!written && hasSaved && mDocument)
            mDocument->noteWriteFailure();
        CF_FAIL_IF(!written);
    });
}

QString SXMLDocFormatter::ProjectTypeName(OSType modelType)
{
    // A linear search over both codes of each entry: "MWCL" and "sACL" both give "Calendar". An
    // unknown code gives a null string, which PutProjectType tests for.
    for (const ProjectTypeEntry& entry : kProjectTypeNames)
        if (entry.code == modelType || entry.twin == modelType)
            return QString::fromLatin1(entry.name);
    return QString();
}

void SXMLDocFormatter::PutProjectType(OSType modelType, const xml_Node& node) const
{
    CF_GUARDED_VOID([&] {
        const QString name = ProjectTypeName(modelType);
        // The element keeps its place even without a name: the reader walks by position.
        AddTextValueNode(xml_Key::kProjectTypeTag, name, node);
        CF_FAIL_IF(name.isNull());
    });
}

// SXMLDocParser::ReadPlacement takes these fields in exactly this order, so an element added,
// dropped or moved here needs the same change there.
void SXMLDocFormatter::WritePlacement(const Placement& placement, xml_MarkupWriter& markup)
{
    markup.open(xml_Key::kPlacementTag);
    markup.addInt(xml_Key::kLengthTag, placement.length);
    markup.addInt(xml_Key::kBreadthTag, placement.breadth);
    WritePoint(xml_Key::kPivotTag, placement.pivot.x, placement.pivot.y, markup);
    markup.addInt(xml_Key::kBaselineAngleTag, placement.baselineAngle);
    // One word serves as skew and as angle range; both elements carry it.
    markup.addInt(xml_Key::kSkewTag, placement.skew);
    markup.addInt(xml_Key::kAngleRangeTag, placement.angleRange);
    markup.addInt(xml_Key::kStretchTag, placement.xStretch);
    markup.addInt(xml_Key::kTypeTag, placement.type);
    markup.addInt(xml_Key::kLengthFractionTag, placement.lengthFraction);
    markup.close();
}

void SXMLDocFormatter::WritePoint(const char* name, int x, int y, xml_MarkupWriter& markup)
{
    markup.open(name);
    markup.addInt(xml_Key::kXTag, x);
    markup.addInt(xml_Key::kYTag, y);
    markup.close();
}

// The order left, top, right, bottom is the one SXMLDocParser::ReadCrop expects.
void SXMLDocFormatter::WriteCrop(const Unrectangle& crop, xml_MarkupWriter& markup)
{
    markup.open(xml_Key::kCropTag);
    markup.addInt(xml_Key::kLeftTag, crop.left);
    markup.addInt(xml_Key::kTopTag, crop.top);
    markup.addInt(xml_Key::kRightTag, crop.right);
    markup.addInt(xml_Key::kBottomTag, crop.bottom);
    markup.close();
}

bool SXMLDocFormatter::AppendMarkup(const xml_MarkupWriter& markup, const xml_Node& parent) const
{
    return CF_GUARDED(false, [&] {
        // An empty parent counts as success with nothing written, so false means only that a real
        // append failed.
        if (parent.isEmpty())
            return true;
        CF_FAIL_IF(!parent.appendMarkup(markup));
        return true;
    });
}

void SXMLDocFormatter::AddPlacementNode(const Placement& placement, const xml_Node& parent) const
{
    // The whole element is built as markup first and then appended in one step, instead of node by
    // node.
    xml_MarkupWriter markup;
    WritePlacement(placement, markup);
    AppendMarkup(markup, parent);
}

void SXMLDocFormatter::AddCropNode(const Unrectangle& crop, const xml_Node& parent) const
{
    xml_MarkupWriter markup;
    WriteCrop(crop, markup);
    AppendMarkup(markup, parent);
}

// The project goes after whatever the root already holds. The reader looks for the resource
// element first and the project right behind it, so the resource element must be in place before
// this call. If the element cannot be made, the current parent becomes empty, which FormatPanels
// checks.
xml_Node SXMLDocFormatter::BeginProject(const char* tag, const dm_MWModel& model)
{
    const xml_Node root = mDocument ? mDocument->getDocumentElement() : xml_Node();
    const xml_Node project = AddNode(tag, root);
    PutProjectType(model.GetModelType(), project);
    mCurrentParent = project;
    return project;
}

void SXMLDocFormatter::PutLayoutFields(const dm_MWModel& model, const xml_Node& project) const
{
    AddIntNode(xml_Key::kLayoutInchTag, kLayoutInch, project);
    AddIntNode(xml_Key::kDPITag, kDPI, project);
    // Only the low eight bits are stored: flags of 0x1F3 are written as 243 (0xF3). On reading,
    // ParseCardProject adds the model's default flags to them.
    AddIntNode(xml_Key::kPrintFlagsTag, model.GetPrintingFlags() & 0xFF, project);
    AddIntNode(xml_Key::kPrinterIDTag, kPrinterID, project);
}

// The order is project type, face version, layout fields, panel count, panels, and
// ParseCardProject reads them back in the same order.
void SXMLDocFormatter::FormatCardProject(const char* tag, const dm_MWModel& model)
{
    CF_GUARDED_VOID([&] {
        const xml_Node project = BeginProject(tag, model);
        CF_FAIL_IF(project.isEmpty());
        AddIntNode(xml_Key::kFaceVersionTag, kFaceVersion, project);
        PutLayoutFields(model, project);
        // The qualified call runs the document level's own Format, not an override that might lead
        // back here. FormatPanels inside it is still called virtually.
        SXMLDocFormatter::Format(model);
    });
}

void SXMLDocFormatter::FormatPanel(const SPanel& panel)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mPanelFormatter);
        mPanelFormatter->Format(panel);
    });
}

void SXMLDocFormatter::FormatPanels(const dm_MWModel& model)
{
    CF_GUARDED_VOID([&] {
        // Kept in a local because mCurrentParent changes during the loop, while the count and the
        // panel elements all belong under the project.
        const xml_Node project = mCurrentParent;
        CF_FAIL_IF(project.isEmpty());
        const uint32_t count = model.GetPanelCount();
        AddIntNode(xml_Key::kPanelCountTag, int(count), project);
        for (uint32_t index = 0; index < count; ++index) {
            const HORef<const SPanel> panel = model.GetPanel(index);
            // With three panels of which the second is missing, the count says 3 and the elements
            // carry the indexes 0 and 2.
            if (!panel)
                continue; // the written count stays as it is
            mCurrentParent = AddIntNode(xml_Key::kPanelTag, int(index), project);
            FormatPanel(*panel);
            // FormatPanel keeps its failures to itself, so this line is reached after a failed
            // panel too, and later writers find the project as current parent again.
            mCurrentParent = project;
        }
    });
}

void SXMLDocFormatter::Format(const dm_MWModel& model)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!mDocument);
        FormatPanels(model);
        const xml_Node root = mDocument->getDocumentElement();
        // The properties go under the root, not the project, and only when the root has the
        // expected name. The panels are already written by then.
        CF_FAIL_IF(root.getNodeName() != QLatin1String(xml_Key::kDocumentRootTag));
        PutExtensibleProperties(model, root);
    });
}
