// The send-device firmware page: the version lines, the version check and the firmware update of a
// sending card against the simulator, the file checks, and the page once on the offscreen platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "config/link/search/controller_lookup.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "config/windows/rxcfirmware/testing/page_rig.h"
#include "config/windows/txcfirmware/txc_firmware_page.h"
#include "sim/controller/sim_card.h"

namespace kav::cfgwin {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a firmware image with a 600-byte pattern as its content. Only the controller type and the
// file type vary between tests; the header's version reads back as V10010002.
Bytes Image(uint16_t type, uint8_t fileType = cfg::kFileTypeSingle) {
    return cfg::test::MakeFcg(
        {.fileType = fileType, .controllerType = type, .controllerClass = 0, .location = 1},
        cfg::test::Pattern(600));
}

// True when `part` occurs anywhere inside one of the lines, so a test can look for a field without
// spelling out the whole line.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Formats two readings without a device: first a known sending card with VSM_Support 1, then the
// same record changed to an unknown type without it.
TEST(TxcFirmwareTest, VersionLines) {
    testing::PageRig rig;
    const auto catalog = link::TControllerLookup::Library();
    cfg::tag_ReadVersion v;
    v.Controller_Type = sim::kSimSendCardType;
    v.Firmware_Version = "V10010002";
    // Device addresses count from 0xF000, so 0xF003 is shown as number 3.
    v.Address = 0xF003;
    v.VSM_Support = 1;
    v.DVI_W_Input = 1920;
    v.DVI_H_Input = 1080;
    // In units of 20 ns this is 6,666,660 ns per frame, and 1,000,000,000 / 6,666,660 gives the
    // 150.000 Hz expected below.
    v.DVI_FrameTime_Input = 333333;
    // Whole days since 1899-12-30, with the fraction as the time of day: .5 is noon.
    v.cur_DateTime = 46372.5;  // 2026-12-16 12:00:00
    bool unknown = false;
    const std::string line = TxcVersionLine(v, catalog, unknown);
    EXPECT_FALSE(unknown);
    EXPECT_NE(line.find("Version: V10010002 ,   MCU: "), std::string::npos) << line;
    EXPECT_NE(line.find("RTC time: 2026-12-16 12:00:00"), std::string::npos) << line;
    EXPECT_NE(line.find("Number: 3,   Status: Normal"), std::string::npos) << line;
    EXPECT_NE(line.find("DVI frame: 150.000Hz ( 333333 )"), std::string::npos) << line;
    EXPECT_NE(line.find("Receiver card brand: "), std::string::npos) << "a sending card names its brand";

    // The version and the address stay from the first reading. With VSM_Support 0 the MCU, RTC and
    // DVI fields drop out, so Number follows Version directly.
    v.Controller_Type = 0x7777;
    v.VSM_Support = 0;
    v.DVI_FrameTime_Input = 0;
    v.Firmware_Status = 1;
    const std::string other = TxcVersionLine(v, catalog, unknown);
    EXPECT_TRUE(unknown);
    // rfind with position 0 can match only at the start, so this tests a prefix. The blanks before
    // the commas come from padding: "Unknown" to 8 characters, "V10010002" to 10.
    EXPECT_EQ(
        other.rfind("Controller type: Unknown ,   Version: V10010002 ,   Number: 3,   Status: Inactive", 0),
        0u)
        << other;
    EXPECT_EQ(other.find("DVI"), std::string::npos);
}

// Runs a version check through the worker against the simulated controller, with the presenter
// alone and no widgets.
TEST(TxcFirmwareTest, CheckListsTheDevices) {
    testing::PageRig rig;
    TTxcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    // The host hands each report id on to the presenter, which builds its lines from the reports
    // it is given.
    rig.host.onReport = [&](win::LParam id) { p.OnSendStatus(id); };
    // Read before the click, so that the wait can tell the end of this request from what finished
    // earlier.
    auto before = rig.Finished();
    ASSERT_TRUE(p.btn_CheckVersionClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_TRUE(Contains(p.Lines(), "Number: 1")) << "the first device";

    EXPECT_FALSE(p.UnknownControllerFound());
    EXPECT_FALSE(rig.host.statuses.empty()) << "reports reach the window's status bar";

    EXPECT_TRUE(rig.Asked().empty()) << "no warning when every type is known";
    EXPECT_EQ(rig.host.finishedRequests, 1) << "the end of the reading reached the window";
}

// Opens five files in turn with one presenter. Each must set the state anew: the accepted file in
// second place enables the update, and the ones after it must switch it off again.
TEST(TxcFirmwareTest, FileChecks) {
    testing::PageRig rig;
    TTxcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    // The file itself is sound but made for a receiving card, so the controller is marked red and
    // the file is not.
    p.OpenFile(rig.Write("rxc.fcg", Image(sim::kSimReceivingCardType)));
    EXPECT_FALSE(p.UpdateEnabled());
    EXPECT_TRUE(p.File().controllerRed);
    EXPECT_FALSE(p.File().fileRed);
    EXPECT_NE(p.File().controller, "Unknown") << "the receiving card's name, in red";

    p.OpenFile(rig.Write("txc.fcg", Image(sim::kSimSendCardType)));
    EXPECT_TRUE(p.UpdateEnabled());
    EXPECT_FALSE(p.File().controllerRed);
    EXPECT_EQ(p.File().version, "V10010002");

    // The same bytes as the accepted txc.fcg under another extension, so the refusal comes from
    // the extension and the file type not fitting together.
    p.OpenFile(rig.Write("one.acg", Image(sim::kSimSendCardType)));
    EXPECT_FALSE(p.UpdateEnabled()) << "an .acg of file type 1";
    EXPECT_TRUE(Contains(rig.Asked(), "Unrecognized file type"));

    // One flipped bit in the last byte is enough to break the sum.
    Bytes damaged = Image(sim::kSimSendCardType);
    damaged.back() ^= 1;
    // The message about the .acg is still in the list, so the count, not the text, shows that no
    // new one was added.
    const auto asked = rig.Asked().size();
    p.OpenFile(rig.Write("bad.fcg", damaged));
    EXPECT_FALSE(p.UpdateEnabled());
    EXPECT_TRUE(p.File().fileRed);
    EXPECT_EQ(rig.Asked().size(), asked) << "a wrong sum is no unknown format";

    p.OpenFile(rig.rig.home() / "missing.fcg");
    EXPECT_TRUE(Contains(rig.Asked(), "Unable to open an invalid file, please try again!"));
}

// Takes a single image through the whole update: open, click, wait, then look at both the link's
// result and the simulated device.
TEST(TxcFirmwareTest, UpdateProgramsTheSendCard) {
    testing::PageRig rig;
    TTxcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    rig.host.onReport = [&](win::LParam id) { p.OnSendStatus(id); };
    p.OpenFile(rig.Write("txc.fcg", Image(sim::kSimSendCardType)));
    ASSERT_TRUE(p.UpdateEnabled());
    const auto before = rig.Finished();
    ASSERT_TRUE(p.btn_UpdateClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.state->link->SendResult, cfg::seOK);
    // The simulated device records its restarts; exactly one shows that the update reached it and
    // was not run twice.
    EXPECT_EQ(rig.rig.controller.SendDevice(0)->restarts.size(), 1u);
    // One percentage from 1 to 100 is enough; a report of 0 alone does not count as progress.
    bool progress = false;
    for (int percent : rig.host.percents)
        progress = progress || (percent > 0 && percent <= 100);
    EXPECT_TRUE(progress) << "progress reached the window";
}

// The same update from a package holding one image, with a damaged copy opened in between.
TEST(TxcFirmwareTest, UpdateFromAPackage) {
    testing::PageRig rig;
    TTxcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    rig.host.onReport = [&](win::LParam id) { p.OnSendStatus(id); };
    const Bytes package = cfg::test::MakePackage({{1, Image(sim::kSimSendCardType)}});
    // The extension is in upper case, although the page's filter names *.mfcg; the package must be
    // accepted all the same.
    p.OpenFile(rig.Write("txc.MFCG", package));
    ASSERT_TRUE(p.UpdateEnabled());
    EXPECT_EQ(p.File().version, "V10010002") << "the first image's header";
    Bytes broken = package;
    broken.back() ^= 1;
    p.OpenFile(rig.Write("broken.mfcg", broken));
    EXPECT_FALSE(p.UpdateEnabled()) << "an image that does not match its digest";
    // The broken package left the update disabled, so the good one is opened again before the
    // click.
    p.OpenFile(rig.Write("txc.MFCG", package));
    const auto before = rig.Finished();
    ASSERT_TRUE(p.btn_UpdateClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.state->link->SendResult, cfg::seOK);
    EXPECT_EQ(rig.rig.controller.SendDevice(0)->restarts.size(), 1u);
}

// Drives the real widgets from choosing a file to the update, to show that the buttons and fields
// are wired to the presenter.
TEST(TxcFirmwarePageTest, PageShowsTheFileAndQueuesTheUpdate) {
    testing::PageRig rig;
    Tfrm_Txc_Firmware page(rig.Context());
    rig.host.onReport = [&](win::LParam id) { page.OnSendStatus(id); };
    page.InitFrameInfo(-1);
    page.show();
    EXPECT_EQ(page.lbl_Caption->text(), "  Send device firmware");
    EXPECT_FALSE(page.btn_Update->isEnabled());
    const auto file = rig.Write("txc.fcg", Image(sim::kSimSendCardType));
    std::filesystem::path folder;
    // Stands in for the file dialog, which would wait for a user. It checks what the page asks
    // for, keeps the start folder and returns the prepared file.
    page.chooseFile = [&](QWidget*, const QString& filter, int index, const std::filesystem::path& start) {
        EXPECT_TRUE(filter.startsWith("MFCG Files(*.mfcg)|*.mfcg|FCG Files"));
        // The index counts from 1: the fourth filter is the one for all supported formats.
        EXPECT_EQ(index, 4);
        folder = start;
        return std::optional(file);
    };
    page.spnbtn_File->click();
    EXPECT_EQ(folder.filename(), "Txc");
    EXPECT_EQ(page.edt_File->text().toStdString(), file.string());
    EXPECT_EQ(page.edt_Version->text(), "V10010002");
    ASSERT_TRUE(page.btn_Update->isEnabled());
    auto before = rig.Finished();
    page.btn_CheckVersion->click();
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_GE(page.lstbox_TxcList->count(), 1);
    // Read again, because the version check has finished a request since the first count.
    before = rig.Finished();
    page.btn_Update->click();
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.rig.controller.SendDevice(0)->restarts.size(), 1u);
}

}  // namespace
}  // namespace kav::cfgwin
