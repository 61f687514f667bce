// The database table against a real MariaDB server that the test starts in a temporary folder on a
// loopback port and stops again.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>

#include <gtest/gtest.h>

#include "player/model/databasetable/table_connection.h"
#include "player/model/databasetable/table_source.h"
#include "player/model/databasetable/tests/mariadb_server.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::model::testing::FreeLoopbackPort;
using kav::model::testing::GoodsDocument;
using kav::model::testing::MariaDbServer;
using kav::testing::TempProgramFolder;

// Setting up a server takes long, so one is started for the whole suite and shared through static
// members. Tests must leave its rows and modes as they found them.
struct MariaDbTable : ::testing::Test {
    static inline std::unique_ptr<MariaDbServer> server;
    // Empty means the server is ready. Otherwise it holds the reason, and SetUp skips each test
    // with it instead of failing.
    static inline std::string skipWhy;

    static void SetUpTestSuite() {
        server = std::make_unique<MariaDbServer>();
        if (!server->Start(skipWhy)) return;
        // All statements go to Admin as one list and so run on one connection, which is why USE
        // shop applies to the table statements that follow.
        std::vector<std::string> setup{"CREATE DATABASE shop", "USE shop"};
        for (auto& s : testing::GoodsStatements(10))
            setup.push_back(s);
        setup.push_back("CREATE USER 'viewer'@'127.0.0.1' IDENTIFIED BY 'pw-1'");
        // DELETE is granted on purpose: when a delete has no effect in these tests, the reason is
        // the connection's own refusal and not a missing right.
        setup.push_back("GRANT SELECT, DELETE ON shop.* TO 'viewer'@'127.0.0.1'");
        if (!server->Admin(setup)) skipWhy = "could not set up the shop database";
    }
    // Stops the server while the test program is still running normally, instead of leaving it to
    // the destruction of static objects.
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!skipWhy.empty()) GTEST_SKIP() << skipWhy;
    }

    // Callable only once Start has chosen the port. The SQL text stays the default one, sorted by
    // Qty.
    GoodsDocument Doc() const {
        GoodsDocument doc;
        doc.provider = "MySQL";
        doc.server = "127.0.0.1";
        doc.port = server->port();
        doc.database = "shop";
        doc.user = "viewer";
        doc.password = "pw-1";
        return doc;
    }

    TempProgramFolder home;
};

// The area is set before the document is read, because the page layout depends on it. The query
// runs last, on the connection the read has set up.
void Read(TvDatabase& source, const GoodsDocument& doc) {
    source.TableAreaW = 300;
    source.TableAreaH = 100;
    source.TablePosition = 1;
    source.readdbjsonstream(doc.Text());
    source.gettabledataPlay();
}

// Ten rows on four pages mean three rows to a page, with one left for the last. The SQLite side
// uses the same rows and columns, so any difference in the pictures comes from how the two drivers
// deliver the values.
TEST_F(MariaDbTable, SameTableGivesTheSamePagesAsSqlite) {
    TvDatabase maria;
    Read(maria, Doc());
    ASSERT_TRUE(maria.TableinitConnect);
    ASSERT_EQ(maria.TablePageCount(), 4);

    testing::MakeGoodsSqlite(home / "goods.db", 10);
    GoodsDocument lite;
    lite.database = (home / "goods.db").string();
    TvDatabase sqlite;
    Read(sqlite, lite);
    ASSERT_EQ(sqlite.TablePageCount(), 4);
    for (int page = 1; page <= 4; ++page) {
        // drawTable hands out a picture that its next call may overwrite, so the pages are
        // compared as copies.
        const QImage a = maria.drawTable(page).copy();
        const QImage b = sqlite.drawTable(page).copy();
        EXPECT_TRUE(a == b) << "page " << page;
    }
}

TEST_F(MariaDbTable, ConnectionIsReadOnlyEvenWithWriteRights) {
    GoodsDocument doc = Doc();
    doc.sql = "DELETE FROM goods";
    TvDatabase source;
    Read(source, doc);
    // A second object with the normal query counts the rows over its own connection, independent
    // of the one that tried to delete.
    TvDatabase check;
    Read(check, Doc());
    EXPECT_EQ(check.RowCount(), 10);
}

// The server reads a backslash as an escape: "'a\'; DELETE ...; --'" is one text there and runs as
// one harmless query, while "'a\\'; DELETE ..." ends the text and is refused before it runs. The
// viewer may delete, yet nothing is deleted either way.
TEST_F(MariaDbTable, BackslashBeforeAQuoteIsReadAsTheServerReadsIt) {
    // The log lines are kept because a false result alone does not tell whether the statement
    // check or the server refused the text.
    std::vector<std::string> lines;
    TableConnection connection([&](std::string_view l) { lines.emplace_back(l); });
    TableConnectionSettings settings{"MySQL", "127.0.0.1", "viewer", "pw-1", "shop", server->port()};
    ASSERT_TRUE(connection.Open(settings));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The C++ literal holds one backslash, so the server sees 'a\' and the text runs on to the
    // last quote. The value that comes back contains that quote and the DELETE as plain
    // characters.
    ASSERT_TRUE(connection.Query("SELECT 'a\\'; DELETE FROM goods; --' AS Name", {"Name"}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Name"], "a'; DELETE FROM goods; --");
    rows = nlohmann::ordered_json::array();
    // Here two backslashes are sent: they stand for one character, the next quote closes the text,
    // and the DELETE would be a second statement.
    EXPECT_FALSE(connection.Query("SELECT 'a\\\\'; DELETE FROM goods; --' AS Name", {"Name"}, rows));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("more than one statement"), std::string::npos) << lines.back();
    // This is a single statement, so the statement check does not stop it; it must fail although
    // the viewer has the right to delete.
    EXPECT_FALSE(connection.Query("DELETE FROM goods", {"Name"}, rows));
    // Starts from an empty store, so the size below counts the rows of this query alone.
    rows = nlohmann::ordered_json::array();
    ASSERT_TRUE(connection.Query("SELECT Name FROM goods", {"Name"}, rows));
    EXPECT_EQ(rows.size(), 10u);
}

// The server's own comment rules: "--1" is two minus signs, an executable comment's inside runs; a
// text whose second statement hides there is refused before it runs, and nothing is deleted.
TEST_F(MariaDbTable, CommentsAreReadAsTheServerReadsThem) {
    std::vector<std::string> lines;
    TableConnection connection([&](std::string_view l) { lines.emplace_back(l); });
    TableConnectionSettings settings{"MySQL", "127.0.0.1", "viewer", "pw-1", "shop", server->port()};
    ASSERT_TRUE(connection.Open(settings));
    // Each value shows what the server really ran: 5 --1 is 5 minus -1, so 6; the two executable
    // comments add 1 and 2 to 1, giving 2 and 3; an ordinary block comment and "-- " up to the
    // line's end add nothing and leave 1.
    const struct {
        const char* sql;
        int value;
    } runs[] = {
        {"SELECT 5 --1 AS n", 6},       {"SELECT 1 /*! + 1 */ AS n", 2}, {"SELECT 1 /*M! + 2 */ AS n", 3},
        {"SELECT 1 /* + 1 */ AS n", 1}, {"SELECT 1 -- + 1\n AS n", 1},
    };
    for (const auto& run : runs) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        ASSERT_TRUE(connection.Query(run.sql, {"n"}, rows)) << run.sql;
        ASSERT_EQ(rows.size(), 1u) << run.sql;
        EXPECT_EQ(rows[0]["n"], run.value) << run.sql;
    }
    // In each text the server would see the DELETE: twice inside an executable comment, once after
    // "--x", which is no comment without a blank behind the dashes.
    for (const char* batch :
         {"SELECT 1 AS n /*! ; DELETE FROM goods */", "SELECT 1 AS n --x; DELETE FROM goods",
          "SELECT 1 AS n /*M!100100 ; DELETE FROM goods */"}) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        EXPECT_FALSE(connection.Query(batch, {"n"}, rows)) << batch;
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("more than one statement"), std::string::npos) << lines.back();
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    ASSERT_TRUE(connection.Query("SELECT Name FROM goods", {"Name"}, rows));
    EXPECT_EQ(rows.size(), 10u);
}

// A server whose mode says ANSI_QUOTES reads ".." as a name, where a backslash escapes nothing: the
// connection reads the mode, and a second statement after such a name is refused before it runs.
TEST_F(MariaDbTable, DoubleQuotesAreNamesWhereTheServersModeSaysSo) {
    // A global mode applies to connections opened later, so it must be set before Open. CONCAT
    // keeps the modes that are already there.
    ASSERT_TRUE(server->Admin({"SET GLOBAL sql_mode = CONCAT(@@GLOBAL.sql_mode, ',ANSI_QUOTES')"}));
    // Restores the mode in a destructor, because a failing ASSERT leaves the test early and the
    // other tests share this server.
    struct ModeBack {
        ~ModeBack() {
            server->Admin({"SET GLOBAL sql_mode = REPLACE(@@GLOBAL.sql_mode, 'ANSI_QUOTES', '')"});
        }
    } back;
    std::vector<std::string> lines;
    TableConnection connection([&](std::string_view l) { lines.emplace_back(l); });
    TableConnectionSettings settings{"MySQL", "127.0.0.1", "viewer", "pw-1", "shop", server->port()};
    ASSERT_TRUE(connection.Open(settings));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    ASSERT_TRUE(connection.Query("SELECT \"Name\" FROM goods", {"Name"}, rows));
    ASSERT_EQ(rows.size(), 10u);
    // Read as a text, "Name" would come back as that very word in each row; a differing value
    // proves that the column was read.
    EXPECT_NE(rows[0]["Name"], "Name") << "the server read the name as a text";
    rows = nlohmann::ordered_json::array();
    // The backslash is an ordinary character of the name here, so the name ends at the quote right
    // after it and the DELETE becomes a second statement.
    EXPECT_FALSE(connection.Query("SELECT Name AS \"a\\\" ; DELETE FROM goods; -- \"", {"Name"}, rows));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("more than one statement"), std::string::npos) << lines.back();
    rows = nlohmann::ordered_json::array();
    ASSERT_TRUE(connection.Query("SELECT Name FROM goods", {"Name"}, rows));
    EXPECT_EQ(rows.size(), 10u);
}

// Covers two ways to fail: a server that answers but rejects the password, and a port on which
// nothing listens. Neither may hold up the caller for long, and both must still leave a page to
// draw.
TEST_F(MariaDbTable, RefusedLoginAndUnreachableServerGiveOneBlackPageInTime) {
    GoodsDocument wrong = Doc();
    wrong.password = "nope";
    GoodsDocument closed = Doc();
    closed.port = FreeLoopbackPort();
    for (const auto& doc : {wrong, closed}) {
        const auto t0 = std::chrono::steady_clock::now();
        TvDatabase source;
        Read(source, doc);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(6));
        EXPECT_FALSE(source.TableinitConnect);
        EXPECT_EQ(source.TablePageCount(), 1);
        // allGray rules out any coloured pixel, and the sampled point must be black.
        EXPECT_TRUE(source.drawTable(1).allGray() && qGray(source.drawTable(1).pixel(5, 5)) == 0);
    }
}

TEST_F(MariaDbTable, CatalogListsDatabasesTablesAndFields) {
    TableConnection connection;
    // The database name is left empty: listing the databases must work before one has been chosen.
    TableConnectionSettings settings{"MySQL", "127.0.0.1", "viewer", "pw-1", "", server->port()};
    ASSERT_TRUE(connection.Open(settings));
    const auto databases = connection.Databases();
    EXPECT_NE(std::find(databases.begin(), databases.end(), "shop"), databases.end());
    settings.database = "shop";
    // The same object is opened a second time, now with a database, as Tables needs one to look
    // into.
    ASSERT_TRUE(connection.Open(settings));
    EXPECT_EQ(connection.Tables(), std::vector<std::string>{"goods"});
    std::vector<ResultField> fields;
    ASSERT_TRUE(connection.Fields("select * from `goods`", fields));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1].jsonType, "double");
    EXPECT_EQ(fields[2].jsonType, "integer");
    ASSERT_TRUE(
        connection.Fields("select CAST(NOW() AS DATETIME) AS Seen, COUNT(*) AS n from goods", fields));
    ASSERT_EQ(fields.size(), 2u);
    // The JSON word is the same for a date and a count, so fieldType is what tells them apart.
    EXPECT_EQ(fields[0].jsonType, "integer");  // date and time
    EXPECT_EQ(fields[0].fieldType, "DateTime");
    EXPECT_EQ(fields[1].jsonType, "integer");
    EXPECT_FALSE(connection.Fields("DELETE FROM goods", fields));
}

}  // namespace
}  // namespace kav::model
