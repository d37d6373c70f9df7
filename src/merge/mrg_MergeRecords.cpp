#include "merge/mrg_MergeRecords.h"

#include <algorithm>

#include <QCoreApplication>
#include <QSet>
#include <QVariantMap>

#include "foundation/CReportError.h"
#include "merge/mrg_DelimitedTextReader.h"

namespace {

mrg_MergeRecords::Result failure(const char* message, int line)
{
    CReportError::ReportError(__FILE__, line);
    mrg_MergeRecords::Result result;
    result.error = QCoreApplication::translate("MergeWizard", message);
    return result;
}

// The number of values up to the last non-empty one.
int usedLength(const QStringList& row)
{
    int length = int(row.size());
    while (length > 0 && row.at(length - 1).isEmpty())
        --length;
    return length;
}

} // namespace

QVariantList mrg_MergeRecords::composeRecords(const QList<QStringList>& rows, const QList<Column>& columns)
{
    // In index order, a short row stops the walk early: one wide row must not make every row cost as much.
    QList<Column> ordered = columns;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Column& a, const Column& b) { return a.index < b.index; });
    QVariantList records;
    for (const QStringList& row : rows) {
        QVariantMap record;
        for (const Column& column : ordered) {
            if (column.index >= row.size())
                break;
            if (column.index >= 0 && !row.at(column.index).isEmpty())
                record.insert(column.name, row.at(column.index));
        }
        if (!record.isEmpty())
            records.append(record);
    }
    return records;
}

QVariantList mrg_MergeRecords::composeRecordsIntoDictionaryRecords(const QList<QStringList>& rows,
                                                                   const QStringList& names)
{
    QList<Column> columns;
    for (int i = 0; i < names.size(); ++i)
        columns.append({i, names.at(i)});
    return composeRecords(rows, columns);
}

mrg_MergeRecords::Result mrg_MergeRecords::fromRows(const QList<QStringList>& rows, int maxFieldCount,
                                                    bool useFirstRecordAsFields)
{
    Result result;
    QList<Column> columns;
    QList<QStringList> data = rows;
    if (useFirstRecordAsFields) {
        if (data.isEmpty())
            return failure(QT_TRANSLATE_NOOP("MergeWizard", "The file holds no records."), __LINE__);
        const QStringList header = data.takeFirst();
        QSet<QString> seen;
        for (int i = 0; i < header.size(); ++i) {
            const QString& name = header.at(i);
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.insert(name);
            columns.append({i, name});
        }
        const int headerLength = usedLength(header);
        for (int r = 0; r < data.size(); ++r) {
            if (usedLength(data.at(r)) > headerLength) {
                Result longRow = failure(
                    QT_TRANSLATE_NOOP("MergeWizard", "Row %1 has more fields than the first row names."),
                    __LINE__);
                longRow.error = longRow.error.arg(r + 2);
                return longRow;
            }
        }
    } else {
        const QString format = QCoreApplication::translate("MergeWizard", "Field%d");
        for (int i = 0; i < maxFieldCount; ++i)
            columns.append({i, QString(format).replace(QLatin1String("%d"), QString::number(i))});
    }
    result.records = composeRecords(data, columns);
    if (result.records.isEmpty())
        return failure(QT_TRANSLATE_NOOP("MergeWizard", "The file holds no records."), __LINE__);
    for (const Column& column : columns)
        result.fields.append(column.name);
    return result;
}

mrg_MergeRecords::Result mrg_MergeRecords::fromTextFile(const QString& path, bool useFirstRecordAsFields,
                                                        const std::atomic<bool>* cancelled)
{
    if (path.isEmpty())
        return failure(QT_TRANSLATE_NOOP("MergeWizard", "No data file is chosen."), __LINE__);
    const mrg_DelimitedTextReader::Result parsed = mrg_DelimitedTextReader::parseFile(path, cancelled);
    if (!parsed.ok()) {
        Result result;
        result.error = parsed.error;
        return result;
    }
    Result result = fromRows(parsed.rows, parsed.maxFieldCount, useFirstRecordAsFields);
    if (result.ok())
        result.cuts = parsed.cuts;
    return result;
}
