#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

// One connection to a template search index: an SQLite file with a full-text table. Statements carry
// "?" places and every value is bound to them, never spliced into the text; table and column names
// cannot be bound and are accepted only as plain identifiers. Failures are reported and answer
// false or no rows.
//
// SQLite serialises each call itself; writers that need several statements to go together (a batch
// of inserts in one transaction) hold writeLock() around them.
class col_IndexDatabase
{
public:
    enum class Mode
    {
        ReadOnly,
        // Read and write, the file created when missing.
        Create,
    };

    // One result row: the values of the selected columns as text (a null value as a null string).
    struct Rows
    {
        QStringList columns;
        QList<QStringList> values;
        // The index of a column by name; -1 when the result has none.
        [[nodiscard]] int column(const QString& name) const { return int(columns.indexOf(name)); }
    };

    // The open database, or null (reported) when the file cannot be opened or is no database.
    static std::shared_ptr<col_IndexDatabase> open(const QString& path, Mode mode);
    ~col_IndexDatabase();
    col_IndexDatabase(const col_IndexDatabase&) = delete;
    col_IndexDatabase& operator=(const col_IndexDatabase&) = delete;

    [[nodiscard]] QString path() const { return mPath; }

    // Runs one statement with the values bound in order; false (reported) when it fails.
    bool execute(const QString& sql, const QVariantList& values = {});
    // The rows of one query with the values bound; none (reported) when it fails.
    [[nodiscard]] std::optional<Rows> query(const QString& sql, const QVariantList& values = {});
    // A row number with a score.
    struct ScoredRow
    {
        qint64 row;
        double score;
    };
    // The first two columns of each row of one query as an integer and a number; none (reported) when
    // it fails.
    [[nodiscard]] std::optional<QList<ScoredRow>> queryScored(const QString& sql,
                                                              const QVariantList& values = {});

    bool beginTransaction() { return execute(QStringLiteral("BEGIN TRANSACTION")); }
    bool commit() { return execute(QStringLiteral("COMMIT TRANSACTION")); }

    std::mutex& writeLock() { return mWriteLock; }
    // SQLite's message for the last failure of this connection.
    [[nodiscard]] QString lastError() const;

    // A name fit for a table or a column: ASCII letters, digits and "_", not starting with a digit.
    [[nodiscard]] static bool isPlainIdentifier(const QString& name);

private:
    col_IndexDatabase(sqlite3* handle, QString path);
    static void registerFunctions(sqlite3* handle);
    // Prepares the statement and binds the values, calls onPrepared with it, then onRow at each row;
    // false (reported) when preparing or a step fails.
    template <class OnPrepared, class OnRow>
    bool run(const QString& sql, const QVariantList& values, OnPrepared&& onPrepared, OnRow&& onRow);

    sqlite3* mHandle = nullptr;
    const QString mPath;
    std::mutex mWriteLock;
};
