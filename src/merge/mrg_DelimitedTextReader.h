#pragma once

#include <atomic>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Rows of a delimited text file (comma, tab or semicolon separated values). The delimiter is the
// first of comma, tab and semicolon that the first line holds outside quotes (comma when it holds
// none); fields in double quotes may hold delimiters, line breaks and doubled quotes. Fields are
// trimmed of spaces and tabs outside their quotes; empty fields are kept.
class mrg_DelimitedTextReader
{
public:
    struct Result
    {
        QList<QStringList> rows;
        // The largest and smallest number of fields in a line; 0 and 0 without lines.
        int maxFieldCount = 0;
        int minFieldCount = 0;
        // Why nothing was read (the file is missing, not text, or a quote is never closed).
        QString error;
        // What was left out at the limits of mrg_SourceLimits, for the person.
        QStringList cuts;
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };

    // Reads a whole file, regular files only; a failure is reported and leaves no rows. Reading stops,
    // with an error and no rows, once `cancelled` is raised.
    [[nodiscard]] static Result parseFile(const QString& path, const std::atomic<bool>* cancelled = nullptr);
    [[nodiscard]] static Result parseBytes(const QByteArray& bytes,
                                           const std::atomic<bool>* cancelled = nullptr);
    [[nodiscard]] static Result parseText(const QString& text, const std::atomic<bool>* cancelled = nullptr);

    [[nodiscard]] static QChar delimiterOf(const QString& text);
};
