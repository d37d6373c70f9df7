#pragma once

#include <cstdint>

#include <QString>

#include "engine/catalogues/RGBColor.h"
#include "foundation/HORef.h"
#include "persistence/SXMLFieldCursor.h"
#include "persistence/xml_Node.h"

class dm_MWModel;
class mw_ExPropertyContainer;
class SPanel;
class SXMLPanelParser;
class xml_Document;
struct Placement;
struct Unrectangle;

// Reads a project from a native document: the document level of the reader family, and the walking
// and value primitives that all levels share. The current node is the walk position of all three
// levels. Failures are logged and counted (SXMLReadStatus); a read that stops early leaves the model
// with what was read so far.
class SXMLDocParser
{
public:
    // Takes over the panel reader.
    SXMLDocParser(xml_Document* document, SXMLPanelParser* panelParser);
    SXMLDocParser(const SXMLDocParser&) = delete;
    SXMLDocParser& operator=(const SXMLDocParser&) = delete;

    virtual HORef<SPanel> ParsePanel(dm_MWModel& model, uint16_t printingFlags);
    virtual void ParsePanels(dm_MWModel& model, uint16_t printingFlags);
    virtual ~SXMLDocParser();
    // The document's properties ("ExProps" among the root's children).
    virtual void Parse(dm_MWModel& model);

    // Walking and values. None of them interrupts the walk: a failure gives the neutral result.
    [[nodiscard]] static xml_Node GetChildElementNode(const xml_Node& node);
    [[nodiscard]] static xml_Node GetNextElementNode(const xml_Node& node);
    [[nodiscard]] static bool VerifyNode(const xml_Node& node, const char* name);
    [[nodiscard]] static bool VerifyNode(const xml_Node& node, const QString& name);
    [[nodiscard]] static int GetIntValue(const xml_Node& node);
    [[nodiscard]] static double GetFloatValue(const xml_Node& node);
    [[nodiscard]] static QString GetTextValue(const xml_Node& node);
    [[nodiscard]] static int GetNamedIntValue(const xml_Node& node, const char* name);
    [[nodiscard]] static double GetNamedFloatValue(const xml_Node& node, const char* name);
    [[nodiscard]] static QString GetNamedTextValue(const xml_Node& node, const char* name);
    [[nodiscard]] static RGBColor GetRGBColor(const xml_Node& node);
    static bool ParseExtensibleProperties(const xml_Node& node, mw_ExPropertyContainer& container);
    xml_Node GetPlacementNode(const xml_Node& node, Placement& placement) const;
    xml_Node GetCropNode(const xml_Node& node, Unrectangle& crop) const;

    // GetPlacementNode(Take("Placement"), ...) and GetCropNode(Take("Crop"), ...) without handles on
    // the way; false when the element could not be read.
    bool TakePlacement(Placement& placement);
    bool TakeCrop(Unrectangle& crop);

    // The walk position.
    [[nodiscard]] xml_Node GetCurrentNode() const { return mCursor.node(); }
    void SetCurrentNode(const xml_Node& node) { mCursor = SXMLFieldCursor(node); }
    // The walk position itself, for the quick reads of the other levels.
    [[nodiscard]] SXMLFieldCursor& Cursor() { return mCursor; }
    // Reads the field at the walk position and moves on to the next element. A missing element is a
    // failure thrown to the caller's handler; a wrong name is logged and reads as 0 or empty.
    int TakeInt(const char* name);
    double TakeFloat(const char* name);
    QString TakeText(const char* name);
    // The text as UTF-8: plain ASCII is viewed in the tree, anything else is converted into `storage`.
    // The view is valid while both are unchanged.
    QByteArrayView TakeUtf8(const char* name, QByteArray& storage);
    // GetRGBColor(Take(name)) without handles on the way.
    RGBColor TakeRGBColor(const char* name);
    // The element at the walk position (name checked as above); the walk moves on.
    xml_Node Take(const char* name);
    // The same for an element whose content is not read.
    void Skip(const char* name);

    [[nodiscard]] int GetExpectedPanelCount() const { return mPanelCount; }

protected:
    // The project element named `name` (second element of the root, after "Resource") with its first
    // field as the walk position; an empty node (logged) when the document has no such shape.
    xml_Node EnterProjectElement(const char* name);
    // "LayoutInch", "DPI", "PrintFlags" and "PPRID"; the value of "PrintFlags".
    int TakeLayoutFields();
    // Takes "PanelCount" as the expected panel count.
    void TakePanelCountField();
    // Whether the panels can be read: a positive count and a first panel (logged when not).
    bool PanelsReadable();
    // The whole project in the form of postcards and photo cards; with `setsPanelCount` the model's
    // panel count follows "PanelCount", at most the elements that follow it.
    void ParseCardProject(const char* tag, dm_MWModel& model, bool setsPanelCount);

    // The field reads at a position of their own, moving it on (see TakeInt).
    static int TakeIntAt(SXMLFieldCursor& position, const char* name);
    // The quick read of a number, or the full one for anything else.
    template <class Value>
    static Value TakeNumberAt(SXMLFieldCursor& position, const char* name,
                              std::optional<Value> (SXMLFieldCursor::*quickRead)(const char*) const,
                              Value (*fullRead)(const xml_Node&, const char*));
    static void SkipAt(SXMLFieldCursor& position, const char* name);
    // The channels of a colour, from the position at the first of them.
    static RGBColor ReadRGBColor(SXMLFieldCursor& channel);
    // The fields of a placement or a crop, from the position at the first of them.
    static void ReadPlacement(SXMLFieldCursor& field, Placement& placement);
    static void ReadCrop(SXMLFieldCursor& field, Unrectangle& crop);
    // The element named `tag` read by `readFields` from its first child on; GetPlacementNode and
    // TakePlacement for any such record.
    template <class Record>
    static xml_Node GetRecordNode(const xml_Node& node, const char* tag, Record& record,
                                  void (*readFields)(SXMLFieldCursor&, Record&));
    template <class Record>
    bool TakeRecord(const char* tag, Record& record, void (*readFields)(SXMLFieldCursor&, Record&));

    xml_Document* mDocument;
    SXMLFieldCursor mCursor;
    HORef<SXMLPanelParser> mPanelParser;
    int mPanelCount = 0;
};
