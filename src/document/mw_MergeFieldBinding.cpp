#include "document/mw_MergeFieldBinding.h"

#include <QRegularExpression>

namespace {

// Names an address program or a spreadsheet gives one thing, set apart from case and separators, in the
// order they are looked for.
const QStringList kCommonNames[] = {
    {"firstname", "givenname", "first", "forename", "homefirstname"},
    {"lastname", "familyname", "surname", "last", "homelastname"},
    {"homestreet", "street", "streetaddress", "address", "address1", "addressline1", "homeaddress",
     "address1street", "mailingstreet", "mailingaddress", "homeaddress1"},
    {"homecity", "city", "town", "locality", "address1city", "mailingcity"},
    {"homestate", "state", "region", "province", "county", "stateprovince", "address1region", "mailingstate"},
    {"homezip", "zip", "zipcode", "postalcode", "postcode", "homezipcode", "homepostalcode",
     "address1postalcode", "mailingpostalcode", "mailingzip"},
    {"homecountry", "country", "countryregion", "homecountryregion", "address1country", "mailingcountry"},
};

QString Normalised(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            folded.append(c.toLower());
    return folded;
}

} // namespace

mw_MergeFieldBinding::mw_MergeFieldBinding(const QStringList& columns, const QStringList& designFields)
    : mNames(columns), mColumns(columns)
{
    for (const QString& field : designFields) {
        if (columns.contains(field))
            continue;
        if (const std::optional<qsizetype> column = columnFor(field, columns)) {
            mNames.append(field);
            mColumns.append(columns.at(*column));
        } else {
            mUnbound.append(field);
        }
    }
}

QStringList mw_MergeFieldBinding::values(const QVariantMap& record) const
{
    QStringList values;
    values.reserve(mColumns.size());
    for (const QString& column : mColumns)
        values.append(record.value(column).toString());
    return values;
}

QString mw_MergeFieldBinding::columnOf(const QString& field) const
{
    const qsizetype index = mNames.indexOf(field);
    return index < 0 ? QString() : mColumns.at(index);
}

std::optional<qsizetype> mw_MergeFieldBinding::columnFor(const QString& field, const QStringList& columns)
{
    if (const qsizetype same = columns.indexOf(field); same >= 0)
        return same;
    QStringList normalised;
    normalised.reserve(columns.size());
    for (const QString& column : columns)
        normalised.append(Normalised(column));
    const QString wanted = Normalised(field);
    if (const qsizetype alike = normalised.indexOf(wanted); alike >= 0)
        return alike;
    for (const QStringList& names : kCommonNames) {
        if (!names.contains(wanted))
            continue;
        for (const QString& name : names)
            if (const qsizetype column = normalised.indexOf(name); column >= 0)
                return column;
    }
    return std::nullopt;
}

QStringList mw_MergeFieldBinding::fieldsInText(const QString& text)
{
    static const QRegularExpression kField(QStringLiteral("<<([^<>\\n]+)>>"));
    QStringList fields;
    for (QRegularExpressionMatchIterator it = kField.globalMatch(text); it.hasNext();) {
        const QString field = it.next().captured(1);
        if (!fields.contains(field))
            fields.append(field);
    }
    return fields;
}
