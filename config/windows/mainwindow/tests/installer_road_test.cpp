// The installer's road through "Parameters Setting" on a library whose link is the controller
// simulator, with the real pages of the window: search the send card on the serial port, set the
// number of screens and send the scan settings, route the receiving cards and load them, send the
// display parameters, check the firmware versions of the send device and the receiving cards, and
// close with the save to flash answered yes. Each write must reach the simulated cards and the
// screen configuration file is written anew with the settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <set>

#include "config/api/export_operations.h"
#include "config/api/tests/library_rig.h"
#include "config/link/commands/command_codes.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/screenfile/json_values.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/windows/displaypages/display_pages.h"
#include "config/windows/mainwindow/main_form.h"
#include "config/windows/rxcconnection/rxc_connection_page.h"
#include "config/windows/rxcconnection/standard_grid_view.h"
#include "config/windows/rxcfirmware/rxc_firmware_page.h"
#include "config/windows/scanpage/scan_page.h"
#include "config/windows/txcfirmware/txc_firmware_page.h"
#include "config/windows/txcselect/txc_select_form.h"
#include "sim/controller/sim_factory_images.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;
using kav::testing::PumpUntil;

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : path.split('/')) {
        QTreeWidgetItem* next = nullptr;
        const int count = item == nullptr ? tree->topLevelItemCount() : item->childCount();
        for (int i = 0; i < count && next == nullptr; ++i) {
            QTreeWidgetItem* child = item == nullptr ? tree->topLevelItem(i) : item->child(i);
            if (child->text(0) == part) next = child;
        }
        if (next == nullptr) return nullptr;
        item = next;
    }
    return item;
}

// The simulator with one send card whose first port carries four receiving cards.
sim::SimConfig FourCards() {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = sim::SimPortConfig{4, 0};
    return config;
}

class InstallerRoadTest : public ::testing::Test {
  protected:
    InstallerRoadTest() : rig_(api::BuiltExportOperations(), FourCards()) {
        // The program folder as installed: one scan of the default screen's class in the library.
        cfg::test::WriteScanFile(rig_.home() / "SmartScan" / "Full Color" / "16_0.sc",
                                 cfg::test::MakeScan(16), 0, "Outdoor P10");
        // The receiving cards as installed, with their images (a blank card refuses the scan send).
        sim::InstallFactoryImages(rig_.controller);
        rig_.Start();
        rig_.With([&](LibraryState& s) { state_ = &s; });
    }

    // Clears the simulator's request log and notes how many requests the worker has finished, before
    // a click that queues a request.
    void BeforeRequest() {
        rig_.controller.ClearRequests();
        finishedBefore_ = state_->worker->FinishedCount();
    }

    // Waits until the request the last click queued has ended: the worker has finished it, the link
    // is free and the simulator has seen no further request for a moment of real time.
    bool WaitRequestEnd() {
        std::size_t seen = 0;
        auto quietSince = std::chrono::steady_clock::now();
        return PumpUntil(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                const std::size_t count = rig_.controller.RequestCount();
                if (count != seen || state_->link->bBusy ||
                    state_->worker->FinishedCount() <= finishedBefore_) {
                    seen = count;
                    quietSince = now;
                    return false;
                }
                return now - quietSince >= std::chrono::milliseconds(200);
            },
            std::chrono::seconds(60));
    }

    // The requests of a command to cards of a class since the last clear.
    std::size_t Count(std::uint8_t command, std::uint8_t controllerClass) const {
        const auto requests = rig_.controller.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& r) {
            return r.command == command && r.controllerClass == controllerClass;
        }));
    }

    void Select(Tfm_Main& form, const QString& path) {
        QTreeWidgetItem* item = FindItem(form.tv_Main, path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        form.tv_Main->setCurrentItem(item);
        ASSERT_EQ(form.tv_Main->currentItem(), item) << path.toStdString();
    }

    // The window opened, the send card searched and one screen set.
    std::unique_ptr<Tfm_Main> OpenAndSearch() {
        auto form = std::make_unique<Tfm_Main>(*state_, *rig_.prompter);
        form->m_nLanguageID = 1;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        SearchTheSendCard(*form);
        form->cbb_ScreenCount->setCurrentIndex(0);
        QTest::mouseClick(form->btn_ScreenCount, Qt::LeftButton);
        EXPECT_EQ(state_->tx->ScreenCount(), 1);
        return form;
    }

    // The send-device page: the send card on the simulator's serial port, searched and listed.
    void SearchTheSendCard(Tfm_Main& form) {
        auto* device = dynamic_cast<Tfrm_Txc_Select*>(form.ShownPage());
        ASSERT_NE(device, nullptr) << "the window opens on the send-device page";
        QTest::mouseClick(device->img_Txc_Sync, Qt::LeftButton);
        ASSERT_TRUE(device->radbtn_Txc_Sync->isChecked());
        const int port = device->cbb_Txc_Sync_SerialPort->findText(QString::fromStdString(rig_.port));
        ASSERT_GE(port, 0) << "the simulator's port is offered";
        device->cbb_Txc_Sync_SerialPort->setCurrentIndex(port);
        EXPECT_EQ(state_->link->tagSerialPort.szComPort, rig_.port);
        BeforeRequest();
        QTest::mouseClick(device->Button_Txc_Sync_Setup, Qt::LeftButton);
        ASSERT_TRUE(WaitRequestEnd()) << "the search ends";
        ASSERT_TRUE(PumpUntil([&] { return device->lst_ControllerList->count() > 2; }));
        EXPECT_FALSE(
            device->lst_ControllerList->findItems("Controller type: QY-TKN", Qt::MatchStartsWith).isEmpty());
        EXPECT_EQ(state_->link->Tx_Mode, cfg::Sync_Mode);
        EXPECT_EQ(ListedTwice(device->lst_ControllerList), "") << "each message is listed once";
    }

    // The connection page of the first screen: two columns by two rows routed, then loaded into the
    // cards.
    void RouteAndLoad(Tfm_Main& form) {
        Select(form, "Receiver card configuration/Screen 1/Receiver card connection");
        auto* connection = dynamic_cast<Tfrm_Rxcs_Connection*>(form.ShownPage());
        ASSERT_NE(connection, nullptr);
        connection->rzspnedt_ColCount->setValue(2);
        connection->rzspnedt_RowCount->setValue(2);
        QTest::mouseClick(connection->spnbtn_Patterns[0], Qt::LeftButton);
        // Dragging over the grid routes the cards in the chosen pattern.
        QTableWidget* grid = connection->advstrngrd_Standard;
        grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {},
                            grid->visualRect(grid->model()->index(1, 1)).center());
        EXPECT_EQ(state_->tx->GetScreen(0).ScreenRxcCount(), 4) << "four cards routed";
        BeforeRequest();
        QTest::mouseClick(connection->btn_Setup, Qt::LeftButton);
        ASSERT_TRUE(WaitRequestEnd()) << "the load ends";
        EXPECT_EQ(form.stspnl_Status->text(),
                  "Settings the receiver card connection parameters successfully!");
        EXPECT_GT(Count(link::kCmdMemoryWrite, link::kClassReceivingCard), 0u) << "connection loaded";
    }

    // Clicks a button that queues a request and waits for its end; the window's status text then.
    std::string Request(Tfm_Main& form, QAbstractButton* button) {
        BeforeRequest();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(WaitRequestEnd()) << button->text().toStdString();
        return form.stspnl_Status->text().toStdString();
    }

    // The first line a list holds twice; empty when each line is there once.
    static std::string ListedTwice(const QListWidget* list) {
        QStringList seen;
        for (int i = 0; i < list->count(); ++i) {
            if (seen.contains(list->item(i)->text())) return list->item(i)->text().toStdString();
            seen << list->item(i)->text();
        }
        return {};
    }

    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const auto& request : rig_.prompter->asked())
            texts.push_back(request.text);
        return texts;
    }

    LibraryRig rig_;
    LibraryState* state_ = nullptr;
    uint64_t finishedBefore_ = 0;  // the worker's finished requests at the last BeforeRequest
};

TEST_F(InstallerRoadTest, SearchSendScanRouteLoadDisplayFirmwareAndSaveOnClose) {
    // (1) The send-device page: the send card on the simulator's serial port, searched and listed; one
    // screen.
    std::unique_ptr<Tfm_Main> form = OpenAndSearch();
    if (HasFatalFailure()) return;

    // (2) The screen's scan page sends the scan settings to the receiving cards.
    Select(*form, "Receiver card configuration/Screen 1/Scan configuration");
    auto* scan = dynamic_cast<Tfrm_Scan_Mode*>(form->ShownPage());
    ASSERT_NE(scan, nullptr);
    ASSERT_GT(scan->lst_ScanList->count(), 0) << "the scan library offers scans for the screen";
    ASSERT_TRUE(scan->btn_Send->isEnabled());
    BeforeRequest();
    QTest::mouseClick(scan->btn_Send, Qt::LeftButton);
    ASSERT_TRUE(WaitRequestEnd()) << "the scan send ends";
    EXPECT_GT(Count(link::kCmdMemoryWrite, link::kClassReceivingCard), 0u) << "scan settings written";
    EXPECT_EQ(scan->lbl_Status->text(), "Send scan parameters successfully!");

    // (3) The connection page: two columns by two rows routed, then loaded into the cards.
    RouteAndLoad(*form);
    if (HasFatalFailure()) return;

    // (4) The display-parameter page sends.
    Select(*form, "Receiver card configuration/Screen 1/Display parameter configuration");
    auto* display = dynamic_cast<TDisplayParameterPages*>(form->ShownPage());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->Shown(), nullptr);
    BeforeRequest();
    QTest::mouseClick(display->Shown()->btn_Send, Qt::LeftButton);
    ASSERT_TRUE(WaitRequestEnd()) << "the display send ends";
    EXPECT_GT(Count(link::kCmdMemoryWrite, link::kClassReceivingCard), 0u) << "display parameters written";

    // (5) The firmware pages list the simulator's cards.
    Select(*form, "Firmware maintenance/Send device firmware");
    auto* txcFirmware = dynamic_cast<Tfrm_Txc_Firmware*>(form->ShownPage());
    ASSERT_NE(txcFirmware, nullptr);
    BeforeRequest();
    QTest::mouseClick(txcFirmware->btn_CheckVersion, Qt::LeftButton);
    ASSERT_TRUE(WaitRequestEnd()) << "the send-device version check ends";
    ASSERT_TRUE(PumpUntil([&] { return txcFirmware->lstbox_TxcList->count() > 0; }))
        << "the send card is listed";
    EXPECT_EQ(ListedTwice(txcFirmware->lstbox_TxcList), "") << "each message is listed once";

    Select(*form, "Firmware maintenance/Receiver card firmware");
    auto* rxcFirmware = dynamic_cast<Tfrm_Rxc_Firmware*>(form->ShownPage());
    ASSERT_NE(rxcFirmware, nullptr);
    BeforeRequest();
    QTest::mouseClick(rxcFirmware->btn_CheckVersion, Qt::LeftButton);
    ASSERT_TRUE(WaitRequestEnd()) << "the receiving-card version check ends";
    ASSERT_TRUE(PumpUntil([&] { return rxcFirmware->advstrngrd_RxcList->rowCount() >= 4; }))
        << "the four receiving cards are listed";

    // (6) Closing asks to save to flash; Yes saves the written blocks and the window then goes.
    std::filesystem::remove(rig_.ScreenListPath());
    rig_.controller.ClearRequests();
    rig_.prompter->Queue(win::PromptResult::Yes);
    const std::size_t askedBefore = rig_.prompter->asked().size();
    form->close();
    const auto asked = Asked();
    ASSERT_GT(asked.size(), askedBefore);
    EXPECT_EQ(asked[askedBefore], "Receiver card parameters has been modified, save to receiver card?");
    ASSERT_TRUE(PumpUntil([&] { return !form->isVisible(); }, std::chrono::seconds(60)))
        << "the window closes after the save";
    EXPECT_GT(Count(link::kCmdBlockSave, link::kClassReceivingCard), 0u) << "blocks saved to flash";
    const bool saved = rig_.controller.Locked([&] {
        for (std::size_t i = 0; i < 4; ++i) {
            sim::SimCard* card = rig_.controller.ReceivingCard(0, 0, i);
            if (card == nullptr || card->savedBlocks.empty()) return false;
        }
        return true;
    });
    EXPECT_TRUE(saved) << "every receiving card saved its blocks";

    // The window writes the screen configuration as it goes: the port, the screen and its cards.
    form.reset();
    std::optional<cfg::ConfigJson> written;
    ASSERT_TRUE(cfg::LoadJsonFile(rig_.ScreenListPath(), written) && written);
    EXPECT_EQ((*written)["SerialPortPath"], rig_.port);
    ASSERT_EQ((*written)["Screens"].size(), 1u);
    const cfg::ConfigJson& screen = (*written)["Screens"][0];
    EXPECT_EQ(screen["Scan"], 16);
    EXPECT_EQ(screen["ColCount"], 2);
    EXPECT_EQ(screen["RowCount"], 2);
    ASSERT_EQ(screen["Rxcs"].size(), 4u);
    std::set<int> numbers;
    for (const auto& card : screen["Rxcs"]) {
        EXPECT_EQ(card["Seted"], cfg::JsonBoolValue(true)) << card.dump();
        numbers.insert(card["SetOrd"].get<int>());
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4})) << "every card numbered once";
}

// "Readback screen Parameters" right after the display parameters were sent and saved to flash, on
// controllers that have never been loaded with a connection: the configuration backup in the
// controllers' flash is written by the connection load (and by the send device's port settings), not
// by the display-parameter send or its save, so the send card has none and the read-back says so.
// Once the connection is loaded, the same button reads the screen back and offers to import it.
TEST_F(InstallerRoadTest, ReadBackFindsTheBackupOnceTheConnectionIsLoaded) {
    std::unique_ptr<Tfm_Main> form = OpenAndSearch();
    if (HasFatalFailure()) return;

    Select(*form, "Receiver card configuration/Screen 1/Display parameter configuration");
    auto* display = dynamic_cast<TDisplayParameterPages*>(form->ShownPage());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->Shown(), nullptr);
    EXPECT_EQ(Request(*form, display->Shown()->btn_Send), "Send display parameters successfully!");
    EXPECT_EQ(Request(*form, display->Shown()->btn_Save), "Save display parameters successfully!");
    const std::size_t askedBefore = rig_.prompter->asked().size();
    // The library's own words, and what to do about it.
    EXPECT_EQ(
        Request(*form, form->btn_ReadBackScreen),
        "Send card did not find the backup data information!\nNothing is stored to read back yet: \"Load "
        "to receiver card\" on the \"Receiver card connection\" page stores the configuration in the "
        "controllers; Send and Save on the other pages do not.");
    EXPECT_EQ(rig_.prompter->asked().size(), askedBefore) << "nothing to import";
    EXPECT_FALSE(state_->readBackTx);
    EXPECT_EQ(state_->tx->GetScreen(0).ScreenRxcCount(), 0) << "the project is unchanged";

    RouteAndLoad(*form);
    if (HasFatalFailure()) return;
    // The project forgets its cards; the read-back brings them back from the controllers.
    form->cbb_ScreenCount->setCurrentIndex(1);
    QTest::mouseClick(form->btn_ScreenCount, Qt::LeftButton);
    ASSERT_EQ(state_->tx->ScreenCount(), 2);
    rig_.prompter->Queue(win::PromptResult::Ok);
    EXPECT_EQ(Request(*form, form->btn_ReadBackScreen), "Readback Send card parameters successfully!");
    const auto asked = Asked();
    ASSERT_GT(asked.size(), askedBefore);
    EXPECT_EQ(
        asked.back(),
        "Readback screen Parameters successfully!Are you sure to import from the readback parameter to the "
        "project?");
    ASSERT_EQ(state_->tx->ScreenCount(), 1) << "the screen of the controllers";
    EXPECT_EQ(state_->tx->GetScreen(0).ScreenRxcCount(), 4);
    EXPECT_EQ(state_->tx->GetScreen(0).ColCount, 2u);
}

// Display parameters changed and not sent, and a click on another node of the tree: the window asks
// whether to send them. Cancel keeps the page, and the tree shows its node selected again (it showed
// the node clicked while the page stayed); Yes sends the change and goes to the node clicked at once.
TEST_F(InstallerRoadTest, LeavingTheDisplayPageWithUnsentChangesGoesWhereTheAnswerSays) {
    std::unique_ptr<Tfm_Main> form = OpenAndSearch();
    if (HasFatalFailure()) return;
    const QString display = "Receiver card configuration/Screen 1/Display parameter configuration";
    Select(*form, display);
    auto* pages = dynamic_cast<TDisplayParameterPages*>(form->ShownPage());
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages->Shown(), nullptr);
    auto* blanking = qobject_cast<QLineEdit*>(pages->Shown()->Editor("Blanking"));
    ASSERT_NE(blanking, nullptr);
    blanking->selectAll();
    QTest::keyClicks(blanking, "30");
    ASSERT_EQ(state_->tx->GetScreen(0).DPara().Blanking, 30);

    QTreeWidgetItem* displayItem = FindItem(form->tv_Main, display);
    QTreeWidgetItem* scanItem =
        FindItem(form->tv_Main, "Receiver card configuration/Screen 1/Scan configuration");
    ASSERT_NE(scanItem, nullptr);
    const auto clickOn = [&](QTreeWidgetItem* item) {
        QTest::mouseClick(form->tv_Main->viewport(), Qt::LeftButton, {},
                          form->tv_Main->visualItemRect(item).center());
        kav::testing::PumpPending();
    };
    const std::size_t asked = rig_.prompter->asked().size();
    rig_.prompter->Queue(win::PromptResult::Cancel);
    clickOn(scanItem);
    ASSERT_EQ(rig_.prompter->asked().size(), asked + 1);
    EXPECT_EQ(rig_.prompter->asked().back().text,
              "Display parameters have been modified, send to receiver card?");
    EXPECT_EQ(form->tv_Main->currentItem(), displayItem);
    EXPECT_EQ(form->tv_Main->selectedItems(), QList<QTreeWidgetItem*>{displayItem});
    EXPECT_EQ(form->ShownPage(), pages);

    rig_.prompter->Queue(win::PromptResult::Yes);
    BeforeRequest();
    clickOn(scanItem);
    EXPECT_EQ(form->tv_Main->currentItem(), scanItem);
    EXPECT_EQ(form->tv_Main->selectedItems(), QList<QTreeWidgetItem*>{scanItem});
    EXPECT_NE(dynamic_cast<Tfrm_Scan_Mode*>(form->ShownPage()), nullptr) << "the page of the node clicked";
    ASSERT_TRUE(WaitRequestEnd());
    EXPECT_EQ(form->stspnl_Status->text().toStdString(), "Send display parameters successfully!");
}

// On a window shorter than the page, the page's status line lies below the scroll box's edge while
// the operator sees Send and Save: the outcome of each is scrolled into view, whole, when it arrives.
TEST_F(InstallerRoadTest, TheOutcomeOfASendOrSaveIsScrolledIntoView) {
    std::unique_ptr<Tfm_Main> form = OpenAndSearch();
    if (HasFatalFailure()) return;
    struct Case {
        QString page;
        bool save;
        QString outcome;
    };
    const QString screen = "Receiver card configuration/Screen 1/";
    const std::vector<Case> cases{
        {screen + "Scan configuration", false, "Send scan parameters successfully!"},
        {screen + "Scan configuration", true, "Save scan parameters successfully!"},
        {screen + "Display parameter configuration", false, "Send display parameters successfully!"},
        {screen + "Display parameter configuration", true, "Save display parameters successfully!"},
    };
    QWidget* viewport = form->scrlbx_Main->viewport();
    QScrollBar* bar = form->scrlbx_Main->verticalScrollBar();
    const auto inView = [&](const QWidget* widget) {
        return viewport->rect().contains(QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome.toStdString());
        Select(*form, c.page);
        QPushButton* send = nullptr;
        QPushButton* save = nullptr;
        QLabel* status = nullptr;
        if (auto* scan = dynamic_cast<Tfrm_Scan_Mode*>(form->ShownPage())) {
            send = scan->btn_Send;
            save = scan->btn_Save;
            status = scan->lbl_Status;
        } else if (auto* display = dynamic_cast<TDisplayParameterPages*>(form->ShownPage());
                   display != nullptr && display->Shown() != nullptr) {
            send = display->Shown()->btn_Send;
            save = display->Shown()->btn_Save;
            status = display->Shown()->lbl_Status;
        }
        ASSERT_NE(status, nullptr);
        // The operator makes the window short; the box then scrolls the page.
        form->resize(form->width(), 380);
        ASSERT_TRUE(PumpUntil([&] { return bar->maximum() > 0; })) << "the page is taller than the box";
        // Scrolled so that the buttons are at the box's foot: the line below them is out of view.
        QPushButton* button = c.save ? save : send;
        bar->setValue(button->mapTo(form->scrlbx_Main->widget(), QPoint(0, button->height())).y() -
                      viewport->height());
        ASSERT_TRUE(inView(button));
        ASSERT_FALSE(inView(status));

        BeforeRequest();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(WaitRequestEnd());
        EXPECT_EQ(status->text(), c.outcome);
        EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "every line is shown";
        EXPECT_TRUE(inView(status)) << "the line at " << status->mapTo(viewport, QPoint(0, 0)).y() << " to "
                                    << status->mapTo(viewport, QPoint(0, status->height())).y()
                                    << ", the box " << viewport->height() << " high";
    }
}

}  // namespace
}  // namespace kav::cfgwin
