/*
 * Runs table sources from settings document to drawn page and checks row counts, page counts,
 * sizes and single pixels. The tests give a TvDatabase its area first, then call readdbjsonstream
 * and gettabledataPlay, and after that ask for counts or draw pages. The SqliteTable fixture gives
 * each of its tests a fresh file with ten goods, while others build a dBASE folder or aim at
 * sources that cannot be reached. A source that never connected shows one black page, whereas a
 * failed query after a good one keeps the earlier rows. Further tests go straight to the value
 * conversion and to TableConnection's check of statements.
 */
#include "player/model/databasetable/table_source.h"

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>
#include <shapefil.h>

#include "player/model/databasetable/table_connection.h"
#include "player/model/databasetable/table_values.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::model::testing::GoodsDocument;
using kav::testing::TempProgramFolder;

struct SqliteTable : ::testing::Test {
    TempProgramFolder home;
    // Built from home, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = home / "goods.db";
    void SetUp() override { testing::MakeGoodsSqlite(file, 10); }

    GoodsDocument Doc() const {
        GoodsDocument doc;
        doc.database = file.string();
        return doc;
    }
    // Can be called again on the same source, which then meets the new document with its earlier
    // rows still loaded; the tests of failing queries rely on this.
    static void Read(TvDatabase& source, const GoodsDocument& doc, int w = 300, int h = 100,
                     int position = 0) {
        source.TableAreaW = w;
        source.TableAreaH = h;
        source.TablePosition = position;
        source.readdbjsonstream(doc.Text());
        source.gettabledataPlay();
    }
};

TEST_F(SqliteTable, PageGeometryWithAndWithoutHeader) {
    TvDatabase source;
    Read(source, Doc());
    ASSERT_TRUE(source.TableinitConnect);
    // Header and rows are 22 high with a grid line of 1 after each, plus one line on top: 1 + 4 *
    // 23 = 93 fits into 100. One of the four rows is the header, so ten records at three a page
    // need four pages.
    EXPECT_EQ(source.RowsPerPage(), 4);
    EXPECT_EQ(source.Geometry().dataRowsPerPage, 3);
    EXPECT_EQ(source.TablePageHeight(), 93);
    EXPECT_EQ(source.RowCount(), 10);
    EXPECT_EQ(source.TablePageCount(), 4);
    // The left grid line, then each column with the line to its right: 60 + 1, 80 + 1 and 100 + 1,
    // together 244.
    EXPECT_EQ(source.TablePageWidth(), 1 + 61 + 81 + 101);

    GoodsDocument noHeader = Doc();
    noHeader.showHeader = false;
    TvDatabase bare;
    Read(bare, noHeader);
    // Without a header five records count as a page, although 1 + 5 * 23 = 116 is taller than the
    // area of 100; ten records then give two pages.
    EXPECT_EQ(bare.RowsPerPage(), 5);
    EXPECT_EQ(bare.TablePageHeight(), 116);
    EXPECT_EQ(bare.TablePageCount(), 2);
}

TEST_F(SqliteTable, PagePlacementByPositionAndWidth) {
    GoodsDocument doc = Doc();
    doc.hideMiddle = true;
    // The first column's odd-row background is red: its top-left pixel shows where the page sits.
    const struct {
        // Position 0 puts the page at the top, 1 in the middle and 2 at the bottom. The spare
        // height is 100 - 93 = 7, so y is 0, 7 / 2 = 3 or 7.
        int position;
        int y;
    } cases[] = {{0, 0}, {1, 3}, {2, 7}};
    for (const auto& c : cases) {
        TvDatabase source;
        Read(source, doc, 200, 100, c.position);
        // Without the 80 wide middle column the width is 1 + 61 + 101 = 163. Centred in 200 this
        // leaves 37 / 2 = 18 on the left, the x used below.
        EXPECT_EQ(source.TablePageWidth(), 163);
        const QImage& page = source.drawTable(1);
        // Skips the top grid line, the header of 22 and the line under it.
        const int firstRowTop = c.y + 1 + 22 + 1;
        EXPECT_EQ(page.pixel(18 + 1, firstRowTop + 11), qRgb(255, 0, 0)) << c.position;
        EXPECT_EQ(page.pixel(17, firstRowTop + 11), qRgb(0, 0, 0)) << "left of the page is transparent";
        EXPECT_EQ(page.pixel(18, c.y), qRgb(255, 255, 255)) << "top grid line";
    }
    TvDatabase narrow;
    Read(narrow, doc, 100, 100, 0);
    EXPECT_EQ(narrow.drawTable(1).pixel(0, 0), qRgb(255, 255, 255)) << "a wider page starts at x 0";
}

TEST_F(SqliteTable, LastPageHoldsTheRemainingRowAndBackgroundsOnly) {
    TempProgramFolder other;
    testing::MakeGoodsSqlite(other / "seven.db", 7);
    GoodsDocument doc = Doc();
    doc.database = (other / "seven.db").string();
    TvDatabase source;
    Read(source, doc);
    // Seven records at three a page fill two pages and leave one record for the third.
    ASSERT_EQ(source.TablePageCount(), 3);
    const QImage page = source.drawTable(3);
    // Counts the white pixels inside a Name cell. The bounds stop short of the grid lines, which
    // are white too and would be counted as text.
    auto textIn = [&](int row) {
        int lit = 0;
        // 24 is the top line, the header and the line below it; 23 is a row with its grid line.
        const int top = 24 + row * 23;
        // Name column (x 1 to 60 of the page, which starts at 28) minus its background: text is white.
        for (int y = top; y < top + 22; ++y)
            for (int x = 28 + 1; x < 28 + 61; ++x)
                if (page.pixel(x, y) == qRgb(255, 255, 255)) ++lit;
        return lit;
    };
    EXPECT_GT(textIn(0), 0);
    EXPECT_EQ(textIn(1), 0);
    EXPECT_EQ(textIn(2), 0);
    EXPECT_EQ(page.pixel(28 + 2, 24 + 23 + 2), qRgb(0, 255, 0))
        << "the empty second row keeps its background";
}

TEST_F(SqliteTable, UnreachableSourceGivesOneBlackPage) {
    GoodsDocument doc = Doc();
    // SQLite by default creates a database file that does not exist, so this also checks that
    // opening fails instead of making an empty one.
    doc.database = (home / "missing.db").string();
    TvDatabase source;
    Read(source, doc);
    EXPECT_FALSE(source.TableinitConnect);
    EXPECT_EQ(source.TablePageCount(), 1);
    const QImage& page = source.drawTable(1);
    EXPECT_EQ(page.size(), QSize(300, 100));
    for (int y = 0; y < page.height(); y += 7)
        for (int x = 0; x < page.width(); x += 7)
            ASSERT_EQ(page.pixel(x, y), qRgb(0, 0, 0));
}

TEST_F(SqliteTable, FailedQueryKeepsRowsAndPagesAndSecondStatementsNeverRun) {
    TvDatabase source;
    Read(source, Doc());
    ASSERT_EQ(source.TablePageCount(), 4);
    // Three ways to fail: an unknown table, a second statement after the first, and a result
    // without the fields that the columns ask for.
    const std::string bad[] = {"SELECT * FROM nothing", "SELECT * FROM goods; DROP TABLE goods",
                               "SELECT Name FROM goods"};  // the last lacks the Price and Qty fields
    for (const auto& sql : bad) {
        GoodsDocument doc = Doc();
        doc.sql = sql;
        Read(source, doc);
        EXPECT_EQ(source.TablePageCount(), 4) << sql;
        EXPECT_EQ(source.RowCount(), 10) << sql;
    }
    // A new source has to read the file again. The first one would still report its ten kept rows
    // even if the table had been dropped.
    TvDatabase check;
    Read(check, Doc());
    EXPECT_EQ(check.RowCount(), 10) << "the table is still there";
}

TEST_F(SqliteTable, EndlessStatementIsEndedAtItsTimeOut) {
    TableConnectionLimits limits;
    limits.statementTimeoutSeconds = 1;
    TvDatabase source({}, std::nullopt, limits);
    Read(source, Doc());
    ASSERT_EQ(source.TablePageCount(), 4);
    GoodsDocument endless = Doc();
    // The recursion has no end and the outer condition lets no row out, so nothing but the
    // time-out can stop the statement; waiting for a first row or counting rows would not help.
    endless.sql =
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
        "SELECT x AS Name, x AS Price, x AS Qty FROM c WHERE x < 0";
    const auto t0 = std::chrono::steady_clock::now();
    Read(source, endless);
    // Ten seconds against a limit of one leaves room for a slow machine and still catches a
    // statement that runs on.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_EQ(source.TablePageCount(), 4) << "the failed query keeps the pages";
}

TEST_F(SqliteTable, ConnectionIsReadOnly) {
    GoodsDocument doc = Doc();
    doc.sql = "DELETE FROM goods";
    TvDatabase source;
    Read(source, doc);
    TvDatabase check;
    Read(check, Doc());
    EXPECT_EQ(check.RowCount(), 10);
}

TEST(TableValues, TextValuesAndCellTexts) {
    // $, & and 0x all mark hexadecimal, so "$10" is 16. Numbers lose leading and trailing zeros,
    // one pair of quotes is taken off, and text that is a number only in part, such as "12
    // apples", stays as it is.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"007", "7"},     {"$10", "16"},   {"&ff", "255"},   {"0x10", "16"}, {"TRUE", "true"},
        {"NULL", ""},     {"1.50", "1.5"}, {"'abc'", "abc"}, {"\"q\"", "q"}, {"12 apples", "12 apples"},
        {"-3e2", "-300"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CellText(ValueOfText(c.text)), c.shown) << c.text;
}

TEST(TableValues, FieldClasses) {
    EXPECT_EQ(CellText(*FieldValue(QMetaType(QMetaType::Float), QVariant(2.71828f))), "2.718");
    EXPECT_EQ(CellText(*FieldValue(QMetaType(QMetaType::Double), QVariant(2.5))), "2.5");
    EXPECT_EQ(CellText(*FieldValue(QMetaType(QMetaType::LongLong), QVariant(qlonglong(-42)))), "-42");
    // An empty field of a known type gives a JSON null, whereas the Bool type on the next line
    // gives no value at all; callers have to tell the two apart.
    EXPECT_TRUE(FieldValue(QMetaType(QMetaType::Int), QVariant(QMetaType(QMetaType::Int)))->is_null());
    EXPECT_FALSE(FieldValue(QMetaType(QMetaType::Bool), QVariant(true)).has_value());
    // A time of midnight is left out of the cell text, while another time follows the date as
    // two-digit hours, minutes and seconds.
    const QDateTime midnight(QDate(2026, 3, 4), QTime(0, 0));
    const std::string dateOnly = CellText(*FieldValue(QMetaType(QMetaType::QDateTime), QVariant(midnight)));
    // The short date depends on the system's locale, so the expected text is computed and not
    // written out.
    EXPECT_EQ(dateOnly, QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat).toStdString());
    const QDateTime later(QDate(2026, 3, 4), QTime(9, 5, 7));
    EXPECT_EQ(CellText(*FieldValue(QMetaType(QMetaType::QDateTime), QVariant(later))),
              dateOnly + " 09:05:07");
}

TEST(TableConnection, IdentifierQuotingAndOdbcValues) {
    // The closing quote character of each provider is doubled inside the name, so the name cannot
    // end early: a backtick, a double quote or a right bracket.
    EXPECT_EQ(WholeTableSql(TableProvider::MySQL, "a`b"), "SELECT * FROM `a``b`");
    EXPECT_EQ(WholeTableSql(TableProvider::SQLite, "x\"y"), "SELECT * FROM \"x\"\"y\"");
    EXPECT_EQ(WholeTableSql(TableProvider::SqlServer, "p]q"), "SELECT * FROM [p]]q]");
    EXPECT_EQ(OdbcValue("plain"), "plain");
    // A semicolon would end the value in an ODBC connection string. The value is therefore put in
    // braces and its own closing brace doubled, which makes three at the end.
    EXPECT_EQ(OdbcValue("a;DRIVER={x}"), "{a;DRIVER={x}}}");
}

// SQLite's own parser decides: a backslash does not escape there, so the quote ends the text and a
// second statement follows. It is refused before it runs, as is a statement that would write.
TEST_F(SqliteTable, StatementsAreCheckedBySqliteBeforeTheyRun) {
    std::vector<std::string> lines;
    TableConnection connection([&](std::string_view l) { lines.emplace_back(l); });
    TableConnectionSettings settings;
    settings.providerName = "SQLite";
    settings.database = file.string();
    ASSERT_TRUE(connection.Open(settings));
    const struct {
        const char* sql;
        const char* refusal;
    } cases[] = {
        {"SELECT 'a\\'; DELETE FROM goods; --'", "more than one statement"},
        {"SELECT 1; SELECT 2", "more than one statement"},
        {"DELETE FROM goods", "not a query that only reads"},
        {"CREATE TABLE x (a)", "not a query that only reads"},
        {"SELEC Name FROM goods", "not valid"},
        {"  -- nothing\n", "no statement"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, because exactly one line is expected per refusal.
        lines.clear();
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        EXPECT_FALSE(connection.Query(c.sql, {"Name"}, rows)) << c.sql;
        ASSERT_EQ(lines.size(), 1u) << c.sql;
        EXPECT_NE(lines[0].find(c.refusal), std::string::npos) << c.sql << ": " << lines[0];
        EXPECT_TRUE(rows.empty());
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    EXPECT_TRUE(
        connection.Query("SELECT Name FROM goods WHERE Name <> 'a\\'; -- trailing\n", {"Name"}, rows));
    EXPECT_EQ(rows.size(), 10u);
}

TEST(TableConnection, OracleFailsWithOneLogLine) {
    std::vector<std::string> lines;
    TvDatabase source([&](std::string_view l) { lines.emplace_back(l); });
    GoodsDocument doc;
    doc.provider = "Oracle";
    source.TableAreaW = 50;
    source.TableAreaH = 40;
    source.readdbjsonstream(doc.Text());
    source.gettabledataPlay();
    EXPECT_FALSE(source.TableinitConnect);
    EXPECT_EQ(source.TablePageCount(), 1);
    // One line for both calls together: the failure must not be reported a second time.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Oracle"), std::string::npos);
}

TEST(TableConnection, UnreachableSourcesOfEveryProviderGiveOneBlackPageInTime) {
    TempProgramFolder home;
    const struct {
        const char* provider;
        std::string server;
        std::string database;
    } cases[] = {{"SQL Server", "127.0.0.1", "shop"},
                 {"MySQL", "127.0.0.1", "shop"},
                 {"Access", "", (home / "missing.mdb").string()},
                 {"DBF", "", (home / "no-folder").string()},
                 {"Paradox", "", ""}};
    // The two servers are addressed on this machine, Access and DBF get paths that do not exist,
    // and Paradox gets no folder.
    for (const auto& c : cases) {
        GoodsDocument doc;
        doc.provider = c.provider;
        doc.server = c.server;
        doc.port = 1;  // nothing listens on port 1
        doc.database = c.database;
        TvDatabase source;
        source.TableAreaW = 60;
        source.TableAreaH = 40;
        const auto t0 = std::chrono::steady_clock::now();
        source.readdbjsonstream(doc.Text());
        source.gettabledataPlay();
        // The bound covers reading the settings and fetching the data, for each provider by
        // itself.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(6)) << c.provider;
        EXPECT_FALSE(source.TableinitConnect) << c.provider;
        EXPECT_EQ(source.TablePageCount(), 1) << c.provider;
        const QImage& page = source.drawTable(1);
        EXPECT_EQ(page.size(), QSize(60, 40));
        EXPECT_EQ(page.pixel(30, 20), qRgb(0, 0, 0)) << c.provider;
    }
}

TEST(TableConnection, DbaseFolderIsRead) {
    TempProgramFolder home;
    const auto folder = home / "dbf";
    std::filesystem::create_directories(folder);
    DBFHandle dbf = DBFCreate((folder / "goods.dbf").string().c_str());
    ASSERT_NE(dbf, nullptr);
    DBFAddField(dbf, "Name", FTString, 20, 0);
    DBFAddField(dbf, "Price", FTDouble, 10, 2);
    DBFAddField(dbf, "Qty", FTInteger, 6, 0);
    for (int i = 0; i < 4; ++i) {
        DBFWriteStringAttribute(dbf, i, 0, ("Item " + std::to_string(i + 1)).c_str());
        DBFWriteDoubleAttribute(dbf, i, 1, i + 1.5);
        DBFWriteIntegerAttribute(dbf, i, 2, (i + 1) * 10);
    }
    // Closing writes out the pending record and the header, so it has to come before the source
    // reads the folder.
    DBFClose(dbf);
    GoodsDocument doc;
    doc.provider = "DBF";
    // The database is the folder, not the .dbf file in it.
    doc.database = folder.string();
    TvDatabase source;
    source.TableAreaW = 300;
    source.TableAreaH = 100;
    source.readdbjsonstream(doc.Text());
    source.gettabledataPlay();
    ASSERT_TRUE(source.TableinitConnect);
    ASSERT_EQ(source.RowCount(), 4);
    EXPECT_EQ(source.TablePageCount(), 2);
    EXPECT_EQ(CellText(source.Rows()[3]["Name"]), "Item 4");
    // Record 3 was written as 3 + 1.5; the field keeps two decimals, but the cell shows 4.5
    // without the final zero.
    EXPECT_EQ(CellText(source.Rows()[3]["Price"]), "4.5");
    EXPECT_EQ(CellText(source.Rows()[0]["Qty"]), "10");
}

}  // namespace
}  // namespace kav::model
