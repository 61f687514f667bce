/*
 * Checks the new-table dialog in two stages: the text clamps on their own, then the whole form
 * driven by simulated keys and clicks. Each form test creates an editor window, passes its handle
 * to the form and runs the form modally with a script of input. The window's handler stores the
 * received counts, and the test compares them once the modal run has ended.
 */
#include "player/editors/celltable/newtable/new_table_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "player/editors/celltable/tests/run_modal.h"

#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {
namespace {

// Stands for the editor's window: records what the dialog sends.
struct EditorWindow {
    EditorWindow() {
        window.Bind(WM_GRID_NEW, [this](kav::win::WParam w, kav::win::LParam l) {
            columns = static_cast<int>(w);
            rows = static_cast<int>(l);
            ++count;
            return 0;
        });
    }
    kav::win::MessageWindow window;
    int columns = 0, rows = 0, count = 0;
};

TEST(NewTableDialog, KeyReleaseClamps) {
    struct Case {
        const char* typed;
        const char* columns;
        const char* rows;
    };
    // The two limits differ: 11 is cut to 10 as a column count but kept as a row count, while
    // empty text gives 3 for both.
    const Case cases[] = {{"", "3", "3"}, {"150", "10", "100"}, {"11", "10", "11"}, {"7", "7", "7"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NewTableDialog::ClampColumnsText(c.typed), c.columns) << c.typed;
        EXPECT_EQ(NewTableDialog::ClampRowsText(c.typed), c.rows) << c.typed;
    }
}

TEST(NewTableForm, TypedRowsAreClampedAndSentOnOk) {
    EditorWindow editor;
    TFrm_New form(editor.window.handle());
    const int result = RunModal(form, [&] {
        form.SpinEdit2->setFocus();
        form.SpinEdit2->selectAll();
        // The digits that remain form 150, which is above the row limit, so the box ends at 100.
        QTest::keyClicks(form.SpinEdit2, "1x50");  // the letter is dropped
        EXPECT_EQ(form.SpinEdit2->text(), "100");
        form.SpinEdit1->setFocus();
        form.SpinEdit1->selectAll();
        QTest::keyClick(form.SpinEdit1, Qt::Key_Backspace);
        EXPECT_EQ(form.SpinEdit1->text(), "3");  // an empty column box becomes 3
        QTest::mouseClick(form.TntButton1, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Both counts travel in a single message, so a count of 2 would mean that OK had sent twice.
    EXPECT_EQ(editor.count, 1);
    EXPECT_EQ(editor.rows, 100);
    EXPECT_EQ(editor.columns, 3);
}

TEST(NewTableForm, CancelSendsNothing) {
    EditorWindow editor;
    TFrm_New form(editor.window.handle());
    const int result = RunModal(form, [&] { QTest::mouseClick(form.TntButton2, Qt::LeftButton); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(editor.count, 0);
}

}  // namespace
}  // namespace kav::editors::celltable
