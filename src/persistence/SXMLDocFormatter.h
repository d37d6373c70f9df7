#pragma once

#include <cstdint>

#include <QString>

#include "foundation/HORef.h"
#include "foundation/cf_String.h"
#include "persistence/xml_Node.h"

class dm_MWModel;
class mw_ExPropertyContainer;
class SPanel;
class SXMLPanelFormatter;
class xml_Document;
class xml_MarkupWriter;
struct Placement;
struct Unrectangle;

// Writes a project into a native document: the document level of the writer family. The kind
// writers append the project element and its fields and then run Format, which writes the panels
// and the document's properties. The current parent is the one node the three levels hand on.
class SXMLDocFormatter
{
public:
    // Takes over the panel writer; the current parent starts at the document's root element.
    SXMLDocFormatter(xml_Document* document, SXMLPanelFormatter* panelFormatter);
    SXMLDocFormatter(const SXMLDocFormatter&) = delete;
    SXMLDocFormatter& operator=(const SXMLDocFormatter&) = delete;

    virtual void FormatPanel(const SPanel& panel);
    virtual void FormatPanels(const dm_MWModel& model);
    virtual ~SXMLDocFormatter();
    virtual void Format(const dm_MWModel& model);

    // A new element appended to the parent (when it holds a node), with one text child holding the
    // markup when one is given.
    xml_Node AddNode(const char* name, const QString* markup, const xml_Node& parent) const;
    xml_Node AddNode(const char* name, const xml_Node& parent) const
    {
        return AddNode(name, nullptr, parent);
    }
    xml_Node AddIntNode(const char* name, int value, const xml_Node& parent) const;
    xml_Node AddFloatNode(const char* name, double value, const xml_Node& parent) const;
    // The text is escaped (see XStr).
    xml_Node AddTextValueNode(const char* name, QStringView text, const xml_Node& parent) const;
    void AddTextNode(const QString* markup, const xml_Node& node) const;
    // An "ExProps" element holding the properties saved with the document (option bit 1).
    void PutExtensibleProperties(const mw_ExPropertyContainer& container, const xml_Node& parent) const;
    void PutProjectType(OSType modelType, const xml_Node& node) const;
    void AddPlacementNode(const Placement& placement, const xml_Node& parent) const;
    void AddCropNode(const Unrectangle& crop, const xml_Node& parent) const;
    // The "Placement" and "Crop" elements as markup.
    static void WritePlacement(const Placement& placement, xml_MarkupWriter& markup);
    static void WriteCrop(const Unrectangle& crop, xml_MarkupWriter& markup);
    // An element of "x" and "y".
    static void WritePoint(const char* name, int x, int y, xml_MarkupWriter& markup);
    // Appends the elements of the markup to the parent; nothing without a parent (as elements made
    // without one stay outside the document). False when the markup could not be appended.
    bool AppendMarkup(const xml_MarkupWriter& markup, const xml_Node& parent) const;

    [[nodiscard]] xml_Document* GetDocument() const { return mDocument; }
    [[nodiscard]] const xml_Node& GetCurrentParent() const { return mCurrentParent; }
    void SetCurrentParent(const xml_Node& parent) { mCurrentParent = parent; }

    // The project-type name written for a model type code; empty for a code without one.
    [[nodiscard]] static QString ProjectTypeName(OSType modelType);

private:
    // AddNode with UTF-8 markup, stored as it is.
    xml_Node addElement(const char* name, QByteArrayView markup, const xml_Node& parent) const;

protected:
    static constexpr int kFaceVersion = 6;
    static constexpr int kLayoutInch = 256;
    static constexpr int kDPI = 72;
    static constexpr int kPrinterID = 0;

    // Appends the project element under the root with its "ProjectType" and makes it the current
    // parent. Without a root the element stays outside the document.
    xml_Node BeginProject(const char* tag, const dm_MWModel& model);
    // "LayoutInch", "DPI", "PrintFlags" and "PPRID".
    void PutLayoutFields(const dm_MWModel& model, const xml_Node& project) const;
    // The whole project in the form of postcards and photo cards.
    void FormatCardProject(const char* tag, const dm_MWModel& model);

    xml_Document* mDocument;
    HORef<SXMLPanelFormatter> mPanelFormatter;
    xml_Node mCurrentParent;
};
