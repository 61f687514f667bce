/*
 * Drives a DigitKeyFilter with simulated key clicks inside a modal dialog, so that the filter, the
 * line edit and the dialog all get their turn at each key. Each case builds a fresh TwoBoxes, acts
 * in RunModal's callback and checks text, focus or result once the dialog has ended.
 */
#include "player/editors/celltable/widgets/digit_key_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "player/editors/celltable/tests/run_modal.h"

namespace kav::editors::celltable {
namespace {

// A dialog with two number boxes, the first filtered as the table editor's forms filter theirs.
struct TwoBoxes {
    TwoBoxes() {
        auto* layout = new QVBoxLayout(&dialog);
        first = new QLineEdit(QStringLiteral("12"), &dialog);
        second = new QLineEdit(&dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        // The filter becomes a child of `first`, so nothing has to delete it. No extra keys are
        // allowed and the empty callback means that key releases do nothing more.
        new DigitKeyFilter(first, {}, {});
    }
    QDialog dialog;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

struct EditCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int cursor;  // where the caret stands before the key
    const char* expected;
};

TEST(DigitKeyFilter, TypingKeepsDigitsAndTheEditingKeysWork) {
    const EditCase cases[] = {
        {"a digit is typed", Qt::Key_3, Qt::NoModifier, 2, "123"},
        {"a letter is dropped", Qt::Key_X, Qt::NoModifier, 2, "12"},
        {"Backspace erases", Qt::Key_Backspace, Qt::NoModifier, 2, "1"},
        {"Delete erases", Qt::Key_Delete, Qt::NoModifier, 0, "2"},
        {"Ctrl+A selects all, so a digit replaces it", Qt::Key_A, Qt::ControlModifier, 2, "7"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBoxes boxes;
        RunModal(boxes.dialog, [&] {
            boxes.first->setFocus();
            boxes.first->setCursorPosition(c.cursor);
            QTest::keyClick(boxes.first, c.key, c.modifiers);
            // Selecting leaves the text unchanged, so a following digit makes it visible: with
            // "12" selected, typing 7 leaves "7".
            if (c.modifiers & Qt::ControlModifier) QTest::keyClick(boxes.first, Qt::Key_7);
            boxes.dialog.accept();
        });
        EXPECT_EQ(boxes.first->text(), c.expected);
    }
}

TEST(DigitKeyFilter, TabLeavesTheBoxAndEscapeClosesTheDialog) {
    TwoBoxes boxes;
    QWidget* focusAfterTab = nullptr;
    const int result = RunModal(boxes.dialog, [&] {
        // A failed ASSERT leaves just this lambda; the dialog then stays open until RunModal's
        // timeout ends it with -1, and the checks below fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&boxes.dialog));
        boxes.first->setFocus();
        QTest::keyClick(boxes.first, Qt::Key_Tab);
        focusAfterTab = QApplication::focusWidget();
        boxes.first->setFocus();
        QTest::keyClick(boxes.first, Qt::Key_Escape);
    });
    EXPECT_EQ(focusAfterTab, boxes.second);
    // Rejected is 0, which tells a close by Escape from the timeout's -1.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(boxes.first->text(), "12");
}

TEST(DigitKeyFilter, PastingIsRefused) {
    QApplication::clipboard()->setText(QStringLiteral("34"));
    // With an empty clipboard the test would pass without proving anything.
    ASSERT_EQ(QApplication::clipboard()->text(), "34");
    TwoBoxes boxes;
    RunModal(boxes.dialog, [&] {
        boxes.first->setFocus();
        boxes.first->setCursorPosition(2);
        QTest::keyClick(boxes.first, Qt::Key_V, Qt::ControlModifier);
        boxes.dialog.accept();
    });
    EXPECT_EQ(boxes.first->text(), "12");
}

}  // namespace
}  // namespace kav::editors::celltable
