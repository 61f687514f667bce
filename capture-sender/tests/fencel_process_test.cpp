// The program as a user runs it: on a virtual X server with a known picture on its root window,
// sending on one end of a veth pair in a network namespace that the test makes.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "common/pcap/tests/peer_capture.h"
#include "common/x11grab/tests/virtual_screen.h"
#include "common/x11grab/x11_screen_grabber.h"
#include "platform/win/ini_file.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace {

using namespace std::chrono_literals;
using kav::common::testing_support::NamespacePair;
using kav::common::testing_support::PatternPixel;
using kav::common::testing_support::PeerCapture;
using kav::common::testing_support::VirtualScreen;

// Pictures put together from row packets and sync frames as they arrive; only complete pictures of
// the expected size count.
class PictureAssembler {
  public:
    PictureAssembler(int width, int height) : width_(width), height_(height) { Reset(); }

    void Feed(const std::vector<std::uint8_t>& frame) {
        const int type = frame[12] << 8 | frame[13];
        if (type == 0xFE13) {
            if (rowsSeen_ == static_cast<std::size_t>(width_) * height_)
                Complete();
            else
                ++partial_;
            Reset();
            return;
        }
        if (type != 0xFE12) return;
        // Packet number 0 begins a picture: rows of one the adapter cut short (no sync) are dropped.
        if ((frame[14] | frame[15] << 8) == 0) Reset();
        const int row = frame[16] | frame[17] << 8, first = frame[18] | frame[19] << 8,
                  end = frame[20] | frame[21] << 8;
        if (row >= height_ || end > width_ || first >= end) return;
        std::copy(frame.begin() + 24, frame.begin() + 24 + (end - first) * 3,
                  current_.begin() + (static_cast<std::size_t>(row) * width_ + first) * 3);
        rowsSeen_ += static_cast<std::size_t>(end - first);
    }

    int pictures() const { return pictures_; }
    int partial() const { return partial_; }
    int blackPictures() const { return blackPictures_; }
    bool lastWasBlack() const { return lastWasBlack_; }
    // The last complete picture that was not black.
    const std::optional<std::vector<std::uint8_t>>& lastPicture() const { return lastPicture_; }

  private:
    void Reset() {
        current_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
        rowsSeen_ = 0;
    }
    void Complete() {
        ++pictures_;
        lastWasBlack_ = std::all_of(current_.begin(), current_.end(), [](std::uint8_t b) { return b == 0; });
        if (lastWasBlack_)
            ++blackPictures_;
        else
            lastPicture_ = current_;
    }

    int width_, height_;
    std::vector<std::uint8_t> current_;
    std::size_t rowsSeen_ = 0;
    int pictures_ = 0;
    int partial_ = 0;
    int blackPictures_ = 0;
    bool lastWasBlack_ = false;
    std::optional<std::vector<std::uint8_t>> lastPicture_;
};

class FencelProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
        if (!kav::common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
        screen_ = std::make_unique<VirtualScreen>(640, 480);
        if (!screen_->ok()) GTEST_SKIP() << "Xvfb is not available";
        namespaces_ = std::make_unique<NamespacePair>();
        ASSERT_TRUE(namespaces_->ok());
        // The sender has no pause between pictures; at a wire's pace the capture keeps every frame,
        // down to the black picture the stop sends last.
        ASSERT_TRUE(namespaces_->PaceSenderLink("50mbit")) << "needs tc to pace the link";
    }

    // The program inside the sender namespace, with the test's program folder and screen.
    void Start(QProcess& process) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(screen_->display()));
        env.insert(QStringLiteral("KAVRINOVA_HOME"), QString::fromStdString(folder_.path().string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((folder_ / "run").string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        std::filesystem::create_directories(folder_ / "run");
        std::filesystem::permissions(folder_ / "run", std::filesystem::perms::owner_all);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // `ip netns exec` runs the program in its own place: signals reach the program itself.
        process.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"),
                                             QString::fromStdString(namespaces_->sender()),
                                             QStringLiteral(KAV_FENCEL_PATH), QStringLiteral("1")});
        ASSERT_TRUE(process.waitForStarted(kav::testing::kWaitLimitMs));
    }

    void WriteSettings(const std::string& body) {
        kav::testing::WriteFileText(folder_ / "lockconfig.ini", "[show]\n" + body);
    }

    // Drains the capture into `pictures` until `done` holds or the time is up.
    template <typename F>
    bool Collect(PeerCapture& capture, PictureAssembler& pictures, F done,
                 std::chrono::milliseconds limit = kav::testing::kWaitLimit) {
        const auto drain = [&] {
            for (const auto& frame : capture.Drain(20000))
                pictures.Feed(frame);
        };
        drain();
        return kav::testing::StepUntil(
            done,
            [&] {
                std::this_thread::sleep_for(5ms);
                drain();
            },
            limit);
    }

    // True once a window of the program is mapped on the screen.
    bool WindowShown() const {
        xcb_connection_t* c = xcb_connect(screen_->display().c_str(), nullptr);
        bool shown = false;
        if (xcb_connection_has_error(c) == 0) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
            for (int i = 0; tree != nullptr && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
                xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(
                    c, xcb_get_window_attributes(c, xcb_query_tree_children(tree)[i]), nullptr);
                shown = attrs != nullptr && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(attrs);
            }
            std::free(tree);
        }
        xcb_disconnect(c);
        return shown;
    }

    // Drains the capture until `process` has ended (so that the ring never fills and drops the last
    // frames), then what is still on the way.
    bool CollectUntilFinished(QProcess& process, PeerCapture& capture, PictureAssembler& pictures) {
        const bool finished = Collect(capture, pictures, [&] { return process.waitForFinished(1); });
        Collect(
            capture, pictures, [] { return false; }, 1s);
        return finished;
    }

    void Stop(QProcess& process, PeerCapture* capture = nullptr, PictureAssembler* pictures = nullptr) {
        process.terminate();  // the program ends as by "Exit"
        if (capture != nullptr)
            ASSERT_TRUE(CollectUntilFinished(process, *capture, *pictures));
        else
            ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }

    kav::testing::TempDir folder_;
    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<NamespacePair> namespaces_;
};

TEST_F(FencelProcessTest, CapturedRectangleArrivesAsRowsAndStopSendsOneBlackPicture) {
    // Wide rows: one full packet each, so that the wire carries fewer, larger frames.
    WriteSettings("Left=100\nTop=50\nWidth=480\nHeight=48\nAuto=1\nAdapter=0\n");
    PeerCapture capture(namespaces_->receiver(), namespaces_->receiverLink());
    ASSERT_TRUE(capture.ok());
    QProcess fencel;
    Start(fencel);
    PictureAssembler pictures(480, 48);
    ASSERT_TRUE(Collect(capture, pictures, [&] { return pictures.pictures() >= 5; }))
        << "no pictures arrived";

    // A second start ends at once while the first runs.
    QProcess second;
    Start(second);
    ASSERT_TRUE(CollectUntilFinished(second, capture, pictures));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(fencel.state(), QProcess::Running);

    Stop(fencel, &capture, &pictures);
    ASSERT_EQ(capture.Drops(), 0u) << "the capture lost frames";
    EXPECT_TRUE(pictures.lastWasBlack()) << "the last picture is black";
    EXPECT_EQ(pictures.blackPictures(), 1);
    ASSERT_TRUE(pictures.lastPicture().has_value());
    const std::vector<std::uint8_t>& rgb = *pictures.lastPicture();
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 480; ++x) {
            const std::uint32_t c = PatternPixel(100 + x, 50 + y);
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 480 + x) * 3];
            ASSERT_EQ(p[0], (c >> 16) & 0xFF) << x << "," << y;
            ASSERT_EQ(p[1], (c >> 8) & 0xFF) << x << "," << y;
            ASSERT_EQ(p[2], c & 0xFF) << x << "," << y;
        }
    }
}

TEST_F(FencelProcessTest, ScaleSendsTheRectangleNearestNeighbourScaledToTheLedSize) {
    WriteSettings(
        "Left=40\nTop=30\nWidth=256\nHeight=192\nAuto=1\nZoom=1\nScreenWidth=512\nScreenHeight=384\n");
    PeerCapture capture(namespaces_->receiver(), namespaces_->receiverLink());
    ASSERT_TRUE(capture.ok());
    QProcess fencel;
    Start(fencel);
    PictureAssembler pictures(512, 384);
    ASSERT_TRUE(Collect(capture, pictures, [&] { return pictures.pictures() >= 3; }))
        << "no pictures arrived";
    Stop(fencel, &capture, &pictures);
    ASSERT_EQ(capture.Drops(), 0u) << "the capture lost frames";
    EXPECT_TRUE(pictures.lastWasBlack()) << "the last picture is black";
    EXPECT_EQ(pictures.blackPictures(), 1);
    ASSERT_TRUE(pictures.lastPicture().has_value());
    const std::vector<std::uint8_t>& rgb = *pictures.lastPicture();
    for (int y = 0; y < 384; ++y) {
        for (int x = 0; x < 512; ++x) {
            // The source pixel under the centre of each LED pixel.
            const int sx = (2 * x + 1) * 256 / 1024, sy = (2 * y + 1) * 192 / 768;
            const std::uint32_t c = PatternPixel(40 + sx, 30 + sy);
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 512 + x) * 3];
            ASSERT_EQ(p[0], (c >> 16) & 0xFF) << x << "," << y;
            ASSERT_EQ(p[2], c & 0xFF) << x << "," << y;
        }
    }
}

TEST_F(FencelProcessTest, MissingSettingsFileIsCreatedOnExitWithTheDefaults) {
    QProcess fencel;
    Start(fencel);
    // The frame window comes up; then the program is ended as by "Exit".
    ASSERT_TRUE(kav::testing::StepUntil([&] { return WindowShown() || fencel.state() != QProcess::Running; },
                                        [&] { fencel.waitForFinished(50); }));
    ASSERT_TRUE(WindowShown()) << "the frame window did not appear";
    // The default frame at (0, 0, 400, 300): a black outline, and the desktop seen through its inside.
    auto grabber = kav::common::X11ScreenGrabber::Open(screen_->display());
    ASSERT_NE(grabber, nullptr);
    std::vector<std::uint8_t> outline(4), inside(4);
    const bool drawn = kav::testing::StepUntil(
        [&] {
            return grabber->Grab({1, 150, 1, 1}, outline) && outline[0] == 0 && outline[1] == 0 &&
                   outline[2] == 0;
        },
        [&] { fencel.waitForFinished(25); });
    EXPECT_TRUE(drawn) << "the outline is black";
    ASSERT_TRUE(grabber->Grab({200, 150, 1, 1}, inside));
    const std::uint32_t desktop = PatternPixel(200, 150);
    EXPECT_EQ(inside[2], (desktop >> 16) & 0xFF) << "the desktop shows through the frame";
    EXPECT_EQ(inside[0], desktop & 0xFF);
    Stop(fencel);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "lockconfig.ini"));
    const kav::win::IniFile ini(folder_ / "lockconfig.ini");
    EXPECT_EQ(ini.ReadString("show", "Left", ""), "0");
    EXPECT_EQ(ini.ReadString("show", "Top", ""), "0");
    EXPECT_EQ(ini.ReadString("show", "Width", ""), "400");
    EXPECT_EQ(ini.ReadString("show", "Height", ""), "300");
    EXPECT_EQ(ini.ReadString("show", "linecolor1", ""), "clBlack");
    EXPECT_EQ(ini.ReadString("show", "linecolor2", ""), "clRed");
    EXPECT_EQ(ini.ReadString("show", "ScreenWidth", ""), "512");
    EXPECT_EQ(ini.ReadString("show", "ScreenHeight", ""), "384");
    EXPECT_EQ(ini.ReadString("show", "Zoom", ""), "0");
    EXPECT_EQ(ini.ReadString("show", "Adapter", ""), "0");
    EXPECT_EQ(ini.ReadString("show", "Auto", ""), "0");
    // "Automatic" was resolved to the system's language when the frame was shown: English here.
    EXPECT_EQ(ini.ReadString("show", "LanguageId", ""), "1");
}

}  // namespace
