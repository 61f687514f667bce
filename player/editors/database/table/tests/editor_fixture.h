#pragma once
// Fixtures of the table editor tests: an SQLite shop (goods and orders tables and a view), a
// database element pointing at a source, and the custom query dialog answered headless.
#include <filesystem>
#include <optional>
#include <string>

#include "player/editors/database/table/custom_sql.h"
#include "player/editors/database/table/table_editor.h"
#include "player/model/database/database_element.h"
#include "player/model/databasetable/tests/table_fixture.h"

namespace kav::editors::database::testing {

inline void MakeShopSqlite(const std::filesystem::path& file) {
    auto statements = kav::model::testing::GoodsStatements(5);
    statements.push_back("CREATE TABLE orders (Id INTEGER, Item VARCHAR(40))");
    statements.push_back("CREATE VIEW cheap AS SELECT * FROM goods WHERE Price < 3");
    kav::model::testing::RunStatements(
        "QSQLITE", "fixture_shop",
        [&](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(file.string())); }, statements);
}

inline void PointAt(kav::model::TMDatabase& element, const std::string& provider, const std::string& database,
                    const std::string& server = {}, int port = 0, const std::string& user = {},
                    const std::string& password = {}) {
    element.FProviderName = provider;
    element.FDatabase = database;
    element.FServer = server;
    element.FPort = port;
    element.FUsername = user;
    element.FPassword = password;
    element.SetWidth(300);
    element.SetHeight(100);
}

// The custom query dialog as an operator fills it: `name` (empty keeps the proposed one) and
// `query`, then OK, or Delete when `remove` is set. Records the proposed name.
struct ScriptedCustomSql {
    std::string name;
    std::string query;
    bool remove = false;
    std::string proposed;
    std::vector<std::string> told;

    void operator()(CustomSqlRequest& request) {
        CustomSqlHost host;
        host.tell = [this](const std::string& text) { told.push_back(text); };
        CustomSql dialog(host);
        dialog.Customname = request.Customname;
        dialog.sql = request.sql;
        dialog.feditindex = request.feditindex;
        dialog.connection = request.connection;
        dialog.FselTable = request.FselTable;
        dialog.FormShow();
        proposed = dialog.Customname;
        if (remove)
            dialog.Button3Click();
        else
            dialog.Button1Click(name.empty() ? dialog.Customname : name, query);
        dialog.FormClose();
    }
};

}  // namespace kav::editors::database::testing
