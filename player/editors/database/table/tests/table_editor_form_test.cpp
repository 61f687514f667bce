/*
 * Drives the table editor dialog through its real widgets and checks the saved JSON or the texts
 * on the buttons. Run() blocks in a modal event loop, so the first test queues its steps on timers
 * beforehand, and the custom query dialog, which blocks in turn, is served by a further timer
 * queued from within those steps. The second test only constructs the form, once for each
 * language, after switching the translation. That language outlasts the form, so the test sets it
 * back to English.
 */
#include "player/editors/database/table/table_editor_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include "platform/win/gettext.h"
#include "player/editors/celltable/tests/run_modal.h"
#include "player/editors/database/table/tests/editor_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

// As a new user would: a custom query typed into its dialog and OK pressed, the first column
// renamed, "Save" pressed; the table file holds both.
TEST(TfrmSelDbEditForm, TypedCustomQueryAndColumnNameAreSaved) {
    kav::testing::TempProgramFolder home;
    testing::MakeShopSqlite(home / "shop.db");
    kav::model::TMDatabase element;
    testing::PointAt(element, "SQLite", (home / "shop.db").string());
    kav::win::ScriptedPrompter prompter;
    TfrmSelDbEdit form(prompter);
    form.editor().FMdatabase = &element;
    form.editor().db_FileName = home / "temp" / "t.odbf";

    // ASSERT_ inside a lambda leaves only that lambda, so this flag tells the test body that the
    // steps in the inner dialog were reached.
    bool typed = false;
    const auto act = [&] {
        ASSERT_EQ(form.Cmb_tablelist->count(), 2);
        EXPECT_EQ(form.ListBox_FieldItem->count(), 4);
        // Queued before trigger(), which does not return until the custom query dialog has closed.
        // The timer fires inside that dialog's own event loop.
        QTimer::singleShot(0, &form, [&] {
            TfrmCustomSql* dialog = form.OpenCustomSqlWindow();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Edit1->text(), "Manual-1");
            EXPECT_FALSE(dialog->Button3->isEnabled());
            QTest::keyClicks(dialog->Memo1, "select Qty, Name from goods");
            typed = true;
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
        form.actAdd->trigger();
        EXPECT_EQ(form.Cmb_tablelist->currentText(), "Manual-1");
        ASSERT_EQ(form.ListBox_FieldItem->count(), 2);
        // Selecting the text first makes the typing replace the name "Qty" instead of adding to
        // it.
        form.Edit6->selectAll();
        QTest::keyClicks(form.Edit6, "Amount");
        QTest::mouseClick(form.Button3, Qt::LeftButton);
    };
    QTimer::singleShot(0, &form, act);
    // Ends the modal loop if a step above stops before Save; Run() then returns -1 and the test
    // fails instead of hanging. The cast is needed because done() is protected in the form but
    // public in QDialog; the call is virtual and still reaches the form's override.
    QTimer::singleShot(10000, &form, [&form] { static_cast<QDialog&>(form).done(-1); });
    EXPECT_EQ(form.Run(), QDialog::Accepted);
    ASSERT_TRUE(typed);

    const auto root = nlohmann::ordered_json::parse(kav::testing::ReadFileText(home / "temp" / "t.odbf"));
    EXPECT_EQ(root["TableList"][0]["Table_CustomSql_list"][0]["Table_CustomSql_Item"],
              "Manual-1=select Qty, Name from goods");
    // This index counts within the custom queries only: the entry is third in the combo box, after
    // two tables, yet first in its own list, hence 0.
    EXPECT_EQ(root["TableList"][0]["Table_CustomSqlId"], 0);
    // Renaming changes the displayed name alone; the id stays the field name from the query.
    EXPECT_EQ(root["CloumnList"][0]["Cloumn_Id"], "Qty");
    EXPECT_EQ(root["CloumnList"][0]["Cloumn_Name"], "Amount");
}

// The column order buttons, whose catalog keys are Chinese, speak the operator's language.
TEST(TfrmSelDbEditForm, ColumnOrderButtonsShowTheLanguageChosen) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    struct Row {
        const char* language;
        const char* up;
        const char* down;
    };
    for (const Row& row : {Row{"en", "Up", "Down"}, Row{"de", "Nach oben", "Nach unten"},
                           Row{"ru", "Вверх", "Вниз"}, Row{"zh_cn", "上移", "下移"}}) {
        kav::win::SetTranslationLanguage(row.language);
        kav::win::ScriptedPrompter prompter;
        const TfrmSelDbEdit form(prompter);
        EXPECT_EQ(form.sbtnMoveUp->text().toStdString(), row.up) << row.language;
        EXPECT_EQ(form.sbtnMoveDown->text().toStdString(), row.down) << row.language;
    }
    // Later tests in the same process would otherwise see Chinese texts.
    kav::win::SetTranslationLanguage("en");
}

}  // namespace
}  // namespace kav::editors::database
