#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text of the tree as it is stored: text nodes and attribute values hold XML markup with their
// references undecoded, so that the byte references of the native format survive parsing. These
// routines turn strings into such markup, markup into well-formed output, and markup back into text.
class xml_Text
{
public:
    // Byte string (Mac Roman) to markup: the five special characters as entities, printable ASCII as
    // it is, every other byte as a decimal reference of the byte value. Control bytes that XML 1.0
    // cannot carry (below 32 except tab, line feed and carriage return) are dropped.
    static QByteArray SubEntities(QByteArrayView bytes);

    // Platform string to markup in the native format's text form: every character that has a Mac Roman
    // form is written as SubEntities writes its byte; any other character is written as it is, so that
    // no text is lost.
    static QByteArray SubEntitiesText(QStringView text);

    // Markup in the native format's text form back to a platform string: literal characters as they
    // are, predefined entities as their character, "#N" and "#xH" references as the Mac Roman
    // character of their low 8 bits, other entities as nothing. Agrees with DecodeToBytes for every
    // text that Mac Roman can hold.
    static QString DecodeText(QByteArrayView markup);

    // Platform string to markup: the five special characters as entities, carriage return (and in an
    // attribute value also tab and line feed) as references, characters XML cannot carry dropped.
    static QString Escape(const QString& text, bool attribute);

    // Stored markup to well-formed UTF-8 output: references to the predefined entities and to
    // characters XML can carry are kept, any other '&' and every '<' and '>' are escaped, characters
    // and references that XML cannot carry are dropped.
    static QByteArray Sanitize(QByteArrayView markup, bool attribute);
    // Sanitize's output appended to `out`.
    static void AppendSanitized(QByteArray& out, QByteArrayView markup, bool attribute);
    // Whether Sanitize leaves the markup as it is in text and in attribute values alike: printable
    // ASCII without characters that a reference stands for. A quick test, false for some sanitised text.
    static bool IsPlain(QByteArrayView markup);

    // Markup to text: predefined entities and character references decoded, anything else literal.
    static QString Decode(QByteArrayView markup);

    // Markup to a Mac Roman byte string: literal characters converted (those Mac Roman lacks are left
    // out), predefined entities as their byte, "#N" and "#xH" references as the low 8 bits of their
    // number, other entities as nothing.
    static QByteArray DecodeToBytes(QByteArrayView markup);

    // Mac Roman bytes of the text, characters without a Mac Roman form left out; `ok` (when given)
    // tells whether every character had one.
    static QByteArray ToMacRoman(const QString& text, bool* ok = nullptr);

    // Whether a code point may appear in an XML 1.0 document.
    static bool IsXmlChar(char32_t c);
};
