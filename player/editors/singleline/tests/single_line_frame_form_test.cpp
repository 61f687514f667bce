/*
 * Drives the real form with simulated mouse, keyboard and drop events and checks the area's
 * elements as well as the controls. The editor is modal, so each test that opens it first arms a
 * timer, which fires inside the editor's own event loop, acts on the editor and closes it. Only
 * then does the click or drop that opened it return.
 */
#include "player/editors/singleline/single_line_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "player/editors/textedit/page_editor_form.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/ink.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::singleline {
namespace {

// As a new user would: New on an empty subtitle area, a line typed into the editor, the editor
// closed; the item is listed and its played page shows the text. Then "Direct show" from the list.
TEST(TframSingleLineForm, TypedSubtitleReachesThePackAndDirectShowHolds) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterSingleLineKind(factory);
    kav::model::TElementContainer area("singletext", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 32,
                                       factory);
    kav::win::ScriptedPrompter prompter;
    SingleLineFrameWiring wiring;
    // Set before the wiring is moved into the form; the test keeps no copy of it.
    wiring.base.playSize = [] { return QSize(256, 128); };
    std::vector<QByteArray> previews;
    wiring.preview = [&](const QByteArray& png) {
        previews.push_back(png);
        return true;
    };
    TframSingleLine frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The area is still empty, so there is nothing to edit, but the three effects are already
    // listed.
    EXPECT_FALSE(frame.sbtnedit->isEnabled());
    EXPECT_EQ(frame.cbDirection->count(), 3);

    bool typed = false;
    // Armed before the click, which does not return while the editor is open. A failed ASSERT
    // leaves only this lambda, so `typed` tells the test body whether the whole callback ran.
    QTimer::singleShot(100, &frame, [&] {
        auto* editor = frame.OpenEditorWindow();
        ASSERT_NE(editor, nullptr);
        // The area is 160 wide and has no border or rotation set, so the editor gets the full
        // width.
        EXPECT_EQ(editor->editor().ed_showwidth, 160);
        QTest::keyClicks(editor->rve, "Scrolling news");
        typed = true;
        // Leaving through reject() still keeps the item and its text, as the checks on the list
        // and the pack show.
        editor->reject();
    });
    QTest::mouseClick(frame.sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    EXPECT_FALSE(previews.empty());
    ASSERT_EQ(frame.LstBoxSingelText->count(), 1);
    EXPECT_EQ(frame.LstBoxSingelText->item(0)->text(), "Subtitle1");
    EXPECT_TRUE(frame.sbtnedit->isEnabled());

    auto& line = dynamic_cast<kav::model::TMSingleLine&>(*area.ElementList.front().element);
    QImage page;
    ASSERT_TRUE(kav::foundation::LoadPackPagePng(line.PackPath(), 1, page));
    EXPECT_EQ(kav::testing::OpaqueRowBands(page), 1);

    // A new item moves left, and a moving effect offers no hold time.
    EXPECT_FALSE(frame.SpEdtDelay->isEnabled());
    // Index 2 is "Direct show". Its hold of 10 counts half seconds, which makes five seconds, and
    // the speed list closes because nothing moves.
    frame.cbDirection->setCurrentIndex(2);
    EXPECT_EQ(line.Direction(), 2);
    EXPECT_EQ(line.Interval(), 10);
    EXPECT_TRUE(frame.SpEdtDelay->isEnabled());
    EXPECT_EQ(frame.SpEdtDelay->value(), 10);
    EXPECT_FALSE(frame.cbSpeed->isEnabled());

    // Head-to-tail asks first; Cancel leaves it off.
    prompter.Queue(kav::win::PromptResult::Cancel);
    // The click ticks the box before the question is asked, so the area's flag and the tick are
    // checked separately: the form has to take the tick back.
    QTest::mouseClick(frame.CBallconnect, Qt::LeftButton);
    EXPECT_FALSE(area.Headtail());
    EXPECT_FALSE(frame.CBallconnect->isChecked());
}

// A dropped text file opens the editor on it and lists a new item; two files at once are ignored.
TEST(TframSingleLineForm, DroppedTextFileBecomesAnItem) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterSingleLineKind(factory);
    kav::model::TElementContainer area("singletext", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 32,
                                       factory);
    kav::win::ScriptedPrompter prompter;
    SingleLineFrameWiring wiring;
    wiring.base.playSize = [] { return QSize(256, 128); };
    wiring.preview = [](const QByteArray&) { return true; };
    TframSingleLine frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    const auto file = home / "news.txt";
    kav::testing::WriteFileText(file, "Dropped news");

    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // The mime data lives on the stack, which is enough because the event is handled before
        // the lambda returns. The cast is needed because event() is public in QObject but
        // protected in QWidget.
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Delivered straight to the frame: outside a drag the application routes drops nowhere.
        static_cast<QObject&>(frame).event(&event);
    };
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    // No timer is armed yet, so an editor opened by mistake here would stay open and block the
    // test.
    drop({url, url});
    EXPECT_EQ(frame.LstBoxSingelText->count(), 0);

    QString imported;
    // Reads the editor's text before closing it, to show that the file's content was loaded and
    // not just its name passed on.
    QTimer::singleShot(100, &frame, [&] {
        auto* editor = frame.OpenEditorWindow();
        ASSERT_NE(editor, nullptr);
        imported = editor->rve->toPlainText();
        editor->reject();
    });
    // Returns after the timer has closed the editor, so `imported` is filled by the time it is
    // compared.
    drop({url});
    EXPECT_EQ(imported, "Dropped news");
    EXPECT_EQ(frame.LstBoxSingelText->count(), 1);
}

}  // namespace
}  // namespace kav::editors::singleline
