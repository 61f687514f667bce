/*
 * Types counts into the cell split dialog, clicks OK and checks what a stand-alone message window
 * receives in the editor's place.
 */
#include "player/editors/celltable/split/split_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "player/editors/celltable/tests/run_modal.h"

#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {
namespace {

TEST(SplitForm, TypedCountsAreSentAsRowsAndColumns) {
    kav::win::MessageWindow editor;
    int rows = 0, columns = 0;
    // The counts are kept outside the handler, so they can be compared once the dialog has closed.
    editor.Bind(WM_GRID_SPLIT, [&](kav::win::WParam w, kav::win::LParam l) {
        rows = static_cast<int>(w);
        columns = static_cast<int>(l);
        return 0;
    });
    TFrm_Split form(editor.handle(), false);
    EXPECT_FALSE(form.TntCheckBox1->isEnabled());
    const int result = RunModal(form, [&] {
        form.SpinEdit2->setFocus();
        // Selecting the old value first makes the typed digit replace it. The two counts differ, 4
        // columns and 3 rows, so swapped parameters would show.
        form.SpinEdit2->selectAll();
        QTest::keyClicks(form.SpinEdit2, "4");
        form.SpinEdit1->setFocus();
        form.SpinEdit1->selectAll();
        QTest::keyClicks(form.SpinEdit1, "3");
        QTest::mouseClick(form.TntButton1, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
}

}  // namespace
}  // namespace kav::editors::celltable
