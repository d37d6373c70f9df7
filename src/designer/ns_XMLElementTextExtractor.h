#pragma once

#include <QString>

class QIODevice;

// Takes the text of the first element of a given name out of an XML stream, reading no further than
// that element's end: the characters of the element and of the elements inside it, joined as they
// come. No entity outside the document is resolved.
class ns_XMLElementTextExtractor
{
public:
    explicit ns_XMLElementTextExtractor(QString elementName = QString())
        : mElementName(std::move(elementName))
    {}

    [[nodiscard]] QString elementName() const { return mElementName; }
    void setElementName(const QString& name) { mElementName = name; }

    // Reads the stream; true when the element was found and ended.
    bool parse(QIODevice& device);
    bool parseFile(const QString& path);

    [[nodiscard]] bool didExtractText() const { return mDidProcessElement; }
    [[nodiscard]] QString text() const { return mText; }

private:
    QString mElementName;
    QString mText;
    bool mIsProcessingElement = false;
    bool mDidProcessElement = false;
};
