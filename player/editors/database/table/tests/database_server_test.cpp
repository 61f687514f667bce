// The connection dialog and the table editor against a real MariaDB server that the test starts in a
// temporary folder on a loopback port.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "player/editors/database/connection/sel_db_type.h"
#include "player/editors/database/table/tests/editor_fixture.h"
#include "player/model/databasetable/table_source.h"
#include "player/model/databasetable/tests/mariadb_server.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

using kav::model::testing::MariaDbServer;

// One server is shared by the whole suite: the static members outlive the single tests, while
// `home` is a plain member, so each test gets a fresh folder. `skipWhy` carries a failed start or
// setup from SetUpTestSuite to every SetUp.
struct MariaDbEditors : ::testing::Test {
    static inline std::unique_ptr<MariaDbServer> server;
    static inline std::string skipWhy;

    static void SetUpTestSuite() {
        server = std::make_unique<MariaDbServer>();
        if (!server->Start(skipWhy)) return;
        std::vector<std::string> setup{"CREATE DATABASE shop", "USE shop"};
        for (auto& s : kav::model::testing::GoodsStatements(10))
            setup.push_back(s);
        // The doubled backtick stands for one backtick, so the table is really called odd`name.
        // The query list must double it again to select from it.
        setup.push_back("CREATE TABLE `odd``name` (a INTEGER)");
        // The view must stay out of the query list: TableFileRoundTrips expects two queries, one
        // for each table.
        setup.push_back("CREATE VIEW cheap AS SELECT * FROM goods");
        setup.push_back("CREATE USER 'viewer'@'127.0.0.1' IDENTIFIED BY 'pw-1'");
        // MySQL shows an account only the databases it has some privilege on, so this grant is
        // what lets "shop" appear in the list read as viewer.
        setup.push_back("GRANT SELECT, DELETE ON shop.* TO 'viewer'@'127.0.0.1'");
        if (!server->Admin(setup)) skipWhy = "could not set up the shop database";
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so no test touches a server that is
        // not ready.
        if (!skipWhy.empty()) GTEST_SKIP() << skipWhy;
    }

    kav::testing::TempProgramFolder home;
};

// Access chosen with a file, then MySQL: the databases are listed and the test connects with the
// MySQL database name, not the Access file.
TEST_F(MariaDbEditors, ConnectionDialogListsAndConnects) {
    kav::testing::WriteFileText(home / "old.mdb", "x");
    kav::model::TMDatabase element;
    std::vector<std::string> told;
    SelDbTypeHost host;
    host.tell = [&](const std::string& text) { told.push_back(text); };
    SelDbType dialog(host);
    dialog.seldatabase = &element;
    dialog.FormShow();
    dialog.SetSource((home / "old.mdb").string());
    // Index 3 selects MySQL, as the provider name checked below confirms. The user name "root" is
    // already there before SetUser is called.
    dialog.cmb_DBstyleChange(3);
    EXPECT_EQ(dialog.View().user, "root");
    dialog.SetServer("127.0.0.1");
    dialog.SetPort(server->port());
    dialog.SetUser("viewer");
    dialog.SetPassword("pw-1");
    // The list is read from the server, so address, port and account are filled in first.
    dialog.cmb_dbnameDropDown();
    const auto& names = dialog.View().databases;
    EXPECT_NE(std::find(names.begin(), names.end(), "shop"), names.end());
    dialog.SetDatabase("shop");
    EXPECT_EQ(dialog.Button1Click(), NextStep::Connected);
    EXPECT_TRUE(element.FFirstConnect);
    EXPECT_EQ(element.FProviderName, "MySQL");
    EXPECT_EQ(element.FDatabase, "shop");
    EXPECT_EQ(element.FPassword, "pw-1");
    EXPECT_TRUE(told.empty());

    // The same dialog tries again after a success: the failure has to turn FFirstConnect back to
    // false, and `told`, empty until now, holds just the one message.
    dialog.SetPassword("wrong");
    EXPECT_EQ(dialog.Button1Click(), NextStep::Failed);
    EXPECT_FALSE(element.FFirstConnect);
    EXPECT_EQ(told, std::vector<std::string>{"Datebase Connect fail!"});
}

// The table file written for a MariaDB table reads back into the same editor state, keeps the
// password sealed and plays the table's rows.
TEST_F(MariaDbEditors, TableFileRoundTrips) {
    kav::model::TMDatabase element;
    testing::PointAt(element, "MySQL", "shop", "127.0.0.1", server->port(), "viewer", "pw-1");
    const auto file = home / "temp" / "m.odbf";
    SelDbEditHost host;
    auto editor = std::make_unique<SelDbEdit>(host);
    editor->FMdatabase = &element;
    editor->db_FileName = file;
    ASSERT_TRUE(editor->FormShow());
    EXPECT_EQ(editor->Queries(),
              (std::vector<std::string>{"select * from `goods`", "select * from `odd``name`"}));
    ASSERT_EQ(editor->Columns().size(), 4u);
    EXPECT_EQ(editor->Columns()[0].cloumn_jsontype, "string");
    EXPECT_EQ(editor->Columns()[2].cloumn_jsontype, "integer");
    // Switching to the table with one column and back has to load the four goods columns again,
    // and these are the ones the saved file must hold.
    editor->Cmb_tablelistChange(1);
    EXPECT_EQ(editor->Columns().size(), 1u);
    editor->Cmb_tablelistChange(0);
    editor->SaveClick();
    // With the first editor gone, its query and columns can reach the second one only through the
    // file.
    editor.reset();

    const std::string text = kav::testing::ReadFileText(file);
    EXPECT_EQ(text.find("pw-1"), std::string::npos);
    const auto root = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(root["ProgramVersion"], "3.0");
    EXPECT_EQ(root["FileStyle"], "DATABASE");
    EXPECT_EQ(root["TableList"].size(), 1u);
    EXPECT_EQ(root["CloumnList"].size(), 4u);

    SelDbEdit again(host);
    again.ed_mode = TableEditMode::Edit;
    again.FMdatabase = &element;
    again.db_FileName = file;
    ASSERT_TRUE(again.FormShow());
    EXPECT_EQ(again.SelectedQuery(), 0);
    EXPECT_EQ(again.Table().Table_connect_Password, "pw-1");
    // Comparing whole texts demands that nothing changes on the way through the file, including
    // the order of keys and the stored form of the password.
    EXPECT_EQ(again.createdbjson(), text);

    kav::model::TvDatabase play;
    // The player gets a file name and an area but no element, so connection, password and query
    // must all come from the file. The 10 rows are those made by GoodsStatements(10).
    play.TableFilename = file;
    play.TableAreaW = 300;
    play.TableAreaH = 100;
    play.readdbfile();
    play.gettabledataPlay();
    EXPECT_TRUE(play.TableinitConnect);
    EXPECT_EQ(play.RowCount(), 10);
}

}  // namespace
}  // namespace kav::editors::database
