#include "player/editors/singlelinevti/vertical_line_frame.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include <filesystem>

#include "player/editors/textedit/singleline_editor.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::singlelinevti {
namespace {

using kav::editors::singleline::SingleLineEditRequest;
using kav::editors::singleline::SingleLineFrameHost;
using kav::model::TElementContainer;
using kav::model::TMSingleLine;

class VerticalLineFrameTest : public ::testing::Test {
  protected:
    VerticalLineFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterSingleLineKind(factory);
        area = std::make_unique<TElementContainer>("singletextvti", 1, 0, "Program1", "{prog}", "Area1", 0, 0,
                                                   32, 128, factory);
        SingleLineFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        host.openEditor = [this](const SingleLineEditRequest& request) {
            requests.push_back(request);
            kav::editors::textedit::SingleLineEditor editor;
            editor.vertical = true;
            editor.ed_FileName = request.fileName;
            editor.ed_showwidth = request.showwidth;
            editor.ed_showheight = request.showheight;
            editor.ed_align = request.align;
            editor.ed_stunt = request.stunt;
            editor.Show("DejaVu Sans");
            QTextCursor(&editor.document()).insertText("Up");
            editor.Close();
        };
        host.confirmSameSettings = [] { return true; };
        frame = std::make_unique<VerticalLineFrame>(std::move(host));
        frame->addcontent(area.get());
    }
    TMSingleLine& Line(int index) {
        return dynamic_cast<TMSingleLine&>(*area->ElementList[static_cast<size_t>(index)].element);
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<VerticalLineFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<SingleLineEditRequest> requests;
};

TEST_F(VerticalLineFrameTest, EffectListIsRandomTheTransitionsAndTwoScrolls) {
    ASSERT_EQ(kav::foundation::SharedTransitionList().transitions.size(), 28u);
    const std::vector<std::string> names = frame->EffectNames();
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names.front(), "Random");
    EXPECT_EQ(names[1], kav::foundation::SharedTransitionList().transitions[0].TransitionName);
    EXPECT_EQ(names[25], "Continuous moving upward");
    EXPECT_EQ(names[26], "Continuous moving downward");
}

TEST_F(VerticalLineFrameTest, NewItemsAreVerticalAndTheEditorGetsAlignmentAndEffect) {
    frame->sbtnNewClick();
    ASSERT_EQ(area->ElementList.size(), 1u);
    EXPECT_TRUE(Line(0).Vertical());
    EXPECT_EQ(Line(0).FileName(), "Subtitle1");
    EXPECT_TRUE(std::filesystem::exists(Line(0).PackPath()));
    frame->DirectionChange(26);
    frame->PositionChange(2);
    frame->sbtnEditClick();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].stunt, 26);
    EXPECT_EQ(requests[1].align, 2);
    EXPECT_EQ(requests[1].showwidth, 32);
    EXPECT_EQ(requests[1].showheight, 128);
}

TEST_F(VerticalLineFrameTest, ScrollsUseEightStepSpeedsTransitionsSixteenAndAHold) {
    frame->sbtnNewClick();
    struct Case {
        int effect;
        bool scrollSpeeds;
        bool alignment;
        bool hold;
        int interval;
    };
    for (const Case& c : {Case{26, true, false, false, 1}, Case{3, false, true, true, 10},
                          Case{25, true, false, false, 1}, Case{0, false, true, true, 10}}) {
        frame->DirectionChange(c.effect);
        EXPECT_EQ(frame->View().continuousSpeed, c.scrollSpeeds) << c.effect;
        EXPECT_EQ(frame->View().positionEnabled, c.alignment) << c.effect;
        EXPECT_EQ(frame->View().holdEnabled, c.hold) << c.effect;
        EXPECT_EQ(Line(0).Interval(), c.interval) << c.effect;
    }
    frame->SpeedChange(12);  // from the sixteen-step list
    EXPECT_EQ(Line(0).Speed(), 12);
}

TEST_F(VerticalLineFrameTest, EveryItemKeepsItsOwnEffectWhateverHeadToTailSays) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->CBallconnectClick(true);
    EXPECT_TRUE(area->Headtail());
    frame->SelectItem(1);
    EXPECT_FALSE(frame->View().playSettingsLocked);
    frame->SelectItem(0);
    frame->DirectionChange(25);
    EXPECT_EQ(Line(0).Direction(), 25);
    EXPECT_EQ(Line(1).Direction(), 0);
}

TEST_F(VerticalLineFrameTest, SameModeCopiesTheStuntToo) {
    frame->sbtnNewClick();
    frame->sbtnNewClick();
    frame->SelectItem(0);
    Line(0).SetStunt(7);
    frame->DirectionChange(26);
    frame->SbtnSamestClick();
    EXPECT_EQ(Line(1).Stunt(), 7);
    EXPECT_EQ(Line(1).Direction(), 26);
    EXPECT_EQ(Line(1).Interval(), 1);
}

}  // namespace
}  // namespace kav::editors::singlelinevti
