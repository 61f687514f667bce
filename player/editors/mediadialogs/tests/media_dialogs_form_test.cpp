/*
 * Drives the two real dialogs with simulated mouse and keyboard input and checks what arrives at a
 * message window standing in for the media frame. Since exec() blocks, each test schedules its
 * input with a timer that fires inside the dialog's own event loop. Handlers copy what lParam
 * points to, because the record is gone once the send returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "player/editors/mediadialogs/media_url_dialog_form.h"
#include "player/editors/mediadialogs/stereo_dialog_form.h"

namespace kav::editors::mediadialogs {
namespace {

// As a new user would: a name and an address typed, "Add" pressed; the frame's window gets them.
TEST(MediaDialogsForm, StreamingDialogSendsTheTypedAddress) {
    kav::win::MessageWindow frame;
    std::vector<std::string> received;
    frame.Bind(kMsgMediaUrlResult, [&](kav::win::WParam wParam, kav::win::LParam lParam) {
        if (wParam == 0) {
            const auto& rec = *reinterpret_cast<const TMediaUrlRec*>(lParam);
            received = {RecText(rec.name), RecText(rec.url)};
        }
        return kav::win::LResult{0};
    });
    kav::win::ScriptedPrompter prompter;
    // This probe replaces the decoder, so the test needs no network. It reports success with an
    // unknown duration.
    MediaUrlDialog logic([](const std::string&, kav::foundation::Out_mediaInfo& info) {
        info.width = 320;
        info.height = 240;
        info.duration = -1;
        return true;
    });
    logic.ed_apphn = frame.handle();
    logic.ed_Name = "Streaming media1";
    TFrm_editmeidaurl dialog(prompter, std::move(logic));
    bool typed = false;
    // By the time this runs the show event has filled the widgets, so the preset name is visible
    // and must be cleared before typing. Edit mode is left at 0, hence the "Add" caption.
    QTimer::singleShot(50, &dialog, [&] {
        EXPECT_EQ(dialog.edtName->text(), "Streaming media1");
        EXPECT_EQ(dialog.Button2->text(), "Add");
        dialog.edtName->clear();
        QTest::keyClicks(dialog.edtName, "Lobby");
        QTest::keyClicks(dialog.edturl, "rtsp://192.168.1.20/live");
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        typed = true;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Shows that the timer's steps ran to their end and that exec() did not return for another
    // reason.
    EXPECT_TRUE(typed);
    EXPECT_EQ(received, (std::vector<std::string>{"Lobby", "rtsp://192.168.1.20/live"}));
}

// However the dialog is left without an address (Cancel, Escape, the close button), the frame hears
// "cancelled" once, with the add mode, so that it drops the item it made for the address.
TEST(MediaDialogsForm, StreamingDialogLeftWithoutAddressReportsCancel) {
    // Button3 is connected to reject(), and QDialog turns both Escape and a close into reject() as
    // well, so the three ways meet in the same override.
    const std::vector<std::pair<const char*, std::function<void(TFrm_editmeidaurl&)>>> ways = {
        {"Cancel", [](TFrm_editmeidaurl& d) { QTest::mouseClick(d.Button3, Qt::LeftButton); }},
        {"Escape", [](TFrm_editmeidaurl& d) { QTest::keyClick(d.edturl, Qt::Key_Escape); }},
        {"close", [](TFrm_editmeidaurl& d) { d.close(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        kav::win::MessageWindow frame;
        std::vector<std::pair<kav::win::WParam, kav::win::LParam>> received;
        frame.Bind(kMsgMediaUrlResult, [&](kav::win::WParam wParam, kav::win::LParam lParam) {
            received.emplace_back(wParam, lParam);
            return kav::win::LResult{0};
        });
        kav::win::ScriptedPrompter prompter;
        MediaUrlDialog logic([](const std::string&, kav::foundation::Out_mediaInfo&) { return true; });
        logic.ed_apphn = frame.handle();
        logic.ed_editmode = 0;
        TFrm_editmeidaurl dialog(prompter, std::move(logic));
        QTimer::singleShot(50, &dialog, [&] { leave(dialog); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        // One pair is expected: wParam 1 for cancelled, lParam 0 for add mode. A second report
        // from the same exit would make the vector longer and fail.
        EXPECT_EQ(received, (std::vector<std::pair<kav::win::WParam, kav::win::LParam>>{{1, 0}}));
    }
}

// The settings start with use3d off, so the swap box is disabled until the first click turns 3D
// on. Two clicks give two messages, and the second still carries what the first one set.
TEST(MediaDialogsForm, StereoDialogSendsEachClick) {
    kav::win::MessageWindow frame;
    std::vector<T3DinforMsg> received;
    frame.Bind(kMsgStereo3dSet, [&](kav::win::WParam, kav::win::LParam lParam) {
        received.push_back(*reinterpret_cast<const T3DinforMsg*>(lParam));
        return kav::win::LResult{0};
    });
    StereoDialog logic;
    logic.vhandle = frame.handle();
    logic.settings.output3d = 18;
    TFrmStereoscopic dialog(logic);
    QTimer::singleShot(50, &dialog, [&] {
        EXPECT_FALSE(dialog.chk_swap->isEnabled());
        // The click lands 8 pixels from the left edge, on the check mark's side, because the row
        // may stretch the widget well beyond its text and a click at its centre could miss.
        QTest::mouseClick(dialog.chk_3d, Qt::LeftButton, {}, QPoint(8, dialog.chk_3d->height() / 2));
        EXPECT_TRUE(dialog.chk_swap->isEnabled());
        QTest::mouseClick(dialog.chk_swap, Qt::LeftButton, {}, QPoint(8, dialog.chk_swap->height() / 2));
        dialog.close();
    });
    dialog.exec();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_TRUE(received[0].use3d);
    EXPECT_FALSE(received[0].swap3d);
    EXPECT_TRUE(received[1].swap3d);
    // Mode 18, the last output, was never touched in the dialog, so it must come through
    // unchanged.
    EXPECT_EQ(received[1].output3d, 18);
}

}  // namespace
}  // namespace kav::editors::mediadialogs
