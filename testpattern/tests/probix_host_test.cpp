// The library as its hosts use it: loaded by file name, driven through its exports, on a virtual X
// server, and with raw output on a veth pair in network namespaces made by the test.
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "common/pcap/tests/peer_capture.h"
#include "common/x11grab/tests/virtual_screen.h"
#include "common/x11grab/x11_screen_grabber.h"
#include "testing/wait_until.h"
#include "testpattern/include/probix.h"

namespace {

using namespace std::chrono_literals;
using kav::common::testing_support::VirtualScreen;

// The six exports bound by name, as the player binds them.
struct Probix {
    // Stays null when loading fails. The pointers below then stay null too, and ok() reports it.
    void* handle = nullptr;
    // Taking each type from the header's declaration makes a changed signature show up when the
    // calls below are compiled.
    decltype(&createtestwindow) create = nullptr;
    decltype(&freetestwindow) release = nullptr;
    decltype(&showlinemode) line = nullptr;
    decltype(&showcolorspeed) speed = nullptr;
    decltype(&showcolormode) color = nullptr;
    decltype(&showGradientmode) gradient = nullptr;

    Probix() {
        // RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails
        // the load and not some later call. RTLD_LOCAL keeps its symbols out of the lookup of
        // other libraries.
        handle = ::dlopen(KAV_PROBIX_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        create = reinterpret_cast<decltype(create)>(::dlsym(handle, "createtestwindow"));
        release = reinterpret_cast<decltype(release)>(::dlsym(handle, "freetestwindow"));
        line = reinterpret_cast<decltype(line)>(::dlsym(handle, "showlinemode"));
        speed = reinterpret_cast<decltype(speed)>(::dlsym(handle, "showcolorspeed"));
        color = reinterpret_cast<decltype(color)>(::dlsym(handle, "showcolormode"));
        gradient = reinterpret_cast<decltype(gradient)>(::dlsym(handle, "showGradientmode"));
    }
    ~Probix() {
        // Unloading may unmap the library's code, so its window thread must have ended; the tests
        // call release() before they finish.
        if (handle != nullptr) ::dlclose(handle);
    }
    bool ok() const { return create && release && line && speed && color && gradient; }
};

// Linux keeps one entry per live thread in this folder, the main thread included, so a difference
// between two counts shows threads started or left behind.
std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Polls `condition` for up to `limit`; the window thread and the X server run on their own.
template <typename F>
bool Eventually(F condition, std::chrono::milliseconds limit = kav::testing::kWaitLimit) {
    return kav::testing::WaitUntil(condition, limit, 10ms);
}

// The mapped top-level windows named "Player Test".
struct FoundWindow {
    xcb_window_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // Set when the window asks window managers to leave it alone, which keeps frames and placement
    // rules off it.
    bool overrideRedirect = false;
};

// Asks the X server for the root's direct children and keeps those that match by name and are
// viewable. Since their parent is the root, the geometry is in screen coordinates. A failed tree
// query gives an empty list, the same as no window.
std::vector<FoundWindow> TestWindows(xcb_connection_t* c) {
    std::vector<FoundWindow> found;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree == nullptr) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        // The length 64 counts 4-byte units, so up to 256 bytes of the name are read.
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr);
        xcb_get_window_attributes_reply_t* attrs =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        // A window can vanish between the tree query and these requests. Its replies are then null
        // and it is passed over.
        if (name != nullptr && attrs != nullptr && geometry != nullptr &&
            std::string(static_cast<const char*>(xcb_get_property_value(name)),
                        static_cast<std::size_t>(xcb_get_property_value_length(name))) == "Player Test" &&
            attrs->map_state == XCB_MAP_STATE_VIEWABLE) {
            found.push_back({children[i], geometry->x, geometry->y, geometry->width, geometry->height,
                             attrs->override_redirect != 0});
        }
        // xcb replies are malloc'd and belong to the caller; free accepts the null ones.
        std::free(name);
        std::free(attrs);
        std::free(geometry);
    }
    std::free(tree);
    return found;
}

// Gives each test its own virtual screen, a second X connection to observe it from, and a freshly
// bound library. The library is loaded when the fixture is constructed, before SetUp sets DISPLAY,
// so the variable has to be in place by the time a test calls create. Members are destroyed in
// reverse order, which unloads the library before the X server goes away.
class ProbixOnScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen_ = std::make_unique<VirtualScreen>(640, 480);
        if (!screen_->ok()) GTEST_SKIP() << "Xvfb is not available";
        ::setenv("DISPLAY", screen_->display().c_str(), 1);
        connection_ = xcb_connect(screen_->display().c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error state has to be
        // asked for.
        ASSERT_EQ(xcb_connection_has_error(connection_), 0);
        ASSERT_TRUE(probix_.ok()) << ::dlerror();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, where no connection was made.
        if (connection_ != nullptr) xcb_disconnect(connection_);
        ::unsetenv("DISPLAY");
    }

    std::unique_ptr<VirtualScreen> screen_;
    xcb_connection_t* connection_ = nullptr;
    Probix probix_;
};

// Follows one window through its life: open, fixed colour, noise, close. The pictures are checked
// from outside by grabbing the screen, so the test sees what a viewer would see.
TEST_F(ProbixOnScreenTest, WindowShowsThePatternAndFreeReturnsAfterItsThreadHasEnded) {
    // Taken with the library already loaded, so that the count is compared with the state just
    // before the window and not with an earlier one.
    const std::size_t threadsBefore = ThreadCount();
    // 3 x 74 = 222. The call comes before create, so it must work without a window.
    EXPECT_EQ(probix_.speed(3), 222);
    ASSERT_EQ(probix_.create(40, 30, 64, 48, 0, nullptr), 1);
    // create reports that the thread has started; the window itself appears some time later, hence
    // the polling.
    ASSERT_TRUE(Eventually([&] { return TestWindows(connection_).size() == 1; }));
    const FoundWindow window = TestWindows(connection_)[0];
    EXPECT_EQ(window.x, 40);
    EXPECT_EQ(window.y, 30);
    EXPECT_EQ(window.width, 64);
    EXPECT_EQ(window.height, 48);
    EXPECT_TRUE(window.overrideRedirect) << "no decoration, exactly on its rectangle";

    // Mode 1 with the red byte alone set to 1 gives the fixed colour (200, 0, 0).
    EXPECT_EQ(probix_.color(1, 200, 1, 0, 0), 0);
    auto grabber = kav::common::X11ScreenGrabber::Open(screen_->display());
    ASSERT_NE(grabber, nullptr);
    std::vector<std::uint8_t> bgra(64 * 48 * 4);
    EXPECT_TRUE(Eventually([&] {
        // Bytes are in the order blue, green, red, alpha, so index 2 is the first pixel's red. The
        // last pixel's red is at (3072 - 1) x 4 + 2 = 12286; checking both ends shows that the
        // colour fills the window.
        return grabber->Grab({40, 30, 64, 48}, bgra) && bgra[2] == 200 && bgra[1] == 0 &&
               bgra[(64 * 48 - 1) * 4 + 2] == 200;
    })) << "the window shows red 200";

    probix_.gradient(1, 0);  // noise: a one-pixel checkerboard
    EXPECT_TRUE(Eventually([&] {
        // Pixel (0,0) is black, while (1,0) at byte 4 and (0,1) at byte 256 are white. Looking
        // both right and down tells a checkerboard from stripes.
        return grabber->Grab({40, 30, 64, 48}, bgra) && bgra[0] == 0 && bgra[4] == 255 && bgra[64 * 4] == 255;
    }));

    probix_.release();
    // The kernel lists an ended thread for a moment after a join has returned, so the count is
    // given that moment; a thread left running would keep it high.
    EXPECT_TRUE(Eventually([&] { return ThreadCount() == threadsBefore; }))
        << ThreadCount() << " threads, " << threadsBefore << " before the window";
    // The X server handles the window's removal on another connection, so this one may still see
    // it for a moment.
    EXPECT_TRUE(Eventually([&] { return TestWindows(connection_).empty(); }));
    probix_.release();  // a second call returns at once
}

// The second round shows that a new window can be opened after Escape has closed one and release()
// has been called.
TEST_F(ProbixOnScreenTest, EscapeClosesTheWindow) {
    for (int window = 0; window < 2; ++window) {
        ASSERT_EQ(probix_.create(0, 0, 32, 32, 0, nullptr), 1);
        ASSERT_TRUE(Eventually([&] { return TestWindows(connection_).size() == 1; }));
        const xcb_window_t id = TestWindows(connection_)[0].id;
        // The Escape key's code, sent to the window as the keyboard would.
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        // Both limits are inclusive: codes 8 to 255 make 248 entries.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            connection_,
            xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr);
        ASSERT_NE(map, nullptr);
        xcb_keycode_t escape = 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        // Each key code owns a row of keysyms_per_keycode symbols, and the first of the row is the
        // one without modifiers. With a lowest code of 8, a match at k = 1 gives key code 9. The
        // code depends on the server's keyboard map, so it is looked up and not fixed.
        for (int k = 0; k < count && escape == 0; ++k)
            if (syms[k * map->keysyms_per_keycode] == 0xFF1B)
                escape = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        std::free(map);
        ASSERT_NE(escape, 0);
        // xcb_send_event reads 32 bytes from this pointer, which is the size of a key press event.
        // Zeroing leaves the unused fields defined.
        xcb_key_press_event_t press{};
        press.response_type = XCB_KEY_PRESS;
        press.detail = escape;
        press.event = id;
        press.root = xcb_setup_roots_iterator(setup).data->root;
        press.same_screen = 1;
        for (int i = 0; i < 2; ++i)
            xcb_send_event(connection_, 0, id, XCB_EVENT_MASK_KEY_PRESS,
                           reinterpret_cast<const char*>(&press));
        // Requests wait in xcb's buffer; without the flush the key press might not leave this
        // process before the wait.
        xcb_flush(connection_);
        EXPECT_TRUE(Eventually([&] { return TestWindows(connection_).empty(); })) << "window " << window;
        // Escape takes the window off the screen; release() also waits for its thread, so the next
        // round starts without one.
        probix_.release();
    }
}

// Frames of the gigabit kinds that arrived, as (ether type, bytes).
using Frames = std::vector<std::vector<std::uint8_t>>;

// The type follows the two 6-byte addresses and has its high byte first: FE 13 gives 0xFE13. The
// frame must have at least 14 bytes.
std::uint16_t EtherType(const std::vector<std::uint8_t>& f) {
    return static_cast<std::uint16_t>(f[12] << 8 | f[13]);
}
// The row fields have their low byte first, unlike the ether type: EC 01 gives 236 + 256 = 492.
int Field(const std::vector<std::uint8_t>& f, int at) {
    return f[at] | f[at + 1] << 8;
}

// A window width with the packet lengths one of its rows is cut into. A packet carries 24 bytes
// before its pixels and at most 492 pixels, 24 + 492 x 3 = 1500. A 512-wide window is sent as 768
// columns: 492, then 276, and 24 + 276 x 3 = 852. A width of 988 leaves 4 columns for the third
// packet, 36 bytes padded to 64.
struct RawCase {
    int width;
    std::vector<std::size_t> packetLengths;  // on the wire, left to right
};

// Records the frames at the far end of a veth pair, then walks them in order of arrival, checking
// each row packet's length, column range, pixels and padding.
TEST_F(ProbixOnScreenTest, RawOutputSendsAResetFrameThenRowsOfAtLeast768Pixels) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!kav::common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    const RawCase cases[] = {{512, {1500, 852}}, {988, {1500, 1500, 64}}};
    for (const RawCase& c : cases) {
        SCOPED_TRACE("window width " + std::to_string(c.width));
        // New namespaces for each width keep frames of the previous case out of this capture.
        kav::common::testing_support::NamespacePair namespaces;
        ASSERT_TRUE(namespaces.ok());
        // The capture is opened before the window, otherwise the reset frame, sent once at the
        // start, could be missed.
        kav::common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
        ASSERT_TRUE(capture.ok());
        // Widening byte by byte is a correct UTF-16 conversion for ASCII interface names.
        std::u16string adapter(namespaces.senderLink().begin(), namespaces.senderLink().end());
        // The window thread starts inside the sender namespace, so its adapter is the veth there.
        ASSERT_TRUE(kav::common::testing_support::InNamespace(namespaces.sender(), [&] {
            probix_.create(0, 0, c.width, 6, 1, reinterpret_cast<const uint16_t*>(adapter.c_str()));
        }));
        // All three channels at 200 give the light grey that the loop below counts as white.
        probix_.color(1, 200, 1, 1, 1);
        Frames frames;
        Eventually([&] {
            for (auto& f : capture.Drain(100000))
                frames.push_back(std::move(f));
            // Waits for four end-of-picture frames, so the walk covers several pictures.
            return std::count_if(frames.begin(), frames.end(),
                                 [](const auto& f) { return EtherType(f) == 0xFE13; }) >= 4;
        });
        // Ends the sending thread before the recorded frames are examined.
        probix_.release();

        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(EtherType(frames[0]), 0xFE14) << "the reset frame comes first";
        EXPECT_EQ(frames[0].size(), 78u);
        EXPECT_EQ(
            std::count_if(frames.begin(), frames.end(), [](const auto& f) { return EtherType(f) == 0xFE14; }),
            1);
        // 512 becomes 768, while 988 stays as it is.
        const int planned = std::max(c.width, 768);
        bool sawWhite = false;
        // Index of the packet expected next within the row; it returns to 0 after the row's last
        // packet.
        std::size_t inRow = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const auto& f = frames[i];
            if (EtherType(f) == 0xFE13) {
                EXPECT_EQ(inRow, 0u) << "a picture ends after a whole row";
                continue;
            }
            ASSERT_EQ(EtherType(f), 0xFE12);
            // The length is asserted before the fields and pixels are read, which keeps the
            // indexing below inside the frame.
            ASSERT_EQ(f.size(), c.packetLengths[inRow]) << "frame " << i;
            // The packet covers the columns from first up to, but not including, end. In the 512
            // case these are 0 to 492 and 492 to 768.
            const int first = Field(f, 18), end = Field(f, 20);
            EXPECT_EQ(first, static_cast<int>(inRow) * 492);
            EXPECT_EQ(end, std::min(planned, first + 492));
            for (int x = first; x < end; ++x) {
                const std::uint8_t* p = &f[24 + static_cast<std::size_t>(x - first) * 3];
                // Columns beyond the window must be black in all packets. Inside it other colours
                // are allowed, because pictures from before the colour call may be among the
                // frames; one white pixel is enough.
                if (x >= c.width)
                    ASSERT_EQ(p[0] | p[1] | p[2], 0) << "column " << x;
                else if (p[0] == 200 && p[1] == 200 && p[2] == 200)
                    sawWhite = true;
            }
            // With 4 pixels in a 64-byte packet the data ends at byte 36, so bytes 36 to 63 must
            // be zero.
            for (std::size_t k = 24 + static_cast<std::size_t>(end - first) * 3; k < f.size(); ++k)
                ASSERT_EQ(f[k], 0) << "padding";
            inRow = (inRow + 1) % c.packetLengths.size();
        }
        EXPECT_TRUE(sawWhite) << "the window's picture fills the left columns";
    }
}

// Drives the library from a separate plain C process, so the binding by name and the C signatures
// are tried without any Qt application in the host.
TEST(ProbixHostTest, SmallHostBindsTheExportsByName) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));  // no screen: the window cannot be made and its thread ends
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KAV_PROBIX_HOST_PATH),
               {QStringLiteral(KAV_PROBIX_PATH), QStringLiteral("speed"), QStringLiteral("3"),
                QStringLiteral("create"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("64"),
                QStringLiteral("48"), QStringLiteral("0"), QStringLiteral("none"), QStringLiteral("free"),
                QStringLiteral("free"), QStringLiteral("color"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    // create still prints 1, since it reports the start of the thread and not of the window. The
    // second free finds nothing to close and returns, and color is accepted with no window open.
    EXPECT_EQ(host.readAllStandardOutput().toStdString(), "speed 222\ncreate 1\nfreed\nfreed\ncolor 0\n");
}

}  // namespace
