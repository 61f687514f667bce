#include "player/editors/database/connection/sel_db_type_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/win/gettext.h"
#include "player/editors/celltable/tests/run_modal.h"
#include "player/model/database/database_element.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

// As a new user would: SQLite chosen, the file's path typed, "Next Step" pressed; the dialog
// closes and the element holds the connection.
TEST(TfrmSelDbTypeForm, TypedSqliteFileConnects) {
    kav::testing::TempProgramFolder home;
    kav::model::testing::MakeGoodsSqlite(home / "goods.db", 2);
    kav::model::TMDatabase element(home / "key");
    kav::win::ScriptedPrompter prompter;
    TfrmSelDbType form(prompter);
    form.dialog().seldatabase = &element;
    bool acted = false;
    const int result = kav::editors::celltable::RunModal(form, [&] {
        EXPECT_FALSE(form.cmb_dbname->isVisible());
        form.cmb_DBstyle->setCurrentIndex(1);
        EXPECT_FALSE(form.edt_user->isEnabled());
        QTest::keyClicks(form.edt_source, QString::fromStdString((home / "goods.db").string()));
        acted = true;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    ASSERT_TRUE(acted);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(element.FFirstConnect);
    EXPECT_EQ(element.FProviderName, "SQLite");
    EXPECT_EQ(element.FDatabase, (home / "goods.db").string());
    EXPECT_TRUE(prompter.asked().empty());
}

// "Next Step" for SQL Server without a database name asks for it and keeps the dialog open.
TEST(TfrmSelDbTypeForm, MissingDatabaseNameKeepsItOpen) {
    kav::testing::TempProgramFolder home;
    kav::model::TMDatabase element(home / "key");
    kav::win::ScriptedPrompter prompter;
    TfrmSelDbType form(prompter);
    form.dialog().seldatabase = &element;
    bool stillOpen = false;
    const int result = kav::editors::celltable::RunModal(form, [&] {
        form.cmb_DBstyle->setCurrentIndex(2);
        EXPECT_EQ(form.edt_user->text(), "sa");
        EXPECT_TRUE(form.cmb_dbname->isEnabled());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        stillOpen = form.isVisible();
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "The database information is incorrect!");
    EXPECT_FALSE(element.FFirstConnect);
}

// The source box of the file kinds (Access, SQLite, dBase folder) shows a usual path whole beside its
// caption, which is much longer in some languages, and the dialog stays on a 1280-pixel desktop.
TEST(TfrmSelDbTypeForm, SourceBoxShowsAPathWholeInEveryLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    for (const char* language : {"en", "de", "ru"}) {
        kav::win::SetTranslationLanguage(language);
        for (const int kind : {0, 1, 5}) {
            kav::win::ScriptedPrompter prompter;
            TfrmSelDbType form(prompter);
            kav::editors::celltable::RunModal(form, [&] {
                form.cmb_DBstyle->setCurrentIndex(kind);
                kav::testing::PumpPending();
                SCOPED_TRACE(std::string(language) + " " + form.lblSource->text().toStdString());
                EXPECT_TRUE(form.edt_source->isVisible());
                EXPECT_GE(form.edt_source->width(),
                          form.edt_source->fontMetrics().horizontalAdvance("/home/operator/Project/shop.db"));
                EXPECT_LE(form.width(), 1280);
                QTest::mouseClick(form.Button2, Qt::LeftButton);
            });
        }
    }
    kav::win::SetTranslationLanguage("en");
}

}  // namespace
}  // namespace kav::editors::database
