/*
 * Supplies the same small table and a matching settings document to the tests of different
 * databases. RunStatements is the common way to prepare a database, also used by the MariaDB
 * server fixture for its root login. GoodsStatements is kept apart from MakeGoodsSqlite so that
 * another server can be filled with identical rows. GoodsDocument holds the settings a test may
 * change, and Text() turns them into the document that a TvDatabase reads.
 */
#pragma once
// Test fixtures of database tables: a "goods" table of n rows in an SQLite file, and the ".odbf"
// document of the table with three columns (Name 60, Price 80, Qty 100 pixels wide).
#include <filesystem>
#include <string>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "player/model/databasetable/table_settings.h"

namespace kav::model::testing {

// Runs `statements` on a fresh connection named `name` of `driver`, opened by `open`.
template <typename Open>
inline bool RunStatements(const QString& driver, const QString& name, Open open,
                          const std::vector<std::string>& statements) {
    bool ok = true;
    {
        // The handle and its queries must be gone before removeDatabase is called, since Qt warns
        // about a connection still in use. This inner block ends their life in time.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        open(db);
        ok = db.open();
        for (const auto& s : statements) {
            // The first failure ends the run and remains the result; if the connection did not
            // open, no statement is run.
            if (!ok) break;
            QSqlQuery q(db);
            ok = q.exec(QString::fromStdString(s));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Row 3 is 'Item 3', 3.5, 30, '003'. Qty grows with the row number, so sorting by it gives a fixed
// order without ties.
inline std::vector<std::string> GoodsStatements(int rows) {
    std::vector<std::string> s{
        "CREATE TABLE goods (Name VARCHAR(40), Price DOUBLE, Qty INTEGER, Code VARCHAR(20))"};
    for (int i = 1; i <= rows; ++i)
        s.push_back("INSERT INTO goods VALUES ('Item " + std::to_string(i) + "', " + std::to_string(i) +
                    ".5, " + std::to_string(i * 10) + ", '00" + std::to_string(i) + "')");
    return s;
}

// Expects a file without a goods table: with one there, CREATE TABLE fails and no rows are added.
// The outcome is not reported.
inline void MakeGoodsSqlite(const std::filesystem::path& file, int rows) {
    RunStatements(
        QStringLiteral("QSQLITE"), QStringLiteral("fixture_goods"),
        [&](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(file.string())); },
        GoodsStatements(rows));
}

// The defaults suit SQLite, where `database` is the path of the file and must be set by the test.
struct GoodsDocument {
    std::string provider = "SQLite";
    std::string server;
    std::string database;
    std::string user;
    std::string password;
    int port = 0;
    std::string sql = "SELECT * FROM goods ORDER BY Qty";
    bool showHeader = true;
    bool hideMiddle = false;

    std::string Text() const {
        Ttable_property table;
        table.Table_connect_ProviderName = provider;
        table.Table_connect_Server = server;
        table.Table_connect_Database = database;
        table.Table_connect_Username = user;
        table.Table_connect_Password = password;
        table.Table_connect_Port = port;
        table.Table_sql = sql;
        table.Table_Showheader = showHeader;
        // The query also returns Code, which has no column here, so the result is wider than the
        // table that is drawn.
        std::vector<Tcloumn_property> columns{{"Name", 0}, {"Price", 1}, {"Qty", 2}};
        columns[0].cloumn_width = 60;
        columns[1].cloumn_width = 80;
        columns[2].cloumn_width = 100;
        // Hiding keeps the column in the document with its width and merely clears its show flag.
        columns[1].cloumn_show = !hideMiddle;
        // Colours are stored with red in the lowest byte, so 0x0000FF is red and not blue.
        columns[0].cloumn_background_Oddrow = 0x0000FF;   // red
        columns[0].cloumn_background_evenrow = 0x00FF00;  // green
        return WriteOdbfDocument(table, columns);
    }
};

}  // namespace kav::model::testing
