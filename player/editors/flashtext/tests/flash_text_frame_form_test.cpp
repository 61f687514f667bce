/*
 * Runs the whole path once with real widgets: a click on New opens the modal editor, a timer types
 * and closes it, and the result is checked in the form, the element and the files on disk.
 */
#include "player/editors/flashtext/flash_text_frame_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "player/editors/flashtext/flash_text_list.h"
#include "player/model/core/element_container.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/flashtext/tests/blinto_for_tests.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::flashtext {
namespace {

// As a new user would: "New/Open Text" on an empty flash-text area, the welcome text replaced by a
// typed line while the preview plays, an effect chosen, the editor closed; the item is listed with its
// list file, its effect and its cache picture.
TEST(TframFlashTextForm, TypedTextReachesTheListAndThePicture) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterFlashTextKind(factory);
    // Declared before the form, so the area outlives the frame bound to it. Its 200 x 64 is the
    // size the editor's preview must have.
    kav::model::TElementContainer area("flashtext", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 200, 64,
                                       factory);
    kav::win::ScriptedPrompter prompter;
    FlashTextFrameWiring wiring;
    wiring.base.playSize = [] { return QSize(256, 128); };
    TframFlashText frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.cbStunt->count(), 73);
    EXPECT_FALSE(frame.sbtnEdit->isEnabled());

    bool typed = false;
    // Scheduled before the click, because the click does not return until the editor closes; the
    // timer fires inside the editor's own event loop.
    QTimer::singleShot(800, &frame, [&] {
        TFrm_FlashTextEdit* editor = frame.OpenEditorWindow();
        // A failed ASSERT leaves just this lambda, so typed stays false and the check after the
        // click stops the test.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Memo1->toPlainText(), "Welcome to use Vodiv Aver");
        EXPECT_EQ(editor->cmb_speed->count(), 32);
        EXPECT_EQ(editor->flashView->size(), QSize(200, 64));
        EXPECT_FALSE(editor->flashView->pixmap().isNull());
        // With everything selected, the first key replaces the welcome text.
        editor->Memo1->selectAll();
        QTest::keyClicks(editor->Memo1, "Grand opening");
        editor->cmb_stunt->setCurrentIndex(12);
        typed = true;
        editor->close();
    });
    QTest::mouseClick(frame.sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    ASSERT_EQ(frame.LstBoxText->count(), 1);
    EXPECT_EQ(frame.LstBoxText->item(0)->text(), "Text1");
    EXPECT_TRUE(frame.sbtnEdit->isEnabled());
    EXPECT_EQ(frame.cbStunt->currentIndex(), 12);

    // The reference cast throws if the new element is of another kind.
    auto& item = dynamic_cast<kav::model::TMFlashText&>(*area.ElementList.front().element);
    EXPECT_EQ(item.Stunt(), 12);
    // The list stores the typed line with a closing CR LF.
    EXPECT_EQ(ReadFlashTextList(item.RealFileName())["TextList"], "Grand opening\r\n");
    EXPECT_TRUE(std::filesystem::exists(item.PicturePath()));
}

}  // namespace
}  // namespace kav::editors::flashtext
