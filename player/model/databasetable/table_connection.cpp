/*
 * Opens a database under a Qt connection name that belongs to the object and runs checked, single
 * statements on it. Open drops the earlier connection, notes the provider and lets OpenDriver set
 * up the driver; for dBase folders that includes copying the files into memory through
 * LoadDbfFolder. Reading then goes through RunSelect, which checks the text, starts the
 * transaction, arms the deadline and hands the live result to a callback such as the one in Query.
 * The provider and quote modes stored while opening decide how RunSelect checks a text, so they
 * must match the open session.
 */
#include "player/model/databasetable/table_connection.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <shapefil.h>
#include <sqlite3.h>

#include "player/model/databasetable/sql_statement_check.h"
#include "player/model/databasetable/table_values.h"

namespace kav::model {

namespace {

// The length is passed along, so the view needs no terminating zero. The bytes are taken as UTF-8.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The error text is dropped and the caller gets a bare yes or no; several session settings below
// ignore even that. The query object ends here, so no result stays open on the connection.
bool Exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql);
}

// A dBase text value: UTF-8 when valid, else Latin-1 (the common code page of older files).
QString DbfText(const char* raw) {
    // A null pointer becomes an empty text.
    const QByteArray bytes(raw ? raw : "");
    QString text = QString::fromUtf8(bytes);
    // The replacement character marks bytes that were not valid UTF-8. A lone byte E9, for
    // example, decodes to it and is then read again as Latin-1 "é".
    if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
    return text.trimmed();
}

// The SQLite handle of a connection opened through Qt's SQLite driver; null for any other driver.
sqlite3* SqliteHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast because other drivers put other pointer types in
    // the same variant.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Whose quoting and comment rules a server's statements follow.
SqlDialect DialectOf(TableProvider provider) {
    // SQLite and DBF would land in the default too, but RunSelect gives their statements to
    // SQLite's parser and does not ask for a dialect.
    switch (provider) {
        case TableProvider::MySQL:
            return SqlDialect::MySql;
        case TableProvider::Access:
            return SqlDialect::Access;
        default:
            return SqlDialect::SqlServer;
    }
}

// Ends an SQLite statement that runs past its deadline.
int PastDeadline(void* deadline) {
    // A non-zero answer makes SQLite interrupt the running statement. The pointer leads to a local
    // variable of RunSelect, so the handler must be removed before that variable ends.
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline)
               ? 1
               : 0;
}

}  // namespace

// The match is exact, capitals and blanks included: "mysql" gives Unknown, which OpenDriver then
// refuses.
TableProvider ProviderOf(std::string_view n) {
    if (n == "Access") return TableProvider::Access;
    if (n == "SQLite") return TableProvider::SQLite;
    if (n == "SQL Server") return TableProvider::SqlServer;
    if (n == "MySQL") return TableProvider::MySQL;
    if (n == "Oracle") return TableProvider::Oracle;
    if (n == "DBF") return TableProvider::DBF;
    return TableProvider::Unknown;
}

// The closing quote character is doubled inside the name so that it cannot end the name early: a]b
// becomes [a]]b] for SQL Server. An opening bracket needs no such care. SQLite and DBF use the
// default branch.
std::string QuoteIdentifier(TableProvider provider, std::string_view name) {
    std::string out;
    switch (provider) {
        case TableProvider::MySQL:
            out = "`";
            for (char c : name)
                out += c == '`' ? std::string("``") : std::string(1, c);
            return out + "`";
        case TableProvider::SqlServer:
        case TableProvider::Access:
            out = "[";
            for (char c : name)
                out += c == ']' ? std::string("]]") : std::string(1, c);
            return out + "]";
        default:
            out = "\"";
            for (char c : name)
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            return out + "\"";
    }
}

std::string WholeTableSql(TableProvider provider, std::string_view table) {
    return "SELECT * FROM " + QuoteIdentifier(provider, table);
}

std::string OdbcValue(std::string_view value) {
    // A value without any of these characters, the empty one included, passes unchanged. Otherwise
    // it is braced and closing braces are doubled: p;w}d becomes {p;w}}d}.
    if (value.find_first_of(";{}=[](),?*!@ ") == std::string_view::npos) return std::string(value);
    std::string out = "{";
    for (char c : value)
        out += c == '}' ? std::string("}}") : std::string(1, c);
    return out + "}";
}

std::optional<std::string> CheckSqliteStatement(sqlite3* db, std::string_view sql,
                                                std::string* statementText) {
    // Preparing only compiles the text; no statement is stepped here, so the check itself reads
    // and changes no rows.
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // SQLite takes the length as an int, so a longer text has to be turned away before the cast
    // below.
    if (sql.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return "the SQL text is too long";
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK)
        return std::string("the SQL text is not valid: ") + sqlite3_errmsg(db);
    // Frees the statement on each return path below. Finalizing a null statement does nothing, so
    // the guard also fits an empty text.
    struct Finalize {
        sqlite3_stmt* s;
        ~Finalize() { sqlite3_finalize(s); }
    } first{statement};
    // A text of blanks or comments alone prepares without an error but gives no statement.
    if (statement == nullptr) return "the SQL text holds no statement";
    // What follows the first statement must prepare to nothing: blanks, semicolons and comments.
    const std::string_view rest = sql.substr(static_cast<size_t>(tail - sql.data()));
    // For "SELECT 1; SELECT 2" the rest yields a second statement and the text is refused; for
    // "SELECT 1; -- x" it yields none and passes. A rest that does not parse is refused as well.
    sqlite3_stmt* second = nullptr;
    const int restResult =
        sqlite3_prepare_v2(db, rest.data(), static_cast<int>(rest.size()), &second, nullptr);
    const Finalize secondGuard{second};
    if (restResult != SQLITE_OK || second != nullptr) return "the SQL text holds more than one statement";
    // Being read-only is not enough: SQLite also counts statements such as BEGIN as read-only, but
    // they have no columns and are refused by the second test.
    if (!sqlite3_stmt_readonly(statement) || sqlite3_column_count(statement) == 0)
        return "the SQL text is not a query that only reads";
    // The length of the first statement is the whole minus the rest, so "SELECT 1; -- x" is handed
    // back as "SELECT 1;".
    if (statementText != nullptr) *statementText = std::string(sql.substr(0, sql.size() - rest.size()));
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------

TableConnection::TableConnection(LogLine log, TableConnectionLimits limits)
    : log_(std::move(log)), limits_(limits) {
    // The object's address makes the name unique among living objects. A copied object would carry
    // the name of the other one's connection, which is why copying is deleted in the class.
    char name[64];
    std::snprintf(name, sizeof name, "kav_table_%p", static_cast<void*>(this));
    name_ = name;
}

TableConnection::~TableConnection() {
    Close();
}

void TableConnection::Log(std::string_view text) const {
    // Calling an empty std::function throws, so an object built without a log function must be
    // caught here.
    if (log_) log_(text);
}

// May be called repeatedly, and after an opening that failed halfway: it goes by whether Qt knows
// the name, not by open_.
void TableConnection::Close() {
    const QString name = Q(name_);
    if (QSqlDatabase::contains(name)) {
        {
            // This handle must be gone before removeDatabase, which expects no QSqlDatabase object
            // to use the connection any more; hence the inner block.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    open_ = false;
}

bool TableConnection::Open(const TableConnectionSettings& settings) {
    // The new connection is registered under the same name, so the earlier one has to be removed
    // first.
    Close();
    provider_ = ProviderOf(settings.providerName);
    // Without this reset, the modes of an earlier MySQL session would outlive it.
    quoteModes_ = {};
    try {
        open_ = OpenDriver(settings, provider_);
    } catch (const std::exception& e) {
        Log(std::string("database table connection failed: ") + e.what());
        open_ = false;
    }
    // OpenDriver may have registered the connection before it failed; this removes it again.
    if (!open_) Close();
    return open_;
}

// Answers whether the connection is ready to read from. On false it may leave a registered
// connection behind, which Open clears away.
bool TableConnection::OpenDriver(const TableConnectionSettings& s, TableProvider provider) {
    const QString name = Q(name_);
    const QString timeout = QString::number(limits_.connectTimeoutSeconds);
    switch (provider) {
        case TableProvider::Oracle:
            Log("database table: no Oracle client is available on this system; the table stays empty");
            return false;
        case TableProvider::Unknown:
            Log("database table: unknown provider \"" + s.providerName + "\"");
            return false;
        case TableProvider::SQLite: {
            // The path may stand in either setting; the database name wins when both are filled.
            // The error_code form of the file test below answers false for a bad path instead of
            // throwing.
            const std::filesystem::path file = s.database.empty() ? s.server : s.database;
            std::error_code error;
            if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QString::fromStdString(file.string()));
            // SQLite's busy time-out is in milliseconds: 5 seconds become 5000.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=") +
                                 QString::number(limits_.connectTimeoutSeconds * 1000));
            if (!db.open()) return false;
            Exec(db, QStringLiteral("PRAGMA query_only = ON"));
            // SQLite opens any file lazily: reading the schema proves that it is a database.
            return Exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        case TableProvider::DBF: {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            // The copy lives as long as this connection, so later changes to the dBase files show
            // up only after another Open.
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (!db.open()) return false;
            if (!LoadDbfFolder(s.database.empty() ? s.server : s.database)) return false;
            // This has to follow the loading: set earlier, it would make SQLite refuse the CREATE
            // and INSERT statements that fill the tables.
            Exec(db, QStringLiteral("PRAGMA query_only = ON"));
            return true;
        }
        case TableProvider::MySQL: {
            if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
                Log("database table: the MySQL driver is not installed");
                return false;
            }
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setHostName(Q(s.server));
            // With port 0 nothing is set and the driver keeps its own default.
            if (s.port > 0) db.setPort(s.port);
            db.setUserName(Q(s.username));
            db.setPassword(Q(s.password));
            db.setDatabaseName(Q(s.database));
            // Reading gets the statement limit because the client waits on a read while the server
            // works. With the default limits, connecting and writing have 5 seconds and reading
            // has 30.
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + timeout +
                                 QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=") +
                                 QString::number(limits_.statementTimeoutSeconds) +
                                 QStringLiteral(";MYSQL_OPT_WRITE_TIMEOUT=") + timeout);
            if (!db.open()) return false;
            Exec(db, QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
            {
                // How the server will read quotes in the statements: whether a backslash escapes and
                // whether double quotes quote names. A mode that cannot be read counts as the
                // servers' default (backslash escapes, double quotes around texts).
                QSqlQuery mode(db);
                const QStringList modes =
                    mode.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) && mode.next()
                        ? mode.value(0).toString().split(QLatin1Char(','))
                        : QStringList();
                // A session mode of "ANSI_QUOTES,NO_BACKSLASH_ESCAPES" gives backslashEscapes
                // false and ansiQuotes true. RunSelect passes both to the statement check.
                quoteModes_.backslashEscapes = !modes.contains(QStringLiteral("NO_BACKSLASH_ESCAPES"));
                quoteModes_.ansiQuotes = modes.contains(QStringLiteral("ANSI_QUOTES"));
            }
            // MariaDB's and MySQL's statement limits; the one the server does not know is refused.
            Exec(db, QStringLiteral("SET SESSION max_statement_time = ") +
                         QString::number(limits_.statementTimeoutSeconds));
            // The units differ: 30 seconds are sent as 30 to max_statement_time and as 30000 to
            // max_execution_time.
            Exec(db, QStringLiteral("SET SESSION max_execution_time = ") +
                         QString::number(limits_.statementTimeoutSeconds * 1000));
            return true;
        }
        case TableProvider::SqlServer:
        case TableProvider::Access: {
            if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
                Log("database table: the ODBC driver is not installed");
                return false;
            }
            std::string text;
            if (provider == TableProvider::SqlServer) {
                // The settings pass through OdbcValue because a semicolon in a password, for
                // instance, would otherwise end its entry and begin another.
                text = "DRIVER={FreeTDS};SERVER=" + OdbcValue(s.server) +
                       (s.port > 0 ? ";PORT=" + std::to_string(s.port) : std::string()) +
                       ";DATABASE=" + OdbcValue(s.database) + ";UID=" + OdbcValue(s.username) +
                       ";PWD=" + OdbcValue(s.password) + ";";
            } else {
                const std::string file = s.database.empty() ? s.server : s.database;
                std::error_code error;
                if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
                text = "DRIVER={MDBTools};DBQ=" + OdbcValue(file) + ";";
            }
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
            db.setDatabaseName(Q(text));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + timeout +
                                 QStringLiteral(";SQL_ATTR_CONNECTION_TIMEOUT=") + timeout +
                                 QStringLiteral(";SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
            return db.open();
        }
    }
    return false;
}

// Turns each readable .dbf file of the folder into a table named after the file without its
// extension. A file that cannot be opened or has no fields is passed over, while a failing SQL
// statement ends the whole load with false.
bool TableConnection::LoadDbfFolder(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
    // OpenDriver must have opened the in-memory database under this name already. open_ is still
    // false at this point, so RunSelect could not be used for the loading.
    QSqlDatabase db = QSqlDatabase::database(Q(name_), false);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string ext = entry.path().extension().string();
        // Lower-casing lets "DATA.DBF" match too. The cast to unsigned char is needed because
        // tolower is undefined for negative values.
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".dbf" || !entry.is_regular_file()) continue;
        DBFHandle dbf = DBFOpen(entry.path().string().c_str(), "rb");
        if (!dbf) continue;
        // Closes the file on each way out of this round of the loop, the early returns included.
        struct Closer {
            DBFHandle h;
            ~Closer() { DBFClose(h); }
        } closer{dbf};
        const int fields = DBFGetFieldCount(dbf);
        if (fields <= 0) continue;
        const std::string table = QuoteIdentifier(TableProvider::SQLite, entry.path().stem().string());
        std::string create = "CREATE TABLE " + table + " (";
        std::string insert = "INSERT INTO " + table + " VALUES (";
        std::vector<DBFFieldType> types;
        for (int f = 0; f < fields; ++f) {
            // Zero-filled, with one byte more than the longest name, so the name is always
            // terminated.
            char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0, decimals = 0;
            const DBFFieldType type = DBFGetFieldInfo(dbf, f, fieldName, &width, &decimals);
            types.push_back(type);
            // Whatever is neither an integer nor a double, such as dates and truth values, is kept
            // as text.
            const char* sqlType = type == FTInteger ? "INTEGER" : type == FTDouble ? "REAL" : "TEXT";
            // Fields ID (integer) and NAME (text) give ("ID" INTEGER, "NAME" TEXT) here and (?, ?)
            // in the insert, so both lists keep the file's field order.
            create += (f ? ", " : "") + QuoteIdentifier(TableProvider::SQLite, fieldName) + " " + sqlType;
            insert += f ? ", ?" : "?";
        }
        if (!Exec(db, Q(create + ")"))) return false;
        QSqlQuery add(db);
        if (!add.prepare(Q(insert + ")"))) return false;
        // One transaction for the table spares a commit for each inserted row.
        db.transaction();
        // The cap counts record places, deleted ones included: with a cap of 10000 and 100 deleted
        // records among the first 10000, 9900 rows are loaded.
        const int records = std::min(DBFGetRecordCount(dbf), limits_.maxRows);
        for (int r = 0; r < records; ++r) {
            if (DBFIsRecordDeleted(dbf, r)) continue;
            for (int f = 0; f < fields; ++f) {
                // Left invalid for a null attribute, which is bound as SQL NULL.
                QVariant v;
                if (!DBFIsAttributeNULL(dbf, r, f)) {
                    switch (types[static_cast<size_t>(f)]) {
                        case FTInteger:
                            v = static_cast<qlonglong>(DBFReadIntegerAttribute(dbf, r, f));
                            break;
                        case FTDouble:
                            v = DBFReadDoubleAttribute(dbf, r, f);
                            break;
                        default:
                            v = DbfText(DBFReadStringAttribute(dbf, r, f));
                    }
                }
                // Each position is bound again for each record, nulls too, so no value of the
                // previous record carries over into the reused statement.
                add.bindValue(f, v);
            }
            if (!add.exec()) {
                db.rollback();
                return false;
            }
        }
        db.commit();
    }
    return true;
}

bool TableConnection::RunSelect(const std::string& sql, const std::function<bool(QSqlQuery&)>& read) {
    if (!open_) return false;
    QSqlDatabase db = QSqlDatabase::database(Q(name_), false);
    if (!db.isOpen()) return false;
    // The statement is checked before it runs: by SQLite's own parser for the SQLite kinds, by the
    // dialect's quoting and comments for the servers, which then run it in a transaction that cannot
    // keep a change (read-only for MySQL and MariaDB, always rolled back for SQL Server).
    sqlite3* lite = SqliteHandle(db);
    // Servers get the text as it came; for SQLite the check below replaces it with the first
    // statement alone.
    std::string statement = sql;
    if (lite) {
        // Only the statement SQLite found runs (the driver refuses even a trailing comment).
        if (const auto refusal = CheckSqliteStatement(lite, sql, &statement)) {
            Log("database table: " + *refusal + "; it is not run");
            return false;
        }
    } else if (!IsSingleStatement(sql, DialectOf(provider_), quoteModes_)) {
        Log("database table: the SQL text holds more than one statement; it is not run");
        return false;
    }
    // Both flags are false for SQLite, DBF and Access, which run without a transaction of their
    // own here.
    const bool readOnlyTransaction = provider_ == TableProvider::MySQL;
    const bool rolledBackTransaction = provider_ == TableProvider::SqlServer;
    // Sent as SQL because Qt's transaction() has no way to ask for a read-only one.
    if (readOnlyTransaction && !Exec(db, QStringLiteral("START TRANSACTION READ ONLY"))) return false;
    if (rolledBackTransaction && !db.transaction()) {
        Log("database table: the server gives no transaction to read in; the SQL text is not run");
        return false;
    }
    // The destructor ends the transaction on each later exit, also when the statement fails or
    // `read` throws.
    struct EndTransaction {
        QSqlDatabase& db;
        bool readOnly;
        bool rolledBack;
        ~EndTransaction() {
            if (readOnly) Exec(db, QStringLiteral("ROLLBACK"));
            if (rolledBack) db.rollback();
        }
    } end{db, readOnlyTransaction, rolledBackTransaction};

    // SQLite (files and dBase folders) has no server-side limit: the statement is ended at its deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.statementTimeoutSeconds);
    // SQLite calls the handler about every 1000 steps of its virtual machine. Rows are computed
    // while `read` fetches them, so the deadline covers the fetching as well as the start.
    if (lite) sqlite3_progress_handler(lite, 1000, &PastDeadline, &deadline);
    // Takes the handler off again; left in place, the next statement on this connection would
    // follow a pointer to a variable that no longer exists.
    struct EndDeadline {
        sqlite3* h;
        ~EndDeadline() {
            if (h) sqlite3_progress_handler(h, 0, nullptr, nullptr);
        }
    } endDeadline{lite};

    // Declared after both guards, so it is destroyed first: the result is closed before the
    // handler is removed and the transaction rolled back.
    QSqlQuery q(db);
    // The driver need not keep rows already passed, which limits memory for large results. In
    // return, `read` can only move ahead with next().
    q.setForwardOnly(true);
    if (!q.exec(Q(statement)) || !q.isSelect()) return false;
    return read(q);
}

bool TableConnection::Query(const std::string& sql, const std::vector<std::string>& fieldNames,
                            nlohmann::ordered_json& rows) {
    return RunSelect(sql, [&](QSqlQuery& q) {
        const QSqlRecord record = q.record();
        std::vector<int> indexes;
        std::vector<QMetaType> types;
        for (const auto& name : fieldNames) {
            // Names are resolved once, before any row is read, so a missing one returns false with
            // `rows` untouched. The lookup ignores case, while the JSON member keeps the spelling
            // in `fieldNames`.
            const int i = record.indexOf(Q(name));
            if (i < 0) return false;  // a column whose field is not in the result
            indexes.push_back(i);
            types.push_back(record.field(i).metaType());
        }
        int32_t count = 0;
        bool capped = false;
        while (q.next()) {
            // Tested after next() has succeeded, so a result of exactly maxRows rows is not
            // reported as cut; one more row sets `capped`. Rows that were in the array before the
            // call do not count.
            if (count >= limits_.maxRows) {
                capped = true;
                break;
            }
            nlohmann::ordered_json row = nlohmann::ordered_json::object();
            for (size_t c = 0; c < fieldNames.size(); ++c) {
                // When FieldValue gives nothing, the member is left out of the row's object.
                if (auto v = FieldValue(types[c], q.value(indexes[c]))) row[fieldNames[c]] = std::move(*v);
            }
            rows.push_back(std::move(row));
            ++count;
        }
        if (capped)
            Log("database table: only the first " + std::to_string(limits_.maxRows) + " rows are shown");
        // next() answers false both at the end and on an error, such as an interrupt at the
        // deadline, so the last error tells them apart. Stopping at the cap counts as success.
        return q.lastError().type() == QSqlError::NoError || capped;
    });
}

}  // namespace kav::model
