/*
 * Runs SelDbType without a form: the fixture's host records messages and returns a preset path in
 * place of real dialogs. The tests choose a kind by its index, set or browse for the input, press
 * Next Step through Button1Click, and then compare the result, the messages and the fields written
 * to the element. Separate checks pin the table of kinds and the helper that ends a folder path
 * with a separator.
 */
#include "player/editors/database/connection/sel_db_type.h"

#include <gtest/gtest.h>

#include "player/model/database/database_element.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

// home is declared before element because the element is constructed from a path inside it.
struct SelDbTypeTest : ::testing::Test {
    kav::testing::TempProgramFolder home;
    kav::model::TMDatabase element{home / "key"};
    std::vector<std::string> told;
    // Answer of both the file and the folder browser; nullopt plays a cancelled dialog.
    std::optional<std::string> chosen;
    SelDbType dialog{Host()};

    SelDbTypeHost Host() {
        SelDbTypeHost host;
        host.tell = [this](const std::string& text) { told.push_back(text); };
        host.chooseFile = [this](const std::string&, const std::string&) { return chosen; };
        host.chooseFolder = [this](const std::string&) { return chosen; };
        // Keeps a test short when a connection attempt gets no answer.
        host.limits.connectTimeoutSeconds = 2;
        return host;
    }
    // Same order as in the real dialog: the element is set first, then FormShow runs.
    void SetUp() override {
        dialog.seldatabase = &element;
        dialog.FormShow();
    }
};

// The row order matters as well as the contents, since the other tests pick kinds by number, for
// example 1 for SQLite and 5 for DBF.
TEST(DbKinds, FieldLayoutPerKind) {
    struct Row {
        const char* name;
        SourceKind source;
        bool login;
        const char* user;
        bool server;
        const char* host;
        bool port;
        bool dbVisible;
        bool dbEnabled;
    };
    const Row rows[] = {
        {"Access", SourceKind::File, true, nullptr, false, nullptr, false, false, false},
        {"SQLite", SourceKind::File, false, nullptr, false, nullptr, false, false, false},
        {"SQL Server", SourceKind::None, true, "sa", true, "localhost", true, true, true},
        {"MySQL", SourceKind::None, true, "root", true, "localhost", true, true, true},
        {"Oracle", SourceKind::None, true, "scott", true, "ORCL", false, true, false},
        {"DBF", SourceKind::Folder, false, nullptr, false, nullptr, false, false, false},
    };
    // Has to be an ASSERT: with fewer layouts than rows, the loop would index past the end.
    ASSERT_EQ(DbKindLayouts().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const DbKindLayout& k = DbKindLayouts()[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(k.name, rows[i].name);
        EXPECT_EQ(k.source, rows[i].source);
        EXPECT_EQ(k.loginEnabled, rows[i].login);
        // Compares first whether both sides have a default user, so a layout with an unexpected
        // one fails even where the row holds null.
        EXPECT_EQ(k.defaultUser == nullptr, rows[i].user == nullptr);
        if (rows[i].user) {
            EXPECT_STREQ(k.defaultUser, rows[i].user);
        }
        EXPECT_EQ(k.serverEnabled, rows[i].server);
        // A null host leaves the layout's default server unchecked.
        if (rows[i].host) {
            EXPECT_STREQ(k.defaultServer, rows[i].host);
        }
        EXPECT_EQ(k.portEnabled, rows[i].port);
        EXPECT_EQ(k.databaseVisible, rows[i].dbVisible);
        EXPECT_EQ(k.databaseEnabled, rows[i].dbEnabled);
        EXPECT_EQ(KindIndexOf(rows[i].name), static_cast<int32_t>(i));
    }
}

// Going from MySQL to SQL Server replaces the user with "sa" but keeps the typed password; going
// on to Access empties both password and server.
TEST_F(SelDbTypeTest, ServerKindsKeepThePasswordFileKindsClearIt) {
    dialog.cmb_DBstyleChange(3);
    dialog.SetPassword("typed");
    dialog.cmb_DBstyleChange(2);
    EXPECT_EQ(dialog.View().password, "typed");
    EXPECT_EQ(dialog.View().user, "sa");
    dialog.cmb_DBstyleChange(0);
    EXPECT_EQ(dialog.View().password, "");
    EXPECT_EQ(dialog.View().server, "");
    EXPECT_TRUE(dialog.View().sourceVisible);
}

TEST_F(SelDbTypeTest, DbfFolderGetsATrailingSeparatorRootStays) {
    EXPECT_EQ(WithTrailingSeparator("/data/dbf"), "/data/dbf/");
    EXPECT_EQ(WithTrailingSeparator("/data/dbf/"), "/data/dbf/");
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    dialog.cmb_DBstyleChange(5);
    chosen = "/srv/tables";
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.View().source, "/srv/tables/");
    chosen.reset();  // cancelled: the field stays
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.View().source, "/srv/tables/");
}

// Kinds 0, 1 and 5 fail on a path that does not exist, kinds 2 and 3 on the empty database name.
// Oracle, kind 4, has its own test because it skips this check. told is cleared on each turn so
// that exactly one message is expected per kind.
TEST_F(SelDbTypeTest, MissingInputKeepsTheDialogOpen) {
    for (int kind : {0, 1, 2, 3, 5}) {
        dialog.cmb_DBstyleChange(kind);
        dialog.SetSource((home / "missing").string());
        dialog.SetDatabase("");
        told.clear();
        EXPECT_EQ(dialog.Button1Click(), NextStep::StayOpen) << kind;
        EXPECT_EQ(told, std::vector<std::string>{"The database information is incorrect!"});
    }
}

TEST_F(SelDbTypeTest, OracleIsTestedWithoutInputCheckAndFails) {
    // Set to true beforehand, so the false expected below proves that the failed test resets it.
    // The empty provider name shows that no settings were stored.
    element.FFirstConnect = true;
    dialog.cmb_DBstyleChange(4);
    EXPECT_EQ(dialog.Button1Click(), NextStep::Failed);
    EXPECT_EQ(told, std::vector<std::string>{"Datebase Connect fail!"});
    EXPECT_FALSE(element.FFirstConnect);
    EXPECT_TRUE(element.FProviderName.empty());
}

TEST_F(SelDbTypeTest, SqliteFileConnectsAndIsStored) {
    kav::model::testing::MakeGoodsSqlite(home / "goods.db", 3);
    dialog.cmb_DBstyleChange(1);
    chosen = (home / "goods.db").string();
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.Button1Click(), NextStep::Connected);
    EXPECT_TRUE(element.FFirstConnect);
    EXPECT_EQ(element.FProviderName, "SQLite");
    EXPECT_EQ(element.FDatabase, *chosen);
    EXPECT_TRUE(told.empty());
}

TEST_F(SelDbTypeTest, BrokenFileFailsAndCancelClearsTheFlag) {
    // The file exists, so it passes the input check and only the connection test can reject it;
    // hence Failed and not StayOpen.
    kav::testing::WriteFileText(home / "junk.db", "not a database at all, just text");
    dialog.cmb_DBstyleChange(1);
    dialog.SetSource((home / "junk.db").string());
    EXPECT_EQ(dialog.Button1Click(), NextStep::Failed);
    EXPECT_FALSE(element.FFirstConnect);
    // The failure has already left the flag false, so it is raised by hand to show that Cancel
    // clears it too.
    element.FFirstConnect = true;
    dialog.Button2Click();
    EXPECT_FALSE(element.FFirstConnect);
}

}  // namespace
}  // namespace kav::editors::database
