/*
 * Pulls the text of the first element with the wanted name out of an XML stream, nested elements'
 * text included, and stops at its end tag without reading on.
 */
#include "designer/ns_XMLElementTextExtractor.h"

#include <QFile>
#include <QXmlStreamReader>

bool ns_XMLElementTextExtractor::parse(QIODevice& device)
{
    QXmlStreamReader reader(&device);
    // Names are then compared as written, prefix included, and an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd() && !mDidProcessElement) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!mIsProcessingElement && reader.qualifiedName() == mElementName)
                mIsProcessingElement = true;
            break;
        case QXmlStreamReader::Characters:
            if (mIsProcessingElement)
                mText += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            if (mIsProcessingElement && reader.qualifiedName() == mElementName) {
                mIsProcessingElement = false;
                mDidProcessElement = true;
            }
            break;
        default:
            break;
        }
    }
    // Malformed input also ends the loop, giving false unless the element had already closed.
    return mDidProcessElement;
}

bool ns_XMLElementTextExtractor::parseFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && parse(file);
}
