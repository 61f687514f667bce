/*
 * Sends message numbers to a window prepared by InstallRendererMessages and compares the commands
 * that ran with a table. The fixture fills the commands with recorders that append their name and
 * arguments to calls_, so a wrong binding shows up as a different text. Two separate tests cover
 * the start-up message sent twice and the form's Ctrl keys.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "player/render/messages/host_form_keys.h"
#include "player/render/messages/render_messages.h"
#include "player/render/messages/renderer_commands.h"

namespace kav::render {
namespace {

// expected is the one recorded text, or an empty string for a message that must run nothing.
struct Route {
    uint32_t message;
    const char* expected;
};

class RendererCommandsTest : public ::testing::TestWithParam<Route> {
  protected:
    // googletest builds a new fixture for each row, so calls_ starts empty every time. The
    // recorders capture this; c itself may go away with the constructor because it is passed by
    // value.
    RendererCommandsTest() {
        RendererCommands c;
        c.onrendercreated = [this] { calls_.push_back("onrendercreated"); };
        c.addpreviewarea = [this](kav::win::WParam w) {
            calls_.push_back("addpreviewarea " + std::to_string(w));
        };
        c.pastepreviewarea = [this](kav::win::WParam w) {
            calls_.push_back("pastepreviewarea " + std::to_string(w));
        };
        c.pasteprogramarea = [this](kav::win::WParam w) {
            calls_.push_back("pasteprogramarea " + std::to_string(w));
        };
        c.updateareapng = [this](int i) { calls_.push_back("updateareapng " + std::to_string(i)); };
        c.onprogramchange = [this](kav::win::WParam w, kav::win::LParam l) {
            calls_.push_back("onprogramchange " + std::to_string(w) + "," + std::to_string(l));
        };
        c.playstop = [this] { calls_.push_back("playstop"); };
        c.playstart_memu = [this] { calls_.push_back("playstart_memu"); };
        c.playstop_memu = [this] { calls_.push_back("playstop_memu"); };
        c.Convert_playfile = [this] { calls_.push_back("Convert_playfile"); };
        c.playnextmusic = [this] { calls_.push_back("playnextmusic"); };
        c.capturebmp = [this] { calls_.push_back("capturebmp"); };
        InstallRendererMessages(window_, c, [this] { return created_; });
    }
    kav::win::MessageWindow window_;
    std::vector<std::string> calls_;
    // Stays false so that the start-up row gets through to its command.
    bool created_ = false;
};

TEST_P(RendererCommandsTest, EachMessageRunsItsCommandOnceAndAnswersZero) {
    const Route& r = GetParam();
    // SendMessage runs the handler before it returns, so calls_ can be read right away. The 7 is
    // wParam and the 3 lParam: onprogramchange records 7,3 while the area commands record just 7.
    EXPECT_EQ(kav::win::SendMessage(window_.handle(), r.message, 7, 3), 0);
    // An empty text becomes an empty list, not a list holding one empty string, which would not
    // equal an untouched calls_.
    const std::vector<std::string> expected =
        std::string(r.expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{r.expected};
    EXPECT_EQ(calls_, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RendererCommandsTest,
    ::testing::Values(
        Route{kMsgRenderCreated, "onrendercreated"}, Route{kMsgAddArea, "addpreviewarea 7"},
        Route{kMsgPasteArea, "pastepreviewarea 7"}, Route{kMsgPasteProgramArea, "pasteprogramarea 7"},
        Route{kMsgUpdateAreaPng, "updateareapng 7"}, Route{kMsgProgramChange, "onprogramchange 7,3"},
        Route{kMsgPlayStop, "playstop"}, Route{kMsgPlayStartMenu, "playstart_memu"},
        Route{kMsgPlayStopMenu, "playstop_memu"}, Route{kMsgConvertPlayFiles, "Convert_playfile"},
        Route{kMsgMusicPieceEnded, "playnextmusic"}, Route{kMsgCaptureBmp, "capturebmp"}, Route{2045, ""},
        Route{2046, ""}, Route{2076, ""}, Route{2125, ""}, Route{0x000F, ""}, Route{0x0113, ""}));

TEST(RendererStartUpTest, StartUpRunsOnlyBeforeItWasHandled) {
    kav::win::MessageWindow window;
    int runs = 0;
    bool created = false;
    RendererCommands c;
    c.onrendercreated = [&] {
        ++runs;
        created = true;
    };
    InstallRendererMessages(window, c, [&] { return created; });
    kav::win::SendMessage(window.handle(), kMsgRenderCreated);
    // The first message set created through the command, so this one finds it true and returns
    // without a run.
    kav::win::SendMessage(window.handle(), kMsgRenderCreated);
    EXPECT_EQ(runs, 1);
}

TEST(HostFormKeysTest, CtrlFTogglesStatisticsAndCtrlPPostsCapture) {
    kav::win::MessageWindow window;
    int captures = 0;
    window.Bind(kMsgCaptureBmp, [&](kav::win::WParam, kav::win::LParam) {
        ++captures;
        return 0;
    });
    // The flag is shared by the whole process, so the test sets its own starting point.
    StatisticsFlag() = false;
    EXPECT_TRUE(hostformkeydown(kKeyF, true, window.handle()));
    EXPECT_TRUE(StatisticsFlag());
    EXPECT_TRUE(hostformkeydown(kKeyF, true, window.handle()));
    EXPECT_FALSE(StatisticsFlag());
    EXPECT_FALSE(hostformkeydown(kKeyF, false, window.handle()));
    EXPECT_FALSE(StatisticsFlag());
    EXPECT_FALSE(hostformkeydown(kKeyP, false, window.handle()));
    EXPECT_TRUE(hostformkeydown(kKeyP, true, window.handle()));
    // Ctrl+P only posted its message: captures is still 0 here and becomes 1 when the event loop
    // delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(captures, 1);
}

}  // namespace
}  // namespace kav::render
