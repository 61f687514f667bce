#pragma once
// The read-only connection of a database table to its data, through Qt's SQL drivers: "SQLite" (a
// database file), "MySQL" (MySQL and MariaDB servers), "SQL Server" (ODBC through FreeTDS), "Access"
// (ODBC through the MDB Tools driver), "DBF" (a folder of dBase files, loaded into a private in-memory
// database) and "Oracle" (no client available: the connection fails and says so).
//
// Safety: the connection never writes (read-only opening, read-only transactions for MySQL and
// MariaDB, a transaction always rolled back for SQL Server), runs exactly one statement per query,
// checked before it runs (by SQLite's own parser for the SQLite kinds, which must also find it a
// query that only reads), bounds the statement's time where the driver can and the rows it keeps,
// and never splices outside text into SQL: identifiers are quoted, values go in as parameters or as
// escaped connection-string values.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/model/databasetable/sql_statement_check.h"

class QSqlQuery;
struct sqlite3;

namespace kav::model {

enum class TableProvider { Access, SQLite, SqlServer, MySQL, Oracle, DBF, Unknown };

TableProvider ProviderOf(std::string_view providerName);

struct TableConnectionSettings {
    std::string providerName;
    std::string server;
    std::string username;
    std::string password;  // clear
    std::string database;
    int32_t port = 0;  // 0: the provider's default
};

// One field of a query's result: its name, its class name ("String", "Integer", "LargeInt", "Float",
// "DateTime", "Date", "Time", "Boolean", "Blob", "Unknown") and the JSON type word the table file
// keeps for it ("string", "integer", "currency", "double", "boolean" or "variant").
struct ResultField {
    std::string name;
    std::string fieldType;
    std::string jsonType;
};

// Limits of one connection.
struct TableConnectionLimits {
    int32_t connectTimeoutSeconds = 5;
    int32_t statementTimeoutSeconds = 30;
    int32_t maxRows = 10000;
};

// An identifier (table or column name) quoted for the provider's SQL.
std::string QuoteIdentifier(TableProvider provider, std::string_view name);
// The SQL text that reads one whole table.
std::string WholeTableSql(TableProvider provider, std::string_view table);
// One value of an ODBC connection string, braced when it holds separators.
std::string OdbcValue(std::string_view value);
// SQLite's parser on `sql`: nothing when it is one statement that only reads and gives a result (its
// text without what follows it then goes to `statementText`); else why not. Nothing runs.
std::optional<std::string> CheckSqliteStatement(sqlite3* db, std::string_view sql,
                                                std::string* statementText = nullptr);

class TableConnection {
  public:
    using LogLine = std::function<void(std::string_view)>;

    explicit TableConnection(LogLine log = {}, TableConnectionLimits limits = {});
    ~TableConnection();
    TableConnection(const TableConnection&) = delete;
    TableConnection& operator=(const TableConnection&) = delete;

    // Closes any earlier connection and opens one with `settings` on the calling thread; false when it
    // cannot be opened within the connect time-out. The connection never asks for credentials.
    bool Open(const TableConnectionSettings& settings);
    // Closes the connection; the thread that opened it calls this.
    void Close();
    bool IsOpen() const { return open_; }

    // Runs `sql` (one statement) and appends one object per result row to `rows`, with one member per
    // name of `fieldNames`, in that order, holding the field's value by the table's value rules. False
    // when the statement fails, is not a single statement, or a name is not a field of the result;
    // the rows read before the failure stay in `rows`.
    bool Query(const std::string& sql, const std::vector<std::string>& fieldNames,
               nlohmann::ordered_json& rows);

    // The user tables of the open database (no system tables, no views), sorted by name.
    std::vector<std::string> Tables();
    // The databases of the open server (server kinds only; empty for the file kinds). Open the
    // connection with an empty database name to list them.
    std::vector<std::string> Databases();
    // Runs `sql` (one statement, read-only as every query) and gives its result's fields in order.
    // False when the statement fails or is not a single statement.
    bool Fields(const std::string& sql, std::vector<ResultField>& fields);

  private:
    bool OpenDriver(const TableConnectionSettings& settings, TableProvider provider);
    bool LoadDbfFolder(const std::string& folder);
    // Runs `sql` (one statement) read-only with the statement limits and hands the open result to
    // `read`, whose answer is returned; false when the statement fails or gives no result set.
    bool RunSelect(const std::string& sql, const std::function<bool(QSqlQuery&)>& read);
    void Log(std::string_view text) const;

    LogLine log_;
    TableConnectionLimits limits_;
    std::string name_;  // the Qt connection name, unique to this object
    TableProvider provider_ = TableProvider::Unknown;
    MySqlQuoteModes quoteModes_;  // how the open MySQL or MariaDB session reads quotes
    bool open_ = false;
};

}  // namespace kav::model
