/*
 * Wraps one SQLite connection: it opens the file, runs statements with bound values and collects
 * their rows as text or as scored ids. open() hands out a database once a first read of the schema
 * has worked and relevance() has been registered on the connection. execute(), query() and
 * queryScored() all end in run(), which prepares, binds, steps and reports errors, while callbacks
 * take what each caller wants from the rows. A failed run yields false or nullopt, and rows read
 * before the failure are dropped.
 */
#include "collections/col_IndexDatabase.h"

#include <cstring>

#include <sqlite3.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/CReportError.h"
#include "foundation/cf_Failure.h"

namespace {

// Finalises a prepared statement on every way out.
struct Statement
{
    sqlite3_stmt* handle = nullptr;
    // Finalising a null handle does nothing, so a statement that failed to prepare needs no
    // special case.
    ~Statement() { sqlite3_finalize(handle); }
};

bool bindAll(sqlite3_stmt* statement, const QVariantList& values)
{
    // SQLite treats an unbound parameter as NULL without complaint, so a list of the wrong length
    // is refused first.
    if (sqlite3_bind_parameter_count(statement) != values.size())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int result = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            result = sqlite3_bind_null(statement, i + 1);
        } else if (value.metaType() == QMetaType::fromType<int>() ||
                   value.metaType() == QMetaType::fromType<qlonglong>()) {
            result = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            // Whatever is neither null, int nor qlonglong is bound as text, doubles and booleans
            // included. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because this
            // array is gone before the statement runs.
            const QByteArray text = value.toString().toUtf8();
            result =
                sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (result != SQLITE_OK)
            return false;
    }
    return true;
}

// relevance(matchinfo(table, 'pcx')): how well a row matches, summed over the query's phrases and the
// table's columns as the share of each phrase's hits in the whole table that fall in this row.
void rankFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) != SQLITE_BLOB) {
        sqlite3_result_double(context, 0);
        return;
    }
    const int bytes = sqlite3_value_bytes(argv[0]);
    const auto* info = static_cast<const unsigned int*>(sqlite3_value_blob(argv[0]));
    const int count = bytes / int(sizeof(unsigned int));
    if (!info || count < 2) {
        sqlite3_result_double(context, 0);
        return;
    }
    const unsigned int phrases = info[0];
    const unsigned int columns = info[1];
    double score = 0;
    for (unsigned int p = 0; p < phrases; ++p) {
        for (unsigned int c = 0; c < columns; ++c) {
            // Three numbers for each phrase and column follow the two leading counts, and the
            // first two of them are used. With 2 columns, phrase 1 and column 0 start at 2 + 3 *
            // (1 * 2 + 0) = 8, so entries 8 and 9 are read.
            const std::size_t at = 2 + 3 * (std::size_t(p) * columns + c);
            // Keeps both reads inside the blob should it be shorter than its counts claim.
            if (at + 1 >= std::size_t(count))
                break;
            // A phrase with 2 of its 8 hits in this row adds 0.25, one with 1 of 2 adds 0.5, so a
            // hit of a rare phrase weighs more.
            const unsigned int inRow = info[at];
            const unsigned int inTable = info[at + 1];
            if (inRow > 0 && inTable > 0)
                score += double(inRow) / double(inTable);
        }
    }
    sqlite3_result_double(context, score);
}

} // namespace

std::shared_ptr<col_IndexDatabase> col_IndexDatabase::open(const QString& path, Mode mode)
{
    return CF_GUARDED(std::shared_ptr<col_IndexDatabase>(), [&] {
        CF_FAIL_IF(path.isEmpty());
        CF_FAIL_IF(mode == Mode::ReadOnly && !QFileInfo(path).isFile());
        const int flags =
            (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
            SQLITE_OPEN_FULLMUTEX;
        sqlite3* handle = nullptr;
        const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
        // The handle gets its owner before the result is looked at, since SQLite usually returns
        // one even when opening fails, and it must be closed then too.
        std::shared_ptr<col_IndexDatabase> database(new col_IndexDatabase(handle, path));
        if (result != SQLITE_OK) {
            CReportError::ReportError(QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "out of memory"),
                                      __FILE__, __LINE__);
            return std::shared_ptr<col_IndexDatabase>();
        }
        // SQLite opens any file lazily: reading the schema shows whether it is a database at all.
        CF_FAIL_IF(!database->query(QStringLiteral("SELECT count(*) FROM sqlite_master")));
        registerFunctions(handle);
        return database;
    });
}

col_IndexDatabase::col_IndexDatabase(sqlite3* handle, QString path) : mHandle(handle), mPath(std::move(path))
{}

col_IndexDatabase::~col_IndexDatabase()
{
    sqlite3_close_v2(mHandle);
}

void col_IndexDatabase::registerFunctions(sqlite3* handle)
{
    sqlite3_create_function_v2(handle, "relevance", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &rankFunction, nullptr, nullptr, nullptr);
}

bool col_IndexDatabase::execute(const QString& sql, const QVariantList& values)
{
    return query(sql, values).has_value();
}

template <class OnPrepared, class OnRow>
bool col_IndexDatabase::run(const QString& sql, const QVariantList& values, OnPrepared&& onPrepared,
                            OnRow&& onRow)
{
    const QByteArray text = sql.toUtf8();
    Statement statement;
    // No tail pointer is passed, so if the text holds several statements, the first runs and the
    // rest are ignored. Blank text prepares without error but leaves no handle, which counts as a
    // failure.
    if (sqlite3_prepare_v2(mHandle, text.constData(), int(text.size()), &statement.handle, nullptr) !=
            SQLITE_OK ||
        !statement.handle || !bindAll(statement.handle, values)) {
        CReportError::ReportError(lastError(), __FILE__, __LINE__);
        return false;
    }
    // Called before the first step, so column names are known even when no row follows.
    onPrepared(statement.handle);
    for (;;) {
        const int step = sqlite3_step(statement.handle);
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW) {
            CReportError::ReportError(lastError(), __FILE__, __LINE__);
            return false;
        }
        onRow(statement.handle);
    }
}

std::optional<col_IndexDatabase::Rows> col_IndexDatabase::query(const QString& sql,
                                                                const QVariantList& values)
{
    Rows rows;
    const auto named = [&rows](sqlite3_stmt* statement) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            rows.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    };
    const bool ran = run(sql, values, named, [&rows](sqlite3_stmt* statement) {
        const int columns = int(rows.columns.size());
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            // The text is fetched before its byte count, because the fetch may convert the value
            // and the count must be that of the UTF-8 form. An SQL NULL becomes a null string.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row << (value ? QString::fromUtf8(value, sqlite3_column_bytes(statement, c)) : QString());
        }
        rows.values << row;
    });
    return ran ? std::optional<Rows>(std::move(rows)) : std::nullopt;
}

std::optional<QList<col_IndexDatabase::ScoredRow>> col_IndexDatabase::queryScored(const QString& sql,
                                                                                  const QVariantList& values)
{
    QList<ScoredRow> rows;
    const bool ran = run(
        sql, values, [](sqlite3_stmt*) {},
        [&rows](sqlite3_stmt* statement) {
            // The statement must select the integer id first and the score second; further columns
            // are not read.
            rows.append({sqlite3_column_int64(statement, 0), sqlite3_column_double(statement, 1)});
        });
    return ran ? std::optional<QList<ScoredRow>>(std::move(rows)) : std::nullopt;
}

QString col_IndexDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(mHandle));
}

bool col_IndexDatabase::isPlainIdentifier(const QString& name)
{
    // So "_words2" passes, while "2words", "my-table" and an empty name do not.
    static const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kIdentifier.match(name).hasMatch();
}
