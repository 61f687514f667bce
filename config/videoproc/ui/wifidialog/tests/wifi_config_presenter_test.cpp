// The WiFi dialog's presenter against the simulated module across a veth pair: loading the private
// copy, the configuration write and read-back with the current link following, restart, reset, the
// version query and the firmware upgrade, and the address rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "config/link/transport/tests/netns_fixture.h"
#include "config/videoproc/ui/wifidialog/tests/fast_clock.h"
#include "config/videoproc/ui/wifidialog/wifi_config_presenter.h"
#include "config/videoproc/ui/wifidialog/wifi_firmware_services.h"
#include "sim/wifimodule/sim_wifi_udp.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

using Bytes = std::vector<uint8_t>;

// Binary mode matters because the firmware bytes include values such as 0x0A, which a text stream
// may translate on some platforms. An existing file is truncated, and a failed open goes
// unreported here, so it would only show later when the presenter tries to read the file.
void WriteFileBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own simulated module, sysfs-like adapter folder, link and presenter. Tests
// act through the presenter and then compare three places: its view, the private copy, and link_
// or the module's own state. The presenter works on the fixture's link_, prompter_, clock_ and
// trafficLog_, so those members are declared before presenter_ and outlive it.
class WifiDialogTest : public link::testing::NetnsTest {
  protected:
    void SetUp() override {
        NetnsTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so this one has to
        // return by itself. TearDown still runs afterwards, and resetting the two empty pointers
        // there does nothing.
        if (IsSkipped() || HasFatalFailure()) return;
        // The join finishes the peer's work before endpoint_ is read on this thread, so the check
        // below sees either the finished endpoint or null.
        StartPeer([this] {
            endpoint_ = std::make_unique<sim::SimWifiUdpEndpoint>(module_, "", kWifiModulePort);
        }).join();
        ASSERT_NE(endpoint_, nullptr);
        // The PC end of the veth pair poses as the wireless adapter; a second one has no address.
        for (const char* name : {kPcInterface, "kvwlan9"}) {
            // The "wireless" subfolder is the only difference between these two entries and
            // kvwired0, whose type is also 1. The adapter list must therefore be chosen by that
            // folder and not by the type.
            std::filesystem::create_directories(sys_ / name / "wireless");
            kav::testing::WriteFileText(sys_ / name / "type", "1\n");
        }
        std::filesystem::create_directories(sys_ / "kvwired0");
        kav::testing::WriteFileText(sys_ / "kvwired0" / "type", "1\n");
        TWifiDialogEnvironment env{link_, prompter_, clock_};
        env.netClassFolder = sys_.path();
        // The presenter gets a pointer to the flag, not its value, so a test can still switch the
        // log on after SetUp as long as it does so before Show.
        env.trafficLogEnabled = &trafficLog_;
        env.firmware = LibraryWifiFirmwareServices();
        presenter_ = std::make_unique<TWifiConfigPresenter>(std::move(env));
        // The private copy is filled and given its adapter before FormShow, because showing
        // normalizes what the copy holds. Values that a test puts into the copy between SetUp and
        // Show go through the same treatment.
        presenter_->m_tagCommunication().Assign(link_);
        presenter_->m_tagCommunication().tagWireless.AdapterID = kPcInterface;
    }
    void TearDown() override {
        // Members are destroyed only after TearDown has returned, so the presenter and then the
        // endpoint are released by hand while the base fixture's network still exists.
        presenter_.reset();
        endpoint_.reset();
        NetnsTest::TearDown();
    }

    // The short frame wait is set after FormShow so that it is in force for the requests that
    // follow. FastClock passes a tenth of a wait in real time, so 200 ms costs about 20 ms when no
    // reply comes.
    void Show() {
        presenter_->FormShow();
        presenter_->SetFrameWait(200);
    }
    const TWifiConfigView& View() const { return presenter_->View(); }
    // Writing through this reference changes only the dialog's copy; link_ follows when a send or
    // a retrieval succeeds.
    link::TWireless& Copy() { return presenter_->m_tagCommunication().tagWireless; }

    kav::testing::TempDir sys_;
    // Declared before endpoint_, which is built on it, so that the endpoint goes first when the
    // fixture is destroyed.
    sim::SimWifiModule module_;
    std::unique_ptr<sim::SimWifiUdpEndpoint> endpoint_;
    link::TCommunication link_;
    win::ScriptedPrompter prompter_;
    testing::FastClock clock_;
    std::atomic<bool> trafficLog_ = false;  // the console's traffic log
    std::unique_ptr<TWifiConfigPresenter> presenter_;
};

// The copy is seeded with values the dialog does not accept, and showing has to replace them both
// in the view and in the copy itself. Mode 3 becomes 2, secret code 1 becomes 0 and channel 0
// selects the first list entry.
TEST_F(WifiDialogTest, ShowingLoadsThePrivateCopy) {
    link::TWireless& w = Copy();
    w.Wireless_Config_Mode = 3;
    w.Wireless_AP_Secret = 1;
    w.Wireless_AP_Password = "stored";
    w.Wireless_AP_Channel = 0;
    w.Wireless_AP_IP = "300.1.1.1";
    w.Wireless_STA_IP = "";
    w.Wireless_Mode = cfg::Net_connect_STA;
    Show();
    // kvwired0 has no "wireless" folder and must be absent from the list.
    EXPECT_EQ(View().adapters, (std::vector<std::string>{kPcInterface, "kvwlan9"}));
    EXPECT_EQ(View().adapterIndex, 0);
    EXPECT_EQ(View().adapterAddress, kPcIp);
    EXPECT_EQ(View().modeRadio, 2);
    EXPECT_EQ(w.Wireless_Config_Mode, 2);
    EXPECT_EQ(w.Wireless_Mode, cfg::Net_connect_AP);
    EXPECT_EQ(View().apSecretIndex, 0);  // code 1 is shown as OPEN, the password goes
    EXPECT_EQ(w.Wireless_AP_Secret, 0);
    EXPECT_TRUE(w.Wireless_AP_Password.empty());
    EXPECT_FALSE(View().enabled.apPassword);
    EXPECT_EQ(View().apChannelIndex, 0);
    EXPECT_EQ(View().apAddress, (std::vector<std::string>{"192", "168", "100", "1"}));
    EXPECT_EQ(w.Wireless_STA_IP, "192.168.0.100");
    EXPECT_EQ(View().page, TWifiPage::Configuration);
    EXPECT_FALSE(View().diagnosticVisible);
    EXPECT_FALSE(View().firmwareItemVisible);
    EXPECT_EQ(View().formWidth, 462);
    EXPECT_FALSE(View().enabled.staSsid);

    // Choosing an adapter stores its name in the copy and its index in m_WIFIOrd. kvwlan9 exists
    // only as a folder, with no interface behind it, hence the empty address.
    presenter_->cbb_WIFI_cardChange(1);
    EXPECT_EQ(w.AdapterID, "kvwlan9");
    EXPECT_EQ(presenter_->m_WIFIOrd, 1);
    EXPECT_EQ(View().adapterAddress, "");
}

TEST_F(WifiDialogTest, WithTheConsolesTrafficLogOnThePaneShowsTheModulesTraffic) {
    trafficLog_ = true;
    Show();
    // Showing the dialog reads the console's flag and must leave it as it was.
    EXPECT_TRUE(trafficLog_);
    EXPECT_TRUE(View().diagnosticVisible);
    EXPECT_TRUE(View().firmwareItemVisible);
    EXPECT_EQ(View().formWidth, 740);
    sim::SimWifiSettings s;
    s.apSsid = "Stage";
    module_.SetSettings(s);
    presenter_->rzbtbtn_WIFIConfig_ReadClick();
    // This has to be an ASSERT, since front() on an empty list would be undefined.
    ASSERT_FALSE(module_.Requests().empty());
    const std::string command = module_.Requests().front();
    // The first entry is the command sent, as text in rows of 29 characters after its time and length.
    const std::vector<std::string>& log = View().log;
    // The three rows indexed below must exist: time, length and first text row. A command shorter
    // than 29 characters would still compare correctly, because substr stops at the end of the
    // string.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].front(), '[');
    EXPECT_EQ(log[0].back(), ']');
    EXPECT_EQ(log[1], "TX_len = " + std::to_string(command.size()));
    EXPECT_EQ(log[2], "TX --> " + command.substr(0, 29));
    // A reply came back: its entry ends with 51 dashes.
    const auto received = std::find_if(log.begin(), log.end(),
                                       [](const std::string& l) { return l.rfind("RX_len = ", 0) == 0; });
    ASSERT_NE(received, log.end());
    // The search starts at the RX entry, so a dashed row above it does not count.
    EXPECT_NE(std::find(received, log.end(), std::string(51, '-')), log.end());
}

// The first click is stopped by the password check before a request leaves, and the second goes
// through. List index 2 is stored as secret code 3 and list index 5 as channel 6, so neither index
// is the value sent to the module.
TEST_F(WifiDialogTest, SendWritesTheModuleAndTheCurrentLink) {
    Show();
    presenter_->StoreAPSSID("Stage-Left");
    presenter_->cbb_WIFI_AP_SecretChange(2);  // WPA2_PSK
    // Seven characters, one below the limit that applies once the secret is not OPEN.
    presenter_->StoreAPPassword("1234567");
    presenter_->rzbtbtn_WIFIConfig_SetupClick();
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text,
              "The password in AP mode must be longer than or equal to 8 in the current secret!");
    EXPECT_TRUE(module_.Requests().empty());

    presenter_->StoreAPPassword("12345678");
    presenter_->cbb_WIFI_AP_ChannelChange(5);
    presenter_->rzbtbtn_WIFIConfig_SetupClick();
    EXPECT_EQ(module_.Settings().apSsid, "Stage-Left");
    EXPECT_EQ(module_.Settings().apSecret, 3);
    EXPECT_EQ(module_.Settings().apChannel, 6);
    EXPECT_EQ(View().message, "Set WiFi configuration information of video processor successfully!");
    ASSERT_EQ(prompter_.asked().size(), 2u);
    EXPECT_NE(prompter_.asked()[1].text.find("and then connect to video processor!"), std::string::npos);
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_EQ(link_.tagWireless.Wireless_AP_SSID, "Stage-Left");
    EXPECT_EQ(link_.tagWireless.Wireless_AP_Password, "12345678");
    EXPECT_EQ(link_.tagWireless.Wireless_Mode, cfg::Net_connect_AP);
    // slept() adds up the full length of SleepFor calls and leaves out WaitFor, so waiting for
    // replies cannot satisfy this check. The three seconds take about 0.3 s in real time.
    EXPECT_GE(clock_.slept(), std::chrono::seconds(3));  // the restart countdown
    EXPECT_TRUE(View().enabled.send);                    // the controls are back
}

TEST_F(WifiDialogTest, FailedSendChangesNothing) {
    Show();
    // Set after the private copy was taken, so "before" exists only in link_. Any write from the
    // copy into the link would show up as a different SSID.
    link_.tagWireless.Wireless_AP_SSID = "before";
    presenter_->StoreAPSSID("after");
    // A silent module fails at detection, before the settings are written.
    module_.SetFaults([] {
        sim::SimWifiFaults f;
        f.silent = true;
        return f;
    }());
    presenter_->rzbtbtn_WIFIConfig_SetupClick();
    EXPECT_EQ(View().message,
              "The device is not detected by WiFi, please check whether the WiFi is connected to a device!");
    // Now the module answers but refuses the write command alone, so detection passes and the
    // other failure message appears. Both failures are reported in the message line only, without
    // a prompt.
    module_.SetFaults([] {
        sim::SimWifiFaults f;
        f.refused = {"AT+SETDATA"};
        return f;
    }());
    presenter_->rzbtbtn_WIFIConfig_SetupClick();
    EXPECT_EQ(View().message, "Set WiFi configuration information of video processor failed!");
    EXPECT_FALSE(presenter_->m_Changed);
    EXPECT_EQ(link_.tagWireless.Wireless_AP_SSID, "before");
    EXPECT_TRUE(prompter_.asked().empty());
}

// The module's settings have to reach the view and the current link. Codes and numbers are turned
// into list indexes on the way: secret code 4 becomes index 3 and channel 11 becomes index 10.
TEST_F(WifiDialogTest, RetrievalFillsTheEditsAndTheLink) {
    Show();
    sim::SimWifiSettings s;
    // Two characters in six UTF-8 bytes, which must come back byte for byte.
    s.apSsid = "\xE6\x98\xBE\xE7\xA4\xBA";  // Chinese characters
    s.apSecret = 4;
    s.apPassword = "wpa-both-pw";
    s.apChannel = 11;
    s.apIp = "192.168.50.1";
    s.apPort = 6100;
    module_.SetSettings(s);
    presenter_->rzbtbtn_WIFIConfig_ReadClick();
    EXPECT_EQ(View().message, "Read the WiFi module configuration infomation successfully!");
    EXPECT_EQ(View().apSsid, s.apSsid);
    EXPECT_EQ(View().apSecretIndex, 3);
    EXPECT_EQ(View().apPassword, "wpa-both-pw");
    EXPECT_EQ(View().apChannelIndex, 10);
    EXPECT_EQ(View().apAddress, (std::vector<std::string>{"192", "168", "50", "1"}));
    EXPECT_EQ(View().apPort, 6100);
    EXPECT_TRUE(presenter_->m_Changed);
    EXPECT_EQ(link_.tagWireless.Wireless_AP_SSID, s.apSsid);

    // Mode 1 is not accepted by the retrieval, so neither the view's success message nor the
    // change flag may appear.
    s.mode = 1;
    module_.SetSettings(s);
    // Cleared because the successful retrieval above left it true, which would hide what the
    // second one does.
    presenter_->m_Changed = false;
    presenter_->rzbtbtn_WIFIConfig_ReadClick();
    const std::string unknown =
        "Unable to identify the working mode of WiFi module, please update the software!";
    EXPECT_EQ(View().message, unknown);
    // Exactly one prompt also shows that the successful retrieval asked nothing.
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, unknown);
    EXPECT_FALSE(presenter_->m_Changed);
}

TEST_F(WifiDialogTest, RestartResetAndVersion) {
    Show();
    presenter_->RestartModuleClick();
    EXPECT_EQ(View().message, "Restarting the WiFi module successfully!");
    presenter_->FactoryResetClick();
    EXPECT_EQ(View().message, "Restore the factory setting of WiFi module successfully!");
    // Counted after both actions, so the factory reset must not register as a second restart.
    EXPECT_EQ(module_.Restarts(), 1);
    EXPECT_EQ(module_.Restores(), 1);

    presenter_->rzbtbtn_WIFI_CheckVersionClick();
    EXPECT_EQ(View().message, "Query the WiFi module firmware information successfully!");
    ASSERT_EQ(View().versionList.size(), 2u);
    EXPECT_EQ(View().versionList[0], "WiFi module:  QIV-Wlan-K4");
    // The first 18 characters cover the label, two spaces and the version number; whatever follows
    // them in the row is left unchecked.
    EXPECT_EQ(View().versionList[1].substr(0, 18), "Version:  V01.12.3");

    // An unknown module type must also clear the rows that the successful query left in the list.
    sim::SimWifiVersion other;
    other.type = 0x1234;
    module_.SetVersion(other);
    presenter_->rzbtbtn_WIFI_CheckVersionClick();
    EXPECT_TRUE(View().versionList.empty());
    EXPECT_EQ(View().message, "Unable to identify the WiFi module model, please update the software!");

    module_.SetFaults([] {
        sim::SimWifiFaults f;
        f.refused = {"AT+RST"};
        return f;
    }());
    presenter_->RestartModuleClick();
    EXPECT_EQ(View().message, "Restarting the WiFi module failed!");
}

// A ".REL" file: type 4, layout 0x10, module type, 8-character version, 19-character creation time,
// header XOR, image length, image, and the sum over everything before it.
Bytes RelFile(uint16_t type, const std::string& version, std::size_t imageSize) {
    // The fixed part takes 43 bytes: 38 of header, the XOR at offset 38 and the length at 39 to
    // 42. With the four sum bytes at the end, a file with a 3000-byte image has 3047 bytes.
    Bytes file(43, 0);
    file[0] = 4;
    file[1] = 0x10;
    // The module type is stored low byte first, like the length and the sum.
    file[8] = static_cast<uint8_t>(type);
    file[9] = static_cast<uint8_t>(type >> 8);
    // The version must be exactly 8 characters to fill offsets 10 to 17; a longer one would run
    // into the creation time at 18.
    std::copy(version.begin(), version.end(), file.begin() + 10);
    const std::string created = "2026-12-01 10:00:00";
    // The 19 characters end at offset 36, so byte 37 stays 0 but still belongs to the XOR range.
    std::copy(created.begin(), created.end(), file.begin() + 18);
    uint8_t x = 0;
    for (int i = 0; i < 38; ++i)
        x ^= file[static_cast<std::size_t>(i)];
    file[38] = x;
    // For example, 3000 is 0x0BB8 and is written as B8 0B 00 00.
    for (int i = 0; i < 4; ++i)
        file[39 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(imageSize >> (8 * i));
    // The values change from byte to byte, starting 7, 38, 69, so the comparison with the received
    // firmware also notices bytes that arrive in the wrong place.
    for (std::size_t i = 0; i < imageSize; ++i)
        file.push_back(static_cast<uint8_t>(i * 31 + 7));
    uint32_t sum = 0;
    for (uint8_t b : file)
        sum += b;
    // The sum is complete before its own bytes are appended, so they are not part of it.
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    return file;
}

// Four files are refused first, each with one prompt, and the prompts are checked in that order:
// short, bad header, foreign type, missing. The valid file then goes through three updates,
// differing only in what the module reports or how it behaves.
TEST_F(WifiDialogTest, FirmwareFileAndUpgrade) {
    Show();
    kav::testing::TempDir folder;
    const Bytes good = RelFile(kWifiModuleType, "210315AB", 3000);
    WriteFileBytes(folder / "module.rel", good);
    WriteFileBytes(folder / "foreign.REL", RelFile(0x1111, "11111111", 100));
    // 47 bytes is the size of a file with an empty image, so the contents have to be judged and
    // not just the length.
    WriteFileBytes(folder / "short.REL", Bytes(47, 0));
    Bytes badHeader = good;
    // Byte 38 is the XOR over bytes 0 to 37, so one flipped bit makes the header disagree with it.
    badHeader[38] ^= 0x01;
    WriteFileBytes(folder / "header.REL", badHeader);

    presenter_->ChooseFirmwareFile(folder / "short.REL");
    EXPECT_EQ(View().fwControllerType, "Unknown");
    EXPECT_EQ(View().fwVersion, "Unknown");
    EXPECT_FALSE(View().enabled.update);
    presenter_->ChooseFirmwareFile(folder / "header.REL");
    EXPECT_EQ(View().fwControllerType, "Unknown");
    EXPECT_FALSE(View().enabled.update);
    presenter_->ChooseFirmwareFile(folder / "foreign.REL");
    EXPECT_EQ(View().fwControllerType, "Unknown");
    EXPECT_FALSE(View().enabled.update);
    presenter_->ChooseFirmwareFile(folder / "missing.REL");
    EXPECT_TRUE(View().fwFileName.empty());
    ASSERT_EQ(prompter_.asked().size(), 4u);
    EXPECT_EQ(prompter_.asked()[0].text, "Unable to parse firmware update file!");
    EXPECT_EQ(prompter_.asked()[2].text, "WiFi module type is different!");
    EXPECT_EQ(prompter_.asked()[3].text, "Unable to open an invalid file, please try again!");
    presenter_->ChooseFirmwareFile(folder / "module.rel");  // lower case is accepted
    EXPECT_EQ(View().fwFileName, "module.rel");
    EXPECT_EQ(View().fwControllerType, "QIV-Wlan-K4");
    EXPECT_EQ(View().fwVersion, "210315AB");
    EXPECT_TRUE(View().enabled.update);

    // The same version at a firmware location other than 0 is not sent again.
    sim::SimWifiVersion same;
    same.firmware = "210315AB";
    module_.SetVersion(same);
    presenter_->rzbtbtn_WIFI_Upgrade_UpdateClick();
    EXPECT_EQ(
        View().message,
        "The firmware version in the WiFi module is consistent with the current version to be upgraded!");
    EXPECT_TRUE(module_.Firmware().empty());

    // At location 0 the same version is sent after all. The module must receive the whole .REL
    // file, header and sum included, not only the image.
    same.location = 0;
    module_.SetVersion(same);
    presenter_->rzbtbtn_WIFI_Upgrade_UpdateClick();
    EXPECT_EQ(View().message, "Update WiFi module firmware successfully!");
    EXPECT_EQ(module_.Firmware(), good);
    EXPECT_FALSE(View().progressVisible);
    EXPECT_TRUE(View().enabled.update);  // still the module's file

    // With ackPackets at 0 the same file and version end in an error code shown in the message.
    module_.SetFaults([] {
        sim::SimWifiFaults f;
        f.ackPackets = 0;
        return f;
    }());
    presenter_->rzbtbtn_WIFI_Upgrade_UpdateClick();
    EXPECT_EQ(View().message, "Update WiFi module firmware failed! (\"Error:4\")");
}

// CommitAddressRow returns the index of the octet to focus again, or -1 when the focus can stay
// where it is. The last two arguments tell whether the row is being left and whether the focus is
// still inside it.
TEST_F(WifiDialogTest, AddressRowsCommitIntoTheCopy) {
    Show();
    const std::vector<std::string> gap = {"192", "168", "", "1"};
    EXPECT_EQ(presenter_->CommitAddressRow(TWifiAddressRow::APAddress, gap, false, true), -1);
    EXPECT_TRUE(prompter_.asked().empty());  // Enter on an incomplete row says nothing
    // Leaving the row with its third octet empty brings one prompt and index 2, and the copy keeps
    // its earlier address.
    EXPECT_EQ(presenter_->CommitAddressRow(TWifiAddressRow::APAddress, gap, true, false), 2);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "Invalid IP address, please re-ente!");
    EXPECT_EQ(Copy().Wireless_AP_IP, "192.168.100.1");
    EXPECT_EQ(presenter_->CommitAddressRow(TWifiAddressRow::STAGateway, {"10", "0", "0", "254"}, true, false),
              -1);
    EXPECT_EQ(Copy().Wireless_STA_Gateway, "10.0.0.254");
}

TEST_F(WifiDialogTest, NoSecondOperationAndNoCloseWhileOneRuns) {
    Show();
    // Starts as true so that the test fails if the callback never gets to ask.
    bool closeAllowed = true;
    int nested = 0;
    // The callback runs from inside RestartModuleClick, which is how a close or a second click
    // could arrive during an operation. Send being disabled marks the running operation. The
    // nested counter keeps the body to a single run, even if the refused reset refreshes again.
    presenter_->onRefresh = [&] {
        if (View().enabled.send || nested++ > 0) return;  // only once the channel is open
        closeAllowed = presenter_->FormCloseQuery();
        presenter_->FactoryResetClick();  // refused: the channel is busy
    };
    presenter_->RestartModuleClick();
    // The callback refers to local variables of this test, while the presenter lives on until
    // TearDown.
    presenter_->onRefresh = nullptr;
    EXPECT_FALSE(closeAllowed);
    EXPECT_EQ(module_.Restores(), 0);
    // One prompt comes from the close query and one from the refused reset.
    ASSERT_EQ(prompter_.asked().size(), 2u);
    EXPECT_EQ(prompter_.asked()[0].text, "Is communication, please try again later!");
    EXPECT_EQ(prompter_.asked()[1].text, "Is communication, please try again later!");
    EXPECT_TRUE(presenter_->FormCloseQuery());
}

}  // namespace
}  // namespace kav::vp
