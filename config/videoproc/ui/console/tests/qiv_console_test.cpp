// The console's state half driven headless: set-up, the unconnected state, the connect request on the
// worker and the handling of the reports that come back.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <mutex>

#include "config/link/worker/communicate_thread.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/videoproc/protocol/exchange/qiv_reports.h"
#include "config/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/protocol/profile/qiv_catalog.h"
#include "config/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/videoproc/ui/console/qiv_console.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kProtocol3Type = 22354;  // protocol 3, one image
constexpr std::uint16_t kFourImageType = 21586;  // protocol 1, four images

cfg::tag_QIVVersion Version(std::uint16_t type, std::uint16_t address, bool setup = true) {
    cfg::tag_QIVVersion v;
    v.QIV_Type = type;
    v.Address = address;
    v.Setup_Enable = setup;
    return v;
}

template <typename Record>
link::TStatusReport Data(std::uint8_t kind, const Record& record) {
    link::TStatusReport report;
    report.Status.bReadData = true;
    report.Status.szMessagestr = "step";
    report.Record = link::TReportRecord{kind, std::any(record)};
    return report;
}

link::TStatusReport Finished(cfg::TSendResult result) {
    link::TStatusReport report = Data(QIVReport_Finished, result);
    report.Result = result;
    return report;
}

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
                                         [](bool) { return cfg::Ttag_adapterInfos{}; },
                                         {},
                                         {},
                                         {},
                                         {}},
                  window.handle()) {}

    // Lets one model cascade (no model of the built-in catalog does).
    void MakeCascading(std::uint16_t type) { SetModelAttribute(type, "Cascade_Enable", "1"); }

    void SetModelAttribute(std::uint16_t type, const char* name, const char* value) {
        const pugi::xpath_node hit =
            catalog.list.select_node(("//QIV[@QIV_Type='" + std::to_string(type) + "']").c_str());
        ASSERT_TRUE(hit);
        pugi::xml_node model = hit.node();
        if (!model.attribute(name)) model.append_attribute(name);
        model.attribute(name).set_value(value);
    }

    testing::QIVSerialSimRig rig{1, false};
    cfg::TCatalog catalog;
    win::ScriptedPrompter prompter;
    cfg::Tqiv qiv;
    std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    testing::QIVReportWindow window{rig.guard};
    link::TCommunicateThread worker;
    TQIVConsole console;
};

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

TEST_F(QIVConsoleTest, ConnectionReportsBuildTheDeviceListAndShowDeviceOne) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    cfg::tag_QIVParameters params;
    params.QIV_Type = kFourImageType;
    params.Address_No = 1;
    params.Source = {true, 4, 5, 6, 0};
    console.HandleReport(Data(QIVReport_Parameters, params));
    cfg::tag_QIVCropParas crop;
    crop.Address_No = 1;
    crop.Crop = {{2, 800, 600, 10, 20}};
    console.HandleReport(Data(QIVReport_Crop, crop));
    console.HandleReport(Finished(cfg::seOK));

    ASSERT_EQ(qiv.GetQIV_paraCount(), 1);
    ASSERT_EQ(qiv.GetQIV_fileparaCount(), 1);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 1);
    EXPECT_EQ(qiv.GetQIV_para(0).QIV_Type, kFourImageType);
    EXPECT_EQ(qiv.GetQIV_para(0).Win1_Source, 4);
    EXPECT_EQ(qiv.GetQIV_para(0).HDMI1_Cut_W, 800);
    EXPECT_EQ(qiv.GetQIV_para(0).HDMI1_Cut_Y, 20);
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
}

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
    EXPECT_EQ(console.view().features.sourceToolbars, (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(QIVConsoleTest, ACascadeOfThreeGivesThreeDevicesAndTheAddressList) {
    MakeCascading(kFourImageType);
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    console.HandleReport(Data(QIVReport_CascadeDevice, Version(kFourImageType, 2)));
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
    EXPECT_EQ(rig.state.CurrentQIVDeviceIndex.load(), 2);
    EXPECT_EQ(console.view().parameters[1], (TQIVParamLine{"Device ID", "3"}));
    EXPECT_EQ(worker.FinishedCount(), 0u);
}

TEST_F(QIVConsoleTest, AReportForAnUnknownDeviceShowsTheExceptionAndKeepsTheConsoleOpen) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    console.HandleReport(Data(QIVReport_CascadeDevice, Version(kFourImageType, 2)));
    cfg::tag_QIVParameters stray;
    stray.Address_No = 5;
    console.HandleReport(Data(QIVReport_Parameters, stray));
    EXPECT_EQ(qiv.GetQIV_paraCount(), 2);
    // The user closes during the request.
    rig.state.QIVRequestRunning = true;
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
    link::TStatusReport status;
    status.Status.szMessagestr = "Search video processor, please wait ...";
    status.Status.bShowProgress = true;
    status.Status.nPercentValue = 40;
    console.HandleReport(status);
    EXPECT_EQ(console.view().statusText, "Search video processor, please wait ...");
    EXPECT_TRUE(console.view().progressVisible);
    EXPECT_EQ(console.view().progress, 40);
    EXPECT_EQ(qiv.GetQIV_paraCount(), 1);  // the default record is still there
    console.HandleReport(Finished(cfg::seOpenCommError));
    EXPECT_TRUE(console.view().parameters.empty());
}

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
    console.HandleReport(Finished(cfg::seOK));
    EXPECT_FALSE(console.view().parameters.empty());
}

TEST_F(QIVConsoleTest, CanvasMessagesSelectTheImagePagesAndMoveTheWorkingCopy) {
    console.InitConsoleOnShow();
    console.HandleCanvasSelect(2);
    EXPECT_EQ(console.view().selectedImage, 3);
    EXPECT_EQ(console.view().imageSelectCaption, "Image 3");
    console.HandleCanvasSelect(7);
    EXPECT_EQ(console.view().selectedImage, 3);
    console.HandleCanvasMove({1, 10, 20, 300, 200});
    const cfg::TQIV_para& w = qiv.GetQIV_filepara(0);
    EXPECT_EQ(w.Win2_X, 10);
    EXPECT_EQ(w.Win2_H, 200);
    cfg::TQIV_para before;
    before.Assign(qiv.GetQIV_filepara(0));
    console.HandleCanvasMove({4, 1, 1, 1, 1});
    EXPECT_TRUE(qiv.GetQIV_filepara(0) == before);
}

TEST_F(QIVConsoleTest, WholeRecordRequestsAddressTheCurrentDeviceAndCarryTheGroupMask) {
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    for (cfg::TSendType kind : {cfg::SendType_QIV_ReadParas, cfg::SendType_QIV_SetupParas,
                                cfg::SendType_QIV_Timing, cfg::SendType_QIV_ReadVersion})
        worker.RegisterOperation(kind, [&](link::TWorkerJob& job) {
            std::lock_guard lock(mutex);
            seen.push_back(job.request);
            return true;
        });
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(20562, 1)));  // protocol 0
    const auto run = [&](const std::function<bool()>& queue) {
        const auto before = worker.FinishedCount();
        EXPECT_TRUE(queue());
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() > before; }));
        std::lock_guard lock(mutex);
        return seen.back();
    };
    const link::TWorkerRequest read = run([&] { return console.CheckParameters(); });
    EXPECT_EQ(read.SendType, cfg::SendType_QIV_ReadParas);
    EXPECT_EQ(read.MessageStr, "Query video processor parameters");
    ASSERT_NE(read.ArgsAs<link::TQIVItemRequest>(), nullptr);
    EXPECT_EQ(read.ArgsAs<link::TQIVItemRequest>()->qiv_type, 20562);
    EXPECT_EQ(read.ArgsAs<link::TQIVItemRequest>()->qiv_AddressNo, 1);
    const link::TWorkerRequest option = run([&] { return console.SetupParameters(true); });
    ASSERT_NE(option.ArgsAs<link::TQIVParasRequest>(), nullptr);
    EXPECT_EQ(option.ArgsAs<link::TQIVParasRequest>()->qiv_SpecialSign, 0xFFFF);
    const link::TWorkerRequest group = run([&] { return console.SetupParameters(false); });
    EXPECT_EQ(group.ArgsAs<link::TQIVParasRequest>()->qiv_SpecialSign, 0);
    const link::TWorkerRequest timing = run([&] { return console.SendTiming(); });
    EXPECT_EQ(timing.SendType, cfg::SendType_QIV_Timing);
    qiv.GetQIV_filepara(0).QIV_Type = 1;  // the version request names the connected model all the same
    const link::TWorkerRequest version = run([&] { return console.CheckVersion(); });
    EXPECT_EQ(version.SendType, cfg::SendType_QIV_ReadVersion);
    EXPECT_EQ(version.MessageStr, "Query the video processor firmware information");
    EXPECT_EQ(version.ArgsAs<link::TQIVItemRequest>()->qiv_type, 20562);
    // A busy link sends nothing.
    ASSERT_TRUE(rig.guard.HoldLink(rig.link, cfg::ptNormal));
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
    ASSERT_GT(one, 2u);
    EXPECT_EQ(console.view().versionList[0], "Device type:  QIV-T5");
    fw.Address_No = 2;
    console.HandleReport(Data(QIVReport_Firmware, fw));
    EXPECT_EQ(console.view().versionList.size(), 2 * one);
    console.Connect();
    EXPECT_TRUE(console.view().versionList.empty());
}

TEST(QIVConfigFileTest, DefaultNameCarriesModelAndLocalTime) {
    std::tm t{};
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

TEST_F(QIVConsoleTest, ImportTakesTheMatchingDevicesParametersAndSaysWhatHappened) {
    console.InitConsoleOnShow();
    rig.link.SendType = cfg::SendType_QIV_Connecting;
    console.HandleReport(Data(QIVReport_Device, Version(kFourImageType, 1)));
    kav::testing::TempDir dir;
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
        std::ofstream bad(dir.path() / "bad.sc");
        bad << "not json";
    }
    EXPECT_EQ(console.ImportConfig(dir.path() / "bad.sc"), TQIVImportResult::NotConfig);
    EXPECT_EQ(prompter.asked().back().text, "Import config from file failed!");

    EXPECT_EQ(console.ImportConfig(write("good.sc", kFourImageType)), TQIVImportResult::Imported);
    EXPECT_EQ(qiv.GetQIV_filepara(0).LED_W, 1234);
    EXPECT_NE(qiv.GetQIV_para(0).LED_W, 1234);  // the device record stays as read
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
    console.SetWindow(consoleWindow.handle());
    console.InitConsoleOnShow();
    ASSERT_TRUE(console.Connect());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return console.view().features.enabled; }));
    EXPECT_EQ(rig.link.SendType, cfg::SendType_QIV_Connecting);
    EXPECT_EQ(qiv.GetQIV_para(0).QIV_Type, kFourImageType);
    EXPECT_EQ(console.view().deviceName, "QIV-T5");
    EXPECT_FALSE(console.view().parameters.empty());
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
    bool finished = false;
    worker.SetConsoleEnabler([&](link::ConsoleEnable state) {
        if (state != link::ConsoleEnable::Disable) finished = true;
    });
    console.InitConsoleOnShow();
    EXPECT_EQ(rig.link.tagQIVPort.szComPort, ports[1]);  // the port that is not built in
    ASSERT_TRUE(console.Connect());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished; }, std::chrono::seconds(30)));
    kav::testing::PumpPending(std::chrono::milliseconds(50));
    worker.SetConsoleEnabler({});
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
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
