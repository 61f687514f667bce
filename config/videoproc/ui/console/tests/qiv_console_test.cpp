// The console's state half driven headless: set-up, the unconnected state, the connect request on the
// worker and the handling of the reports that come back.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kProtocol3Type = 22354;  // protocol 3, one image
constexpr std::uint16_t kFourImageType = 21586;  // protocol 1, four images

// Builds the identification record that the connection tests wrap in device and cascade reports.
// The third argument is the device's own permission to be set; it defaults to true, so a test
// passes false only where it wants one device to refuse.
cfg::tag_QIVVersion Version(std::uint16_t type, std::uint16_t address, bool setup = true) {
    cfg::tag_QIVVersion v;
    v.QIV_Type = type;
    v.Address = address;
    v.Setup_Enable = setup;
    return v;
}

// Wraps a record the way a task's data report arrives. std::any keeps the exact static type of the
// argument and a later any_cast converts nothing, so a caller must pass precisely the record type
// that belongs to the kind. Result keeps its default here; Finished is the helper that sets it.
template <typename Record>
link::TStatusReport Data(std::uint8_t kind, const Record& record) {
    link::TStatusReport report;
    report.Status.bReadData = true;
    report.Status.szMessagestr = "step";
    report.Record = link::TReportRecord{kind, std::any(record)};
    return report;
}

// Carries the result twice, once as the record of the finishing report and once in its Result
// field, so both places agree whichever one the console reads.
link::TStatusReport Finished(cfg::TSendResult result) {
    link::TStatusReport report = Data(QIVReport_Finished, result);
    report.Result = result;
    return report;
}

// Drives the console by calling its handlers directly, so most tests run no request at all: they
// set the link's SendType by hand to name the request that is supposedly running and then feed in
// reports. The members are built in the order of their declaration, not in that of the initializer
// list, so what the console's environment refers to has to stay declared above the console.
class QIVConsoleTest : public ::testing::Test {
  protected:
    QIVConsoleTest()
        : catalog(LoadQIVListCatalog()),
          worker(rig.guard, rig.link),
          console(TQIVConsoleEnvironment{rig.guard,
                                         rig.link,
                                         &worker,
                                         qiv,
                                         rig.state,
                                         catalog.list,
                                         &prompter,
                                         [this] { return ports; },
                                         [this](bool) { return adapters; },
                                         &tx,
                                         [this](bool wireless, bool enabled) {
                                             // A test that opens no dialog leaves linkDialog
                                             // empty, and calling an empty std::function throws.
                                             // The guard answers false instead, which the console
                                             // takes as "the dialog reported no change".
                                             return linkDialog ? linkDialog(wireless, enabled) : false;
                                         },
                                         {},
                                         {}},
                  window.handle()) {}

    // Lets one model cascade (no model of the built-in catalog does).
    void MakeCascading(std::uint16_t type) { SetModelAttribute(type, "Cascade_Enable", "1"); }

    // Changes one attribute of a model in this fixture's own loaded catalog, so no other test sees
    // it. The tests call it before the model's device report, since that report is what makes the
    // console take up the model.
    void SetModelAttribute(std::uint16_t type, const char* name, const char* value) {
        const pugi::xpath_node hit =
            catalog.list.select_node(("//QIV[@QIV_Type='" + std::to_string(type) + "']").c_str());
        // Inside a helper this leaves only the helper: the test carries on with an unchanged
        // catalog and then fails at its own checks, with this message printed first.
        ASSERT_TRUE(hit);
        pugi::xml_node model = hit.node();
        // A missing attribute comes back from pugixml as an empty handle, and setting a value
        // through an empty handle does nothing. It is therefore appended first and looked up again
        // on the next line.
        if (!model.attribute(name)) model.append_attribute(name);
        model.attribute(name).set_value(value);
    }

    // Stays the first member, because the port list, the report window and the worker below are
    // all built from its guard and link.
    testing::QIVSerialSimRig rig{1, false};
    cfg::TCatalog catalog;
    win::ScriptedPrompter prompter;
    cfg::Tqiv qiv;
    // The console gets this list through a lambda that copies it at each call, so a test can
    // change the ports or the adapters after the console has been built.
    std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    testing::QIVReportWindow window{rig.guard};
    cfg::Ttag_adapterInfos adapters;
    cfg::TTx tx;
    std::function<bool(bool wireless, bool enabled)> linkDialog;  // the IP and WiFi dialogs
    // Declared before the console, which keeps a pointer to it. Destruction runs in reverse order,
    // so the console goes first and the worker is still there while it does.
    link::TCommunicateThread worker;
    TQIVConsole console;
};

// InitConsoleOnShow alone gives the plain caption; the "Unconnected" suffix appears only after
// ResetToUnconnected. Showing the console also selects the first port of the list and writes it
// into the link.
TEST_F(QIVConsoleTest, ShownUnconnectedWithDefaultLimitsAndNoFeatures) {
    console.InitConsoleOnShow();
    const TQIVConsoleView& v = console.view();
    EXPECT_EQ(v.deviceName, "Unconnected");
    EXPECT_EQ(v.caption, "Video processor");
    EXPECT_FALSE(v.features.enabled);
    EXPECT_FALSE(v.features.linkControls);
    EXPECT_EQ(v.splicingTips[0], "Maximum pixel: 8850K dots");
    EXPECT_EQ(v.splicingTips[3], "Maximum pixel: 2600K dots");
    EXPECT_EQ(v.splicingRanges[2], "Maximum W: 16000 dots, Maximum H: 2000 dots");
    EXPECT_EQ(console.pages().view().serialIndex, 0);
    EXPECT_EQ(rig.link.tagQIVPort.szComPort, ports[0]);
    console.ResetToUnconnected();
    EXPECT_EQ(console.view().caption, "Video processor  -  Unconnected");
}

// Feeds the reports of a whole connection in the order device, parameters, crop, finish. The
// device report has to come first, because the later two find their record by the address it
// announced, here 1.
TEST_F(QIVConsoleTest, ConnectionReportsBuildTheDeviceListAndShowDeviceOne) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    cfg::tag_QIVParameters params;
    params.QIV_Type = kFourImageType;
    params.Address_No = 1;
    // The 4 is image 1's source and must turn up as Win1_Source; the 5, 6 and 0 behind it belong
    // to images 2 to 4.
    params.Source = {true, 4, 5, 6, 0};
    console.HandleReport(Data(QIVReport_Parameters, params));
    cfg::tag_QIVCropParas crop;
    crop.Address_No = 1;
    // The entry reads input, width, height, x, y. Input 2 is HDMI1, so 800 lands in HDMI1_Cut_W
    // and 20 in HDMI1_Cut_Y.
    crop.Crop = {{2, 800, 600, 10, 20}};
    crop.Cropnum = 1;
    console.HandleReport(Data(QIVReport_Crop, crop));
    console.HandleReport(Finished(cfg::seOK));

    ASSERT_EQ(qiv.GetQIV_paraCount(), 1);
    ASSERT_EQ(qiv.GetQIV_fileparaCount(), 1);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 1);
    EXPECT_EQ(qiv.GetQIV_para(0).QIV_Type, kFourImageType);
    EXPECT_EQ(qiv.GetQIV_para(0).Win1_Source, 4);
    EXPECT_EQ(qiv.GetQIV_para(0).HDMI1_Cut_W, 800);
    EXPECT_EQ(qiv.GetQIV_para(0).HDMI1_Cut_Y, 20);
    // After a connection the working copy that the pages edit starts out equal to the record read
    // from the device. Later edits go to the working copy alone, which lets the two differ until
    // something is sent or read again.
    EXPECT_TRUE(qiv.GetQIV_filepara(0) == qiv.GetQIV_para(0));
    EXPECT_EQ(console.profile().QIV_Name, "QIV-T5");
    EXPECT_EQ(console.view().caption, "Video processor  -  QIV-T5");
    EXPECT_FALSE(console.stateError());
    // The parameters of device 1 are shown and the canvas follows them.
    const auto& lines = console.view().parameters;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (TQIVParamLine{"Device type", "QIV-T5"}));
    EXPECT_TRUE(console.view().canvasChanged);
    // Without cascading the address list is hidden.
    EXPECT_FALSE(console.pages().view().address[0].visible);
    // The worker's enabling at the end turns the features on and shows the sources.
    console.WorkerEnable(link::ConsoleEnable::EnableAll);
    EXPECT_TRUE(console.view().features.enabled);
    EXPECT_EQ(console.view().mainPage, TQIVMainPage::Source);
    EXPECT_EQ(console.view().sourcePageShows, 1u);
    // The end of any other request leaves the page the user is on.
    rig.link.SendType = cfg::SendType_QIV_WriteComPara;
    // The same enabling as before, but the request type now differs. The counter staying at 1
    // shows that the console looks at the link's SendType to decide whether to bring up the source
    // page.
    console.WorkerEnable(link::ConsoleEnable::EnableAll);
    EXPECT_EQ(console.view().sourcePageShows, 1u);
    // The image pages follow the enabling.
    EXPECT_EQ(console.imageLayout().view().images[0].enabled, console.view().features.layout);
}

// The lock needs both halves: a model whose catalog entry offers USB and an image whose source is
// USB. The built-in entry is changed before the console is shown, so the device report already
// finds the attribute.
TEST_F(QIVConsoleTest, AnImagePlayingFromUsbLocksTheScreenParametersAndSaysWhy) {
    SetModelAttribute(kFourImageType, "Enable_USB", "1");
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    cfg::tag_QIVParameters params;
    params.QIV_Type = kFourImageType;
    params.Address_No = 1;
    params.Source = {true, 9, 0, 0, 0};  // image 1 plays from USB
    console.HandleReport(Data(QIVReport_Parameters, params));
    console.HandleReport(Finished(cfg::seOK));
    EXPECT_EQ(
        console.view().promptMessage,
        "USB mode has been turned on and the screen parameters cannot be manipulated at this time. To modify "
        "other parameters, please turn off the USB mode first!");
    console.WorkerEnable(link::ConsoleEnable::EnableAll);
    EXPECT_TRUE(console.view().features.usbVisible);
    EXPECT_FALSE(console.view().features.ledSplicing);
    // Image 1 keeps its source toolbar, since that is where the user can leave USB again; the
    // toolbars of the other three images are locked along with the splicing.
    EXPECT_EQ(console.view().features.sourceToolbars, (std::array<bool, 4>{true, false, false, false}));
}

// Device 1 comes as an ordinary device report and the others as cascade reports, each adding one
// entry to the device records, the working copies and the task list. The three lists share an
// index, so entry 2 in each of them is the device with address 3.
TEST_F(QIVConsoleTest, ACascadeOfThreeGivesThreeDevicesAndTheAddressList) {
    MakeCascading(kFourImageType);
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    console.HandleReport(Data(QIVReport_CascadeDevice, Version(kFourImageType, 2)));
    // Devices 1 and 2 allow setting and only this one refuses, which is enough to turn
    // setupEnabled off for the whole cascade.
    console.HandleReport(Data(QIVReport_CascadeDevice, Version(kFourImageType, 3, false)));
    console.HandleReport(Finished(cfg::seOK));
    ASSERT_EQ(qiv.GetQIV_paraCount(), 3);
    EXPECT_EQ(qiv.GetQIV_fileparaCount(), 3);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 3);
    EXPECT_EQ(qiv.GetQIV_TaskList(2).Address_No, 3);
    EXPECT_FALSE(console.setupEnabled());  // device 3 may not be set
    const TQIVAddressBox& box = console.pages().view().address[0];
    EXPECT_EQ(box.items, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(box.applyAllVisible);
    // Choosing address 3 shows the third device; nothing is sent.
    console.ChooseDevice(2);
    // The chosen position counts from 0 while addresses count from 1, so position 2 is shown as
    // "Device ID" 3.
    EXPECT_EQ(rig.state.CurrentQIVDeviceIndex.load(), 2);
    EXPECT_EQ(console.view().parameters[1], (TQIVParamLine{"Device ID", "3"}));
    // No request has finished on the worker, so the third device's values came from the records
    // already held.
    EXPECT_EQ(worker.FinishedCount(), 0u);
}

// Once a report names an unknown address, the exception outranks the result: the finishing report
// says seOK and the status line still asks for a reconnect. A close asked for meanwhile is held
// back and, in this state, carried out only at the end of a parameter read, not at the end of a
// connection.
TEST_F(QIVConsoleTest, AReportForAnUnknownDeviceShowsTheExceptionAndKeepsTheConsoleOpen) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    console.HandleReport(Data(QIVReport_CascadeDevice, Version(kFourImageType, 2)));
    cfg::tag_QIVParameters stray;
    // Only addresses 1 and 2 have been announced, so 5 matches no record. The count after the
    // report stays 2: a stray report neither adds a device nor overwrites one.
    stray.Address_No = 5;
    console.HandleReport(Data(QIVReport_Parameters, stray));
    EXPECT_EQ(qiv.GetQIV_paraCount(), 2);
    // The user closes during the request.
    rig.state.QIVRequestRunning = true;
    // Refused because a request is marked as running. The console remembers the wish, which is why
    // a later finishing report can set closeRequested without the user asking a second time.
    EXPECT_FALSE(console.CloseQuery());
    console.HandleReport(Finished(cfg::seOK));
    EXPECT_EQ(console.view().statusText, "video processor connection exception, please reconnect!");
    EXPECT_FALSE(console.view().closeRequested);
    // The same during a parameter read closes the console at its end.
    rig.link.SendType = cfg::SendType_QIV_ReadParas;
    console.HandleReport(Finished(cfg::seOK));
    EXPECT_EQ(console.view().statusText, "video processor connection exception, please reconnect!");
    EXPECT_TRUE(console.view().closeRequested);
}

TEST_F(QIVConsoleTest, AFailedLinkLeavesThePagesAndAStatusReportOnlyUpdatesTheStatus) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    // Carries no record, only a text and a percentage. Such a report changes the status line and
    // the progress bar and must leave the device records alone.
    link::TStatusReport status;
    status.Status.szMessagestr = "Search video processor, please wait ...";
    status.Status.bShowProgress = true;
    status.Status.nPercentValue = 40;
    console.HandleReport(status);
    EXPECT_EQ(console.view().statusText, "Search video processor, please wait ...");
    EXPECT_TRUE(console.view().progressVisible);
    EXPECT_EQ(console.view().progress, 40);
    EXPECT_EQ(qiv.GetQIV_paraCount(), 1);  // the default record is still there
    // With a failed result the parameter list is not filled, although a default record exists that
    // could have been shown.
    console.HandleReport(Finished(cfg::seOpenCommError));
    EXPECT_TRUE(console.view().parameters.empty());
}

// The second argument of HandleReport says that a dialog has taken the report over. The console
// then still stores what was read, so Win1_Source becomes 7, but leaves the refreshing of its own
// pages out.
TEST_F(QIVConsoleTest, AReadForwardedToADialogStoresButDoesNotRefreshThePages) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kProtocol3Type, 1)));
    rig.link.SendType = cfg::SendType_QIV_ReadParas;
    cfg::tag_QIVParameters params;
    params.QIV_Type = kProtocol3Type;
    params.Address_No = 1;
    params.Source = {true, 7, 0, 0, 0};
    console.HandleReport(Data(QIVReport_Parameters, params), true);
    console.HandleReport(Finished(cfg::seOK), true);
    EXPECT_EQ(qiv.GetQIV_para(0).Win1_Source, 7);
    EXPECT_TRUE(console.view().parameters.empty());
    // The same finishing report without the flag fills the parameter list, so it was the flag that
    // held the refresh back and not the stored data.
    console.HandleReport(Finished(cfg::seOK));
    EXPECT_FALSE(console.view().parameters.empty());
}

// Canvas messages count images from 0 and the view counts them from 1, so selecting 2 shows "Image
// 3". An index past the fourth image, 7 for a selection or 4 for a move, is ignored without
// touching the selection or the record.
TEST_F(QIVConsoleTest, CanvasMessagesSelectTheImagePagesAndMoveTheWorkingCopy) {
    console.InitConsoleOnShow();
    console.HandleCanvasSelect(2);
    EXPECT_EQ(console.view().selectedImage, 3);
    EXPECT_EQ(console.view().imageSelectCaption, "Image 3");
    console.HandleCanvasSelect(7);
    EXPECT_EQ(console.view().selectedImage, 3);
    // The five numbers are the image index, x, y, width and height. An empty answer means the
    // rectangle was stored just as given, so the canvas has nothing to correct.
    EXPECT_EQ(console.HandleCanvasMove({1, 10, 20, 300, 200}), std::nullopt);
    const cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
    EXPECT_EQ(w.Win2_X, 10);
    EXPECT_EQ(w.Win2_H, 200);
    // Beyond the LED screen: stored inside it, and the stored rectangle comes back.
    const auto stored = console.HandleCanvasMove({0, w.LED_W - 100, 0, 300, 200});
    // The rectangle starts 100 dots before the right edge and is 300 wide, so it would end 200
    // dots outside. The answer is empty unless something was corrected, hence the check before it
    // is dereferenced.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[0] + (*stored)[2], w.LED_W);
    EXPECT_EQ(w.Win1_X + w.Win1_W, w.LED_W);
    cfg::TQIV_para before;
    // The name w above refers to the live record and would follow any change, so the comparison
    // needs a real copy taken before the move.
    before.Assign(qiv.GetQIV_filepara(0));
    console.HandleCanvasMove({4, 1, 1, 1, 1});
    EXPECT_TRUE(qiv.GetQIV_filepara(0) == before);
}

// Replaces four of the worker's tasks with operations that only record the request, then checks
// what the console queued: the kind, the model and address it names, and the mask. The requests
// still pass through the real worker thread, so the console's own queuing is tested too.
TEST_F(QIVConsoleTest, WholeRecordRequestsAddressTheCurrentDeviceAndCarryTheGroupMask) {
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    for (cfg::TSendType kind : {cfg::SendType_QIV_ReadParas, cfg::SendType_QIV_SetupParas,
                                cfg::SendType_QIV_Timing, cfg::SendType_QIV_ReadVersion})
        worker.RegisterOperation(kind, [&](link::TWorkerJob& job) {
            // The operations run on the worker's thread while the test reads the list on its own,
            // so both sides take the mutex.
            std::lock_guard lock(mutex);
            seen.push_back(job.request);
            return true;
        });
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(20562, 1)));  // protocol 0
    const auto run = [&](const std::function<bool()>& queue) {
        // Read before anything is queued. The worker may finish before the queuing call even
        // returns, and a count taken afterwards would already include this request and wait for
        // one that never comes.
        const auto before = worker.FinishedCount();
        EXPECT_TRUE(queue());
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() > before; }));
        std::lock_guard lock(mutex);
        return seen.back();
    };
    const link::TWorkerRequest read = run([&] { return console.CheckParameters(); });
    EXPECT_EQ(read.SendType, cfg::SendType_QIV_ReadParas);
    EXPECT_EQ(read.MessageStr, "Query video processor parameters");
    // ArgsAs gives a null pointer when the request holds arguments of another type, so this check
    // comes before the fields are read through it.
    ASSERT_NE(read.ArgsAs<link::TQIVItemRequest>(), nullptr);
    EXPECT_EQ(read.ArgsAs<link::TQIVItemRequest>()->qiv_type, 20562);
    EXPECT_EQ(read.ArgsAs<link::TQIVItemRequest>()->qiv_AddressNo, 1);
    const link::TWorkerRequest option = run([&] { return console.SetupParameters(true); });
    ASSERT_NE(option.ArgsAs<link::TQIVParasRequest>(), nullptr);
    // SetupParameters(true) marks every group with 0xFFFF, while SetupParameters(false) further
    // down sends the record with mask 0.
    EXPECT_EQ(option.ArgsAs<link::TQIVParasRequest>()->qiv_SpecialSign, 0xFFFF);
    // An image beyond the LED screen is brought inside it before the record goes out.
    cfg::TQIV_para& working = qiv.GetQIV_filepara(0);
    // Image 1 now starts 200 dots before the right edge with a width of 1000, which is 800 too
    // many. The console keeps the position and cuts the width to 200, so that x plus width equals
    // LED_W.
    working.Win1_X = static_cast<std::uint16_t>(working.LED_W - 200);
    working.Win1_W = 1000;
    const link::TWorkerRequest group = run([&] { return console.SetupParameters(false); });
    EXPECT_EQ(group.ArgsAs<link::TQIVParasRequest>()->qiv_SpecialSign, 0);
    // The record travels in a std::any holding a shared pointer, and the cast must name exactly
    // that type. The cast returns a temporary pointer, but the request in group keeps the record
    // alive, so the reference stays valid.
    const cfg::TQIV_para& sent = *std::any_cast<std::shared_ptr<cfg::TQIV_para>>(
        group.ArgsAs<link::TQIVParasRequest>()->VPH_Paras.value);
    EXPECT_EQ(sent.Win1_X + sent.Win1_W, sent.LED_W);
    // The correction is made in the working copy itself and not only in the record that is sent,
    // so the pages and the device agree afterwards.
    EXPECT_EQ(working.Win1_W, 200);
    const link::TWorkerRequest timing = run([&] { return console.SendTiming(); });
    EXPECT_EQ(timing.SendType, cfg::SendType_QIV_Timing);
    qiv.GetQIV_filepara(0).QIV_Type = 1;  // the version request names the connected model all the same
    const link::TWorkerRequest version = run([&] { return console.CheckVersion(); });
    EXPECT_EQ(version.SendType, cfg::SendType_QIV_ReadVersion);
    EXPECT_EQ(version.MessageStr, "Query the video processor firmware information");
    EXPECT_EQ(version.ArgsAs<link::TQIVItemRequest>()->qiv_type, 20562);
    // A busy link sends nothing.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
    // The test holds the link itself, so the request is turned down when it is queued and the
    // caller learns of it at once from the return value.
    EXPECT_FALSE(console.CheckParameters());
    rig.guard.ReleaseLink(rig.link);
}

TEST_F(QIVConsoleTest, VersionReportsAppendToTheListAndConnectClearsIt) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_ReadVersion;
    cfg::tag_QIVFirmware fw;
    fw.Address_No = 1;
    fw.MCU_Version.QIV_Type = kFourImageType;
    console.HandleReport(Data(QIVReport_Firmware, fw));
    const std::size_t one = console.view().versionList.size();
    // Makes sure that the first line exists before it is read, and that the doubled count below
    // means something: with an empty list, twice zero would pass as well.
    ASSERT_GT(one, 2u);
    EXPECT_EQ(console.view().versionList[0], "Device type:  QIV-T5");
    fw.Address_No = 2;
    console.HandleReport(Data(QIVReport_Firmware, fw));
    EXPECT_EQ(console.view().versionList.size(), 2 * one);
    // The result is of no interest here. The list is emptied by the call itself, before any report
    // of the new connection could fill it.
    console.Connect();
    EXPECT_TRUE(console.view().versionList.empty());
}

// Two rules are checked: a report is dropped unless the running request is of its own kind, and an
// IP configuration report changes only the part its command names. Each record also carries a
// value that must not be taken, so a handler copying everything would fail.
TEST_F(QIVConsoleTest, NetworkReportsFillTheLinksNetworkOnlyDuringTheirOwnRequest) {
    console.InitConsoleOnShow();
    link::tag_Net_SearchInfo found;
    found.szRead_Network_IP = "192.168.1.20";
    found.szRead_Network_Subnet = "255.255.255.0";
    found.szRead_Network_Gateway = "192.168.1.1";
    found.szRead_Network_Mac = "00-11-22-33-44-55";
    found.nRead_Network_Port = 5000;
    cfg::tag_Network_IPConfig mac;
    mac.Network_cmd = 0;
    mac.Network_MACAddr = "66-77-88-99-AA-BB";
    mac.Network_IP = "10.0.0.9";
    cfg::tag_Network_IPConfig address;
    // Command 1 carries the IP address, subnet, gateway and port. Its MAC address must be ignored,
    // so the one set by the previous report is still there at the end.
    address.Network_cmd = 1;
    address.Network_IP = "10.0.0.2";
    address.Network_Subnet = "255.0.0.0";
    address.Network_Gateway = "10.0.0.1";
    address.Network_Port = 6000;
    address.Network_MACAddr = "CC-CC-CC-CC-CC-CC";
    link::TNetwork& net = rig.link.tagNetwork;

    // Each kind is taken only while its own request runs.
    rig.link.SendType = cfg::SendType_QIV_IPConfig;
    console.HandleReport(Data(QIVReport_NetSearch, found));
    EXPECT_NE(net.Network_IP, "192.168.1.20");
    rig.link.SendType = cfg::SendType_QIV_Netsearch;
    console.HandleReport(Data(QIVReport_IPConfig, address));
    EXPECT_NE(net.Network_IP, "10.0.0.2");

    console.HandleReport(Data(QIVReport_NetSearch, found));
    EXPECT_EQ(net.Network_IP, "192.168.1.20");
    EXPECT_EQ(net.Network_Subnet, "255.255.255.0");
    EXPECT_EQ(net.Network_Gateway, "192.168.1.1");
    EXPECT_EQ(net.Network_MACAddr, "00-11-22-33-44-55");
    EXPECT_EQ(net.Network_Port, 5000u);

    rig.link.SendType = cfg::SendType_QIV_IPConfig;
    console.HandleReport(Data(QIVReport_IPConfig, mac));  // the MAC address alone
    EXPECT_EQ(net.Network_MACAddr, "66-77-88-99-AA-BB");
    EXPECT_EQ(net.Network_IP, "192.168.1.20");
    console.HandleReport(Data(QIVReport_IPConfig, address));  // the address alone
    EXPECT_EQ(net.Network_IP, "10.0.0.2");
    EXPECT_EQ(net.Network_Subnet, "255.0.0.0");
    EXPECT_EQ(net.Network_Gateway, "10.0.0.1");
    EXPECT_EQ(net.Network_Port, 6000u);
    EXPECT_EQ(net.Network_MACAddr, "66-77-88-99-AA-BB");
}

// The rows run on one console and build on each other, so their order matters: the unknown address
// in the fourth row raises the exception, and the two writes after it expect it to be still set
// although their own reports are taken.
TEST_F(QIVConsoleTest, ParameterReportsGoWhereTheRunningRequestSays) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kProtocol3Type, 1)));
    console.HandleReport(Finished(cfg::seOK));
    cfg::tag_QIVParameters params;
    params.QIV_Type = kProtocol3Type;

    struct Case {
        cfg::TSendType request;
        std::uint8_t address;
        std::uint8_t source;
        bool taken;       // device 1's record takes the source
        bool stateError;  // a connection exception so far (it stays until the next connection)
    };
    // Each row uses a new source number, so a value left over from an earlier row can't pass for a
    // taken one. The third row stores 5; the fourth brings 6 for address 4, and device 1 must
    // still hold 5.
    for (const Case& c : {Case{cfg::SendType_QIV_ReadVersion, 1, 3, false, false},
                          Case{cfg::SendType_QIV_Netsearch, 1, 4, false, false},
                          // A read looks the device up by its address: an unknown one is an exception.
                          Case{cfg::SendType_QIV_ReadParas, 1, 5, true, false},
                          Case{cfg::SendType_QIV_ReadParas, 4, 6, false, true},
                          // A write reads back the current device's parameters, whatever the address.
                          Case{cfg::SendType_VPH_LEDscreen, 4, 7, true, true},
                          Case{cfg::SendType_VPM_Setupmode, 2, 8, true, true}}) {
        rig.link.SendType = c.request;
        params.Address_No = c.address;
        params.Source = {true, c.source, 0, 0, 0};
        const auto before = qiv.GetQIV_para(0).Win1_Source;
        console.HandleReport(Data(QIVReport_Parameters, params));
        EXPECT_EQ(qiv.GetQIV_para(0).Win1_Source, c.taken ? c.source : before) << c.request;
        EXPECT_EQ(console.stateError(), c.stateError) << c.request;
    }
}

// The question appears only when all three conditions hold: the console was opened from the send
// device, the model has a built-in sending card, and the present mode is the synchronous one.
// Three rows each break one condition and expect no question and no change.
TEST_F(QIVConsoleTest, AConsoleOpenedFromTheSendDeviceAsksToSwitchItsLinkMode) {
    constexpr std::uint16_t kWithSendingCard = 21330;  // QIV-P6: built-in sending card, type 2822
    struct Case {
        const char* name;
        bool fromSendDevice;
        std::uint16_t type;
        cfg::Tx_Mode mode;
        std::optional<win::PromptResult> answer;  // none: no question
        cfg::Tx_Mode after;
    };
    const Case cases[] = {
        {"agreed", true, kWithSendingCard, cfg::Sync_Mode, win::PromptResult::Ok, cfg::QIV_Mode},
        {"refused", true, kWithSendingCard, cfg::Sync_Mode, win::PromptResult::Cancel, cfg::Sync_Mode},
        {"opened by the host", false, kWithSendingCard, cfg::Sync_Mode, std::nullopt, cfg::Sync_Mode},
        {"no sending card", true, kFourImageType, cfg::Sync_Mode, std::nullopt, cfg::Sync_Mode},
        {"gigabit mode", true, kWithSendingCard, cfg::Nic_Mode, std::nullopt, cfg::Nic_Mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tx.Tx_Mode = c.mode;
        rig.link.Tx_Mode = c.mode;
        // The configuration is kept between rows, so the old screen is removed first. Otherwise
        // GetScreen(0) would be the receiving card that an agreed switch had already taken off its
        // port.
        tx.ScreenClear();
        auto screen = std::make_unique<cfg::TScreen>();
        auto rxc = std::make_unique<cfg::TRxc>();
        rxc->Seted = true;
        rxc->TxcPortOrd = 2;
        screen->AddRxc(std::move(rxc));
        tx.AddScreen(std::move(screen));
        // The prompter gathers the questions of all rows, so a row compares the count with the one
        // at its own start. An answer is queued only where a question is expected.
        const std::size_t asked = prompter.asked().size();
        if (c.answer) prompter.Queue(*c.answer);
        console.SetOpenedFromSendDevice(c.fromSendDevice);
        console.InitConsoleOnShow();
        rig.link.SendType = cfg::SendType_QIV_Connecting;
        console.HandleReport(Data(QIVReport_Device, Version(c.type, 1)));
        EXPECT_EQ(prompter.asked().size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(
                prompter.asked().back().text,
                "The communication mode of video processor is inconsistent with the system settings, if "
                "switching to video processor mode, the system  parameters will be empty, sure to switch to "
                "video processor mode?");
        }
        EXPECT_EQ(tx.Tx_Mode, c.after);
        // An agreed switch changes the configuration's mode at once and the link's mode only when
        // the console is destroyed. In between, the two differ, and this call tells the opener
        // that a change is pending.
        EXPECT_EQ(console.SendDeviceModeChanged(), c.after != c.mode);
        // The window goes: an agreed switch reaches the link and takes the receiving cards off their ports.
        EXPECT_EQ(rig.link.Tx_Mode, c.mode);
        // Completes an agreed switch. Where the user refused, or was never asked, the link's mode
        // and the receiving card's port stay as they were.
        console.Destroy();
        EXPECT_EQ(rig.link.Tx_Mode, c.after);
        EXPECT_EQ(tx.GetScreen(0).GetRxc(0).Seted, c.after == c.mode);
    }
    // Already in the video-processor mode: the card in front takes the model's sending-card type.
    tx.Tx_Mode = cfg::QIV_Mode;
    tx.GetTxc(0).Control_Type = 0x0A00;
    console.SetOpenedFromSendDevice(true);
    console.InitConsoleOnShow();
    console.HandleReport(Data(QIVReport_Device, Version(kWithSendingCard, 1)));
    EXPECT_EQ(tx.GetTxc(0).Control_Type, console.profile().TXC_Type_Array.front());
}

// FuncSetItemClick returns true only when it had to bring hidden pages back. With the pages
// already visible it changes the page, returns false and leaves the canvas alone.
TEST_F(QIVConsoleTest, TheGroupBarShowsItsItemsPageAndBringsBackHiddenPages) {
    console.InitConsoleOnShow();
    // Marks the canvas as redrawn, clearing the flag that showing the console has set, so the
    // check below sees only what the click does.
    console.CanvasTaken();
    EXPECT_FALSE(console.FuncSetItemClick(TQIVSettingsPage::Effect));
    EXPECT_EQ(console.view().settingsPage, TQIVSettingsPage::Effect);
    EXPECT_FALSE(console.view().canvasChanged);
    // "Schedule" has no page and does nothing at all.
    console.HideSettingsPages();
    // An item without a page must not count as a way back: the pages stay hidden and Effect stays
    // the remembered page.
    EXPECT_FALSE(console.FuncSetItemClick(TQIVSettingsPage::Schedule));
    EXPECT_FALSE(console.view().settingsVisible);
    EXPECT_EQ(console.view().settingsPage, TQIVSettingsPage::Effect);
    // After a page's "Cancel" an item shows the pages again and the canvas is rebuilt.
    EXPECT_TRUE(console.FuncSetItemClick(TQIVSettingsPage::Upgrade));
    EXPECT_TRUE(console.view().settingsVisible);
    EXPECT_EQ(console.view().settingsPage, TQIVSettingsPage::Upgrade);
    EXPECT_TRUE(console.view().canvasChanged);
}

// The connection is dropped for either of two reasons: the dialog reports a change, or the address
// in the link is no longer the one from before. The second row tests the report with an unchanged
// address, the third a changed address without a report.
TEST_F(QIVConsoleTest, TheLinkDialogsDropTheConnectionOnlyWhenTheLinkChanged) {
    adapters = {{"eth0", "eth0"}};
    rig.link.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    rig.link.tagNetwork.Network_IP = "192.168.192.10";
    rig.link.tagNetwork.Network_Port = 5000;
    console.InitConsoleOnShow();
    // Switching to the network asks one question, so its answer is queued beforehand.
    prompter.Queue(win::PromptResult::Ok);
    ASSERT_TRUE(console.pages().SwitchToNet());
    const auto connect = [&] {
        rig.link.SendType = cfg::SendType_QIV_Connecting;
        console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
        console.HandleReport(Finished(cfg::seOK));
        console.WorkerEnable(link::ConsoleEnable::EnableAll);
        ASSERT_EQ(console.view().caption, "Video processor  -  QIV-T5");
    };
    connect();
    struct Case {
        const char* name;
        bool reportsChange;
        std::string address;  // what the dialog leaves in the link
        bool dropped;
    };
    for (const Case& c : {Case{"nothing changed", false, "192.168.192.10", false},
                          Case{"the dialog says so", true, "192.168.192.10", true},
                          Case{"another address", false, "10.1.1.7", true}}) {
        SCOPED_TRACE(c.name);
        std::optional<bool> opened;
        // Plays the dialog: it notes the enabling it was given, writes the row's address into the
        // link and returns the row's answer. It captures this round's locals by reference, so
        // every round has to install its own.
        linkDialog = [&](bool wireless, bool enabled) {
            EXPECT_FALSE(wireless);
            opened = enabled;
            rig.link.tagNetwork.Network_IP = c.address;
            return c.reportsChange;
        };
        console.OpenLinkDialog(false);
        ASSERT_TRUE(opened.has_value());
        EXPECT_TRUE(*opened);  // the dialog is given the console's enabling
        EXPECT_EQ(console.view().caption,
                  c.dropped ? "Video processor  -  Unconnected" : "Video processor  -  QIV-T5");
        EXPECT_EQ(console.pages().LinkShown(false).address, c.address);
        // A dropped connection is set up again, so that the next row also starts from a connected
        // console and its caption check proves something.
        if (c.dropped) connect();
    }
}

TEST(QIVConfigFileTest, DefaultNameCarriesModelAndLocalTime) {
    std::tm t{};
    // The year counts from 1900 and the month from 0, so 2 is March and the name contains
    // 20240305. With tm_isdst at -1, mktime works out daylight saving for itself; it reads the
    // fields as local time, as the name does, so the test holds in any time zone.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&t));
    EXPECT_EQ(QIVConfigFileName("Unconnected", now), "Unconnected 20240305070809.sc");
}

// Import has four outcomes, and all but the missing file are told to the user. A matching file
// changes the working copy only: nothing is sent, and the message points the user to the setting
// buttons.
TEST_F(QIVConsoleTest, ImportTakesTheMatchingDevicesParametersAndSaysWhatHappened) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    kav::testing::TempDir dir;
    // Writes a file with a single device whose LED width is 1234, a value easy to recognise. Only
    // the model type varies, which is what decides between an import and a mismatch.
    const auto write = [&](const std::string& name, std::uint16_t type) {
        cfg::TQIV_para para;
        para.QIV_Type = type;
        para.Address_No = 1;
        para.LED_W = 1234;
        cfg::ConfigJson object = cfg::ConfigJson::object();
        object["Qiv"] = cfg::ConfigJson::array({cfg::BuildQivParaJson(para)});
        EXPECT_TRUE(cfg::SaveJsonFile(dir.path() / name, object));
        return dir.path() / name;
    };
    EXPECT_EQ(console.ImportConfig(dir.path() / "none.sc"), TQIVImportResult::Missing);
    EXPECT_TRUE(prompter.asked().empty());
    {
        // The inner block closes the stream, and so writes the text out, before the import opens
        // the file.
        std::ofstream bad(dir.path() / "bad.sc");
        bad << "not json";
    }
    EXPECT_EQ(console.ImportConfig(dir.path() / "bad.sc"), TQIVImportResult::NotConfig);
    EXPECT_EQ(prompter.asked().back().text, "Import config from file failed!");

    EXPECT_EQ(console.ImportConfig(write("good.sc", kFourImageType)), TQIVImportResult::Imported);
    EXPECT_EQ(qiv.GetQIV_filepara(0).LED_W, 1234);
    EXPECT_NE(qiv.GetQIV_para(0).LED_W, 1234);  // the device record stays as read
    // A search limited to position 0 is a test for the beginning of the text, so the line must
    // start with the imported width; the height behind it is not checked.
    EXPECT_EQ(console.view().parameters[2].second.rfind("1234 x", 0), 0u);
    EXPECT_EQ(prompter.asked().back().text,
              "Import config from file successfully!\nYou can set the parameters by its setting buttons!");

    EXPECT_EQ(console.ImportConfig(write("other.sc", 1)), TQIVImportResult::TypeMismatch);
    EXPECT_EQ(prompter.asked().back().text, "Video processor type is different!");
}

TEST_F(QIVConsoleTest, ImportAsksFirstAndExportSaysWhetherTheFileWasWritten) {
    prompter.Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(console.ConfirmImport());
    prompter.Queue(win::PromptResult::Ok);
    EXPECT_TRUE(console.ConfirmImport());
    EXPECT_FALSE(console.ExportConfig("/nonexistent/x.sc"));  // no writer given
    EXPECT_EQ(prompter.asked().back().text, "Export config to file failed!");
}

// The road through the worker: "Connect" queues the request, the worker runs it (a stand-in that
// reports as the connection task does) and the reports reach the console through its window.
TEST_F(QIVConsoleTest, ConnectRunsOnTheWorkerAndItsReportsReachTheConsole) {
    worker.RegisterOperation(cfg::SendType_QIV_Connecting, [this](link::TWorkerJob& job) {
        // Gathers the job's guard, link, status and window for SendQIVDataReport, so the reports
        // leave the worker's thread the same way as those of a real task.
        TQIVCall call{job.guard, job.link, job.packet, job.status, rig.state, job.wnd()};
        SendQIVDataReport(call, QIVReport_Device, Version(kFourImageType, 1));
        cfg::tag_QIVParameters params;
        params.QIV_Type = kFourImageType;
        params.Address_No = 1;
        SendQIVDataReport(call, QIVReport_Parameters, params);
        return true;
    });
    win::MessageWindow consoleWindow;
    consoleWindow.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) -> win::LResult {
        // The message carries only a number; the report itself waits with the guard and is taken
        // out by that number. The result may be empty, so it is checked before use.
        if (auto report = rig.guard.TakeReport(id)) console.HandleReport(*report);
        return 0;
    });
    worker.SetConsoleEnabler([this, &consoleWindow](link::ConsoleEnable state) {
        // The worker's thread: the console is reached through its window, as the form does.
        win::SendMessage(consoleWindow.handle(), win::WM_USER + 900, static_cast<win::WParam>(state));
    });
    consoleWindow.Bind(win::WM_USER + 900, [this](win::WParam state, win::LParam) -> win::LResult {
        console.WorkerEnable(static_cast<link::ConsoleEnable>(state));
        return 0;
    });
    // The fixture built the console with another window, so it is pointed at this one before the
    // request is queued; otherwise its reports would never reach the handler bound above.
    console.SetWindow(consoleWindow.handle());
    console.InitConsoleOnShow();
    ASSERT_TRUE(console.Connect());
    // Enabling comes at the end of the request, after its reports, so waiting for it is enough for
    // the checks below to find the device and its parameters.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return console.view().features.enabled; }));
    EXPECT_EQ(rig.link.SendType, cfg::SendType_QIV_Connecting);
    EXPECT_EQ(qiv.GetQIV_para(0).QIV_Type, kFourImageType);
    EXPECT_EQ(console.view().deviceName, "QIV-T5");
    EXPECT_FALSE(console.view().parameters.empty());
    // The enabler refers to consoleWindow, a local of this test, while the worker belongs to the
    // fixture and lives longer. It is removed before the window goes.
    worker.SetConsoleEnabler({});
}

}  // namespace
}  // namespace kav::vp

namespace kav::vp {
namespace {

// The whole road against the simulated device on a pseudo-terminal: "Connect" queues the request,
// the connection task identifies the device and reads it, and the console shows it.
TEST(QIVConsoleSimTest, ConnectsToTheSimulatedDeviceOverTheSerialLine) {
    testing::QIVSerialSimRig rig{2, false};
    const cfg::TCatalog catalog = LoadQIVListCatalog();
    // The tasks look models up through the shared state, while the console gets the same list
    // through its environment. Both are needed for the two sides to agree on the model.
    rig.state.QIVCatalogClassList = catalog.list;
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker(rig.guard, rig.link);
    // The building blocks the connection task's own tests run on against the simulator.
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    const std::vector<std::string> ports{"/dev/ttyS0", rig.link.tagQIVPort.szComPort};
    TQIVConsole console(TQIVConsoleEnvironment{rig.guard,
                                               rig.link,
                                               &worker,
                                               qiv,
                                               rig.state,
                                               catalog.list,
                                               &prompter,
                                               [&] { return ports; },
                                               [](bool) { return cfg::Ttag_adapterInfos{}; },
                                               {},
                                               {},
                                               {},
                                               {}},
                        0);
    win::MessageWindow window;
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) -> win::LResult {
        if (auto report = rig.guard.TakeReport(id)) console.HandleReport(*report);
        return 0;
    });
    console.SetWindow(window.handle());
    std::atomic<bool> finished = false;  // set on the worker's thread
    worker.SetConsoleEnabler([&](link::ConsoleEnable state) {
        // Disable marks a request in progress. Any other state means that it has ended, whether or
        // not it succeeded, so the result is checked separately below.
        if (state != link::ConsoleEnable::Disable) finished = true;
    });
    console.InitConsoleOnShow();
    EXPECT_EQ(rig.link.tagQIVPort.szComPort, ports[1]);  // the port that is not built in
    ASSERT_TRUE(console.Connect());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished.load(); }, std::chrono::seconds(30)));
    // The flag is set on the worker's thread, and messages may still be waiting for this one. They
    // are handled first, so the checks see the last report as well.
    kav::testing::PumpPending(std::chrono::milliseconds(50));
    worker.SetConsoleEnabler({});
    // Compared as plain numbers, so a failure prints readable values, together with the console's
    // status text.
    EXPECT_EQ(static_cast<int>(rig.link.SendResult), static_cast<int>(cfg::seOK))
        << console.view().statusText;
    EXPECT_FALSE(console.stateError());
    ASSERT_GE(qiv.GetQIV_paraCount(), 1);
    EXPECT_EQ(qiv.GetQIV_paraCount(), qiv.GetQIV_fileparaCount());
    EXPECT_EQ(qiv.GetQIV_paraCount(), qiv.GetQIV_TaskListCount());
    EXPECT_TRUE(console.profile().QIV_Connected);
    EXPECT_EQ(rig.state.Profile().QIV_Type, console.profile().QIV_Type);  // the tasks see the model
    EXPECT_EQ(console.view().deviceName, console.profile().QIV_Name);
    EXPECT_FALSE(console.view().parameters.empty());
    EXPECT_TRUE(qiv.GetQIV_filepara(0) == qiv.GetQIV_para(0));
    // The thread is stopped by hand, because the console and the window are declared after the
    // worker and would be destroyed while it still ran.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp

namespace kav::vp {
namespace {

// Read-backs of every protocol generation from the simulated device, through the library's own tasks:
// the connection starts each device record afresh, "Check parameters" rebuilds it from the working
// copy, and a model with a built-in sending card sets the card of the screen configuration.
class QIVReadBackSimTest : public ::testing::Test {
  protected:
    // One simulated device of model `type` holding `params`; the console over the library's tasks.
    void Start(std::uint16_t type, const std::map<std::uint8_t, std::uint16_t>& params) {
        // A new rig for each start, so nothing of an earlier device remains. It replaces the rig
        // that the old worker still uses, which is why a test that starts a second time calls
        // TearDown first.
        rig_ = std::make_unique<testing::QIVSerialSimRig>(1, false);
        rig_->state.QIVCatalogClassList = catalog_.list;
        rig_->system.WithDevices([&](auto& devices) {
            devices[0].identity.type = type;
            for (const auto& [index, value] : params)
                devices[0].params[index] = value;
            devices[0].crops[2] = {10, 20, 300, 400};  // HDMI1
            std::vector<std::uint8_t> edid = {0xAA, 0xAA};
            // Writes 25 words, low byte first, that simply count up from 1000: word 9 is 1009,
            // stored as F1 03. Each value gives away its own position, so a check can tell exactly
            // which word the reader took.
            for (std::uint16_t k = 0; k < 25; ++k) {
                edid.push_back(static_cast<std::uint8_t>((1000 + k) & 0xFF));
                edid.push_back(static_cast<std::uint8_t>((1000 + k) >> 8));
            }
            devices[0].WriteFlash(0xAA000, edid);
        });
        worker_ = std::make_unique<link::TCommunicateThread>(rig_->guard, rig_->link);
        // Uses the library's own building blocks, so reading and decoding run as they do in the
        // program, with only the device simulated.
        RegisterQIVTasks(*worker_, rig_->state, QIVLibraryBlocks(rig_->state));
        console_ = std::make_unique<TQIVConsole>(
            TQIVConsoleEnvironment{
                rig_->guard,
                rig_->link,
                worker_.get(),
                qiv_,
                rig_->state,
                catalog_.list,
                &prompter_,
                [this] { return std::vector<std::string>{rig_->link.tagQIVPort.szComPort}; },
                [](bool) { return cfg::Ttag_adapterInfos{}; },
                &tx_,
                {},
                {},
                {}},
            0);
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) -> win::LResult {
            if (auto report = rig_->guard.TakeReport(id)) console_->HandleReport(*report);
            return 0;
        });
        console_->SetWindow(window_.handle());
        worker_->SetConsoleEnabler([this](link::ConsoleEnable state) {
            if (state != link::ConsoleEnable::Disable) finished_ = true;
        });
        console_->InitConsoleOnShow();
    }

    // Runs one request to its end: it queues it, waits for the enabler, handles the messages still
    // waiting and requires a good result. A failed check leaves only this helper, so the test goes
    // on with its own checks.
    void Finish(const std::function<bool()>& queue) {
        // Reset before queuing. Done afterwards, it could wipe out the end of a request that had
        // already finished, and the wait would run into its limit.
        finished_ = false;
        ASSERT_TRUE(queue());
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished_.load(); }, std::chrono::seconds(30)));
        kav::testing::PumpPending(std::chrono::milliseconds(50));
        ASSERT_EQ(static_cast<int>(rig_->link.SendResult), static_cast<int>(cfg::seOK))
            << console_->view().statusText;
    }

    // Run by the test framework after each test, and called by hand before a second Start. The
    // worker may not exist yet, hence the check. The enabler goes first, as it refers to this
    // fixture, and then the thread is stopped.
    void TearDown() override {
        if (worker_) {
            worker_->SetConsoleEnabler({});
            worker_->TerminateThread();
        }
    }

    // The record as read from the device, against the working copy below that the pages edit; both
    // are entry 0, the only simulated device.
    const cfg::TQIV_para& device() const { return qiv_.GetQIV_para(0); }
    cfg::TQIV_para& working() { return qiv_.GetQIV_filepara(0); }

    cfg::TCatalog catalog_ = LoadQIVListCatalog();
    cfg::Tqiv qiv_;
    cfg::TTx tx_;
    win::ScriptedPrompter prompter_;
    win::MessageWindow window_;
    std::atomic<bool> finished_ = false;
    std::unique_ptr<testing::QIVSerialSimRig> rig_;
    std::unique_ptr<link::TCommunicateThread> worker_;
    std::unique_ptr<TQIVConsole> console_;
};

TEST_F(QIVReadBackSimTest, GenerationZeroInManualOutputSetsTheSendingCardToItsPreset) {
    // QIV-P6 has a built-in sending card. Manual output, preset 8 (1920*1080@60), LED 1024 x 512.
    Start(21330, {{17, 1}, {4, 8}, {39, 1024}, {40, 512}, {41, 60}});
    // Set to the opposite of what is expected, so the check further down shows that reading the
    // device cleared it.
    tx_.GetTxc(0).Resolution_Custom = true;
    Finish([&] { return console_->Connect(); });
    EXPECT_EQ(console_->profile().QIV_Protocol, 0);
    EXPECT_TRUE(device().ResoOut_Mode);
    EXPECT_EQ(device().ResoOut_Ord, 8);
    EXPECT_EQ(device().LED_W, 1024);
    const cfg::TTxc& card = tx_.GetTxc(0);
    EXPECT_FALSE(card.Resolution_Custom);
    EXPECT_EQ(card.Resolution_W, 1920);
    EXPECT_EQ(card.Resolution_H, 1080);
    EXPECT_EQ(card.DVI_Frame, 60);
    EXPECT_EQ(card.Port1_W, 1920);  // the ports follow
    EXPECT_TRUE(working() == device());

    // Automatic output: the card takes the LED screen, custom.
    rig_->system.WithDevices([](auto& devices) { devices[0].params[17] = 0; });
    // The same card now follows the other source: 1024 x 512 from the LED screen instead of the
    // preset's 1920 x 1080. The screen size was read at the connection and not changed since; only
    // the output mode was.
    Finish([&] { return console_->CheckParameters(); });
    EXPECT_FALSE(device().ResoOut_Mode);
    EXPECT_TRUE(tx_.GetTxc(0).Resolution_Custom);
    EXPECT_EQ(tx_.GetTxc(0).Resolution_W, 1024);
    EXPECT_EQ(tx_.GetTxc(0).Resolution_H, 512);
}

TEST_F(QIVReadBackSimTest, GenerationsOneAndTwoTakeEdidAndCropAndTheModelsFrameRate) {
    for (const std::uint16_t type : {21586, 21842}) {  // QIV-T5 (1), QIV-T8E (2)
        SCOPED_TRACE(type);
        // Stops the previous model's worker before Start replaces the rig under it. On the first
        // round there is no worker yet and nothing happens.
        TearDown();
        // LED 1920 x 1080 read at 50 Hz: the models fix the rate at 60.
        Start(type, {{1, 1920}, {2, 1080}, {3, 50}, {6, 45}});
        Finish([&] { return console_->Connect(); });
        EXPECT_EQ(device().LED_W, 1920);
        EXPECT_EQ(device().Brightness, 45);
        EXPECT_EQ(device().LED_Freq, 60);
        // Image 2's overlay switch of the working copy does not survive a read.
        working().Graphic_Switch = 1;
        // The second read starts from the working copy, so the switch set above would be carried
        // into the device record if the read didn't clear it.
        Finish([&] { return console_->CheckParameters(); });
        EXPECT_EQ(device().Graphic_Switch, 0);
        // The width is word 9 and the height word 10 of the words that Start counted up from 1000.
        EXPECT_EQ(device().HDMI1_EDID_W, 1009);
        EXPECT_EQ(device().HDMI1_EDID_H, 1010);
        // The simulated crop is kept as x, y, width, height, so {10, 20, 300, 400} gives a width
        // of 300 and an x of 10.
        EXPECT_EQ(device().HDMI1_Cut_W, 300);
        EXPECT_EQ(device().HDMI1_Cut_X, 10);
        EXPECT_TRUE(working() == device());
        // No built-in sending card: the screen configuration's card is left alone.
        EXPECT_EQ(tx_.GetTxc(0).Resolution_W, cfg::TTxc{}.Resolution_W);
    }
}

TEST_F(QIVReadBackSimTest, GenerationThreeClearsTheOutputsOnlyWithoutSplicing) {
    // QIV-P2K offers no splicing: whatever the working copy held, the outputs are cleared.
    Start(23890, {{100, 2}, {101, 1920}, {102, 1080}, {103, 960}, {107, 50}});
    Finish([&] { return console_->Connect(); });
    EXPECT_EQ(console_->profile().QIV_Protocol, 3);
    EXPECT_EQ(device().LED_W, 1920);
    EXPECT_EQ(device().DeviceMode, 0);
    EXPECT_EQ(device().Splic_Status, 0);
    EXPECT_EQ(device().Out1_W, 0);
    // The device reported 50 at index 107, but this model's rate is fixed at 60 as well.
    EXPECT_EQ(device().LED_Freq, 60);
    working().Out2_H = 5;
    // Reading rebuilds the record from the working copy, so the 5 put there would come back as the
    // second output's height. Seeing 0 shows that the outputs are cleared after that copy.
    Finish([&] { return console_->CheckParameters(); });
    EXPECT_EQ(device().Out2_H, 0);

    // QIV-P8E splices: the read output layout is classified, not cleared.
    TearDown();
    // Two outputs side by side, 960 x 1080 each (x, y, w, h from index 103 and 109).
    Start(22354,
          {{100, 2}, {101, 1920}, {102, 1080}, {105, 960}, {106, 1080}, {109, 960}, {111, 960}, {112, 1080}});
    Finish([&] { return console_->Connect(); });
    // The mode is worked out from the layout: the second output starts at x 960, where the first
    // one ends, and together they cover the LED width of 1920.
    EXPECT_EQ(device().DeviceMode, 2);
    EXPECT_EQ(device().Out1_W, 960);
    EXPECT_EQ(device().Out2_X, 960);
}

}  // namespace
}  // namespace kav::vp
