#pragma once

#include <atomic>

#include <QByteArray>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

#include "merge/mrg_SourceLimits.h"

// One content line of a vCard: [group "."] name *(";" parameter) ":" value. Names and parameter
// names are upper case; a bare 2.1 parameter (HOME, QUOTED-PRINTABLE) is stored as TYPE or ENCODING.
struct mrg_VCardProperty
{
    QString group;
    QString name;
    QMultiMap<QString, QString> parameters;
    // The value after decoding (quoted-printable, charset) and before unescaping.
    QString rawValue;

    // Whether a TYPE parameter holds the type (case-insensitive; comma lists included).
    [[nodiscard]] bool hasType(const QString& type) const;
    // The value split at unescaped ";" and unescaped; the whole value as the one component.
    [[nodiscard]] QStringList components() const;
    // The value split at unescaped "," and unescaped.
    [[nodiscard]] QStringList listValues() const;
    [[nodiscard]] QString text() const;
};

struct mrg_VCard
{
    QString version;
    QList<mrg_VCardProperty> properties;

    // The first property of that name, or null.
    [[nodiscard]] const mrg_VCardProperty* property(const QString& name) const;
    [[nodiscard]] QList<const mrg_VCardProperty*> all(const QString& name) const;
};

// Reads vCard 2.1, 3.0 and 4.0: folded lines, quoted-printable values with soft line breaks and
// charsets, escapes, grouped properties. Reads what it can: a broken line, an unknown version or a
// card without an end is skipped or taken as far as it goes and listed among the problems.
class mrg_VCardReader
{
public:
    struct Result
    {
        QList<mrg_VCard> cards;
        QStringList problems;
    };

    // Reading stops, with a problem and no cards, once `cancelled` is raised. It ends between cards once
    // maxValues values are read; a card the cap cuts is left out whole.
    [[nodiscard]] static Result read(const QByteArray& bytes, const std::atomic<bool>* cancelled = nullptr,
                                     qsizetype maxValues = mrg_SourceLimits::kMaxValues);
    [[nodiscard]] static Result readFile(const QString& path, const std::atomic<bool>* cancelled = nullptr);

    // "\n" and "\N" to line breaks, "\x" to x.
    [[nodiscard]] static QString unescape(const QString& text);
    // Splits at separators that no backslash escapes, then unescapes each field.
    [[nodiscard]] static QStringList split(const QString& text, QChar separator);
};
