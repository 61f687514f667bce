/*
 * Tests the table editor's logic without a window, against small SQLite files. The fixture hands
 * the editor callbacks that record messages and previews and answer the custom query dialog from a
 * script. A test opens an editor with FormShow(), changes it, and checks its state or the JSON
 * written by SaveClick() or FormClose(); a second editor in Edit mode on the same file shows what
 * was really stored. A trace hook in SQLite counts statements, which reveals when a preview goes
 * back to the database.
 */
#include "player/editors/database/table/table_editor.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "player/editors/database/table/tests/editor_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

using kav::testing::ReadFileText;

// Among these providers, Access and SQL Server take brackets, MySQL takes backticks and the rest
// take standard double quotes.
TEST(TableQueryText, TableNamesAreQuotedPerDialect) {
    const std::pair<const char*, const char*> cases[] = {
        {"Access", "select * from [Orders]"}, {"SQL Server", "select * from [Orders]"},
        {"MySQL", "select * from `Orders`"},  {"SQLite", "select * from \"Orders\""},
        {"DBF", "select * from \"Orders\""},  {"Oracle", "select * from \"Orders\""},
    };
    for (const auto& [provider, text] : cases)
        EXPECT_EQ(TableQueryText(provider, "Orders"), text) << provider;
    // A name cannot close its quotes early.
    EXPECT_EQ(TableQueryText("Access", "a]; drop table x"), "select * from [a]]; drop table x]");
    // The closing quote character is doubled inside the name, so a`b is written `a``b` and still
    // names one table.
    EXPECT_EQ(TableQueryText("MySQL", "a`b"), "select * from `a``b`");
}

// The statements SQLite runs in this process while the object lives, seen through SQLite's own trace
// of every connection opened meanwhile, by their text.
class SqliteStatements {
  public:
    // SQLite runs an auto extension only for connections opened after it is registered, so the
    // recorder must exist before the editor connects. `current_` is set first because the
    // callbacks look the object up there.
    SqliteStatements() {
        current_ = this;
        // The registration function takes a plain void(*)() although SQLite calls the entry point
        // with three arguments, hence the cast. The hook belongs to one SQLite library, so it sees
        // the editor's connections only if Qt's driver uses the same one.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
    }
    // Unregistering stops new connections from being traced, but those already open keep calling
    // Trace(); clearing `current_` turns these calls into no-ops. Declare the recorder before the
    // editor, so that it is destroyed after it.
    ~SqliteStatements() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install));
        current_ = nullptr;
    }
    // A copy's destructor would unhook the original, and `current_` has room for only one object.
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // Counts runs whose text equals `sql` exactly. The lock pairs with the one in Trace(), which
    // runs on whichever thread executes the statement.
    int Count(const std::string& sql) const {
        std::lock_guard guard(mutex_);
        return static_cast<int>(std::count(run_.begin(), run_.end(), sql));
    }

  private:
    // Runs once for each connection being opened. Any result other than SQLITE_OK would make that
    // open fail.
    static int Install(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace, nullptr);
        return SQLITE_OK;
    }
    static int Trace(unsigned, void*, void* statement, void*) {
        if (SqliteStatements* self = current_) {
            // For this event the third argument is the prepared statement. sqlite3_sql() gives its
            // text as prepared, without bound values, and may give null, which is recorded as an
            // empty string.
            const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            std::lock_guard guard(self->mutex_);
            self->run_.emplace_back(text ? text : "");
        }
        return 0;
    }

    // SQLite calls the extension without a context of its own: the one live recorder is found here.
    static inline SqliteStatements* current_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::string> run_;
};

// `home` must stay the first member: `source` and `file` are built from it, and it is destroyed
// last. The members after it collect what the callbacks report during one test.
struct TableEditorTest : ::testing::Test {
    kav::testing::TempProgramFolder home;
    std::filesystem::path source = home / "shop.db";
    std::filesystem::path file = home / "temp" / "elem.odbf";
    kav::model::TMDatabase element;
    testing::ScriptedCustomSql custom;
    std::vector<std::pair<int32_t, QSize>> previews;
    QImage lastPreview;
    std::vector<std::string> told;

    void SetUp() override {
        testing::MakeShopSqlite(source);
        testing::PointAt(element, "SQLite", source.string());
    }
    // Returns an editor that is set up but not yet opened; the test calls FormShow() itself. The
    // callbacks capture the fixture, so the editor must not outlive it. Two editors from one test
    // share the element, the file and the recorded lists.
    std::unique_ptr<SelDbEdit> Editor(TableEditMode mode) {
        SelDbEditHost host;
        host.tell = [this](const std::string& text) { told.push_back(text); };
        host.previewBitmap = [this](int32_t index, QImage image) {
            EXPECT_EQ(image.format(), QImage::Format_RGB888);
            previews.emplace_back(index, image.size());
            lastPreview = image;
        };
        host.customSql = [this](CustomSqlRequest& request) { custom(request); };
        auto editor = std::make_unique<SelDbEdit>(std::move(host));
        editor->ed_mode = mode;
        editor->FMdatabase = &element;
        editor->db_FileName = file;
        // An arbitrary element index that has to come back unchanged as the first argument of
        // previewBitmap.
        editor->ed_element_index = 2;
        return editor;
    }
    static std::vector<std::string> Ids(const SelDbEdit& editor) {
        std::vector<std::string> ids;
        for (const auto& c : editor.Columns())
            ids.push_back(c.cloumn_ID);
        return ids;
    }
};

TEST_F(TableEditorTest, NewFileRoundTripsThroughTheEditor) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_EQ(editor->Queries(),
              (std::vector<std::string>{"select * from \"goods\"", "select * from \"orders\""}));
    EXPECT_EQ(Ids(*editor), (std::vector<std::string>{"Name", "Price", "Qty", "Code"}));
    EXPECT_EQ(editor->Columns()[1].cloumn_jsontype, "double");
    EXPECT_EQ(editor->Columns()[2].cloumn_jsontype, "integer");
    // FormShow() draws one preview by itself, with the element's index and its size of 300 by 100.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0], std::make_pair(2, QSize(300, 100)));
    // The first page shows the table: header and rows drawn on the black background.
    int lit = 0;
    // Counts the pixels that are not background. The limit of 300 is one percent of the 30,000 in
    // the image, so it proves that something was drawn without depending on fonts.
    for (int y = 0; y < lastPreview.height(); ++y)
        for (int x = 0; x < lastPreview.width(); ++x)
            lit += lastPreview.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_GT(lit, 300);

    // The selection follows the moved column: Name was selected at 0 and is now at 1. EditColumn()
    // below therefore widens Name, which the reopened editor shows as width 140 at index 1.
    editor->MoveDown(0);  // Price, Name, Qty, Code
    EXPECT_EQ(editor->selid(), 1);
    editor->CheckColumn(3, false);
    editor->EditColumn([](auto& c) { c.cloumn_width = 140; });
    editor->Table().Table_RowHeight = 30;
    editor->FormClose();  // a new element always gets its file

    const auto root = nlohmann::ordered_json::parse(ReadFileText(file));
    EXPECT_EQ(root["ProgramVersion"], "3.0");
    EXPECT_EQ(root["FileStyle"], "DATABASE");
    ASSERT_EQ(root["TableList"].size(), 1u);
    EXPECT_EQ(root["TableList"][0]["Table_Sql"], "select * from \"goods\"");
    ASSERT_EQ(root["CloumnList"].size(), 4u);
    EXPECT_EQ(root["CloumnList"][0]["Cloumn_Id"], "Price");
    // Indexes are written by position after the move: Price was second in the query but is stored
    // as 0.
    EXPECT_EQ(root["CloumnList"][0]["Cloumn_Index"], 0);

    auto again = Editor(TableEditMode::Edit);
    ASSERT_TRUE(again->FormShow());
    EXPECT_EQ(again->SelectedQuery(), 0);
    EXPECT_EQ(Ids(*again), (std::vector<std::string>{"Price", "Name", "Qty", "Code"}));
    EXPECT_EQ(again->Columns()[1].cloumn_width, 140);
    EXPECT_FALSE(again->Columns()[3].cloumn_show);
    EXPECT_EQ(again->Table().Table_RowHeight, 30);
    // The reopened state must produce the very same text, so loading neither loses nor changes a
    // setting.
    EXPECT_EQ(again->createdbjson(), ReadFileText(file));
}

TEST_F(TableEditorTest, PreviewRunsTheQueryOnlyWhenItsTextChanged) {
    // Has to come before the editor, whose connection would otherwise be opened without a trace.
    SqliteStatements statements;
    const std::string goods = "select * from \"goods\"";
    const std::string orders = "select * from \"orders\"";
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    // How many statements reading the columns takes is left open, so later checks compare with
    // this count instead of a fixed number.
    const int shown = statements.Count(goods);  // its columns, then its rows for the first preview
    ASSERT_GE(shown, 2);
    // Changes of the layout only: the preview draws the rows it has.
    editor->EditColumn([](auto& c) { c.cloumn_width = 120; });
    editor->updatedbjson();
    editor->Table().Table_RowHeight = 30;
    editor->updatedbjson();
    EXPECT_EQ(statements.Count(goods), shown);
    // One preview from FormShow() and one from each of the two updatedbjson() calls: the picture
    // is redrawn though no query ran.
    EXPECT_EQ(previews.size(), 3u);
    // Another query: its columns are read, and the next preview reads its rows once.
    editor->Cmb_tablelistChange(1);
    const int columns = statements.Count(orders);
    ASSERT_GE(columns, 1);
    editor->updatedbjson();
    EXPECT_EQ(statements.Count(orders), columns + 1);
    // With the query text unchanged since the last preview, the rows already read are used again.
    editor->updatedbjson();
    EXPECT_EQ(statements.Count(orders), columns + 1);
    EXPECT_EQ(statements.Count(goods), shown);
}

TEST_F(TableEditorTest, ClosingAnEditedFileWithoutSaveLeavesIt) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    editor->SaveClick();
    const std::string saved = ReadFileText(file);
    auto again = Editor(TableEditMode::Edit);
    ASSERT_TRUE(again->FormShow());
    again->Table().Table_RowHeight = 50;
    // In Edit mode closing writes nothing, unlike New mode, where FormClose() creates the file.
    again->FormClose();
    EXPECT_EQ(ReadFileText(file), saved);
    // The row height of 50 is still in the editor's memory after the close, so an explicit save
    // now changes the file.
    again->SaveClick();
    EXPECT_NE(ReadFileText(file), saved);
}

TEST_F(TableEditorTest, ChoosingTheSameQueryAgainResetsColumnStyles) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    editor->EditColumn([](auto& c) { c.cloumn_width = 200; });
    // Entry 0 is already selected, yet choosing it reads the columns afresh: the width goes from
    // 200 back to the default of 60.
    editor->Cmb_tablelistChange(0);
    EXPECT_EQ(editor->Columns()[0].cloumn_width, 60);
    editor->Cmb_tablelistChange(1);
    EXPECT_EQ(Ids(*editor), (std::vector<std::string>{"Id", "Item"}));
    EXPECT_EQ(editor->Table().Table_sql, "select * from \"orders\"");
}

TEST_F(TableEditorTest, CustomQueriesAddEditAndDelete) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    // The script leaves `name` empty, so the proposed name is kept.
    custom.query = "select Name, Qty from goods where Qty > 20";
    editor->CustomAdd();
    EXPECT_EQ(custom.proposed, "Manual-1");
    ASSERT_EQ(editor->Queries().size(), 3u);
    EXPECT_EQ(editor->Queries()[2], "Manual-1");
    EXPECT_EQ(editor->SelectedQuery(), 2);
    // Custom queries are listed after the tables but numbered from 0 on their own: entry 2 less
    // the two tables gives id 0.
    EXPECT_EQ(editor->Table().Table_CustomSqlId, 0);
    EXPECT_EQ(Ids(*editor), (std::vector<std::string>{"Name", "Qty"}));
    EXPECT_TRUE(editor->CustomEditEnabled());

    // A query that does not run, or that writes, is refused and nothing is added.
    for (const char* bad : {"select * from nowhere", "DELETE FROM goods", "select 1; drop table goods"}) {
        // The script keeps its messages across calls, so they are cleared to check that each bad
        // query yields exactly one.
        custom.told.clear();
        custom.query = bad;
        editor->CustomAdd();
        EXPECT_EQ(custom.told, std::vector<std::string>{"Database syntax error, please modify"}) << bad;
        EXPECT_EQ(editor->Queries().size(), 3u);
    }
    // A second connection looks at the data itself: all five rows must still be there, so neither
    // the DELETE nor the statement behind the semicolon took effect.
    kav::model::TableConnection check;
    ASSERT_TRUE(check.Open({"SQLite", "", "", "", source.string(), 0}));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    ASSERT_TRUE(check.Query("select * from goods", {"Name"}, rows));
    EXPECT_EQ(rows.size(), 5u);

    // An empty name closes without adding.
    custom.name = " ";
    // A single blank is used because the script takes an empty name to mean the proposed one. The
    // dialog must treat the blank as no name, even though the query is valid.
    custom.query = "select 1";
    editor->CustomAdd();
    EXPECT_EQ(editor->Queries().size(), 3u);

    custom.name = "Cheap";
    custom.query = "select Code from goods";
    // Editing replaces the entry in place: name and query both change in the stored "name=query"
    // item, and the columns are read from the new query.
    editor->CustomEdit();
    EXPECT_EQ(editor->Queries()[2], "Cheap");
    EXPECT_EQ(editor->Table().Table_Customsqllist[0], "Cheap=select Code from goods");
    EXPECT_EQ(Ids(*editor), std::vector<std::string>{"Code"});

    custom.remove = true;
    editor->CustomEdit();
    EXPECT_EQ(editor->Queries().size(), 2u);
    // After the delete the selection moves to the entry before, from 2 to 1. That is a table, so
    // the custom id becomes -1 and the table's query takes over.
    EXPECT_EQ(editor->SelectedQuery(), 1);
    EXPECT_EQ(editor->Table().Table_CustomSqlId, -1);
    EXPECT_EQ(editor->Table().Table_sql, "select * from \"orders\"");
}

TEST_F(TableEditorTest, NextManualNumberSkipsUsedOnes) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_EQ(editor->getmanulsqlid(), 1);
    editor->Table().Table_Customsqllist = {"Manual-1=select 1", "Manual-3=select 3", "Other-2=select 2",
                                           "Manual-x=select 4"};
    // The lowest free number wins: 1 and 3 are taken, so 2 is next. "Other-2" lacks the prefix and
    // "Manual-x" has no number, so neither takes one.
    EXPECT_EQ(editor->getmanulsqlid(), 2);
}

TEST_F(TableEditorTest, DatabaseWithoutTablesOffersOnlyCustomQueries) {
    const auto empty = home / "empty.db";
    kav::model::testing::RunStatements(
        "QSQLITE", "fixture_empty",
        [&](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(empty.string())); },
        {"CREATE VIEW v AS SELECT 1 AS one"});
    // Replaces the shop that SetUp() put into the element. This source has a view but no table,
    // and views are not offered.
    testing::PointAt(element, "SQLite", empty.string());
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_TRUE(editor->Queries().empty());
    // Even with no query chosen, closing a new element writes a valid file with an empty query and
    // no columns.
    editor->FormClose();
    const auto root = nlohmann::ordered_json::parse(ReadFileText(file));
    EXPECT_EQ(root["TableList"][0]["Table_Sql"], "");
    EXPECT_TRUE(root["CloumnList"].empty());
}

TEST_F(TableEditorTest, DeletingTheOnlyCustomQuerySelectsTheTable) {
    const auto one = home / "one.db";
    kav::model::testing::RunStatements(
        "QSQLITE", "fixture_one",
        [&](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(one.string())); },
        {"CREATE TABLE t (a INTEGER)"});
    testing::PointAt(element, "SQLite", one.string());
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    custom.query = "select a from t";
    editor->CustomAdd();
    ASSERT_EQ(editor->SelectedQuery(), 1);
    custom.remove = true;
    // The custom query sits at 1 after the single table, so deleting it must leave the selection
    // at 0 and not past the end of the list.
    editor->CustomEdit();
    EXPECT_EQ(editor->Queries(), std::vector<std::string>{"select * from \"t\""});
    EXPECT_EQ(editor->SelectedQuery(), 0);
}

TEST_F(TableEditorTest, UnreachableSourceDoesNotOpen) {
    // SQLite by default creates a file that is missing, so a path to nothing has to be refused
    // explicitly and not opened as an empty database.
    testing::PointAt(element, "SQLite", (home / "gone.db").string());
    auto editor = Editor(TableEditMode::New);
    EXPECT_FALSE(editor->FormShow());
    EXPECT_EQ(told, std::vector<std::string>{"Datebase Connect fail!"});
    EXPECT_TRUE(previews.empty());
}

TEST_F(TableEditorTest, TypedSizeMustBeANumber) {
    auto editor = Editor(TableEditMode::New);
    ASSERT_TRUE(editor->FormShow());
    EXPECT_TRUE(editor->SetColumnFontSize("18"));
    EXPECT_FALSE(editor->SetColumnFontSize("big"));
    // The rejected "big" leaves the 18 set before it in place; likewise an empty header size keeps
    // the default of 12.
    EXPECT_EQ(editor->Columns()[0].cloumn_font_size, 18);
    EXPECT_FALSE(editor->SetHeaderFontSize(""));
    EXPECT_EQ(editor->Table().Table_header_Font_size, 12);
}

}  // namespace
}  // namespace kav::editors::database
