// The connection page in a small stand-in for the parameter-setting window, on the offscreen
// platform: routing with the mouse, each dialog opened once, the diagram window, the complex list and a
// load into the simulated cards through the worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>

#include "config/api/library_state.h"
#include "config/link/commands/command_codes.h"
#include "config/link/operations/operation_table.h"
#include "config/model/registers/tests/catalog_fixture.h"
#include "config/windows/channelmapping/channel_mapping_form.h"
#include "config/windows/channelmux/ch_mux_form.h"
#include "config/windows/connectionhelp/connection_help.h"
#include "config/windows/outputoffset/output_offset_form.h"
#include "config/windows/pagetable/config_page_table.h"
#include "config/windows/previewscreen/preview_screen.h"
#include "config/windows/rxcconnection/rxc_connection_page.h"
#include "config/windows/rxcconnection/standard_grid_view.h"
#include "config/windows/rxcparameters/rxc_parameters_form.h"
#include "sim/controller/scaled_clock.h"
#include "sim/controller/sim_controller.h"
#include "sim/controller/sim_serial.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::cfgwin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the window offers its pages, with a window for the worker's reports.
class FakeHost : public TConfigWindowHost {
  public:
    // No test here looks at the window's tree, screen count or status line, so these calls from
    // the page go nowhere.
    void InitTreeviewNodes() override {}
    void RefreshScreenNodes() override {}
    void SetScreenCountEnabled(bool) override {}
    void SetScreenCount(int) override {}
    // A real window handle, so the worker's reports have somewhere to arrive while a load runs.
    win::WindowHandle ReportWindow() const override { return window.handle(); }
    void ShowStatus(const std::string&, int) override {}
    int LanguageId() const override { return 1; }
    win::MessageWindow window;
};

// The page edits the fixture's screen and queues requests on the worker in state_. The worker
// talks over the link to the simulator's pseudo-terminal, and the controller records what it was
// asked. Tests therefore check both the screen's card list and the recorded requests.
class RxcConnectionFormTest : public cfg::test::CatalogFixture {
  protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // The library's state around the simulator on a pseudo-terminal; the state's sending device
        // is the fixture's, lent for the test.
        controller_ = std::make_unique<sim::SimController>(Sim());
        // The endpoint works on the controller, so the controller is made first and, being
        // declared first, is destroyed later.
        endpoint_ = std::make_unique<sim::SimSerialEndpoint>(*controller_);
        controller_->AttachClock(&clock_);
        // The probe reads endpoint_ through this fixture, so TearDown takes it off the clock again
        // before the endpoint is destroyed.
        clock_.SetActivityProbe([this] { return endpoint_->Busy(); });
        for (std::size_t c = 0; c < 2; ++c)
            controller_->ReceivingCard(0, 0, c)->flash.Write(0x100000 + 27, Bytes{0, 0, 0x23, 0x01});
        state_.environment.prompter = prompter_;
        // The guard asks through the same prompter as the page, so a test queues the answers for
        // both in one place.
        state_.guard = std::make_unique<link::TLinkGuard>(clock_, prompter_.get(), dir_.path() / "sys",
                                                          dir_.path() / "dev");
        state_.link = std::make_unique<link::TCommunication>();
        state_.link->Tx_Mode = cfg::Sync_Mode;
        // The link opens its port by name, so a device tree in the temporary folder leads that
        // name to the endpoint's pseudo-terminal.
        state_.link->tagSerialPort.szComPort =
            sim::MakeSerialDeviceTree(dir_.path(), "ttySIM0", endpoint_->DevicePath()).string();
        // The state's owning pointer holds an object that belongs to the fixture. TearDown has to
        // release it, or the state would delete the fixture's device.
        state_.tx.reset(&tx);
        state_.scanLibrary = std::make_unique<cfg::ConfigJson>(cfg::SharedData().ScanLibrary);
        state_.worker = std::make_unique<link::TCommunicateThread>(*state_.guard, *state_.link);
        auto& catalogs = cfg::LibraryCatalogs();
        catalog_ = std::make_unique<link::TControllerLookup>(catalogs.controllers.list, catalogs.mutex);
        // The operations are registered before the page exists, so no request can reach the worker
        // without them.
        link::RegisterLinkOperations(*state_.worker, *catalog_);
        page_ = MakeRxcConnectionPage({state_, host_}, nullptr);
        page().resize(1100, 760);
        page().show();
        // Loads screen 0 into the page; the tests read the same screen through screen().
        page().InitFrameInfo(0);
    }
    // The order matters: the page goes first because it can queue work, then the worker, which
    // uses the guard, the link and catalog_. Only then is the lent device released and the base
    // fixture taken down.
    void TearDown() override {
        page_.reset();
        state_.worker.reset();
        (void)state_.tx.release();
        clock_.SetActivityProbe({});
        CatalogFixture::TearDown();
    }
    static sim::SimConfig Sim() {
        sim::SimConfig config;
        config.sendDevices[0].ports[0] = sim::SimPortConfig{2, 0};
        return config;
    }
    // The cast is unchecked and relies on the maker returning this class. After page_.reset() this
    // must not be called, as page_ is then null.
    Tfrm_Rxcs_Connection& page() { return static_cast<Tfrm_Rxcs_Connection&>(*page_); }
    // The centre is in the viewport's coordinates, which is why the mouse events go to the
    // viewport and not to the table itself.
    QPoint CellCentre(int row, int col) {
        auto* grid = page().advstrngrd_Standard;
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    void ClickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(page().advstrngrd_Standard->viewport(), button, {}, CellCentre(row, col));
    }
    // Runs `inside` on the modal dialog of type T that `open` shows, then closes it if still open.
    template <class T>
    void WithDialog(const std::function<void()>& open, const std::function<void(T&)>& inside) {
        bool seen = false;
        // A modal dialog keeps `open` from returning until it closes, so the code that drives it
        // must be queued beforehand. The zero timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The cast gives null for a dialog of another type as well as for none at all, so the
            // assertion covers both.
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inside(*dialog);
            // A dialog that `inside` closed with OK or Cancel is left alone; one that is still
            // open must be closed here, or `open` would not return.
            if (dialog->isVisible()) dialog->reject();
        });
        open();
        EXPECT_TRUE(seen);
    }

    // Declared first and so destroyed last: the guard's folders and the port's device tree lie in
    // it.
    kav::testing::TempDir dir_;
    sim::ScaledClock clock_{1000, std::chrono::milliseconds(2)};
    std::unique_ptr<sim::SimController> controller_;
    std::unique_ptr<sim::SimSerialEndpoint> endpoint_;
    // Shared with the state's environment, while the guard holds a plain pointer; the fixture's
    // own share keeps it alive for both.
    std::shared_ptr<win::ScriptedPrompter> prompter_ = std::make_shared<win::ScriptedPrompter>();
    api::LibraryState state_;
    std::unique_ptr<link::TControllerLookup> catalog_;
    FakeHost host_;
    // Declared last, so it would be destroyed before the host and the state it was made with, even
    // without TearDown.
    std::unique_ptr<TConfigPage> page_;
};

TEST_F(RxcConnectionFormTest, ThePageJoinsTheWindowThroughTheTable) {
    EXPECT_NE(ConfigPageMakerOf(TConfigPageKind::Connection), nullptr);
    EXPECT_EQ(page().lbl_Caption->text(), "  Receiver card connection(Front view screen)");
    EXPECT_TRUE(page().radbtn_Standard->isChecked());
    // isVisibleTo asks whether the button would show along with the page, so the result does not
    // depend on the state of the window itself.
    EXPECT_TRUE(page().btn_Setup->isVisibleTo(&page()));
    EXPECT_FALSE(page().Menubtn_Setup->isVisibleTo(&page()));
}

TEST_F(RxcConnectionFormTest, RoutingWithTheMouseAndLoadingTheCards) {
    page().rzspnedt_ColCount->setValue(2);
    page().rzspnedt_RowCount->setValue(1);
    ASSERT_EQ(page().advstrngrd_Standard->columnCount(), 2);
    // The right card is clicked first on purpose: the numbers then run against the list order,
    // which tells manual routing apart from the left-to-right pattern used later.
    ClickCell(0, 1);
    EXPECT_EQ(screen().GetRxc(1).SetOrd, 1u) << "manual routing numbers the clicked card first";
    ClickCell(0, 0);
    EXPECT_EQ(screen().GetRxc(0).SetOrd, 2u);
    EXPECT_TRUE(page().spnbtn_Undo->isEnabled());

    // A right click on card 1 cuts the whole cable; undo brings it back.
    ClickCell(0, 1, Qt::RightButton);
    // The click was on list entry 1, which has number 1. Entry 0 has number 2 and loses it too,
    // because a cut takes the card and those after it on the port.
    EXPECT_FALSE(screen().GetRxc(0).Seted);
    page().spnbtn_Undo->click();
    EXPECT_EQ(screen().GetRxc(0).SetOrd, 2u);

    // A pattern, then a drag over both cards.
    page().spnbtn_Patterns[3]->click();  // upper left, Z
    EXPECT_EQ(screen().Sort, cfg::L_T_Z);
    auto* viewport = page().advstrngrd_Standard->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, CellCentre(0, 0));
    QTest::mouseMove(viewport, CellCentre(0, 1));
    // The range is set while the button is down, so both cells are selected when the release ends
    // the drag, whatever the simulated move selected.
    page().advstrngrd_Standard->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, CellCentre(0, 1));
    // The numbers were 2 and 1 before, so 1 and 2 show that the pattern replaced the manual
    // numbering.
    EXPECT_EQ(screen().GetRxc(0).SetOrd, 1u);
    EXPECT_EQ(screen().GetRxc(1).SetOrd, 2u);
    // A pattern serves for one drag: afterwards the screen is back to Custom and the button is up.
    EXPECT_EQ(screen().Sort, cfg::Custom);
    EXPECT_FALSE(page().spnbtn_Patterns[3]->isChecked());
    page().chk_ConnectLine->setChecked(true);
    // Grabbing makes the table paint itself with the connecting lines switched on; the picture's
    // content is not compared.
    EXPECT_FALSE(page().advstrngrd_Standard->grab().isNull());

    // Read before the click, so that a load which finishes at once still counts as a new one.
    const auto before = state_.worker->FinishedCount();
    page().btn_Setup->click();
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return state_.worker->FinishedCount() > before; },
                                        std::chrono::seconds(60)));
    EXPECT_EQ(state_.link->SendResult, cfg::seOK);
    int saved = 0;
    // The result code alone does not show that anything arrived at a card, so this looks for block
    // saves sent to positions 0 and 1, the two simulated cards.
    for (const auto& r : controller_->Requests())
        if (r.command == link::kCmdBlockSave && r.controllerClass == 1 && r.dst < 2) ++saved;
    EXPECT_GT(saved, 0);
}

// The card-size boxes refuse a pasted number and a typed "-", as every spin edit of the windows does.
TEST_F(RxcConnectionFormTest, PastingIntoTheCardWidthLeavesItUnchanged) {
    QSpinBox* width = page().rzspnedt_RxcWidth;
    // setValue would cut 96 down to a smaller maximum, and the checks below would then fail for
    // the wrong reason.
    ASSERT_GE(width->maximum(), 96);
    width->setValue(96);
    width->setFocus();
    auto* edit = width->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QApplication::clipboard()->setText("12");
    // With the whole text selected an accepted paste would replace 96 by 12, so an unchanged text
    // means that it was refused.
    edit->selectAll();
    QTest::keySequence(width, QKeySequence::Paste);
    EXPECT_EQ(width->value(), 96);
    EXPECT_EQ(width->text(), "96");
    // The front is the one place where a minus sign could form a number, so the key is tried
    // there.
    edit->setCursorPosition(0);
    QTest::keyClick(width, Qt::Key_Minus);
    EXPECT_EQ(width->text(), "96");
    // The cursor still stands at the front, where Backspace would delete nothing. End moves it
    // behind the 6, and 96 becomes 9.
    QTest::keyClick(width, Qt::Key_End);
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), "9") << "typing still edits";
}

// A width typed into the box of the selected card and not yet taken (no Enter, the box not left):
// the page taken down while it is shown goes whole, and the typed number never reaches it.
TEST_F(RxcConnectionFormTest, ClosingThePageWithATypedWidthNotYetTaken) {
    page().rzspnedt_ColCount->setValue(1);
    page().rzspnedt_RowCount->setValue(1);
    ClickCell(0, 0);
    ASSERT_TRUE(screen().GetRxc(0).Seted);
    QSpinBox* width = page().rzspnedt_RxcWidth;
    width->setValue(96);
    // setValue reaches the card at once, which gives the known width that the typed text must not
    // replace.
    ASSERT_EQ(screen().GetRxc(0).Width, 96u);
    page().activateWindow();
    // The box needs the focus for the typed keys, and losing it is one of the ways a typed number
    // gets taken. Taking the page down with the focus still here is the case under test.
    width->setFocus();
    width->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(width, "48");
    ASSERT_EQ(width->text(), "48");
    // Text and value differ at this point: the box shows 48 but reports 96 until the entry is
    // finished.
    ASSERT_EQ(width->value(), 96) << "not taken yet";
    page_.reset();
    // The screen belongs to the fixture and not to the page, so it can still be read after the
    // page is gone.
    EXPECT_EQ(screen().GetRxc(0).Width, 96u);
}

TEST_F(RxcConnectionFormTest, EachDialogOpensForTheSelectedCard) {
    page().rzspnedt_ColCount->setValue(1);
    page().rzspnedt_RowCount->setValue(1);
    ClickCell(0, 0);
    ASSERT_TRUE(screen().GetRxc(0).Seted);

    // The question comes up while OK is being clicked inside the dialog, so its answer has to be
    // queued before the dialog opens.
    prompter_->Queue(win::PromptResult::Ok);  // the changed order is meant
    WithDialog<Tfm_Rxc_ChMux_GUI>([&] { page().btn_GUI->click(); },
                                  [](Tfm_Rxc_ChMux_GUI& dialog) {
                                      EXPECT_EQ(dialog.windowTitle(),
                                                "Symmetrical/Data group expansion(Front view screen)");
                                      EXPECT_TRUE(dialog.radbtn_Graphical->isChecked());
                                      EXPECT_EQ(dialog.advstrngrd_OutputSwap->rowCount(), 3);
                                      dialog.chk_ReverseChannel->click();
                                      dialog.chk_ApplyAll->setChecked(false);
                                      dialog.btn_OK->click();
                                  });
    // One click on the reverse box changes two things on the card: its group order is reversed and
    // its channel table no longer counts as normal.
    EXPECT_TRUE(screen().GetRxc(0).GroupReverseOrd);
    EXPECT_FALSE(screen().GetRxc(0).Rxc_ChMux().Normal);

    prompter_->Queue(win::PromptResult::Ok);  // the offsets are meant
    WithDialog<Tfm_DataOffset>([&] { page().spnbtn_Offset->click(); },
                               [](Tfm_DataOffset& dialog) {
                                   EXPECT_EQ(dialog.windowTitle(), "Output offset");
                                   EXPECT_EQ(dialog.advstrngrd_DataOffset->rowCount(), 16 * 24);
                                   // The first cell of the table becomes Data_Offset[0], and an
                                   // entered offset also clears the card's Data_Offset_None.
                                   dialog.advstrngrd_DataOffset->item(0, 0)->setText("7");
                                   dialog.btn_OK->click();
                               });
    EXPECT_FALSE(screen().GetRxc(0).Data_Offset_None);
    EXPECT_EQ(screen().GetRxc(0).Data_Offset[0], 7);

    // This dialog and the next are only read, and WithDialog closes them, so no answer is queued
    // for either.
    WithDialog<Tfm_Rxc_ChMux>([&] { page().spnbtn_ChMux->click(); },
                              [](Tfm_Rxc_ChMux& dialog) {
                                  EXPECT_EQ(dialog.windowTitle(), "Output swap");
                                  EXPECT_EQ(dialog.advstrngrd_ChMux->rowCount(), 24);
                              });
    WithDialog<Tfm_Connection_Hep>([&] { page().spnbtn_Help->click(); },
                                   [](Tfm_Connection_Hep& dialog) {
                                       EXPECT_EQ(dialog.windowTitle(), "Operation guide");
                                       EXPECT_EQ(dialog.advgrd_Help->item(1, 1)->text(), "Quick routing");
                                   });
}

TEST_F(RxcConnectionFormTest, DiagramWindowFollowsTheCheckBox) {
    page().rzspnedt_X->setValue(40);
    page().rzspnedt_ColCount->setValue(2);
    page().rzspnedt_RowCount->setValue(1);
    ClickCell(0, 0);
    page().chk_ConnectionGUI->setChecked(true);
    ASSERT_NE(page().PreviewWindow(), nullptr);
    // The window takes its corner from the screen's X of 40 and its size from one card of 128 x
    // 96. The second column exists but has no number yet, so it adds nothing.
    EXPECT_EQ(page().PreviewWindow()->geometry(), QRect(40, 0, 128, 96)) << "only the numbered card";
    EXPECT_EQ(page().PreviewWindow()->Picture().pixel(1, 1), qRgb(0, 0, 255)) << "the selected card is blue";
    ClickCell(0, 1);
    EXPECT_EQ(page().PreviewWindow()->geometry().width(), 256) << "redrawn after each change";
    // CanLeave does more than answer: it also closes the diagram window and clears the check box.
    EXPECT_TRUE(page().CanLeave());
    EXPECT_EQ(page().PreviewWindow(), nullptr);
    EXPECT_FALSE(page().chk_ConnectionGUI->isChecked());
}

TEST_F(RxcConnectionFormTest, ComplexListWithTheParametersDialog) {
    page().rzspnedt_ColCount->setValue(2);
    page().rzspnedt_RowCount->setValue(1);
    ClickCell(0, 0);
    page().radbtn_Complex->click();
    ASSERT_TRUE(page().radbtn_Complex->isChecked());
    // Both places of the grid become rows of the list, although only the first was numbered.
    EXPECT_EQ(page().advstrngrd_Complex->rowCount(), 2);

    WithDialog<Tfm_Rxc_Parameters>([&] { page().btn_Complex_Add->click(); },
                                   [&](Tfm_Rxc_Parameters& dialog) {
                                       EXPECT_EQ(dialog.windowTitle(), "Receiver card parameters");
                                       EXPECT_EQ(dialog.btn_OK->text(), "Add");
                                       EXPECT_EQ(dialog.rzspnedt_RxcNo->value(), 3);
                                       dialog.rzspnedt_X->setValue(256);
                                       // In this mode OK adds the card and leaves the dialog open.
                                       // The proposed number goes from 3 to 4, and Cancel then
                                       // closes the dialog without taking back the card already
                                       // added.
                                       dialog.btn_OK->click();
                                       EXPECT_EQ(dialog.rzspnedt_RxcNo->value(), 4)
                                           << "the dialog stays for the next card";
                                       dialog.btn_Cancel->click();
                                   });
    ASSERT_EQ(page().advstrngrd_Complex->rowCount(), 3);
    EXPECT_EQ(page().advstrngrd_Complex->item(2, 3)->text(), "256");

    // Going back to the standard grid throws the list away, so the page asks first; the queued
    // answer refuses.
    prompter_->Queue(win::PromptResult::Cancel);
    page().radbtn_Standard->click();
    EXPECT_TRUE(page().radbtn_Complex->isChecked()) << "Cancel keeps the complex list";
    EXPECT_EQ(screen().RxcCount(), 3);
}

TEST_F(RxcConnectionFormTest, ANarrowPageKeepsEveryButtonCaptionWhole) {
    // Narrower than the row of routing and edit buttons (a translation makes it narrower still):
    // the page keeps the buttons at their size, so the window's scroll area scrolls instead.
    page().resize(500, 760);
    // The layout follows a resize through posted events, so the widths are right only after these
    // have run.
    QApplication::processEvents();
    int checked = 0;
    for (QAbstractButton* b : page().findChildren<QAbstractButton*>()) {
        // Hidden buttons have no laid-out width worth checking, and buttons without text have no
        // caption that could be cut.
        if (!b->isVisible() || b->text().isEmpty()) continue;
        ++checked;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    // Makes sure that the loop really met the buttons; with none visible it would pass without
    // checking anything.
    EXPECT_GT(checked, 15);
}

}  // namespace
}  // namespace kav::cfgwin
