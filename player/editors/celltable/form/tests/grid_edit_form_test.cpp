#include "player/editors/celltable/form/grid_edit_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <QToolButton>
#include "player/editors/celltable/tests/run_modal.h"

#include "platform/win/gettext.h"
#include "player/editors/celltable/newtable/new_table_form.h"
#include "player/foundation/richtext/rich_document.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::celltable {
namespace {

// Clicks into cell (row, column) of the view's table as the operator would.
void ClickCell(TfrmGridEdit& form, int row, int column) {
    QTextTable* table = form.editor().table();
    ASSERT_NE(table, nullptr);
    const QRect caret = form.RVE()->cursorRect(table->cellAt(row, column).firstCursorPosition());
    QTest::mouseClick(form.RVE()->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(2, 0));
}

TEST(GridEditForm, NewTableTypingAndCloseWriteTheDocument) {
    kav::testing::TempDir dir;
    kav::win::ScriptedPrompter prompter;
    TfrmGridEdit form(prompter);
    form.editor().ed_FileName = (dir / "t.orvg").string();
    form.editor().ed_CaptionName = "Table1";
    form.editor().ed_showwidth = 128;
    form.editor().ed_showheight = 64;
    const int result = RunModal(form, [&] {
        EXPECT_EQ(form.windowTitle(), "Table1");
        EXPECT_EQ(form.StatusPanel[1]->text(), "Header Count=0");
        // "New": the dialog answers 4 columns and 2 rows.
        QTimer::singleShot(0, &form, [] {
            auto* dialog = dynamic_cast<TFrm_New*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SpinEdit1->selectAll();
            QTest::keyClicks(dialog->SpinEdit1, "4");
            dialog->SpinEdit2->selectAll();
            QTest::keyClicks(dialog->SpinEdit2, "2");
            QTest::mouseClick(dialog->TntButton1, Qt::LeftButton);
        });
        QTest::mouseClick(form.Button("TntToolB_NewTable"), Qt::LeftButton);
        ClickCell(form, 1, 2);
        EXPECT_EQ(form.StatusPanel[2]->text(), "row:2 col:3");
        QTest::keyClicks(form.RVE(), "hello");
        form.close();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    kav::foundation::RichDocument saved;
    ASSERT_TRUE(saved.LoadHtmlFile(dir / "t.orvg"));
    QTextTable* table = FirstTable(saved.document());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(CellText(*table, 1, 2), "hello");
}

// A screen whose preview pipe nobody serves: "Not connected" once when the editor is shown, and the
// operator goes on editing the table.
TEST(GridEditForm, UnreachablePreviewPipeIsReportedOnceAndEditingGoesOn) {
    kav::testing::TempDir dir;
    kav::win::ScriptedPrompter prompter;
    TfrmGridEdit form(prompter);
    form.editor().ed_FileName = (dir / "t.orvg").string();
    form.editor().ed_showwidth = 128;
    form.editor().ed_showheight = 64;
    form.ed_appwinhn = 0x7A5E0002;  // no renderer of that window serves a pipe
    const int result = RunModal(form, [&] {
        ASSERT_EQ(prompter.asked().size(), 1u);
        ClickCell(form, 0, 0);
        QTest::keyClicks(form.RVE(), "still");
        form.close();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const auto asked = prompter.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Not connected");
    QTextTable* table = form.editor().table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellText(*table, 0, 0), "still");
}

TEST(GridEditForm, TypingOutsideACellChangesNothing) {
    kav::testing::TempDir dir;
    kav::win::ScriptedPrompter prompter;
    TfrmGridEdit form(prompter);
    form.editor().ed_FileName = (dir / "t.orvg").string();
    const int result = RunModal(form, [&] {
        // Below the table: the caret goes to the paragraph after it.
        QWidget* viewport = form.RVE()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(4, viewport->height() - 4));
        ASSERT_EQ(form.editor().caret().currentTable(), nullptr);
        EXPECT_EQ(form.StatusPanel[2]->text(), "Must be edited in the table");
        QTest::keyClicks(form.RVE(), "zz");
        EXPECT_FALSE(form.editor().document().toPlainText().contains("zz"));
        form.close();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(dir / "t.orvg"));
}

}  // namespace
}  // namespace kav::editors::celltable

namespace kav::editors::celltable {
namespace {

// Bold typed text: the toggle follows the caret into it and out of it again.
TEST(GridEditForm, StyleTogglesFollowTheCaret) {
    kav::testing::TempDir dir;
    kav::win::ScriptedPrompter prompter;
    TfrmGridEdit form(prompter);
    form.editor().ed_FileName = (dir / "t.orvg").string();
    const int result = RunModal(form, [&] {
        ClickCell(form, 0, 0);
        QTest::mouseClick(form.Button("TntToolB_FontBold"), Qt::LeftButton);
        QTest::keyClicks(form.RVE(), "B");
        ClickCell(form, 1, 1);
        EXPECT_FALSE(form.Button("TntToolB_FontBold")->isChecked());
        QTextCursor inBold = form.editor().table()->cellAt(0, 0).lastCursorPosition();
        form.RVE()->setTextCursor(inBold);
        EXPECT_TRUE(form.Button("TntToolB_FontBold")->isChecked());
        QTest::keyClick(form.cmbFontSize->lineEdit(), Qt::Key_A);  // not a digit: dropped
        EXPECT_FALSE(form.cmbFontSize->currentText().contains('a'));
        form.close();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    kav::foundation::RichDocument saved;
    ASSERT_TRUE(saved.LoadHtmlFile(dir / "t.orvg"));
    QTextCursor bold = FirstTable(saved.document())->cellAt(0, 0).lastCursorPosition();
    EXPECT_GE(bold.charFormat().fontWeight(), QFont::Bold);
}

// The font box names the family the cells type in, also one this computer lacks ("Tahoma" here), both
// as the editor opens and with the caret in a cell.
TEST(GridEditForm, FontBoxNamesTheTypingFamily) {
    kav::testing::TempDir dir;
    kav::win::ScriptedPrompter prompter;
    TfrmGridEdit form(prompter);
    form.editor().ed_FileName = (dir / "t.orvg").string();
    form.editor().ed_showwidth = 128;
    form.editor().ed_showheight = 64;
    RunModal(form, [&] {
        EXPECT_EQ(form.cmbFont->currentText().toStdString(), "Tahoma");
        ClickCell(form, 1, 1);
        EXPECT_EQ(form.cmbFont->currentText().toStdString(), "Tahoma");
        ClickCell(form, 0, 2);
        QTest::keyClicks(form.RVE(), "x");
        EXPECT_EQ(form.cmbFont->currentText().toStdString(), "Tahoma");
        form.close();
    });
}

// In the languages with the longest captions the editor as it opens fits a 1280 x 800 desktop, and
// every button of its tool bars is shown whole inside it.
TEST(GridEditForm, ToolBarsFitTheDesktopInEveryLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    for (const char* language : {"en", "de", "ru"}) {
        kav::win::SetTranslationLanguage(language);
        kav::testing::TempDir dir;
        kav::win::ScriptedPrompter prompter;
        TfrmGridEdit form(prompter);
        form.editor().ed_FileName = (dir / "t.orvg").string();
        form.editor().ed_showwidth = 256;
        form.editor().ed_showheight = 112;
        int buttons = 0;
        RunModal(form, [&] {
            EXPECT_LE(form.width(), 1280) << language;
            EXPECT_LE(form.height(), 800) << language;
            for (const QToolButton* button : form.findChildren<QToolButton*>()) {
                if (!button->isVisibleTo(&form) || button->text().isEmpty()) continue;
                ++buttons;
                const QRect inForm(button->mapTo(&form, QPoint(0, 0)), button->size());
                EXPECT_TRUE(form.rect().contains(inForm)) << language << ": " << button->text().toStdString();
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
            form.close();
        });
        EXPECT_GE(buttons, 20) << language;
    }
    kav::win::SetTranslationLanguage("en");
}

}  // namespace
}  // namespace kav::editors::celltable
