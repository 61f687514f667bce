#include "player/editors/clockframe/clock_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <tuple>
#include <vector>

#include "player/editors/framebase/frame_messages.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::clockframe {
namespace {

// As a new user would: a new clock area switched to the digital page, two of its three items
// unticked (the third will not go), a tiny font size typed, the date nudged on the dial.
TEST(TUFramTimeNForm, DigitalPageKeepsOneItemAndRaisesTinyFonts) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterClockKind(factory);
    kav::model::TElementContainer area("datetime", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64,
                                       factory);
    int previews = 0;
    kav::editors::framebase::FrameMainHost base;
    base.playSize = [] { return QSize(256, 128); };
    TUFramTimeN frame(base,
                      [&](const kav::render::canvas::sdatetimeInfo&, kav::model::TElement*) { ++previews; });
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& clock = dynamic_cast<kav::model::TMDateTimeN&>(*area.ElementList[0].element);
    EXPECT_EQ(frame.timeFormat[0]->count(), 20);

    frame.cmbtimestyle->setCurrentIndex(2);
    EXPECT_EQ(clock.FDisplayMode, 2);
    EXPECT_EQ(frame.RzPageControl1->currentIndex(), 2);
    for (QCheckBox* box : frame.timeItem)
        QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(clock.FShowYMD);
    EXPECT_FALSE(clock.FShowWeek);
    EXPECT_TRUE(clock.FShowHNS);
    EXPECT_TRUE(frame.timeItem[2]->isChecked());
    EXPECT_FALSE(frame.timeFormat[0]->isEnabled());

    frame.SpinEdit4->setFocus();
    frame.SpinEdit4->selectAll();
    QTest::keyClicks(frame.SpinEdit4, "5");
    QTest::keyClick(frame.SpinEdit4, Qt::Key_Return);
    EXPECT_EQ(frame.SpinEdit4->value(), 7);
    EXPECT_EQ(clock.FTimeFont.size, 7);

    // The dial: the date shown and moved right twice, then left three times.
    frame.cmbtimestyle->setCurrentIndex(0);
    QTest::mouseClick(frame.tntchk_AreaClock_YMD, Qt::LeftButton);
    EXPECT_TRUE(clock.FBShowDate);
    frame.tntcomb_AreaClock_unitstyle->setCurrentIndex(1);
    frame.SpedBtn_right->click();
    frame.SpedBtn_right->click();
    for (int i = 0; i < 3; ++i)
        frame.SpedBtn_left->click();
    EXPECT_EQ(clock.FDateLabelX, 0);
    EXPECT_FALSE(clock.FAutoReset);
}

// The transparency popup's answers reach the owner window: style 1 is the background's and rebuilds
// the area's pages, any other style is the area's and only redraws it.
TEST(TUFramTimeNForm, TransparencyAnswersAreReportedToTheOwner) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterClockKind(factory);
    kav::model::TElementContainer area("datetime", 2, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64,
                                       factory);
    kav::win::MessageWindow owner;
    std::vector<std::tuple<int32_t, int, int>> reports;
    owner.Bind(kav::editors::framebase::WM_AREA_PROPERTIES, [&](kav::win::WParam, kav::win::LParam lParam) {
        const auto& rec = *reinterpret_cast<const kav::editors::framebase::TAreaUpdateRec*>(lParam);
        reports.emplace_back(rec.area, rec.changeBackground, rec.changeFile);
        return kav::win::LResult{0};
    });
    kav::editors::framebase::FrameMainHost base;
    base.ownerWindow = [&owner] { return owner.handle(); };
    TUFramTimeN frame(base, {});
    frame.addcontent(&area, "Program1", 0, 2);
    auto& clock = dynamic_cast<kav::model::TMDateTimeN&>(*area.ElementList.at(0).element);
    ASSERT_EQ(reports.size(), 1u);  // the selection

    using kav::editors::framebase::WM_GAUGE_VALUE;
    kav::win::SendMessage(frame.base().Handle(), WM_GAUGE_VALUE, 1, 30);
    EXPECT_EQ(clock.FBackground.FBkAlpha, 30);
    kav::win::SendMessage(frame.base().Handle(), WM_GAUGE_VALUE, 2, 80);
    EXPECT_EQ(area.Alpha(), 80);
    EXPECT_EQ(clock.FBackground.FBkAlpha, 30);
    EXPECT_EQ(reports, (std::vector<std::tuple<int32_t, int, int>>{{1, 0, 0}, {1, 0, 1}, {1, 0, 0}}));
}

}  // namespace
}  // namespace kav::editors::clockframe
