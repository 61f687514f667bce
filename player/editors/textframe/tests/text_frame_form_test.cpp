/*
 * Plays a whole user session against the real form and editor window: create a text item, type two
 * lines, close the editor, and read the finished page back from the item's page pack.
 */
#include "player/editors/textframe/text_frame_form.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "player/editors/textedit/page_editor_form.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/text/text_element.h"
#include "testing/ink.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::textframe {
namespace {

using kav::testing::OpaqueRowBands;

// As a new user would: New on an empty text area, two lines typed into the editor, the editor
// closed; the page the player plays shows both lines.
TEST(TframTextForm, TwoTypedLinesReachThePlayedPage) {
    kav::testing::TempProgramFolder home;
    kav::foundation::LoadTransitionList();
    kav::model::ElementFactory factory;
    kav::model::RegisterTextKind(factory);
    kav::model::TElementContainer area("text", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64, factory);
    kav::win::ScriptedPrompter prompter;
    TextFrameWiring wiring;
    wiring.base.playSize = [] { return QSize(256, 128); };
    TframText frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_FALSE(frame.sbtnEdit->isEnabled());

    bool typed = false;
    // The timer is armed before the click because the click does not return until the editor is
    // closed. The typing therefore has to run from the event loop while the click is still being
    // handled.
    QTimer::singleShot(100, &frame, [&] {
        auto* editor = dynamic_cast<kav::editors::textedit::TFrm_edittxtf*>(frame.OpenEditorWindow());
        // A failed ASSERT leaves only this lambda. `typed` then stays false, and the check after
        // the click ends the test.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->rve, "First line");
        QTest::keyClick(editor->rve, Qt::Key_Return);
        QTest::keyClicks(editor->rve, "Second");
        typed = true;
        editor->reject();
    });
    QTest::mouseClick(frame.sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    ASSERT_EQ(frame.LstBoxText->count(), 1);
    EXPECT_EQ(frame.LstBoxText->item(0)->text(), "Text1");
    EXPECT_TRUE(frame.sbtnEdit->isEnabled());

    auto& text = dynamic_cast<kav::model::TMText&>(*area.ElementList.front().element);
    QImage page;
    ASSERT_TRUE(kav::foundation::LoadPackPagePng(text.PackPath(), 1, page));
    EXPECT_EQ(page.size(), QSize(160, 64));
    // Two separate bands of inked rows mean that the Return key really split the text. A single
    // line, or two lines drawn over each other, would give one band.
    EXPECT_EQ(OpaqueRowBands(page), 2);
}

}  // namespace
}  // namespace kav::editors::textframe
