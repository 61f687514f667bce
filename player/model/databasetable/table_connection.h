#pragma once
// The read-only connection of a database table to its data, through Qt's SQL drivers: "SQLite" (a
// database file), "MySQL" (MySQL and MariaDB servers), "SQL Server" (ODBC through FreeTDS), "Access"
// (ODBC through the MDB Tools driver), "DBF" (a folder of dBase files, loaded into a private in-memory
// database) and "Oracle" (no client available: the connection fails and says so).
//
// Safety: the connection never writes (read-only opening or read-only transactions), runs exactly one
// statement per query, bounds the statement's time where the driver can and the rows it keeps, and
// never splices outside text into SQL: identifiers are quoted, values go in as parameters or as
// escaped connection-string values.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
// True when `sql` holds one statement (a trailing semicolon allowed); quotes and comments are skipped.
bool IsSingleStatement(std::string_view sql);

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

  private:
    bool OpenDriver(const TableConnectionSettings& settings, TableProvider provider);
    bool LoadDbfFolder(const std::string& folder);
    void Log(std::string_view text) const;

    LogLine log_;
    TableConnectionLimits limits_;
    std::string name_;  // the Qt connection name, unique to this object
    TableProvider provider_ = TableProvider::Unknown;
    bool open_ = false;
};

}  // namespace kav::model
