#include "player/editors/mediaframe/media_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "player/editors/mediadialogs/media_url_dialog_form.h"
#include "player/editors/mediaframe/tests/media_fixtures.h"
#include "player/foundation/shared/transition_list.h"
#include "player/mainwindow/editing/canvas_messages.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"
#include "testing/typed_into_box.h"

namespace kav::editors::mediaframe {
namespace {

using kav::model::TMPicText;

// What each test starts from: a program folder, the media files a user adds, an area of `type`
// ("picandtext" or "video") with the picture kind registered, and the frame's wiring for a 256 x 128
// screen.
struct MediaArea {
    explicit MediaArea(const char* type)
        : area(type, 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64, Registered(factory)) {
        kav::foundation::LoadTransitionList();
        wiring.base.playSize = [] { return QSize(256, 128); };
    }
    static kav::model::ElementFactory& Registered(kav::model::ElementFactory& factory) {
        kav::model::RegisterPictureKind(factory);
        return factory;
    }
    kav::testing::TempProgramFolder home;
    kav::testing::TempDir sources;
    const testing::MediaFixtures files = testing::WriteMediaFixtures(sources.path());
    kav::model::ElementFactory factory;
    kav::model::TElementContainer area;
    kav::win::ScriptedPrompter prompter;
    MediaFrameWiring wiring;
};

// As a new user would: files added through "Add Files" and one dropped from the desktop land in the
// list and the area; choosing the text file and pressing Bold lays its pages out in bold.
TEST(TframFileForm, AddDropAndBoldText) {
    MediaArea m("picandtext");
    const testing::MediaFixtures& files = m.files;
    kav::model::TElementContainer& area = m.area;
    kav::win::ScriptedPrompter& prompter = m.prompter;
    MediaFrameWiring& wiring = m.wiring;
    std::vector<std::pair<bool, bool>> reports;
    wiring.reportChange = [&](bool bk, bool file) { reports.emplace_back(bk, file); };
    kav::win::MessageWindow owner;
    std::vector<kav::mainwindow::TAreaStuntMsg> effects;
    owner.Bind(kav::mainwindow::kMsgAreaEffectChanged, [&](kav::win::WParam, kav::win::LParam lParam) {
        effects.push_back(*reinterpret_cast<const kav::mainwindow::TAreaStuntMsg*>(lParam));
        return kav::win::LResult{0};
    });
    wiring.base.ownerWindow = [&] { return owner.handle(); };
    TframFile frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_FALSE(frame.sbtnvstream->isVisible());
    EXPECT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Empty));

    frame.chooseFiles = [&] { return std::vector<std::filesystem::path>{files.png, files.txt}; };
    QTest::mouseClick(frame.sbtnAdd, Qt::LeftButton);
    ASSERT_EQ(frame.lstboxPicText->count(), 2);
    EXPECT_EQ(frame.lstboxPicText->item(1)->text(), "notes.txt");
    EXPECT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Picture));
    // A new speed of the picture's enter effect goes to the running picture preview.
    frame.cbpicspeed->setCurrentIndex(4);
    ASSERT_EQ(effects.size(), 1U);
    EXPECT_EQ(effects[0].area, 0);
    EXPECT_EQ(effects[0].speed, 14);
    EXPECT_EQ(effects[0].effect, 19);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(files.gif.string()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.lstboxPicText->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.lstboxPicText->viewport(), &drop);
    ASSERT_EQ(area.ElementList.size(), 3U);
    EXPECT_EQ(frame.lstboxPicText->currentRow(), 2);
    EXPECT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Gif));

    const QRect textRow = frame.lstboxPicText->visualItemRect(frame.lstboxPicText->item(1));
    QTest::mouseClick(frame.lstboxPicText->viewport(), Qt::LeftButton, {}, textRow.center());
    EXPECT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Text));
    ASSERT_TRUE(frame.Txt_sbtnB->isVisible());
    auto& text = dynamic_cast<TMPicText&>(*area.ElementList[1].element);
    const auto before = std::filesystem::last_write_time(text.CacheFile());
    reports.clear();
    QTest::mouseClick(frame.Txt_sbtnB, Qt::LeftButton);
    EXPECT_TRUE(text.FTxt_Bold);
    EXPECT_TRUE(frame.Txt_sbtnB->isChecked());
    EXPECT_GE(std::filesystem::last_write_time(text.CacheFile()), before);
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

// A streaming item as a new user adds one to a video area: the dialog takes a name and an address, and
// the item shows them; a second one cancelled in the dialog disappears.
TEST(TframFileForm, StreamingItemThroughTheDialog) {
    MediaArea m("video");
    kav::model::TElementContainer& area = m.area;
    kav::win::ScriptedPrompter& prompter = m.prompter;
    MediaFrameWiring& wiring = m.wiring;
    std::vector<std::string> probed;
    wiring.streamProbe = [&](const std::string& address, kav::foundation::Out_mediaInfo& info) {
        probed.push_back(address);
        info.width = 640;
        info.height = 360;
        info.duration = 65'000'000;
        return true;
    };
    TframFile frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_TRUE(frame.sbtnvstream->isVisible());

    bool typed = false;
    QTimer::singleShot(50, &frame, [&] {
        auto* dialog =
            dynamic_cast<kav::editors::mediadialogs::TFrm_editmeidaurl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->edtName->selectAll();
        QTest::keyClicks(dialog->edtName, "Lobby");
        QTest::keyClicks(dialog->edturl, "rtsp://192.168.1.20/live");
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        typed = true;
    });
    QTest::mouseClick(frame.sbtnvstream, Qt::LeftButton);
    ASSERT_TRUE(typed);
    EXPECT_EQ(probed, std::vector<std::string>{"rtsp://192.168.1.20/live"});
    ASSERT_EQ(area.ElementList.size(), 1U);
    auto& stream = dynamic_cast<TMPicText&>(*area.ElementList[0].element);
    EXPECT_EQ(stream.FRealFileName, "rtsp://192.168.1.20/live");
    EXPECT_EQ(stream.FURLDuartion, "00:01:05");
    EXPECT_EQ(frame.lstboxPicText->item(0)->text(), "Lobby");
    EXPECT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Stream));
    EXPECT_EQ(frame.edtName->text(), "Lobby");
    EXPECT_FALSE(frame.dtp_durationurl->isEnabled());  // read from the stream

    QTimer::singleShot(50, &frame, [&] {
        auto* dialog =
            dynamic_cast<kav::editors::mediadialogs::TFrm_editmeidaurl*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    });
    QTest::mouseClick(frame.sbtnvstream, Qt::LeftButton);
    EXPECT_EQ(area.ElementList.size(), 1U);
    EXPECT_EQ(frame.lstboxPicText->count(), 1);
}

// The picture cut as typed: "Picture Cut" on a 1920 x 1080 video starts with its top left quarter; a
// width of 10 with Enter shows the width up to the right edge and stores nothing; the up arrows step
// inside the video and store.
TEST(TframFileForm, PictureCutTypedAndStepped) {
    MediaArea m("video");
    const testing::MediaFixtures& files = m.files;
    kav::model::TElementContainer& area = m.area;
    kav::win::ScriptedPrompter& prompter = m.prompter;
    MediaFrameWiring& wiring = m.wiring;
    wiring.probe = [](const std::filesystem::path&, int32_t, int32_t, kav::foundation::Out_mediaInfo& info) {
        info.width = 1920;
        info.height = 1080;
        info.duration = 240'000'000;
        QImage frame(1920, 1080, QImage::Format_RGB32);
        frame.fill(Qt::blue);
        return frame;
    };
    TframFile frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.chooseFiles = [&] { return std::vector<std::filesystem::path>{files.video}; };
    QTest::mouseClick(frame.sbtnAdd, Qt::LeftButton);
    ASSERT_EQ(area.ElementList.size(), 1U);
    auto& video = dynamic_cast<TMPicText&>(*area.ElementList[0].element);
    ASSERT_TRUE(frame.Panel3->isVisible());
    EXPECT_EQ(frame.Edit2->text(), "00:04:00");

    QTest::mouseClick(frame.Chb_videocrop, Qt::LeftButton, {}, QPoint(8, frame.Chb_videocrop->height() / 2));
    ASSERT_TRUE(video.FFileCrop);
    EXPECT_EQ(frame.edt_w->value(), 960);
    EXPECT_EQ(frame.edt_h->value(), 540);
    EXPECT_EQ(video.FFileCrop_w, 960);

    frame.edt_w->setFocus();
    frame.edt_w->selectAll();
    QTest::keyClicks(frame.edt_w, "10");
    QTest::keyClick(frame.edt_w, Qt::Key_Return);
    EXPECT_EQ(frame.edt_w->value(), 1920);
    EXPECT_EQ(video.FFileCrop_w, 960);

    // The left edge steps against the width the edit shows: with 1920 there is no room.
    frame.edt_x->setFocus();
    QTest::keyClick(frame.edt_x, Qt::Key_Up);
    EXPECT_EQ(frame.edt_x->value(), 0);
    frame.edt_y->setFocus();
    QTest::keyClick(frame.edt_y, Qt::Key_Up);
    EXPECT_EQ(video.FFileCrop_y, 1);
    EXPECT_EQ(frame.edt_y->value(), 1);
}

// The time cut of a four-minute video takes digits typed after a click into a part, counted with
// Enter; the playing preview's progress meanwhile leaves the half-typed box as it stands. Each case
// starts with "Time Cut" ticked and the end typed as 0:04:00.
TEST(TframFileForm, TimeCutTypedWhileThePreviewPlays) {
    const struct {
        const char* box;
        int pos;            // the first character of the part clicked in "0:00:00" or "0:04:00"
        const char* first;  // typed before the progress comes in
        const char* rest;   // and after
        const char* start;
        const char* end;
    } cases[] = {
        {"dtp_starttime", 2, "01", "30", "00:01:30", "00:04:00"},
        {"dtp_endtime", 2, "02", "45", "00:00:00", "00:02:45"},
        {"dtp_endtime", 5, "1", "5", "00:00:00", "00:04:00"},  // 0:04:15 lies after the video's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.first + c.rest);
        MediaArea m("video");
        m.wiring.probe = [](const std::filesystem::path&, int32_t, int32_t,
                            kav::foundation::Out_mediaInfo& info) {
            info.width = 320;
            info.height = 180;
            info.duration = 240'000'000;
            QImage frame(320, 180, QImage::Format_RGB32);
            frame.fill(Qt::blue);
            return frame;
        };
        TframFile frame(m.prompter, std::move(m.wiring));
        frame.addcontent(&m.area, "Program1", 0, 1);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.chooseFiles = [&] { return std::vector<std::filesystem::path>{m.files.video}; };
        QTest::mouseClick(frame.sbtnAdd, Qt::LeftButton);
        ASSERT_EQ(m.area.ElementList.size(), 1U);
        auto& video = dynamic_cast<TMPicText&>(*m.area.ElementList[0].element);
        QTest::mouseClick(frame.Chb_timerange, Qt::LeftButton, {},
                          QPoint(8, frame.Chb_timerange->height() / 2));
        ASSERT_TRUE(video.Fvideorange);
        kav::testing::TypeIntoBox(frame.dtp_endtime, 2, QStringLiteral("04"), true);
        ASSERT_EQ(video.FVideoend, "00:04:00");

        auto* box = frame.findChild<QTimeEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        frame.Edt_volue->setFocus();
        kav::testing::TypeIntoBox(box, c.pos, QString::fromLatin1(c.first));
        frame.OnPreviewProgress(5'000'000, 240'000'000);
        QTest::keyClicks(box, QString::fromLatin1(c.rest));
        QTest::keyClick(box, Qt::Key_Enter);
        EXPECT_EQ(video.FVideostart, c.start);
        EXPECT_EQ(video.FVideoend, c.end);
        EXPECT_EQ(frame.dtp_starttime->time(), QTime::fromString(QString::fromLatin1(c.start), "HH:mm:ss"));
        EXPECT_EQ(frame.dtp_endtime->time(), QTime::fromString(QString::fromLatin1(c.end), "HH:mm:ss"));
    }
}

// A text file whose font is not installed shows "Tahoma" in the font box, also where "Tahoma" is missing
// too, as on most Linux systems; a new size typed with Enter keeps that family in the item instead of
// the one the box showed before, which was the first family of the system's list.
TEST(TframFileForm, TextFileFontNotInstalledStaysTahoma) {
    MediaArea m("picandtext");
    const testing::MediaFixtures& files = m.files;
    kav::model::TElementContainer& area = m.area;
    kav::win::ScriptedPrompter& prompter = m.prompter;
    MediaFrameWiring& wiring = m.wiring;
    TframFile frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.chooseFiles = [&] { return std::vector<std::filesystem::path>{files.png, files.txt}; };
    QTest::mouseClick(frame.sbtnAdd, Qt::LeftButton);
    ASSERT_EQ(area.ElementList.size(), 2U);
    auto& text = dynamic_cast<TMPicText&>(*area.ElementList[1].element);
    text.FTxt_Fontname = "Kav Missing Family";
    ASSERT_FALSE(QFontDatabase::families().contains("Kav Missing Family"));
    const QRect textRow = frame.lstboxPicText->visualItemRect(frame.lstboxPicText->item(1));
    QTest::mouseClick(frame.lstboxPicText->viewport(), Qt::LeftButton, {}, textRow.center());
    ASSERT_EQ(frame.pages->currentIndex(), static_cast<int>(MediaPage::Text));
    EXPECT_EQ(frame.sbtnTextfontname->currentText().toStdString(), "Tahoma");

    frame.sbtnTextfontsize->setFocus();
    frame.sbtnTextfontsize->selectAll();
    QTest::keyClicks(frame.sbtnTextfontsize, "14");
    QTest::keyClick(frame.sbtnTextfontsize, Qt::Key_Return);
    EXPECT_EQ(text.FTxt_Fontsize, 14);
    EXPECT_EQ(text.FTxt_Fontname, "Tahoma");
    EXPECT_EQ(frame.sbtnTextfontname->currentText().toStdString(), "Tahoma");
}

}  // namespace
}  // namespace kav::editors::mediaframe
