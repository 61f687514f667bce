// Media areas as the operator makes them: a picture area shows the media frame on its page, "Add
// Files" imports a picture into the area and the display effect box edits it; a video area shares the
// same frame, now with the streaming button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/mediaframe/file_threads.h"
#include "player/editors/mediaframe/media_frame_form.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"
#include "player/render/canvas/screen_canvas.h"
#include "player/render/canvas/video_preview.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowMediaFrameTest, PictureAreaImportsAndEditsThroughItsFrame) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddPicture1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("picandtext"));
    auto* frame = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->lstboxPicText->count(), 0);
    EXPECT_FALSE(frame->sbtnvstream->isVisibleTo(frame));

    const std::filesystem::path picture = h.folder / "photo.png";
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    frame->chooseFiles = [&] { return std::vector<std::filesystem::path>{picture}; };
    frame->sbtnAdd->click();
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& item = dynamic_cast<kav::model::TMPicText&>(*area.ElementList[0].element);
    EXPECT_EQ(item.FFileStyle, kav::model::kPicPicture);
    EXPECT_TRUE(std::filesystem::exists(item.CacheFile()));
    EXPECT_EQ(frame->lstboxPicText->item(0)->text(), "photo.png");

    frame->cbEffection->setCurrentIndex(1);
    EXPECT_EQ(item.FEffection, 1);

    // A video area uses the same frame, with the streaming button.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddVideo1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("picandtext"));
    EXPECT_EQ(testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"), frame);
    EXPECT_EQ(frame->lstboxPicText->count(), 0);
    EXPECT_TRUE(frame->sbtnvstream->isVisibleTo(frame));

    // The edited screen's preview reports (message 4032) move the frame's time and bar; a report
    // carrying another screen's tag does not.
    const int32_t tag = w.playWindows().gscreenrender(0)->ftagid();
    kav::render::canvas::TPreviewPositionMsg record{tag + 1, 30'000'000, 120'000'000};
    const auto send = [&] {
        kav::win::SendMessage(w.Handle(), kav::foundation::kMsgPreviewPosition, 0,
                              reinterpret_cast<kav::win::LParam>(&record));
    };
    send();
    EXPECT_EQ(frame->frame().View().video.position, 0);
    record.tag = tag;
    send();
    EXPECT_EQ(frame->frame().View().video.time, "00:00:30");
    EXPECT_EQ(frame->frame().View().video.position, 25);
}

// A change of an item's file settings reaches the main window, which rebuilds the item's page cache
// once before the canvas redraws the area.
TEST(MainWindowMediaFrameTest, FileSettingChangeRebuildsTheCacheOnce) {
    testing::MainWindowHarness h(1);
    int rebuilds = 0;
    h.customize = [&](MainWindowServices& services) {
        services.rebuildPageCache = [&](kav::model::TElementContainer& area) {
            ++rebuilds;
            kav::editors::mediaframe::RunChangefileThread(area);
        };
    };
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddPicture1")->trigger();
    auto* frame = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"));
    ASSERT_NE(frame, nullptr);
    const std::filesystem::path picture = h.folder / "photo.png";
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    frame->chooseFiles = [&] { return std::vector<std::filesystem::path>{picture}; };
    frame->sbtnAdd->click();
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& item = dynamic_cast<kav::model::TMPicText&>(*area.ElementList[0].element);
    frame->lstboxPicText->setCurrentRow(0);

    rebuilds = 0;
    std::filesystem::remove(item.CacheFile());
    frame->chk_filebksetup->setChecked(!frame->chk_filebksetup->isChecked());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(std::filesystem::exists(item.CacheFile()));
}

// A video previewed in its area ends as soon as the tree selects another area, the program or the
// screen: it would otherwise go on decoding for an area the canvas no longer shows.
TEST(MainWindowMediaFrameTest, AVideoPreviewEndsWhenTheSelectionLeavesItsArea) {
    if (!std::filesystem::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "no ffmpeg command";
    testing::MainWindowHarness h(1);
    const std::filesystem::path clip = h.folder / "clip.mp4";
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=160x90:rate=10", "-t", "3",
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(clip.string())});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // The tree's items are made anew after each edit: they are looked up at each use.
    const auto screen = [view] { return view->topLevelItem(0); };
    const auto program = [view] { return view->topLevelItem(0)->child(0); };
    const auto area = [view](int index) { return view->topLevelItem(0)->child(0)->child(index); };
    view->setCurrentItem(program());
    testing::MenuItem(w, "AddPicture1")->trigger();
    view->setCurrentItem(program());
    testing::MenuItem(w, "AddVideo1")->trigger();
    auto* frame = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"));
    ASSERT_NE(frame, nullptr);
    frame->chooseFiles = [&] { return std::vector<std::filesystem::path>{clip}; };
    frame->sbtnAdd->click();
    ASSERT_EQ(program()->childCount(), 2);
    const kav::render::canvas::TVideoPreview& video = w.playWindows().screenCanvas(0)->video();
    // Selecting the clip in the area's list previews it.
    const auto previewTheClip = [&] {
        view->setCurrentItem(area(1));
        frame->lstboxPicText->setCurrentRow(-1);
        frame->lstboxPicText->setCurrentRow(0);
        return video.g_ffplayxrun();
    };
    const struct {
        const char* selected;
        std::function<QTreeWidgetItem*()> node;
    } cases[] = {
        {"the other area", [&] { return area(0); }},
        {"the program", program},
        {"the screen", screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        ASSERT_TRUE(previewTheClip());
        view->setCurrentItem(c.node());
        EXPECT_FALSE(video.g_ffplayxrun());
    }
}

}  // namespace
}  // namespace kav::mainwindow
