// The console's image pages and canvas as the user reaches them, on the real tasks of the worker
// against the simulated video processor: the canvas after a connection with its captions, an image
// moved, resized, sent and closed, every item of the canvas menu, and a device that refuses.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/model/common/shared_tables.h"
#include "config/videoproc/ui/canvas/canvas_drawing.h"
#include "config/videoproc/ui/canvas/canvas_widget.h"
#include "config/videoproc/ui/canvas/testing/canvas_menu_actions.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_window_rig.h"
#include "config/videoproc/ui/imagelayout/image_layout_page.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kOpen = 0x0800;
constexpr std::uint8_t kParamCommand = 0xB0;
constexpr std::uint8_t kWriteParameter = 0x31;

class QIVConsoleImagesTest : public ::testing::Test {
  protected:
    // A device with two open images on a 1920 x 1080 screen; image 1 has a signal.
    QIVConsoleImagesTest()
        : window(21586,
                 {{1, 1920},
                  {2, 1080},
                  {3, 60},
                  {19, kOpen},
                  {20, 1},
                  {21, 1920},
                  {22, 1080},
                  {23, 0},
                  {24, 0},
                  {25, kOpen},
                  {26, 2},
                  {27, 640},
                  {28, 360},
                  {29, 100},
                  {30, 100},
                  {77, 1920},
                  {78, 1080},
                  {79, 60}},
                 testing::SimTaskBlocks(settings)) {}

    void Set(std::uint8_t index, std::uint16_t value) { window.Set(index, value); }
    std::uint16_t Device(std::uint8_t index) { return window.Device(index); }
    TFQIV_Main& OpenConnected() { return window.OpenConnected(); }
    // Runs `act` and waits until the worker has finished the request it queued and the console has
    // shown the reports.
    void RunRequest(const std::function<void()>& act) { ASSERT_TRUE(window.RunRequest(act)); }
    std::vector<std::vector<std::uint8_t>> Received(std::uint8_t sub) const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& r : rig.system.Requests())
            if (r.command == kParamCommand && !r.data.empty() && r.data[0] == sub) out.push_back(r.data);
        return out;
    }
    const areainputrect* Area(TFQIV_Main& form, int id) {
        for (const areainputrect& a : form.canvas()->Canvas().Areas())
            if (a.id == id) return &a;
        return nullptr;
    }
    // A click on the image's area selects it on the canvas.
    void SelectImage(TFQIV_Main& form, int id) {
        const areainputrect* area = Area(form, id);
        ASSERT_NE(area, nullptr);
        const int x = (area->showrect.left + area->showrect.right) / 2;
        const int y = (area->showrect.top + area->showrect.bottom) / 2;
        form.canvas()->Canvas().imgmousedown(x, y);
        form.canvas()->Canvas().imgmouseup(x, y);
        kav::testing::PumpPending(std::chrono::milliseconds(20));
    }
    void Trigger(TFQIV_Main& form, const QString& item) {
        std::unique_ptr<QMenu> menu = form.canvas()->PictureWidget()->MakeMenu();
        QAction* action = kav::vp::testing::FindMenuAction(*menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isVisible()) << item.toStdString();
        RunRequest([&] { action->trigger(); });
    }

    // Before the rig, whose building blocks read it.
    testing::SimTaskBlocksSettings settings;
    testing::QIVConsoleWindowRig window;
    testing::QIVConsoleFormRig& fixture = window.fixture;
    testing::QIVSerialSimRig& rig = window.rig;
};

TEST_F(QIVConsoleImagesTest, CanvasCaptionsAndTheSourcePageAfterAConnection) {
    TFQIV_Main& form = OpenConnected();
    ASSERT_NE(form.canvas(), nullptr);
    ASSERT_EQ(form.canvas()->Canvas().Areas().size(), 2u);
    const areainputrect* image1 = Area(form, 0);
    const areainputrect* image2 = Area(form, 1);
    ASSERT_TRUE(image1 && image2);
    EXPECT_EQ(image1->msg.rfind("Image: 1 ( Current image ) \r\nSignal source: ", 0), 0u) << image1->msg;
    EXPECT_NE(image1->msg.find("\r\nInput resolution: 1920*1080@60Hz"), std::string::npos) << image1->msg;
    EXPECT_NE(image2->msg.find("Input resolution: No signal"), std::string::npos) << image2->msg;

    // The sources come to the front once; the user may leave them.
    EXPECT_EQ(form.rzpgcntrl_Mmenu->currentIndex(), 1);
    auto* sources = form.findChild<TQIVImageSourcePage*>("pnl_Source");
    ASSERT_NE(sources, nullptr);
    ASSERT_FALSE(sources->sourceButtons[1].empty());
    EXPECT_TRUE(sources->rotationButtons[1][0]->isChecked());
    form.rzpgcntrl_Mmenu->setCurrentIndex(0);
    SelectImage(form, 1);
    EXPECT_EQ(form.rzpgcntrl_Mmenu->currentIndex(), 0);
    EXPECT_EQ(form.rztb_Win_Select->text(), QString("Image 2"));

    // A rotation button writes the image's type word.
    RunRequest([&] { sources->rotationButtons[1][1]->click(); });
    EXPECT_EQ(Device(25), kOpen | 1);
    EXPECT_TRUE(sources->rotationButtons[1][1]->isChecked());
    form.close();
}

// The source page lays the four images side by side: in every language, with a device's sources shown,
// each image's mirror buttons show their whole captions in the console as it opens on a 1280 x 800
// desktop.
class QIVConsoleMirrorCaptionsTest : public QIVConsoleImagesTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(QIVConsoleMirrorCaptionsTest, ShowWhole) {
    const int language = GetParam();
    // The console's catalog is found beside the program; the built catalogs are elsewhere. The pages
    // take their texts while they are built, as the export has them.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    win::SetTranslationLanguage(cfg::LanguageCodes[static_cast<std::size_t>(language)]);
    TFQIV_Main& form = fixture.Open();
    form.m_nLanguageID = language;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; },
                                        std::chrono::seconds(30)));
    form.resize(1236, 682);
    form.rzpgcntrl_Mmenu->setCurrentIndex(1);
    kav::testing::PumpPending(std::chrono::milliseconds(50));
    auto* sources = form.findChild<TQIVImageSourcePage*>("pnl_Source");
    ASSERT_NE(sources, nullptr);
    ASSERT_FALSE(sources->sourceButtons[0].empty()) << "the device's sources are shown";
    for (const auto& image : sources->rotationButtons)
        for (const QPushButton* button : image)
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    form.close();
    win::SetTranslationLanguage("en");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, QIVConsoleMirrorCaptionsTest,
                         ::testing::Range(1, static_cast<int>(cfg::LanguageCodes.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(cfg::LanguageCodes[static_cast<std::size_t>(info.param)]);
                         });

TEST_F(QIVConsoleImagesTest, AnImageIsMovedResizedSentAndClosed) {
    TFQIV_Main& form = OpenConnected();
    auto* page = form.findChild<TQIVImageLayoutPage*>("rztbsht_Layout");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->edits[1][2]->value(), 640);

    // Dragged far to the right: stored inside the LED screen, and the canvas shows it there.
    SelectImage(form, 1);
    TImgSizeMove& canvas = form.canvas()->Canvas();
    const areainputrect* area = Area(form, 1);
    const int x = (area->showrect.left + area->showrect.right) / 2;
    const int y = (area->showrect.top + area->showrect.bottom) / 2;
    canvas.imgmousedown(x, y);
    canvas.imgmousemove(x + 2000, y);
    canvas.imgmouseup(x + 2000, y);
    kav::testing::PumpPending(std::chrono::milliseconds(50));
    const cfg::TQIV_para& working = fixture.qiv.GetQIV_filepara(0);
    EXPECT_LE(working.Win2_X + working.Win2_W, 1920);
    EXPECT_GE(working.Win2_W, 120);
    EXPECT_EQ(Area(form, 1)->originalrect.right, working.Win2_X + working.Win2_W);
    EXPECT_EQ(page->edits[1][0]->value(), working.Win2_X);

    // Resized on the page and sent with its button.
    page->edits[1][0]->setValue(200);
    page->edits[1][2]->setValue(800);
    page->edits[1][3]->setValue(450);
    EXPECT_EQ(Area(form, 1)->originalrect.Width(), 800);
    RunRequest([&] { page->sendButtons[1]->click(); });
    const auto blocks = Received(0x51);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], BuildNumberedWords(0x51, 2, {800, 450, 200, working.Win2_Y}));
    EXPECT_EQ(Device(27), 800);
    EXPECT_EQ(Device(29), 200);

    // Closed from the canvas menu: the device closes it and the canvas drops it.
    SelectImage(form, 1);
    Trigger(form, "Close image");
    ASSERT_EQ(Received(kWriteParameter).size(), 1u);
    EXPECT_EQ(Received(kWriteParameter)[0], BuildWriteParameter(kWriteParameter, 25, 0));
    EXPECT_EQ(Device(25), 0);
    EXPECT_EQ(Area(form, 1), nullptr);
    form.close();
}

TEST_F(QIVConsoleImagesTest, EveryCanvasMenuItemActs) {
    TFQIV_Main& form = OpenConnected();
    // Image 2 lies on image 1: the cases select it, or nothing.
    struct Case {
        const char* item;
        int select;  // the image selected first; -1 none
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Selected image", 1,
         [&] {
             EXPECT_EQ(Received(kWriteParameter),
                       (std::vector<std::vector<std::uint8_t>>{BuildWriteParameter(kWriteParameter, 62, 1)}));
             EXPECT_EQ(Device(62), 1);
         }},
        {"Pattern 3", 1,
         [&] {
             const auto patterns = Received(62);
             ASSERT_FALSE(patterns.empty());
             EXPECT_EQ(patterns.back(), BuildTestPattern(62, 0x0300));
         }},
        {"Close", 1, [&] { EXPECT_EQ(Received(62).back(), BuildTestPattern(62, 0)); }},
        {"Full screen", 1,
         [&] {
             ASSERT_EQ(Received(0x51).size(), 1u);
             EXPECT_EQ(Received(0x51)[0], BuildNumberedWords(0x51, 2, {1920, 1080, 0, 0}));
         }},
        {"Close image", 1, [&] { EXPECT_EQ(Device(25) & kOpen, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        if (c.select >= 0) SelectImage(form, c.select);
        Trigger(form, QString::fromLatin1(c.item));
        c.check();
    }
    // "New image" and "Send" are the tool bar's.
    auto* page = form.findChild<TQIVImageLayoutPage*>("rztbsht_Layout");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form.canvas()->PictureWidget()->MakeMenu()->actions().size(), 8);
    RunRequest([&] { page->btn_NewImage->click(); });
    EXPECT_EQ(Device(25) & kOpen, kOpen);
    // The moved image goes out with "Send".
    fixture.qiv.GetQIV_filepara(0).Win1_W = 1000;
    RunRequest([&] { page->btn_SendAll->click(); });
    EXPECT_EQ(Received(0x51),
              (std::vector<std::vector<std::uint8_t>>{BuildNumberedWords(0x51, 1, {1000, 1080, 0, 0})}));
    form.close();
}

TEST_F(QIVConsoleImagesTest, EveryPagesCancelClosesThePagesAndTheCanvasKeepsWhatTheyChanged) {
    TFQIV_Main& form = OpenConnected();
    auto* layout = form.findChild<TQIVImageLayoutPage*>("rztbsht_Layout");
    ASSERT_NE(layout, nullptr);
    QTest::mouseClick(form.funcSetItems[1], Qt::LeftButton);
    layout->edits[1][2]->setValue(800);  // image 2's width, not sent
    struct Case {
        TQIVSettingsPage page;
        const char* cancel;
    };
    const Case cases[] = {
        {TQIVSettingsPage::Winlayout, "rzbtbtn_Winlayout_Close"},
        {TQIVSettingsPage::Cut, "rzbtbtn_Cut_Close"},
        {TQIVSettingsPage::Effect, "rzbtbtn_Effect_Close"},
        {TQIVSettingsPage::Mode, "rzbtbtn_Mode_Close"},
        {TQIVSettingsPage::EDID, "rzbtbtn_EDID_Close"},
        {TQIVSettingsPage::Other, "rzbtbtn_Other_Close"},
        {TQIVSettingsPage::Upgrade, "rzbtbtn_Upgrade_Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel);
        const auto n = static_cast<std::size_t>(c.page);
        ASSERT_NE(form.funcSetItems[n], nullptr);
        QTest::mouseClick(form.funcSetItems[n], Qt::LeftButton);
        ASSERT_TRUE(form.rzpgcntrl_Settings->isVisible());
        auto* cancel = form.settingsPages[n]->findChild<QPushButton*>(c.cancel);
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_EQ(cancel->text(), QString("Cancel"));
        cancel->click();
        EXPECT_FALSE(form.rzpgcntrl_Settings->isVisible());
        // No item of the group bar stays marked.
        const QColor text = form.funcSetItems[0]->palette().color(QPalette::ButtonText);
        EXPECT_EQ(form.funcSetItems[n]->palette().color(QPalette::ButtonText), text);
        // The canvas was rebuilt from the working copy: the change is kept.
        ASSERT_NE(Area(form, 1), nullptr);
        EXPECT_EQ(Area(form, 1)->originalrect.Width(), 800);
        EXPECT_EQ(fixture.qiv.GetQIV_filepara(0).Win2_W, 800);
    }
    EXPECT_EQ(Device(27), 640);  // nothing was sent
    form.close();
}

TEST_F(QIVConsoleImagesTest, ANewImageTheDeviceNeverHadOpensOnTheCanvasAndTakesTypedValues) {
    // Image 2 closed, with no size, as a device reports an image it never had.
    for (std::uint8_t index = 25; index <= 30; ++index)
        Set(index, 0);
    TFQIV_Main& form = OpenConnected();
    auto* page = form.findChild<TQIVImageLayoutPage*>("rztbsht_Layout");
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(form.funcSetItems[1], Qt::LeftButton);
    EXPECT_EQ(Area(form, 1), nullptr);
    RunRequest([&] { page->btn_NewImage->click(); });
    EXPECT_EQ(Device(25) & kOpen, kOpen);
    // Open, at the model's smallest image (120 x 68) in the top left corner, on the canvas and in
    // the edits.
    const areainputrect* opened = Area(form, 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->originalrect, (TCanvasRect{0, 0, 120, 68}));
    EXPECT_GT(opened->showrect.Width(), 0);
    EXPECT_EQ(page->edits[1][2]->value(), 120);
    EXPECT_EQ(page->edits[1][3]->value(), 68);
    EXPECT_TRUE(page->edits[1][2]->isEnabled());
    // Its caption is drawn within the small image: no caption pixel on its last column or row.
    const QImage& picture = form.canvas()->Canvas().PictureImage();
    const TCanvasRect r = opened->showrect;
    int captionPixels = 0, onTheEdge = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c != CanvasColor(opened->fontcolor) && c != CanvasColor(opened->fontnosingalcolor)) continue;
            ++captionPixels;
            if (x == r.right - 1 || y == r.bottom - 1) ++onTheEdge;
        }
    EXPECT_GT(captionPixels, 0);
    EXPECT_EQ(onTheEdge, 0);

    // Typed values stay in the edits and the canvas shows them at once.
    const auto type = [&](QSpinBox* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        kav::testing::PumpPending(std::chrono::milliseconds(20));
    };
    type(page->edits[1][2], "800");
    type(page->edits[1][3], "450");
    type(page->edits[1][0], "300");
    EXPECT_EQ(page->edits[1][2]->value(), 800);
    EXPECT_EQ(page->edits[1][3]->value(), 450);
    EXPECT_EQ(page->edits[1][0]->value(), 300);
    ASSERT_NE(Area(form, 1), nullptr);
    EXPECT_EQ(Area(form, 1)->originalrect, (TCanvasRect{300, 0, 1100, 450}));
    // A width below the model's smallest is raised to it, and shown so.
    type(page->edits[1][2], "10");
    EXPECT_EQ(page->edits[1][2]->value(), 120);
    EXPECT_EQ(fixture.qiv.GetQIV_filepara(0).Win2_W, 120);
    RunRequest([&] { page->sendButtons[1]->click(); });
    EXPECT_EQ(Device(27), 120);
    EXPECT_EQ(Device(28), 450);
    EXPECT_EQ(Device(29), 300);
    form.close();
}

TEST_F(QIVConsoleImagesTest, ARefusingDeviceEndsWithAFailureShown) {
    rig.system.AddHandler(kParamCommand, 0x51, [](sim::SimQIVDevice&, const sim::SimQIVRequest&) {
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x01});
    });
    TFQIV_Main& form = OpenConnected();
    auto* page = form.findChild<TQIVImageLayoutPage*>("rztbsht_Layout");
    ASSERT_NE(page, nullptr);
    page->edits[1][2]->setValue(700);
    RunRequest([&] { page->sendButtons[1]->click(); });
    EXPECT_EQ(rig.link.SendResult, cfg::seqivSetupErr);
    EXPECT_TRUE(form.rzstspn_CommunicationInfo->text().contains("failed"))
        << form.rzstspn_CommunicationInfo->text().toStdString();
    EXPECT_EQ(Device(27), 640);
    form.close();
}

}  // namespace
}  // namespace kav::vp
