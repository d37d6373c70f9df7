#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// How the merge fields a design names are filled from the columns of a merge source. Every column is a
// field of its own name; a field the design names that no column carries under that name is filled from
// the column whose name matches it once case, spaces and punctuation are set aside, else from
// the first column of the common names address programs and spreadsheets give the same thing ("First
// name", "Given Name", "Home Street", "Address 1 - Postal Code" ...). A designed label's <<FirstName>>
// thus takes a spreadsheet's "First name".
// The fields a design names that no merge record fills, by what a print shows in their place.
struct mw_UnfilledMergeFields
{
    // No column fills them: they print as they stand ("<<name>>").
    QStringList unbound;
    // Their column is empty in every record: they print blank.
    QStringList empty;

    [[nodiscard]] bool isEmpty() const { return unbound.isEmpty() && empty.isEmpty(); }
};

class mw_MergeFieldBinding
{
public:
    mw_MergeFieldBinding(const QStringList& columns, const QStringList& designFields);

    // The columns, then the design's fields filled from a column under another name.
    [[nodiscard]] const QStringList& fieldNames() const { return mNames; }
    // A record's value of each field name, in order; "" where the record has none.
    [[nodiscard]] QStringList values(const QVariantMap& record) const;
    // The design's fields that no column fills.
    [[nodiscard]] const QStringList& unboundFields() const { return mUnbound; }
    // The column that fills the field, or none.
    [[nodiscard]] QString columnOf(const QString& field) const;

    // The column of the columns that fills the field: the same name, the same name set apart from case,
    // spaces and punctuation, then the field's common names in their order.
    [[nodiscard]] static std::optional<qsizetype> columnFor(const QString& field, const QStringList& columns);
    // The merge fields a text names as <<name>>, in order, each once.
    [[nodiscard]] static QStringList fieldsInText(const QString& text);

private:
    QStringList mNames;
    QStringList mColumns; // per name
    QStringList mUnbound;
};
