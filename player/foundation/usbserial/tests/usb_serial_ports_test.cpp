/*
 * Runs the port lookup against a small sysfs tree built in a temporary folder, so no adapter needs
 * to be plugged in. Each table case lists devices, a wanted identifier and the expected device
 * path; FakeSysfs turns the devices into folders, attribute files and links, and the lookup gets
 * its root instead of the real mount. Two plain tests cover a missing tree and the table of
 * supported adapters.
 */
#include "player/foundation/usbserial/usb_serial_ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

namespace fs = std::filesystem;

struct FakeUsbDevice {
    std::string port;     // bus port name, "1-1"
    std::string vendor;   // idVendor as sysfs writes it
    std::string product;  // idProduct
    std::string tty;      // tty name, or empty for a device that is no serial port
};

// A sysfs tree shaped like the kernel's: USB devices under a host controller, serial ports below their
// interface, and /class/tty holding relative links to the tty folders, beside a virtual console.
class FakeSysfs {
  public:
    explicit FakeSysfs(const std::vector<FakeUsbDevice>& devices) {
        const fs::path bus = dir_.path() / "devices/pci0000:00/0000:00:14.0/usb1";
        fs::create_directories(bus);
        // This folder has ids of its own, so a search that climbed past the adapter's folder would
        // report these instead.
        testing::WriteFileText(bus / "idVendor", "1d6b\n");
        testing::WriteFileText(bus / "idProduct", "0002\n");
        fs::create_directories(dir_.path() / "class/tty");
        // No folder above tty0 holds ids, so the lookup has to climb to the root and find nothing.
        fs::create_directories(dir_.path() / "devices/virtual/tty/tty0");
        fs::create_directory_symlink("../../devices/virtual/tty/tty0", dir_.path() / "class/tty/tty0");
        for (const FakeUsbDevice& device : devices) {
            const fs::path usb = bus / device.port;
            // The interface folder, such as "1-1:1.0", gets no ids; the search must pass through
            // it to reach the device.
            fs::create_directories(usb / (device.port + ":1.0"));
            testing::WriteFileText(usb / "idVendor", device.vendor + "\n");
            testing::WriteFileText(usb / "idProduct", device.product + "\n");
            // Gives the identifier a tail, as in "USB\VID_067B&PID_2303&REV_0300", so the wanted
            // text matches just a part of it.
            testing::WriteFileText(usb / "bcdDevice", "0300\n");
            // A device without a tty keeps its ids but gets no link in class/tty, which is where
            // the lookup starts.
            if (device.tty.empty()) continue;
            // USB serial drivers put a port folder below the interface; ACM puts the tty straight there.
            const bool acm = device.tty.rfind("ttyACM", 0) == 0;
            // ttyACM0 on 1-5 lands in 1-5/1-5:1.0/tty/ttyACM0, and ttyUSB0 on 1-1 in
            // 1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0, so the ids lie at different heights above the tty.
            const fs::path ttyFolder = acm ? usb / (device.port + ":1.0") / "tty" / device.tty
                                           : usb / (device.port + ":1.0") / device.tty / "tty" / device.tty;
            fs::create_directories(ttyFolder);
            // The target is made relative to class/tty because a relative link is resolved from
            // the folder that holds it.
            fs::create_directory_symlink(fs::relative(ttyFolder, dir_.path() / "class/tty"),
                                         dir_.path() / "class/tty" / device.tty);
        }
    }
    const fs::path& root() const { return dir_.path(); }

  private:
    testing::TempDir dir_;
};

struct LookupCase {
    std::string name;
    std::vector<FakeUsbDevice> devices;
    std::string hardwareId;
    std::string expected;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class FindUsbSerialComPortTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindUsbSerialComPortTest, FindsTheFirstPresentAdapterOfTheKind) {
    const FakeSysfs sysfs(GetParam().devices);
    EXPECT_EQ(FindUsbSerialComPort(GetParam().hardwareId, sysfs.root()), GetParam().expected);
}

const std::string kPl2303 = "USB\\VID_067B&PID_2303";
const std::string kCp210x = "USB\\VID_10C4&PID_EA60";

// The last argument puts the case name into the test name, so case names must be unique and hold
// just letters, digits or underscores. In the case with two PL2303 adapters, ttyUSB2 wins although
// plain text order would put ttyUSB10 first and its device has the lower bus port.
INSTANTIATE_TEST_SUITE_P(
    All, FindUsbSerialComPortTest,
    ::testing::Values(
        LookupCase{"Pl2303", {{"1-1", "067b", "2303", "ttyUSB0"}}, kPl2303, "/dev/ttyUSB0"},
        LookupCase{"Cp210xBesidePl2303",
                   {{"1-1", "067b", "2303", "ttyUSB0"}, {"1-2", "10c4", "ea60", "ttyUSB1"}},
                   kCp210x,
                   "/dev/ttyUSB1"},
        LookupCase{"TwoPl2303GiveTheFirstByPortName",
                   {{"1-1", "067b", "2303", "ttyUSB10"}, {"1-3", "067b", "2303", "ttyUSB2"}},
                   kPl2303,
                   "/dev/ttyUSB2"},
        LookupCase{"MatchingDeviceThatIsNoSerialPortIsSkipped",
                   {{"1-1", "067b", "2303", ""}, {"1-2", "067b", "2303", "ttyUSB4"}},
                   kPl2303,
                   "/dev/ttyUSB4"},
        LookupCase{"OnlyANonSerialDeviceMatches", {{"1-1", "067b", "2303", ""}}, kPl2303, ""},
        LookupCase{"OtherAdapterKindIsNotTaken", {{"1-1", "0403", "6001", "ttyUSB0"}}, kPl2303, ""},
        LookupCase{"IdentifierIsComparedWithoutCase",
                   {{"1-1", "10C4", "EA60", "ttyUSB0"}},
                   "usb\\vid_10c4&pid_ea60",
                   "/dev/ttyUSB0"},
        LookupCase{"AcmPortsAreFoundToo", {{"1-5", "10c4", "ea60", "ttyACM0"}}, kCp210x, "/dev/ttyACM0"},
        LookupCase{"NoAdapters", {}, kPl2303, ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST(FindUsbSerialComPortTest, MissingSysfsGivesNoPort) {
    testing::TempDir empty;
    // The subfolder is not created, so listing its class/tty fails and the lookup answers with an
    // empty string.
    EXPECT_EQ(FindUsbSerialComPort(kPl2303, empty.path() / "nothing"), "");
}

TEST(FindUsbSerialComPortTest, SupportedAdaptersAreTheTwoKinds) {
    // Asserts rather than expects, so the indexing below is not reached with another size.
    ASSERT_EQ(kUsbSerialAdapters.size(), 2u);
    EXPECT_EQ(kUsbSerialAdapters[0].hardwareId, kPl2303);
    EXPECT_EQ(kUsbSerialAdapters[0].typeText, "PL2303");
    EXPECT_EQ(kUsbSerialAdapters[1].hardwareId, kCp210x);
    EXPECT_EQ(kUsbSerialAdapters[1].typeText, "CP210X");
}

}  // namespace
}  // namespace kav::foundation
