#include "player/editors/singlelinevti/vertical_line_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "player/editors/textedit/page_editor_form.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/ink.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::singlelinevti {
namespace {

// As a new user would: the vertical frame on an empty area, "New/Open Subtitle", a word typed into
// the vertical editor, the editor closed; then a downward scroll chosen from the effect list.
TEST(TframSingleLineVtiForm, TypedColumnIsPackedAndScrollsShowTheirSpeeds) {
    kav::testing::TempProgramFolder home;
    kav::foundation::LoadTransitionList();
    kav::model::ElementFactory factory;
    kav::model::RegisterSingleLineKind(factory);
    kav::model::TElementContainer area("singletextvti", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 32, 128,
                                       factory);
    kav::win::ScriptedPrompter prompter;
    kav::editors::singleline::SingleLineFrameWiring wiring;
    wiring.base.playSize = [] { return QSize(256, 256); };
    wiring.preview = [](const QByteArray&) { return true; };
    TframSingleLineVti frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.cbDirection->count(), 27);
    EXPECT_FALSE(frame.CBallconnect->isVisible());

    bool typed = false;
    QTimer::singleShot(100, &frame, [&] {
        auto* editor = dynamic_cast<kav::editors::textedit::TFrm_edittxtsVti*>(frame.OpenEditorWindow());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->editor().vertical);
        QTest::keyClicks(editor->rve, "Tall");
        typed = true;
        editor->reject();
    });
    QTest::mouseClick(frame.sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    ASSERT_EQ(frame.LstBoxSingelText->count(), 1);
    auto& line = dynamic_cast<kav::model::TMSingleLine&>(*area.ElementList.front().element);
    EXPECT_TRUE(line.Vertical());
    QImage page;
    ASSERT_TRUE(kav::foundation::LoadPackPagePng(line.PackPath(), 1, page));
    EXPECT_FALSE(kav::testing::InkBounds(page, kav::testing::InkRule::Opaque).isEmpty());

    EXPECT_TRUE(frame.cbspeed_normal->isVisible());
    frame.cbDirection->setCurrentIndex(26);
    EXPECT_EQ(line.Direction(), 26);
    EXPECT_TRUE(frame.cbSpeed->isVisible());
    EXPECT_EQ(frame.cbSpeed->count(), 8);
    EXPECT_FALSE(frame.cbspeed_normal->isVisible());
    EXPECT_FALSE(frame.cmbposition->isEnabled());
}

}  // namespace
}  // namespace kav::editors::singlelinevti
