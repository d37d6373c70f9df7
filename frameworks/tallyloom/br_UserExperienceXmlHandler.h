#pragma once

#include "tallyloom/br_UserExperienceEventHandlerProtocol.h"

class QXmlStreamWriter;

// The XML log: one UTF-8 document without added whitespace, a header of six elements under the root
// and one EventDataBlock per event. Every append re-reads the file and rewrites it atomically; a
// file that does not parse receives nothing.
class br_UserExperienceXmlHandler : public br_UserExperienceEventHandlerProtocol
{
public:
    bool recordHeader(const QVariantMap& header, const QString& path) override;
    void recordDataPackages(const QList<br_DataPackage>& events, const QString& path) override;
    void recordDataPackage(const br_DataPackage& event, const QString& path) override;

    // The root element with its header elements.
    static void headerBlcok(QXmlStreamWriter& writer, const QVariantMap& header, const QString& fileName);
    // One EventDataBlock element.
    static void dataBlock(QXmlStreamWriter& writer, const br_DataPackage& event);

    // "%m/%d/%Y %H:%M:%S" in local time.
    static QString formatTime(const QDateTime& time);
    // Characters XML 1.0 cannot carry become U+FFFD, so the file stays readable.
    static QString xmlSafe(const QString& text);
    // Text as character data, carriage returns as references: a reader turns a raw one into a line
    // feed, and every append reads the file again.
    static void writeText(QXmlStreamWriter& writer, QStringView text);
    // An element holding text only, written by writeText.
    static void writeTextElement(QXmlStreamWriter& writer, const char* name, QStringView text);
};
