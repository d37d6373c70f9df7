#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "common/br_SoapBody.h"
#include "common/br_SoapParameter.h"

// SOAP 1.1 envelopes with XML Schema 2001 types, written and read with the stream classes (no
// external entities, no DTD processing).
class br_SoapEnvelope
{
public:
    static constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
    static constexpr const char* kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
    static constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

    // An envelope whose Body holds <element xmlns="elementNamespace"> with one child per parameter,
    // in order, each annotated with its xsi:type.
    static QByteArray write(const QString& elementNamespace, const QString& element,
                            const br_SoapParameters& parameters);

    // Parses an envelope; valid is false when the bytes are not a well-formed SOAP 1.1 envelope with
    // an element in its Body.
    static br_SoapBody read(const QByteArray& xml);

    // The schema type name ("xsd:int" ...) and text of a parameter value.
    static QString schemaType(const QVariant& value);
    static QString valueText(const QVariant& value);
};
