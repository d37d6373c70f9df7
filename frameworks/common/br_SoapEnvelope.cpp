/*
 * Turns parameter lists into SOAP request bytes and answer bytes into a body of named texts.
 * Writing picks a type name and a text for each value from the same QVariant type id, so
 * schemaType and valueText must change together. Reading walks forward once: it finds the Body,
 * takes its first element, collects that element's children and then runs to the end of the input
 * to prove it well formed. A failure at any stage yields a default-made body.
 */
#include "common/br_SoapEnvelope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kEnvelopeNs = QString::fromLatin1(br_SoapEnvelope::kEnvelopeNamespace);

// Text of the current element including any nested elements' text; leaves the reader on its end.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

bool isNil(const QXmlStreamReader& reader)
{
    const auto nil = reader.attributes().value(QString::fromLatin1(br_SoapEnvelope::kSchemaInstanceNamespace),
                                               QStringLiteral("nil"));
    // XML Schema booleans may be spelled as a word or a digit, so both forms count.
    return nil == u"true" || nil == u"1";
}

void readChildren(QXmlStreamReader& reader, br_SoapBody& body)
{
    while (reader.readNextStartElement()) {
        // Name and nil flag are taken before the text, because reading the text moves the reader
        // past the start tag that holds them.
        const QString name = reader.name().toString();
        const bool nil = isNil(reader);
        const QString text = elementText(reader);
        // A nil element leaves no entry in values, whereas an empty element is stored with empty
        // text.
        if (nil)
            continue;
        // Matched by local name alone; the fault texts also go into values below.
        if (body.fault && name == u"faultcode")
            body.faultCode = text;
        else if (body.fault && name == u"faultstring")
            body.faultString = text;
        body.values.insert(name, text);
    }
}

} // namespace

QString br_SoapEnvelope::schemaType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("xsd:base64Binary");
    case QMetaType::Bool:
        return QStringLiteral("xsd:boolean");
    case QMetaType::Int:
        return QStringLiteral("xsd:int");
    case QMetaType::UInt:
        return QStringLiteral("xsd:unsignedInt");
    case QMetaType::LongLong:
        return QStringLiteral("xsd:long");
    case QMetaType::ULongLong:
        return QStringLiteral("xsd:unsignedLong");
    case QMetaType::Double:
        return QStringLiteral("xsd:double");
    default:
        return QStringLiteral("xsd:string");
    }
}

QString br_SoapEnvelope::valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // Seventeen significant digits let a double survive the trip through text unchanged: 0.1
        // is sent as 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

QByteArray br_SoapEnvelope::write(const QString& elementNamespace, const QString& element,
                                  const br_SoapParameters& parameters)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    writer.writeNamespace(QString::fromLatin1(kSchemaInstanceNamespace), QStringLiteral("xsi"));
    // The xsd prefix occurs just inside type attribute values, where the writer cannot see that it
    // is needed, so it must be declared by hand.
    writer.writeNamespace(QString::fromLatin1(kSchemaNamespace), QStringLiteral("xsd"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    writer.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    writer.writeStartElement(element);
    // Declared after the start tag so that it lands on this element; the parameter elements have
    // no prefix and inherit it.
    writer.writeDefaultNamespace(elementNamespace);
    for (const br_SoapParameter& parameter : parameters) {
        writer.writeStartElement(parameter.name);
        writer.writeAttribute(QString::fromLatin1(kSchemaInstanceNamespace), QStringLiteral("type"),
                              schemaType(parameter.value));
        writer.writeCharacters(valueText(parameter.value));
        writer.writeEndElement();
    }
    // Also closes the method element, Body and Envelope, which are still open here.
    writer.writeEndDocument();
    return xml;
}

br_SoapBody br_SoapEnvelope::read(const QByteArray& xml)
{
    br_SoapBody body;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != u"Envelope" ||
        reader.namespaceUri() != kEnvelopeNs)
        return body;
    bool inBody = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"Body" && reader.namespaceUri() == kEnvelopeNs) {
            inBody = true;
            break;
        }
        // Passes over a Header or other sibling with its whole subtree, so a Body nested inside
        // one is not mistaken for the real one.
        reader.skipCurrentElement();
    }
    if (!inBody || !reader.readNextStartElement())
        return body;
    body.element = reader.name().toString();
    body.elementNamespace = reader.namespaceUri().toString();
    body.fault = body.element == u"Fault" && body.elementNamespace == kEnvelopeNs;
    readChildren(reader, body);
    // The rest must be well formed too; a truncated answer is no answer.
    while (!reader.atEnd())
        reader.readNext();
    body.valid = !reader.hasError();
    // Children may have been collected before the error showed; dropping them keeps half an answer
    // from being used.
    if (!body.valid)
        body = br_SoapBody();
    return body;
}
