// The "Other setting" page: each setting's register by protocol generation and the value it writes,
// what a busy link keeps, the sending-card box, the test patterns of each generation, the boot logo's
// file rules, and, end to end against the simulated device, a test pattern, a logo upload and a
// refusing or silent device ending with a failure text.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <mutex>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/otherpage/boot_logo_presenter.h"
#include "config/videoproc/ui/otherpage/other_settings_presenter.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

using S = TQIVOtherSetting;

// The presenters over a worker whose operations only record the requests.
class QIVOtherPageTest : public ::testing::Test {
  protected:
    // The worker and the dispatcher are built here because they need the rig and the window, which
    // are declared above them.
    QIVOtherPageTest()
        : worker(rig.guard, rig.link), dispatcher(rig.guard, rig.link, &worker, window.handle()) {
        for (cfg::TSendType kind : {cfg::SendType_QIV_WriteComPara, cfg::SendType_VPH_Testpattern,
                                    cfg::SendType_QIV_VGADDC, cfg::SendType_QIV_LOGO}) {
            // The operation runs on the worker's thread while the test reads `seen` from its own,
            // hence the lock. The request is copied because the test looks at it after the job has
            // ended.
            worker.RegisterOperation(kind, [this](link::TWorkerJob& job) {
                std::lock_guard lock(mutex);
                seen.push_back(job.request);
                return true;
            });
        }
        cfg::TQIV_para& working = qiv.GetQIV_filepara(0);
        // This type and address must come back in each register write, which shows that a request
        // is built from the working copy of the current device.
        working.QIV_Type = 0x5C52;
        working.Address_No = 2;
        UseProtocol(1);
    }
    // Stops the worker while `mutex` and `seen` still exist, since the registered operations reach
    // them through `this`.
    ~QIVOtherPageTest() override { worker.TerminateThread(); }

    // Replaces the whole profile, so a flag that is not set here falls back to its default. A test
    // that needs other flags has to set its own profile.
    void UseProtocol(std::uint16_t protocol) {
        tag_QIVRange profile;
        profile.QIV_Protocol = protocol;
        profile.LOGO_GrayType = 0;
        profile.LOGO_Image_W = 64;
        profile.LOGO_Image_H = 32;
        rig.state.SetProfile(profile);
    }
    // What the worker took; `queued` requests are waited for.
    std::vector<link::TWorkerRequest> Taken(int queued) {
        if (queued > 0) {
            // Counts from the total of the previous call, so requests finished earlier in the test
            // do not satisfy the wait.
            EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() >= finished + queued; }));
        }
        // With `queued` 0 nothing is waited for. That is enough after a refused call, which hands
        // the worker nothing.
        finished = worker.FinishedCount();
        std::lock_guard lock(mutex);
        // Emptied on reading, so each call returns only the requests since the last one.
        return std::exchange(seen, {});
    }
    // On arguments of another type the expectation fails and a blank item is returned, so the
    // caller can go on comparing without a null dereference.
    static const link::TQIVItemRequest& Item(const link::TWorkerRequest& r) {
        static const link::TQIVItemRequest none;
        const auto* item = r.ArgsAs<link::TQIVItemRequest>();
        EXPECT_NE(item, nullptr);
        return item != nullptr ? *item : none;
    }
    // The fourth member stands for the "apply to all" choice and answers false here, so requests
    // go to the one current device.
    TQIVPageEnvironment Env() {
        return {dispatcher, qiv, rig.state, [] { return false; }, &prompter};
    }

    // The order of these members matters: `other` and `logo` call Env() in their initialisers, so
    // the rig, the prompter, `qiv` and the dispatcher must be declared before them.
    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    std::uint64_t finished = 0;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker;
    cfg::Tqiv qiv;
    TQIVDispatcher dispatcher;
    TQIVOtherPresenter other{Env()};
    TQIVBootLogoPresenter logo{Env()};
};

// Sends each row through the presenter and compares the recorded request with it. The rows share
// one working copy and run in order, which the checks after the loop rely on.
TEST_F(QIVOtherPageTest, EachSettingWritesItsRegisterOfTheGeneration) {
    struct Case {
        S setting;
        std::uint16_t protocol;
        int item;  // -1: a button
        // Empty when the generation has no such register: the call must then return false and send
        // nothing.
        std::optional<std::uint8_t> address;
        std::uint16_t value;
        const char* text;
    };
    // Protocol 0 reads the first column of the setting's addresses, 1 and 2 the middle one and 3
    // the last. The factory reset therefore goes to 51, 72 and 65 on protocols 0, 1 and 3.
    const Case cases[] = {
        {S::FactoryReset, 0, -1, 51, 0, "Restore the video processor factory Settings"},
        {S::FactoryReset, 1, -1, 72, 1, "Restore the video processor factory Settings"},
        {S::FactoryReset, 3, -1, 65, 1, "Restore the video processor factory Settings"},
        {S::Language, 3, 1, 66, 1, "Modify the language of the video processor"},
        {S::SwitchEffect, 2, 1, 166, 1, "Set the switch mode of the video processor to Fade"},
        {S::SwitchEffect, 0, 0, 44, 0, "Set the switch mode of the video processor to Seamless"},
        {S::PreMonitor, 3, 1, 2, 1,
         "Set the monitor output resolution of the video processor to 1024*768@60Hz"},
        {S::PreMonitor, 0, 1, std::nullopt, 0, ""},
        {S::OutputStatus, 1, 1, 14, 1, "Modify the LED screen output state of the video processor"},
        {S::OutputStatus, 3, 0, 60, 0, "Modify the LED screen output state of the video processor"},
        {S::VGAAdjust, 0, -1, 0x2D, 1, "VGA automatic adjustment"},
        {S::ADCCheck, 2, -1, 0x45, 1, "Calibration ADC"},
        {S::CVBSADCCheck, 0, -1, std::nullopt, 0, ""},
        {S::CVBSADCCheck, 2, -1, std::nullopt, 0, ""},
        {S::CVBSADCCheck, 3, -1, 0x4A, 1, "Calibration ADC"},
        {S::WirelessScreen, 1, -1, 168, 1, "Switch the wireless screen equipment of the video processor "},
        {S::WirelessScreen, 0, -1, std::nullopt, 0, ""},
    };
    for (const Case& c : cases) {
        // Set before the call, because the presenter reads the protocol anew from the profile each
        // time.
        UseProtocol(c.protocol);
        const bool queued = c.item < 0 ? other.Press(c.setting) : other.ChooseItem(c.setting, c.item);
        const auto taken = Taken(queued ? 1 : 0);
        const std::string name =
            std::to_string(static_cast<int>(c.setting)) + "/" + std::to_string(c.protocol);
        ASSERT_EQ(queued, c.address.has_value()) << name;
        // An assertion and not an expectation, since taken[0] below would otherwise read past the
        // end of an empty list.
        ASSERT_EQ(taken.size(), c.address ? 1u : 0u) << name;
        if (!c.address) continue;
        EXPECT_EQ(taken[0].SendType, cfg::SendType_QIV_WriteComPara);
        EXPECT_EQ(Item(taken[0]).qiv_addr, *c.address) << name;
        EXPECT_EQ(Item(taken[0]).qiv_data, c.value) << name;
        EXPECT_EQ(Item(taken[0]).qiv_type, 0x5C52);
        EXPECT_EQ(Item(taken[0]).qiv_AddressNo, 2);
        EXPECT_EQ(taken[0].MessageStr, c.text) << name;
    }
    // What was chosen is in the working copy.
    const cfg::TQIV_para& working = qiv.GetQIV_filepara(0);
    EXPECT_EQ(working.Language, 1);
    // The protocol-2 row stored 1, then the later protocol-0 row stored 0.
    EXPECT_EQ(working.Switch_Effect, 0);
    EXPECT_EQ(working.PreMonitor_Reso, 1);  // stored by the protocol-3 row, not by the protocol-0 one
    // Opened by the protocol-1 row and closed again by the protocol-3 row after it.
    EXPECT_FALSE(working.Out_Switch);
}

TEST(QIVOtherShapeTest, TheModelDecidesWhichControlsExist) {
    tag_QIVRange oldModel;  // protocol 0 with VGA and CV inputs, one calibration for both
    oldModel.Enable_CVBSADC = true;
    oldModel.Enable_PreMonitor = true;
    // Kinds 3 and 4 in the source list are enough to count as a VGA and a CV input; the Enable
    // flags for these sources are not set here.
    oldModel.Source_ImageArray = {2, 3, 4};
    oldModel.Range_TestPattern = 4;
    TQIVOtherShape shape = QIVOtherShapeOf(oldModel);
    // True without Enable_SwitchEffect being set, because generation 0 does not consult that flag.
    EXPECT_TRUE(shape.switchEffect);
    EXPECT_FALSE(shape.preMonitor);
    // Enable_CVBSADC is set, yet protocol 0 still gets the one shared calibration.
    EXPECT_TRUE(shape.adc);
    EXPECT_FALSE(shape.vgaAdc || shape.cvbsAdc);
    EXPECT_TRUE(shape.vgaAdjust);
    EXPECT_EQ(shape.testPatterns, 4);

    tag_QIVRange newModel;  // protocol 3, CV calibrated apart, no VGA input
    newModel.QIV_Protocol = 3;
    newModel.Enable_CVBSADC = true;
    newModel.Enable_VGADDC = true;
    newModel.Enable_PreMonitor = true;
    newModel.Enable_LOGO = true;
    newModel.Source_ImageArray = {1, 4};
    newModel.Range_TestPattern = 20;
    shape = QIVOtherShapeOf(newModel);
    // From protocol 1 on the flag decides, and this model leaves it at its default.
    EXPECT_FALSE(shape.switchEffect);
    EXPECT_TRUE(shape.preMonitor);
    EXPECT_TRUE(shape.logo);
    EXPECT_FALSE(shape.vgaAdjust);
    EXPECT_FALSE(shape.vgaDdc);  // DDC needs a VGA input
    // Calibrating apart removes the shared button, and with no VGA input only the CV calibration
    // remains.
    EXPECT_FALSE(shape.adc);
    EXPECT_FALSE(shape.vgaAdc);
    EXPECT_TRUE(shape.cvbsAdc);
    // The profile's 20 is cut to the last item of the menu.
    EXPECT_EQ(shape.testPatterns, 8);
}

TEST_F(QIVOtherPageTest, TheLogoPreviewTakesTheModelsSizeAndScale) {
    tag_QIVRange profile;
    profile.LOGO_GrayType = 0;
    profile.LOGO_Image_W = 320;
    profile.LOGO_Image_H = 240;
    profile.LOGO_Multiple = 1.28;
    rig.state.SetProfile(profile);
    // The view takes the new profile only on this call, so it has to follow SetProfile.
    logo.LoadFromDevice();
    // The model's size is divided by the scale and rounded: 320 / 1.28 = 250 and 240 / 1.28 =
    // 187.5, which becomes 188.
    EXPECT_EQ(logo.view().previewWidth, 250);
    EXPECT_EQ(logo.view().previewHeight, 188);
    EXPECT_EQ(logo.view().prompt, "Colour picture: 320 x 240");
}

TEST_F(QIVOtherPageTest, TheOtherSendCardTypeAsksFirstAndKeepsTheOtherBits) {
    UseProtocol(2);
    // Bit 0 is clear and some higher bits are set, so a write that sent only the item index, or
    // lost the other bits, would show up below.
    qiv.GetQIV_filepara(0).MCURAM_ReadWrite = 0x0310;
    ASSERT_TRUE(other.ChooseItem(S::SendCardType, 1));
    // Can be read before the request is taken, because the box is shown inside ChooseItem on the
    // test's own thread.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].icon, win::PromptIcon::Information);
    EXPECT_EQ(prompter.asked()[0].caption, "Prompt");
    auto taken = Taken(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(Item(taken[0]).qiv_addr, 169);
    EXPECT_EQ(Item(taken[0]).qiv_data, 0x0311);
    EXPECT_EQ(taken[0].MessageStr, "Set the send card type of the video processor to Other");
    EXPECT_EQ(other.view().sendCardType, 1);
    ASSERT_TRUE(other.ChooseItem(S::SendCardType, 0));
    taken = Taken(1);
    // Going back to "Default" clears bit 0 alone and restores the starting word.
    EXPECT_EQ(Item(taken.at(0)).qiv_data, 0x0310);
    EXPECT_EQ(prompter.asked().size(), 1u);  // "Default" asks nothing
}

TEST_F(QIVOtherPageTest, ABusyLinkKeepsOnlyTheLanguage) {
    // The test itself holds the link, so the presenter's busy check refuses each call that
    // follows.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    EXPECT_FALSE(other.ChooseItem(S::Language, 1));
    EXPECT_FALSE(other.ChooseItem(S::SwitchEffect, 1));
    EXPECT_FALSE(other.SendSet_Testpattern(0, 2));
    EXPECT_FALSE(other.WriteVGADDC());
    rig.guard.ReleaseLink(rig.link);
    // The language is stored ahead of the busy check, the switch mode only after it. Both calls
    // still return false, as neither queued a write.
    EXPECT_EQ(qiv.GetQIV_filepara(0).Language, 1);
    EXPECT_EQ(qiv.GetQIV_filepara(0).Switch_Effect, 0);
    // A refused request is dropped and does not wait for the link to become free.
    EXPECT_TRUE(Taken(0).empty());
}

// Checks both ways of sending a pattern. Protocols 1 and 2 have their own send type, with the
// pattern in the high byte and the image in the special sign. Protocols 0 and 3 use a plain
// register write of the pattern number.
TEST_F(QIVOtherPageTest, TestPatternsByGeneration) {
    struct Case {
        std::uint16_t protocol;
        int image;
        int pattern;
        cfg::TSendType kind;
        std::uint8_t address;
        std::uint16_t value;
        std::uint16_t sign;
        const char* text;
    };
    // In the first row pattern 3 becomes 3 * 256 = 768. Images count from 0 in the request but
    // from 1 in the text, so image 1 is named "Image 2".
    const Case cases[] = {
        {1, 1, 3, cfg::SendType_VPH_Testpattern, 62, 768, 1, "Set the test pattern of Image 2 to Pattern 3"},
        {2, 0, 0, cfg::SendType_VPH_Testpattern, 62, 0, 0, "Close the test pattern of Image 1"},
        {0, 2, 5, cfg::SendType_QIV_WriteComPara, 43, 5, 0,
         "Set the test pattern of video processor to Pattern 5"},
        {3, 3, 8, cfg::SendType_QIV_WriteComPara, 68, 8, 3,
         "Set the test pattern of video processor to Pattern 8"},
    };
    for (const Case& c : cases) {
        UseProtocol(c.protocol);
        ASSERT_TRUE(other.SendSet_Testpattern(c.image, c.pattern));
        const auto taken = Taken(1);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].SendType, c.kind);
        EXPECT_EQ(Item(taken[0]).qiv_addr, c.address);
        EXPECT_EQ(Item(taken[0]).qiv_data, c.value);
        EXPECT_EQ(Item(taken[0]).qiv_SpecialSign, c.sign);
        EXPECT_EQ(taken[0].MessageStr, c.text);
    }
    UseProtocol(4);
    // Protocol 4 has no way to send a pattern, so the call is refused before anything is queued.
    EXPECT_FALSE(other.SendSet_Testpattern(0, 1));
    EXPECT_EQ(qiv.GetQIV_filepara(0).Testpattern, 0);  // the console never changes it
}

TEST_F(QIVOtherPageTest, VgaDdcSendsItsControlCode) {
    ASSERT_TRUE(other.WriteVGADDC());
    const auto taken = Taken(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].SendType, cfg::SendType_QIV_VGADDC);
    // The item's address field carries the control code here, not a register of the table.
    EXPECT_EQ(Item(taken[0]).qiv_addr, 84);
    EXPECT_EQ(taken[0].MessageStr, "VGA-DDC writing");
}

// Follows one working copy through the logo types in turn. Each step starts from the type and file
// the step before left behind, so the order of the blocks matters.
TEST_F(QIVOtherPageTest, BootLogoFileRules) {
    kav::testing::TempDir dir;
    // "Default" sends the working copy without asking for a file.
    logo.TypeChanged(static_cast<int>(TQIVBootLogoType::Default));
    ASSERT_TRUE(logo.Send());
    auto taken = Taken(1);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].SendType, cfg::SendType_QIV_LOGO);
    EXPECT_EQ(taken[0].MessageStr, "Setting boot LOGO command");
    EXPECT_TRUE(prompter.asked().empty());

    // "Custom" without a picture refuses; a missing file and a file that is no picture are not kept.
    logo.TypeChanged(static_cast<int>(TQIVBootLogoType::Custom));
    EXPECT_TRUE(logo.view().fileVisible);
    EXPECT_FALSE(logo.Send());
    EXPECT_FALSE(logo.FileChosen(dir.path() / "missing.png"));
    // The name ends like a picture's but the content is text, so the refusal must come from
    // reading the file and not from its extension.
    const auto text = dir.path() / "notes.png";
    std::ofstream(text) << "not a picture";
    EXPECT_FALSE(logo.FileChosen(text));
    EXPECT_TRUE(qiv.GetQIV_filepara(0).LOGO_File.empty());
    EXPECT_FALSE(logo.Send());
    std::vector<std::string> boxes;
    for (const auto& r : prompter.asked())
        boxes.push_back(r.text);
    // Four calls were refused but only three boxes appeared: one for each Send, and a single one
    // for the two bad files.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Please select a valid LOGO picture file.",
                                               "Unable to open an invalid file, please try again!",
                                               "Please select a valid LOGO picture file."}));

    // A picture: kept, converted to the model's logo size, and sent with the record.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const auto picture = dir.path() / "logo.png";
    ASSERT_TRUE(red.save(QString::fromStdString(picture.string()), "PNG"));
    ASSERT_TRUE(logo.FileChosen(picture));
    EXPECT_EQ(qiv.GetQIV_filepara(0).LOGO_File, picture.string());
    EXPECT_EQ(logo.view().preview.size(), QSize(64, 32));
    ASSERT_TRUE(logo.Send());
    taken = Taken(1);
    // A logo request carries a whole parameter record instead of a single register item, so Item()
    // cannot be used on it.
    const auto* record = taken.at(0).ArgsAs<link::TQIVParasRequest>();
    ASSERT_NE(record, nullptr);
    // The record is held in a std::any, and the cast must name exactly the stored type, shared
    // pointer included, or it throws.
    const auto para = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(record->VPH_Paras.value);
    EXPECT_EQ(para->LOGO_Type, 1);
    EXPECT_EQ(para->LOGO_File, picture.string());

    // Another type forgets the file.
    logo.TypeChanged(static_cast<int>(TQIVBootLogoType::NoLogo));
    EXPECT_TRUE(qiv.GetQIV_filepara(0).LOGO_File.empty());
    EXPECT_EQ(qiv.GetQIV_filepara(0).LOGO_Type, 2);
}

// End to end: the worker runs the tasks of the table against the simulated device.
class QIVOtherPageSimTest : public ::testing::Test {
  protected:
    // Unlike the recording fixture, this one registers the real tasks, so a request travels
    // through the worker to the simulated device and its outcome comes back as a report to the
    // window.
    QIVOtherPageSimTest()
        : worker(rig.guard, rig.link), dispatcher(rig.guard, rig.link, &worker, window.handle()) {
        EXPECT_TRUE(catalog.load_string(R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List>
            <QIV QIV_Type="21586" QIV_Protocol="1" LOGO_GrayType="0" LOGO_Image_W="64" LOGO_Image_H="32"/>
            </QIV_List></QIV_Class_List></Class_List>)"));
        // A pugixml node is only a handle into its document, so `catalog` has to stay alive as
        // long as the state refers to it.
        rig.state.QIVCatalogClassList = catalog.first_child();
        RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
        tag_QIVRange profile;
        // The profile and the working copy must name the simulated device's type, and both are set
        // here because the presenters read both.
        profile.QIV_Type = sim::kSimQIVType;
        profile.QIV_Protocol = 1;
        profile.LOGO_GrayType = 0;
        profile.LOGO_Image_W = 64;
        profile.LOGO_Image_H = 32;
        rig.state.SetProfile(profile);
        qiv.GetQIV_filepara(0).QIV_Type = sim::kSimQIVType;
        qiv.GetQIV_filepara(0).Address_No = 1;
    }
    // Ends the worker before the catalogue, the settings and the rig that its tasks use are
    // destroyed.
    ~QIVOtherPageSimTest() override { worker.TerminateThread(); }

    // Waits for the end of one request and returns its last report. If none arrives, the
    // expectation fails and a default report is returned, so the caller's checks can still run.
    link::TStatusReport Finished() {
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
        window.Drain();
        const auto finished = window.OfKind(QIVReport_Finished);
        // Cleared so that a second request in the same test cannot be answered by the report of
        // the first.
        window.reports.clear();
        return finished.empty() ? link::TStatusReport{} : finished.back();
    }

    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    const testing::SimTaskBlocksSettings settings;
    pugi::xml_document catalog;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker;
    cfg::Tqiv qiv;
    TQIVDispatcher dispatcher;
    // The "apply to all" function is left empty here. As in the other fixture, the dispatcher,
    // `qiv`, the rig and the prompter must be declared above the presenters.
    TQIVOtherPresenter other{{dispatcher, qiv, rig.state, {}, &prompter}};
    TQIVBootLogoPresenter logo{{dispatcher, qiv, rig.state, {}, &prompter}};
};

TEST_F(QIVOtherPageSimTest, TestPatternAndLogoReachTheDevice) {
    // True only means that the request was queued; whether the device took it is known from the
    // report that follows.
    ASSERT_TRUE(other.SendSet_Testpattern(1, 4));
    link::TStatusReport done = Finished();
    EXPECT_EQ(done.Status.szMessagestr, "Set the test pattern of Image 2 to Pattern 4 successfully!");
    // The image made the selected one, then its pattern in the high byte.
    std::vector<std::vector<uint8_t>> writes;
    // Only the 0xB0 commands matter here, since the simulated device also logs the other requests
    // it gets.
    for (const auto& r : rig.system.Requests())
        if (r.command == 0xB0) writes.push_back(r.data);
    ASSERT_FALSE(writes.empty());
    // The last write must be the pattern's own, to register 62, after the image has been selected.
    EXPECT_EQ(writes.back().at(0), 62);

    kav::testing::TempDir dir;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const auto picture = dir.path() / "logo.png";
    ASSERT_TRUE(red.save(QString::fromStdString(picture.string()), "PNG"));
    logo.TypeChanged(static_cast<int>(TQIVBootLogoType::Custom));
    ASSERT_TRUE(logo.FileChosen(picture));
    ASSERT_TRUE(logo.Send());
    // Waited for before the flash is read, because the upload runs on the worker's thread.
    done = Finished();
    EXPECT_EQ(done.Status.szMessagestr, "Setting boot LOGO command successfully!");
    rig.system.WithDevices([](std::vector<sim::SimQIVDevice>& devices) {
        const auto& d = devices.at(0);
        EXPECT_EQ(d.ReadFlash(0xA7000, 4), (std::vector<uint8_t>{0xAA, 0xAA, 0xAA, 0xAA}));
        // Full red has all five red bits set and nothing else: 31 shifted left by 11 is 0xF800,
        // stored with the high byte first.
        EXPECT_EQ(d.ReadFlash(0xA7004 + 60, 2), (std::vector<uint8_t>{0xF8, 0x00}));  // red in 5-6-5
    });
}

// Every reply refused, or none at all: the request ends with a failure text, never with success.
void ExpectFailure(const link::TStatusReport& done) {
    // Both searches are needed: a text with neither word would pass the first one alone.
    EXPECT_EQ(done.Status.szMessagestr.find("successfully"), std::string::npos) << done.Status.szMessagestr;
    EXPECT_NE(done.Status.szMessagestr.find("failed"), std::string::npos) << done.Status.szMessagestr;
    // The record is read on the next line, so the helper has to stop here when there is none. The
    // assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(done.Record);
    EXPECT_NE(std::any_cast<cfg::TSendResult>(done.Record->Data), cfg::seOK);
}

TEST_F(QIVOtherPageSimTest, ARefusingDeviceEndsWithAFailureText) {
    // Queued a hundred times, so that a further try within the same request meets a refusal as
    // well.
    rig.system.QueueFault(sim::SimQIVFault::Refuse, 100);
    // Queueing succeeds even though the device will refuse: the presenter does not wait for the
    // answer, which arrives only in the report.
    ASSERT_TRUE(other.ChooseItem(S::SwitchEffect, 1));
    ExpectFailure(Finished());
}

TEST_F(QIVOtherPageSimTest, ASilentDeviceEndsWithAFailureText) {
    // With replies dropped, nothing comes back to end the request, so the task has to give up by
    // itself. If it did not, Finished would run out of time and return a report without "failed"
    // in its text.
    rig.system.QueueFault(sim::SimQIVFault::Drop, 100);
    ASSERT_TRUE(other.SendSet_Testpattern(0, 1));
    ExpectFailure(Finished());
}

}  // namespace
}  // namespace kav::vp
