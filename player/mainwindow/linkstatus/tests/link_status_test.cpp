/*
 * Feeds recorded and hand-written USB events, connection messages and a link check into LinkStatus
 * and reads back the panel texts and host flags. The parser and the colour function are tested on
 * their own; the rest share a fixture that builds LinkStatus over a real HostState, a recording
 * view and a map standing for the adapters present.
 */
#include "player/mainwindow/linkstatus/link_status.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace kav::mainwindow {
namespace {

// A file that can't be opened yields an empty string rather than an error, so a wrong data
// directory shows up only in what the parser makes of it.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KAV_LINKSTATUS_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PanelView : public LinkStatusView {
  public:
    // ShowPanelText is not overridden, so its default evaluates the text at once and the result
    // lands here too. Only panels 0 and 1 exist.
    void SetPanelText(int32_t panel, const std::string& text) override { panels[panel] = text; }
    std::string panels[2];
};

class LinkStatusTest : public ::testing::Test {
  protected:
    // operations and runLong stay unset, so CheckLink takes its path without a search.
    LinkStatusTest() {
        LinkStatusDeps deps;
        deps.host = &host;
        deps.view = &view;
        // operator[] gives an empty path for an id not in the map, which means no such adapter is
        // present.
        deps.findUsbSerialPort = [this](const std::string& id) { return present[id]; };
        deps.postLinkChecked = [this] { ++posted; };
        deps.setGigabitRun = [this](bool run) { gigabitRun = run; };
        status = std::make_unique<LinkStatus>(std::move(deps));
    }
    kav::foundation::HostState host;
    PanelView view;
    std::map<std::string, std::string> present;
    int posted = 0;
    // Optional, so that a callback never made can be told from one made with false.
    std::optional<bool> gigabitRun;
    // Declared last and so destroyed first, while the host and view it refers to still exist.
    std::unique_ptr<LinkStatus> status;
};

TEST(UsbUeventTest, ReadsAReplayedCp210xEvent) {
    const auto event = ParseUsbUevent(ReadFixture("cp210x_add.uevent"));
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->added);
    EXPECT_EQ(event->devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(AdapterTypeOf(*event), "CP210X");
    const auto removed = ParseUsbUevent(ReadFixture("cp210x_remove.uevent"));
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->added);
}

TEST(UsbUeventTest, UsbDeviceEventsAndOtherEvents) {
    // The vendor id comes without its leading zero (67b for 067b) and must still be recognised.
    // Such an event names no device node, so the path is empty.
    const auto pl = ParseUsbUevent("ACTION=add\nSUBSYSTEM=usb\nDEVTYPE=usb_device\nPRODUCT=67b/2303/300\n");
    ASSERT_TRUE(pl);
    EXPECT_EQ(AdapterTypeOf(*pl), "PL2303");
    EXPECT_TRUE(pl->devicePath.empty());
    // A change action and a network device must both be turned down.
    EXPECT_FALSE(ParseUsbUevent("ACTION=change\nSUBSYSTEM=tty\nDEVNAME=ttyUSB0\n"));
    EXPECT_FALSE(ParseUsbUevent("ACTION=add\nSUBSYSTEM=net\nINTERFACE=eth0\n"));
    const auto other = ParseUsbUevent("ACTION=add\nSUBSYSTEM=tty\nDEVNAME=ttyACM0\n");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->devicePath, "/dev/ttyACM0");
    // A serial device of unknown make still parses; only its adapter type is empty.
    EXPECT_EQ(AdapterTypeOf(*other), "");
}

TEST_F(LinkStatusTest, ReplayedCp210xEventsUpdateTheLinkState) {
    host.setSerialPort("/dev/ttyUSB0");
    // Lets the first event find the CP210X kind on the configured port; without this entry the
    // type text would stay empty and the link unconnected.
    present["USB\\VID_10C4&PID_EA60"] = "/dev/ttyUSB0";
    status->OnUsbEvent(*ParseUsbUevent(ReadFixture("cp210x_add.uevent")));
    EXPECT_EQ(host.usbAdapterTypeText(), "CP210X");
    EXPECT_TRUE(host.connected.load());
    EXPECT_EQ(view.panels[0], "Sending card mode CONNECTED");

    // Another CP210x adapter on another port leaves the link connected.
    status->OnUsbEvent({true, "/dev/ttyUSB1", "10c4", "ea60"});
    // The path ttyUSB1 differs from the port, so the CP210X branch is skipped and the flag keeps
    // its value.
    EXPECT_TRUE(host.connected.load());

    status->OnUsbEvent(*ParseUsbUevent(ReadFixture("cp210x_remove.uevent")));
    EXPECT_FALSE(host.connected.load());
    EXPECT_EQ(view.panels[0], "Sending card mode UNCONNECTED");
}

TEST_F(LinkStatusTest, SecondPl2303OnAnotherPortShowsUnconnected) {
    host.setSerialPort("/dev/ttyUSB0");
    host.setUsbAdapterTypeText("PL2303");
    host.connected = true;
    // The type text is already PL2303, so no lookup is made and the flag becomes the result of
    // comparing ttyUSB1 with ttyUSB0. The next event compares equal and sets it again.
    status->OnUsbEvent({true, "/dev/ttyUSB1", "067b", "2303"});
    EXPECT_FALSE(host.connected.load());
    EXPECT_EQ(view.panels[0], "Sending card mode UNCONNECTED");
    status->OnUsbEvent({true, "/dev/ttyUSB0", "067b", "2303"});
    EXPECT_TRUE(host.connected.load());
}

TEST_F(LinkStatusTest, AnyRemovalWithUnknownChipDisconnectsAndGigabitModeIgnoresUsb) {
    host.connected = true;
    // No type text has been set, so this removal clears the flag although its ids belong to
    // neither known adapter and it carries no path.
    status->OnUsbEvent({false, "", "046d", "c52b"});
    EXPECT_FALSE(host.connected.load());

    host.gigabitMode = true;
    host.connected = true;
    // A marker text: its survival shows that the handler returned before writing to the panel.
    view.panels[0] = "unchanged";
    status->OnUsbEvent({false, "/dev/ttyUSB0", "10c4", "ea60"});
    EXPECT_TRUE(host.connected.load());
    EXPECT_EQ(view.panels[0], "unchanged");
}

TEST_F(LinkStatusTest, ConnectionReportSetsTheTextAndTheGigabitRunFlag) {
    host.gigabitMode = true;
    status->WMLinkStateChanged(0);
    EXPECT_EQ(view.panels[0], "GigE mode CONNECTED");
    EXPECT_EQ(gigabitRun, true);
    status->WMLinkStateChanged(1);
    EXPECT_EQ(view.panels[0], "GigE mode UNCONNECTED");
    EXPECT_EQ(gigabitRun, false);
    host.gigabitMode = false;
    // Cleared so that the last check proves the callback is not made in sending card mode.
    gigabitRun.reset();
    status->WMLinkStateChanged(0);
    EXPECT_EQ(view.panels[0], "Sending card mode CONNECTED");
    EXPECT_FALSE(gigabitRun);
}

TEST_F(LinkStatusTest, LinkCheckWithoutLibraryReportsItAndPosts2033) {
    status->CheckLink();
    // With no operations object the default text is shown, and the finished message is still
    // posted once.
    EXPECT_EQ(view.panels[1], " Failed to initialize the library!");
    EXPECT_EQ(view.panels[0], "Sending card mode UNCONNECTED");
    EXPECT_EQ(posted, 1);
}

TEST(StatusTextColourTest, BlueGreenWhenGoodRedOtherwise) {
    EXPECT_EQ(StatusTextColour(true), 0x3399FFu);
    EXPECT_EQ(StatusTextColour(false), 0xFF0000u);
}

}  // namespace
}  // namespace kav::mainwindow
