#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include "persistence/xml_Node.h"

class QIODevice;

// The node that owns a whole document. Made on the heap by xml_DOMImpl and handed out as the sole owner.
class xml_Document : public xml_Node
{
public:
    // A document over the document node of a parsed or created tree.
    explicit xml_Document(const xml_Node& documentTree);
    ~xml_Document() override;

    // The root element (the first element child of the document node), or an empty handle.
    xml_Node getDocumentElement() const;

    // New detached nodes of this document. Names and texts given as byte strings are Mac Roman.
    // Texts are stored as given: they are markup, escaped by the caller.
    xml_Node createElement(const QString& name) const;
    xml_Node createElement(const char* name) const;
    xml_Node createElement(const QString& name, const QVariantMap& attributes) const;
    xml_Node createTextNode(const QString& text) const;
    xml_Node createTextNode(const char* text) const;

    // Whether the document holds only the part of a damaged text read before the damage.
    bool isPartial() const;

    // A writer that could not put part of a model into the document says so: such a document is never
    // saved in place of a file.
    void noteWriteFailure() { mWriteFailed = true; }
    bool hasWriteFailure() const { return mWriteFailed; }

    // The whole document as UTF-8 XML: the declaration, then the root element.
    QByteArray getDataRef() const;
    // The same text written to the device as it is made; false when the device refuses bytes.
    bool write(QIODevice& device) const;

private:
    bool mWriteFailed = false;
};
