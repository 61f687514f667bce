// What a connection tells about its database: tables without views and bookkeeping tables, result
// fields with their JSON type words, and statements that are refused.
#include <gtest/gtest.h>

#include "player/model/databasetable/table_connection.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

// Each test gets a new program folder with its own database file, so no test sees the changes of
// another.
struct SqliteCatalog : ::testing::Test {
    kav::testing::TempProgramFolder home;
    std::filesystem::path file = home / "shop.db";
    TableConnection connection;

    void SetUp() override {
        // The columns of goods cover the classes the field test looks at. AUTOINCREMENT makes
        // SQLite keep its own sqlite_sequence table, and the view is a second entry that must not
        // show up as a table.
        ASSERT_TRUE(testing::RunStatements(
            "QSQLITE", "fixture_catalog",
            [&](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(file.string())); },
            {"CREATE TABLE goods (Name VARCHAR(40), Price DOUBLE, Qty INTEGER, Seen DATETIME, "
             "Ok BOOLEAN, Pic BLOB)",
             "CREATE TABLE seq (id INTEGER PRIMARY KEY AUTOINCREMENT)", "INSERT INTO seq DEFAULT VALUES",
             "CREATE VIEW cheap AS SELECT * FROM goods"}));
        // Opened only after RunStatements has closed its own connection to the file, so the tables
        // are complete by then.
        ASSERT_TRUE(connection.Open({"SQLite", "", "", "", file.string(), 0}));
    }
};

// The file also holds the view cheap and SQLite's sqlite_sequence; neither may appear. A database
// file has no list of databases to offer.
TEST_F(SqliteCatalog, TablesLeaveOutViewsAndBookkeeping) {
    EXPECT_EQ(connection.Tables(), (std::vector<std::string>{"goods", "seq"}));
    EXPECT_TRUE(connection.Databases().empty());
}

// The fields must come in the order in which the table declares them, since names and types are
// compared by position.
TEST_F(SqliteCatalog, FieldsCarryTheirJsonTypes) {
    std::vector<ResultField> fields;
    ASSERT_TRUE(connection.Fields("select * from \"goods\"", fields));
    std::vector<std::string> names, types;
    for (const auto& f : fields) {
        names.push_back(f.name);
        types.push_back(f.jsonType);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Price", "Qty", "Seen", "Ok", "Pic"}));
    // SQLite has no date class: a DATETIME column reads as text.
    EXPECT_EQ(types,
              (std::vector<std::string>{"string", "double", "integer", "string", "boolean", "variant"}));
    EXPECT_EQ(fields[0].fieldType, "String");
}

// Three different refusals: a single statement that writes, a read followed by a second statement,
// and a valid read of a table that does not exist. The final count of two shows that the DROP
// TABLE did not run.
TEST_F(SqliteCatalog, WritesAndSecondStatementsAreRefused) {
    std::vector<ResultField> fields;
    EXPECT_FALSE(connection.Fields("DELETE FROM goods", fields));
    EXPECT_FALSE(connection.Fields("select 1; DROP TABLE goods", fields));
    EXPECT_FALSE(connection.Fields("select * from nowhere", fields));
    EXPECT_EQ(connection.Tables().size(), 2u);
}

// SQLite does not look at a file's content when it opens it, so the junk is noticed only once
// something is read from it. Open must report that failure itself.
TEST(SqliteOpen, AFileThatIsNoDatabaseDoesNotConnect) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "junk.db", "not a database at all, just text");
    TableConnection connection;
    EXPECT_FALSE(connection.Open({"SQLite", "", "", "", (dir / "junk.db").string(), 0}));
}

}  // namespace
}  // namespace kav::model
