/*
 * Checks that the property form turns typed input into the right grid record. Each form test opens
 * the form on chosen starting values, runs it modally with a script of keys and clicks, and then
 * inspects the record that the editor window received. The clamp for the header count is also
 * tested without a form.
 */
#include "player/editors/celltable/property/property_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "player/editors/celltable/tests/run_modal.h"

namespace kav::editors::celltable {
namespace {

struct EditorWindow {
    EditorWindow() {
        window.Bind(WM_GRID_PROPERTY, [this](kav::win::WParam, kav::win::LParam l) {
            // The whole record is copied here because the sender's record is a local that is gone
            // once its method returns.
            rec = *reinterpret_cast<const TGridPropertyRec*>(l);
            ++count;
            return 0;
        });
    }
    kav::win::MessageWindow window;
    // The fields start at -1 so that a 0 sent by the dialog can be told from a field that was
    // never written.
    TGridPropertyRec rec{-1, -1, -1, -1};
    int count = 0;
};

TEST(PropertyDialog, HeaderClamp) {
    EXPECT_EQ(PropertyDialog::ClampHeaderText("5"), "0");  // not 2
    EXPECT_EQ(PropertyDialog::ClampHeaderText(""), "0");
    EXPECT_EQ(PropertyDialog::ClampHeaderText("2"), "2");
}

TEST(PropertyForm, LineWidthAndHeaderWithSizesOfTheSelectedCell) {
    EditorWindow editor;
    // The values are row height, column width, line-width index and header count, so this cell is
    // 20 high and 41 wide.
    TFrm_Property form(editor.window.handle(), {20, 41, 0, 0});
    EXPECT_TRUE(form.spedt_cwidth->isEnabled());
    const int result = RunModal(form, [&] {
        form.TntToolB_GridLineWidth->setCurrentIndex(2);  // "3"
        form.SpinEdit2->setFocus();
        form.SpinEdit2->selectAll();
        QTest::keyClicks(form.SpinEdit2, "5");
        EXPECT_EQ(form.SpinEdit2->text(), "0");
        // The box holds one character, so the 0 must be selected for the next digit to replace it.
        form.SpinEdit2->selectAll();
        QTest::keyClicks(form.SpinEdit2, "1");
        form.spedt_cwidth->setFocus();
        form.spedt_cwidth->selectAll();
        // The first key leaves 6, below the minimum of 8, but the spin box accepts it as
        // unfinished input until the 0 makes it 60.
        QTest::keyClicks(form.spedt_cwidth, "60");
        QTest::mouseClick(form.TntButton1, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(editor.count, 1);
    EXPECT_EQ(editor.rec.GridLineWidth, 2);
    EXPECT_EQ(editor.rec.HeaderCount, 1);
    EXPECT_EQ(editor.rec.gridcolwidth, 60);
    EXPECT_EQ(editor.rec.gridrowheight, 20);
}

TEST(PropertyForm, HeaderCountIsRetypedAfterBackspace) {
    struct Case {
        const char* typed;  // after Backspace erased the shown count
        int32_t expected;
    };
    // An untouched empty box is sent as 0, and 3 is above the limit and becomes 0 as well.
    for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"", 0}, Case{"3", 0}}) {
        SCOPED_TRACE(c.typed);
        EditorWindow editor;
        TFrm_Property form(editor.window.handle(), {20, 41, 0, 0});
        RunModal(form, [&] {
            form.SpinEdit2->setFocus();
            // The cursor goes to the end without selecting, so Backspace erases the one digit
            // before it.
            form.SpinEdit2->end(false);
            QTest::keyClick(form.SpinEdit2, Qt::Key_Backspace);
            QTest::keyClicks(form.SpinEdit2, c.typed);
            QTest::mouseClick(form.TntButton1, Qt::LeftButton);
        });
        ASSERT_EQ(editor.count, 1);
        EXPECT_EQ(editor.rec.HeaderCount, c.expected);
    }
}

TEST(PropertyForm, WithoutASelectedCellTheSizesAreDisabledAndZero) {
    EditorWindow editor;
    TFrm_Property form(editor.window.handle(), {0, 0, 1, 2});
    EXPECT_FALSE(form.spedt_cwidth->isEnabled());
    EXPECT_FALSE(form.Spedt_rheight->isEnabled());
    EXPECT_EQ(form.SpinEdit2->text(), "2");
    RunModal(form, [&] { QTest::mouseClick(form.TntButton1, Qt::LeftButton); });
    // The disabled boxes hold their minimums, 8 and 10, so these zeros show that OK does not send
    // what the boxes contain.
    EXPECT_EQ(editor.rec.gridcolwidth, 0);
    EXPECT_EQ(editor.rec.gridrowheight, 0);
    EXPECT_EQ(editor.rec.GridLineWidth, 1);
}

}  // namespace
}  // namespace kav::editors::celltable
