#pragma once

#include <atomic>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Field names and records (maps from field name to a non-empty value) from the rows of a merge
// source.
class mrg_MergeRecords
{
public:
    struct Column
    {
        int index;
        QString name;
    };

    struct Result
    {
        QStringList fields;
        QVariantList records;
        // Why nothing is merged; empty on success.
        QString error;
        // What was left out of a large source; what was read is merged.
        QStringList cuts;
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };

    // Value i of a row becomes the value of field i; empty values add nothing, values past the names
    // are left out, and a row without any value gives no record.
    [[nodiscard]] static QVariantList composeRecordsIntoDictionaryRecords(const QList<QStringList>& rows,
                                                                          const QStringList& names);
    // The same with named columns: the field at a column's index becomes that column's value.
    [[nodiscard]] static QVariantList composeRecords(const QList<QStringList>& rows,
                                                     const QList<Column>& columns);

    // Fields and records of a delimited text file. With the first line as field names, columns whose
    // name is empty (or repeats an earlier one) are skipped and the others keep their places; a row
    // with values past the last named column is an error. Without, the fields are Field0, Field1 ...
    // A file that cannot be read or holds no record is an error; an error leaves no fields and records
    // and is reported.
    [[nodiscard]] static Result fromTextFile(const QString& path, bool useFirstRecordAsFields,
                                             const std::atomic<bool>* cancelled = nullptr);
    [[nodiscard]] static Result fromRows(const QList<QStringList>& rows, int maxFieldCount,
                                         bool useFirstRecordAsFields);
};
