// The display-parameter pages' presenter on a library whose link is the controller simulator: which
// page a screen takes, the values each page edits with their ranges and derived values, the refusal
// of a value out of range, and the send and save of what was edited, read back from the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "config/api/tests/library_rig.h"
#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/guard/link_messages.h"
#include "config/link/readback/config_readback.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/regulon/regulon.h"
#include "config/model/scan/scan_library.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/screen/display_timing.h"
#include "config/model/tables/hr_timing.h"
#include "config/windows/displaypages/display_page_presenter.h"
#include "config/windows/pages/testing/stored_layout.h"
#include "platform/win/gettext.h"
#include "sim/controller/sim_factory_images.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSilanChip = 6;  // a chip the catalog marks Silan
constexpr std::uint32_t kMode1Chip = 1;  // SUM2030: a register model of mode 1

// Exercises the presenter without widgets, with a message window receiving the send reports. The
// constructor leaves one default screen in the configuration; a test sets mode and chip, calls
// Open for a page variant, edits rows by key and then sends or saves. The window handler records
// the outcome that SendAndWait waits for. SaveAndReadBack closes the circle by saving to the
// simulated card and building a second configuration from what the card holds.
class DisplayPagesTest : public ::testing::Test {
  protected:
    DisplayPagesTest() {
        sim::InstallFactoryImages(rig_.controller);
        state_ = rig_.StartOnSerialLink();
        state_->tx->ScreenClear();
        state_->tx->AddScreen(std::make_unique<cfg::TScreen>());
        // The same report is looked at twice, here and in the presenter's TakeStatus, so it is
        // taken from the guard last.
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            const auto report = state_->guard->PeekReport(id);
            if (report && report->Result) {
                finished_ = true;
                // A report that carries a Record ends the wait but leaves lastResult_ alone. If no
                // other report gave a result, SendAndWait then returns false.
                if (!report->Record) lastResult_ = *report->Result;
            }
            if (presenter_) {
                // TakeStatus may have no text for a report. The texts pile up over the test, and
                // the last one serves as the explanation when a send fails.
                if (auto text = presenter_->TakeStatus(id)) texts_.push_back(*text);
            }
            state_->guard->TakeReport(id);
            return win::LResult{0};
        });
    }

    cfg::TScreen& Screen() { return state_->tx->GetScreen(0); }

    // The screen's chip applied, and the card running high-refresh firmware with that chip.
    void HighRefreshScreenOfChip(std::uint32_t chip) {
        // The configuration and the simulated card are both moved to high refresh, so that the two
        // sides agree before anything is sent.
        state_->tx->Rxc_HighRefresh = 1;
        sim::RunHighRefreshFirmware(rig_.controller);
        rig_.controller.Locked([&] {
            // The scan send of the screen's module leaves the chip's identity in the card's parameters.
            rig_.controller.ReceivingCard(0, 0, 0)->memory.Write(0, Bytes{static_cast<std::uint8_t>(chip)});
        });
        Screen().Chip_ID = chip;
        // Runs last, when the chip is already in the screen. Take pointers to D().Pwm_HR after
        // this call, as the tests do, because it sets up the register model of the chip.
        link::ApplyChipTypeToDpara(chip, 0, 0, D(), Screen());
    }
    cfg::TRxc_DPARA& D() { return Screen().DPara(); }

    // The variant is given by the test and not derived from mode and chip, so the caller must set
    // up a screen that fits it. A second call destroys the earlier presenter, and references and
    // row pointers obtained from it become invalid.
    TDisplayPagePresenter& Open(TDisplayPageVariant variant) {
        presenter_ = std::make_unique<TDisplayPagePresenter>(*state_, variant);
        presenter_->Fill(0);
        return *presenter_;
    }

    // Finds a row by its exact key and returns null when the page does not offer it. The pointer
    // leads into the presenter's own rows, so the tests look a row up again after an edit instead
    // of keeping it.
    const TEditRow* Row(const std::string& key) const {
        const auto& rows = presenter_->Rows();
        const auto it =
            std::find_if(rows.begin(), rows.end(), [&](const TEditRow& r) { return r.key == key; });
        return it != rows.end() ? &*it : nullptr;
    }

    // Takes the first derived value with this caption. The "(none)" result makes a missing caption
    // distinct from a value that is present but empty.
    std::string DerivedValue(const std::string& caption) const {
        for (const auto& [c, v] : presenter_->Derived())
            if (c == caption) return v;
        return "(none)";
    }

    // Sends (or saves) and waits for the end of the request; true when it ended well.
    bool SendAndWait(bool save) {
        // Cleared before the request is queued; what an earlier request left behind would end the
        // wait at once and pass its result off as this one's.
        finished_ = false;
        lastResult_.reset();
        const TSendOutcome outcome = presenter_->Send(window_.handle(), save);
        EXPECT_EQ(outcome.result, TSendResult::Queued) << outcome.message;
        // A send that was not queued brings no report, so waiting for it would run the full 60
        // seconds.
        if (outcome.result != TSendResult::Queued) return false;
        // Two conditions must hold: a report with a result came in time, and that result was seOK.
        // An empty lastResult_ compares unequal to seOK and so counts as failure.
        return kav::testing::PumpUntil([&] { return finished_; }, std::chrono::seconds(60)) &&
               lastResult_ == cfg::seOK;
    }

    // Reads the working memory of the first card, under the controller's lock. What was saved is
    // kept apart in savedBlocks, so a match here says nothing about the flash.
    Bytes CardMemory(std::uint32_t address, std::size_t length) {
        return rig_.controller.Locked(
            [&] { return rig_.controller.ReceivingCard(0, 0, 0)->memory.Read(address, length); });
    }

    // The configuration read back from the cards, as the window's read-back does it.
    std::unique_ptr<cfg::TTx> ReadBack() {
        // The sending device and the card keep the layout of the screen in their flash.
        const std::unique_ptr<cfg::TTx> stored = testing::OneCardLayout();
        // The stored layout must name the same chip as the screen, since the read-back starts from
        // the layout in flash.
        stored->GetScreen(0).Chip_ID = Screen().Chip_ID;
        testing::StoreLayoutInFlash(rig_.controller, *stored);
        // Shared between this function and the queued request, so the slot stays alive for
        // whichever of them finishes last.
        auto slot = std::make_shared<link::TReadBackSlot>();
        finished_ = false;
        lastResult_.reset();
        // The link has to answer Free for this window before a command is queued on it.
        EXPECT_EQ(state_->guard->IsLinkBusy(*state_->link, window_.handle()), link::AcquireResult::Free);
        // The send type is set on the link before the command is queued, because the worker is
        // handed that same link.
        state_->link->SendType = cfg::SendType_ReadBack;
        state_->worker->SendCommand(*state_->link, "Readback screen Parameters", window_.handle(),
                                    link::TReadBackRequest{slot});
        // Unlike SendAndWait this checks just that the request ended. A failed read-back shows as
        // a null configuration, which SaveAndReadBack turns into a test failure.
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return finished_; }, std::chrono::seconds(60)));
        return slot->Take();
    }

    // Saves to the cards' flash and reads the configuration back from them; null, with the failure
    // recorded, when a step failed.
    std::unique_ptr<cfg::TTx> SaveAndReadBack() {
        if (!SendAndWait(true)) {
            ADD_FAILURE() << "the save failed: " << (texts_.empty() ? "" : texts_.back());
            return nullptr;
        }
        // Shows that the save reached the card's flash; the read-back is meaningful only after
        // that.
        EXPECT_FALSE(rig_.controller.Locked(
            [&] { return rig_.controller.ReceivingCard(0, 0, 0)->savedBlocks.empty(); }));
        std::unique_ptr<cfg::TTx> back = ReadBack();
        // Exactly one screen is expected, as the stored layout describes one; the callers go on to
        // read screen 0 without a check of their own.
        if (!back || back->ScreenCount() != 1) {
            ADD_FAILURE() << "the read-back failed: " << (texts_.empty() ? "" : texts_.back());
            return nullptr;
        }
        return back;
    }

    // Members are destroyed in reverse order: the presenter goes first, then the message window,
    // and the rig that owns the library state last.
    LibraryRig rig_;
    LibraryState* state_ = nullptr;
    win::MessageWindow window_;
    std::unique_ptr<TDisplayPagePresenter> presenter_;
    std::vector<std::string> texts_;
    bool finished_ = false;
    // Empty until a report without a Record brings a result, which keeps "no result yet" apart
    // from a failure.
    std::optional<cfg::TSendResult> lastResult_;
};

// Mode 0 gives the normal page even for a Silan chip, so the chip matters only in mode 1. Mode 2
// has no page.
TEST_F(DisplayPagesTest, TheDisplayModeAndTheChipChooseThePage) {
    struct Case {
        std::uint8_t highRefresh;
        std::uint32_t chip;
        TDisplayPageVariant variant;
    };
    for (const Case& c :
         {Case{0, 0, TDisplayPageVariant::Normal}, Case{0, kSilanChip, TDisplayPageVariant::Normal},
          Case{1, 0, TDisplayPageVariant::HighRefresh}, Case{1, kSilanChip, TDisplayPageVariant::Silan},
          Case{2, 0, TDisplayPageVariant::None}}) {
        state_->tx->Rxc_HighRefresh = c.highRefresh;
        Screen().Chip_ID = c.chip;
        // The mode is cast to int because a byte would be printed as a character in the failure
        // message.
        EXPECT_EQ(DisplayPageVariant(*state_->tx, 0), c.variant) << int(c.highRefresh) << "/" << c.chip;
    }
}

// Runs one sequence of edits on a single presenter. The order of the cases matters, because the
// upper limits of some fields depend on values taken earlier in the list.
TEST_F(DisplayPagesTest, ValuesWithinTheirRangesAreTakenOthersRefused) {
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    struct Case {
        const char* key;
        const char* text;
        bool taken;
    };
    // The last cases form a chain of limits. Blanking 65535 allows an AfterglowEnd of up to 65534;
    // with Blanking 30 the end may reach 29, and with the end at 29 WrapTime may reach 28, so 29
    // is refused. Blanking 30 is taken while the end is still 65534: an edit checks the field
    // being edited, and the send checks the others.
    for (const Case& c : {Case{"WhiteBlance_R", "101", false},
                          Case{"WhiteBlance_R", "80", true},
                          Case{"GAMMA_R", "64", false},
                          Case{"GAMMA_R", " 22 ", true},
                          Case{"H_En", "abc", false},
                          Case{"H_En", "256", false},
                          Case{"H_En", "-1", false},
                          Case{"H_En", "30", true},
                          Case{"Freq_L", "16", false},
                          Case{"Freq_L", "10", true},
                          Case{"Freq_H", "5", true},
                          Case{"Blanking", "65535", true},
                          Case{"Blanking", "65536", false},
                          Case{"Blanking", "4", false},
                          Case{"AfterglowEnd", "65535", false},
                          Case{"AfterglowEnd", "65534", true},
                          Case{"WrapTime", "255", true},
                          Case{"Blanking", "30", true},
                          Case{"AfterglowEnd", "29", true},
                          Case{"WrapTime", "28", true},
                          Case{"WrapTime", "29", false}}) {
        EXPECT_EQ(p.Edit(c.key, c.text), c.taken) << c.key << " " << c.text;
        // The row is fetched after the edit, so its error and text are those of the attempt just
        // made.
        const TEditRow* row = Row(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->error.empty(), c.taken) << c.key << " " << c.text;
        if (!c.taken) {
            EXPECT_EQ(row->text, c.text) << "the refused text stays for the user to mend";
        }
    }
    // The configuration holds the last value taken for each key; " 22 " with its blanks was stored
    // as 22.
    EXPECT_EQ(D().WhiteBlance_R, 80);
    EXPECT_EQ(D().GAMMA_R, 22);
    EXPECT_EQ(D().H_En, 30);
    EXPECT_EQ(D().Blanking, 30);
    EXPECT_EQ(D().AfterglowEnd, 29);
    EXPECT_EQ(D().WrapTime, 28);
    // Freq_L 10 and Freq_H 5 add up to 15, without an edit of Freq itself.
    EXPECT_EQ(D().Freq, 15) << "the divider follows its two parts";

    EXPECT_FALSE(p.EditValue("Gray_Scale", 5)) << "not among the gray-scale choices";
    EXPECT_TRUE(p.EditValue("Gray_Scale", 14));
    EXPECT_EQ(D().Gray_Scale, 14);
    // The row's choice is an index into its captions, not the stored value: the value is 14 and
    // the caption at the index reads 16384, which is 1 shifted left by 14.
    EXPECT_EQ(Row("Gray_Scale")->choiceCaptions[static_cast<std::size_t>(Row("Gray_Scale")->choice)],
              "16384");
    EXPECT_EQ(DerivedValue("Gray levels"), "16384");
    EXPECT_TRUE(p.EditValue("Gamma_Mode", cfg::Gamma_Balanced));
    EXPECT_FALSE(p.EditValue("Gamma_Mode", 2));
    EXPECT_EQ(D().Gamma_Mode, cfg::Gamma_Balanced);
    // An unknown key is answered with false, the same as a refused value.
    EXPECT_FALSE(p.Edit("No_Such_Field", "1"));
}

// Covers three ways a value can be wrong at send time: text refused while editing, a value written
// past the presenter, and a limit that moved under a value already stored.
TEST_F(DisplayPagesTest, AValueOutOfRangeIsRefusedBeforeAnythingIsSent) {
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    // Makes the count at the end cover the three refused sends and nothing from the start of the
    // library.
    rig_.controller.ClearRequests();
    EXPECT_FALSE(p.Edit("WhiteBlance_G", "150"));
    TSendOutcome outcome = p.Send(window_.handle(), false);
    EXPECT_EQ(outcome.result, TSendResult::Refused);
    EXPECT_EQ(outcome.message, "White balance green (%) must lie between 0 and 100.");

    // A value out of range that came from elsewhere (a file) is refused as well.
    EXPECT_TRUE(p.Edit("WhiteBlance_G", "90"));
    // Written straight into the parameters, so no edit has marked the row. The refusal therefore
    // has to come from a check of the stored values in Send, which applies to a save as well.
    D().GAMMA_R = 200;
    outcome = p.Send(window_.handle(), true);
    EXPECT_EQ(outcome.result, TSendResult::Refused);
    EXPECT_EQ(outcome.message, "Gamma (x10) must lie between 0 and 63.");

    // A blanking taken below the afterglow end leaves the end out of its range.
    ASSERT_TRUE(p.Edit("GAMMA_R", "20"));
    // The default end of 10 is a precondition: the next step works because 10 lies above the new
    // limit.
    ASSERT_EQ(D().AfterglowEnd, 10);
    // The edit itself is valid and taken. It lowers the limit of the end to 7, one below the
    // blanking, and leaves the stored 10 outside it.
    ASSERT_TRUE(p.Edit("Blanking", "8"));
    outcome = p.Send(window_.handle(), false);
    EXPECT_EQ(outcome.result, TSendResult::Refused);
    EXPECT_EQ(outcome.message, "Afterglow end must lie between 0 and 7.");
    EXPECT_EQ(rig_.controller.RequestCount(), 0u) << "nothing reached the cards";
    // A refused send must not leave the link marked busy, or later requests would find it taken.
    EXPECT_FALSE(state_->link->bBusy);
}

// While OE_Min_Auto is set the width is an output: the row is disabled and each change of the
// clock recomputes it. Once it is cleared the width becomes an input with a range of its own.
TEST_F(DisplayPagesTest, TheMinimumOEFollowsTheFieldsWhileAutomatic) {
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    ASSERT_TRUE(D().OE_Min_Auto);
    EXPECT_FALSE(Row("OE_Min")->enabled) << "computed while automatic";
    // A disabled row refuses an edit whatever the value is, so 50 is not judged by its range here.
    EXPECT_FALSE(p.Edit("OE_Min", "50"));

    for (const char* freq : {"1", "9"}) {
        ASSERT_TRUE(p.Edit("Freq_L", freq));
        // Computed after the edit, from the parameters that the edit changed, so both sides use
        // the same clock value.
        const auto expected = cfg::CalcOEMin(Screen().GetMaxWidth(), D().OE_Min_Mode, 1, D());
        EXPECT_EQ(D().OE_Min, expected.oeMin) << freq;
        EXPECT_EQ(D().OE_Min_Max, expected.upper) << freq;
        EXPECT_EQ(DerivedValue("Recommended minimum OE width"), std::to_string(expected.oeMin));
        EXPECT_EQ(Row("OE_Min")->text, std::to_string(expected.oeMin)) << "the row shows the new value";
    }
    // The loop ended with Freq_L at 9, so this is the width for the slower clock; the comparison
    // goes back to 1.
    const std::uint16_t slow = D().OE_Min;
    ASSERT_TRUE(p.Edit("Freq_L", "1"));
    EXPECT_LT(D().OE_Min, slow) << "a faster shift clock needs a shorter OE";

    ASSERT_TRUE(p.EditValue("OE_Min_Auto", 0));
    EXPECT_TRUE(Row("OE_Min")->enabled);
    // The limit is copied out of the row before the edits, and the test then tries both sides of
    // it: upper + 1 is refused, upper itself is taken.
    const std::int64_t upper = Row("OE_Min")->max;
    EXPECT_FALSE(p.Edit("OE_Min", std::to_string(upper + 1)));
    EXPECT_TRUE(p.Edit("OE_Min", std::to_string(upper)));
    EXPECT_EQ(D().OE_Min, upper);
}

// The register rows come from the chip's register model, and their limits follow the width of the
// member: 255 for a byte and 65535 for a word. Edits go straight into the model object that the
// test holds.
TEST_F(DisplayPagesTest, TheHighRefreshPageEditsTheChipsRegisters) {
    HighRefreshScreenOfChip(kMode1Chip);
    auto* model = dynamic_cast<cfg::TPWM_Mode1Class*>(D().Pwm_HR.get());
    ASSERT_NE(model, nullptr);
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::HighRefresh);

    const TEditRow* gain = Row("Pwm_HR.reg1_CurrentGain_R");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->kind, TFieldKind::Number);
    EXPECT_EQ(gain->max, 255) << "a byte register";
    EXPECT_EQ(Row("Pwm_HR.reg2_Red")->max, 65535) << "a word register";
    ASSERT_NE(Row("Pwm_HR.Enable_Gain_Reset"), nullptr);
    EXPECT_EQ(Row("Pwm_HR.Enable_Gain_Reset")->kind, TFieldKind::Flag);

    // The block built before the edit is kept so that the test can show the edited register really
    // ends up in the bytes built for the card.
    const cfg::TRegisterBlock before = model->BuildRegdata({}, D());
    EXPECT_TRUE(p.Edit("Pwm_HR.reg1_CurrentGain_R", "40"));
    EXPECT_EQ(model->reg1_CurrentGain_R, 40);
    EXPECT_NE(model->BuildRegdata({}, D()), before) << "the register block changes with it";
    // 256 is one above the byte limit. The refusal must leave the 40 in place and not store a
    // wrapped 0.
    EXPECT_FALSE(p.Edit("Pwm_HR.reg1_CurrentGain_R", "256"));
    EXPECT_EQ(model->reg1_CurrentGain_R, 40);
    EXPECT_TRUE(p.EditValue("Pwm_HR.Enable_Gain_Reset", 1));
    EXPECT_TRUE(model->Enable_Gain_Reset);
    EXPECT_EQ(Row("Pwm_HR.Enable_Gain_Reset")->text, "1");

    // The gray scale the cards get is the model's; the page shows it beside the chosen one.
    std::uint8_t sent = D().Gray_Scale_HR;
    // The variable is passed in already holding the chosen gray scale and is read again
    // afterwards. The page shows levels and not bits, so a value of 14 would read 16384.
    link::GetPwmGrayScaleHR(D(), sent);
    EXPECT_EQ(DerivedValue("Gray scale sent to the cards"), std::to_string(1u << sent));
}

TEST_F(DisplayPagesTest, TheSilanPageEditsTheModel17GammaModeAndShowsWhatTheCatalogSets) {
    HighRefreshScreenOfChip(kSilanChip);
    ASSERT_NE(D().Pwm_HR, nullptr);
    auto* model = dynamic_cast<cfg::TPWM_Mode17Class*>(D().Pwm_HR.get());
    // A chip that was given another register model makes the cast return null, and the test stops
    // here before using it.
    ASSERT_NE(model, nullptr);
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Silan);
    ASSERT_NE(Row("EnableAfterglow"), nullptr);
    const TEditRow* gamma = Row("Pwm_HR.GammaMode");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(gamma->kind, TFieldKind::Choice);
    EXPECT_TRUE(gamma->enabled);
    // These are the stored values offered; gamma->choice is the index into them. Both happen to be
    // 0 for the first one.
    EXPECT_EQ(gamma->choiceValues, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(gamma->choice, 0);
    // Set from the chip catalog and the scan each time the model loads: shown, not edited.
    for (const char* key :
         {"Pwm_HR.SilanFile", "Pwm_HR.DefaultSilanFile", "Pwm_HR.FactoryChipID", "Pwm_HR.FactoryDecode"}) {
        ASSERT_NE(Row(key), nullptr) << key;
        EXPECT_EQ(Row(key)->kind, TFieldKind::Text) << key;
        // Text rows are for display, so an edit by key is refused even though the row exists.
        EXPECT_FALSE(p.EditValue(key, 1)) << key;
    }
    EXPECT_EQ(Row("Pwm_HR.SilanFile")->text, model->SilanFile);
    EXPECT_EQ(Row("Pwm_HR.FactoryChipID")->text, std::to_string(model->FactoryChipID));

    EXPECT_TRUE(p.EditValue("Pwm_HR.GammaMode", 1));
    EXPECT_EQ(model->GammaMode, 1u);
    EXPECT_EQ(p.ChangeState(), TChangeState::NotSent);
    EXPECT_FALSE(p.EditValue("Pwm_HR.GammaMode", 3)) << "not among the choices";
    EXPECT_EQ(model->GammaMode, 1u);
    // 15 is allowed because the end has to stay below the blanking, which is 20 by default.
    EXPECT_TRUE(p.Edit("AfterglowEnd", "15"));
    EXPECT_EQ(D().AfterglowEnd, 15);
    EXPECT_EQ(DerivedValue("Register model gray scale"), "16 bits");
    // Counts the rows whose key starts with the register prefix when model is true, and the
    // remaining rows when it is false. The parameter hides the register model pointer of the same
    // name.
    const auto count = [](const std::vector<TEditRow>& rows, bool model) {
        return std::count_if(rows.begin(), rows.end(), [&](const TEditRow& r) {
            return r.key.starts_with(kRegisterKeyPrefix) == model;
        });
    };
    // Five is GammaMode together with the four display rows checked above.
    EXPECT_EQ(count(p.Rows(), true), 5) << "the model's five values";
    // Copied, because the next line opens another page, which destroys this presenter and its
    // rows. p must not be used after that.
    const std::vector<TEditRow> silan = p.Rows();
    EXPECT_EQ(count(Open(TDisplayPageVariant::HighRefresh).Rows(), false) + 4, count(silan, false))
        << "the afterglow";
}

// Leaving asks a question only when there are changes that were not sent. Cancel keeps the user on
// the page, while No lets them leave and keeps the edited value.
TEST_F(DisplayPagesTest, ChangesNotSentAreAskedAboutWhenLeaving) {
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    EXPECT_EQ(p.ChangeState(), TChangeState::Unchanged);
    EXPECT_TRUE(p.CanLeave(window_.handle(), rig_.prompter.get()));
    // CanLeave must return true here without consulting the prompter, for which no answer was
    // queued.
    EXPECT_TRUE(rig_.prompter->asked().empty()) << "nothing to ask";
    ASSERT_TRUE(p.Edit("Blanking", "30"));
    EXPECT_EQ(p.ChangeState(), TChangeState::NotSent);
    EXPECT_EQ(p.ChangeStateText(), "Changed, not sent to the receiver cards");
    // Answers are queued before the call that asks, one for each question expected.
    rig_.prompter->Queue(win::PromptResult::Cancel);
    EXPECT_FALSE(p.CanLeave(window_.handle(), rig_.prompter.get()));
    ASSERT_EQ(rig_.prompter->asked().size(), 1u);
    EXPECT_EQ(rig_.prompter->asked()[0].text,
              "Display parameters have been modified, send to receiver card?");
    rig_.prompter->Queue(win::PromptResult::No);
    EXPECT_TRUE(p.CanLeave(window_.handle(), rig_.prompter.get()));
    EXPECT_EQ(D().Blanking, 30) << "the value stays in the configuration";
}

// Follows a set of values over the whole route: edited, sent to the card's memory, saved to its
// flash and read back into a separate configuration.
TEST_F(DisplayPagesTest, GrayScaleClockAndGammaAreSentSavedAndReadBack) {
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    ASSERT_TRUE(p.EditValue("Gray_Scale", 14));
    ASSERT_TRUE(p.Edit("Freq_L", "10"));
    ASSERT_TRUE(p.Edit("Freq_H", "5"));
    // Has to come before the edit of OE_Min, since the row refuses edits while the width is
    // automatic.
    ASSERT_TRUE(p.EditValue("OE_Min_Auto", 0));
    ASSERT_TRUE(p.EditValue("OE_Min_Mode", cfg::OEMin_Refresh));
    // 300 is 0x012C, and the card holds it as 0x2C, 0x01 with the low byte first, as in the timing
    // block checked below.
    ASSERT_TRUE(p.Edit("OE_Min", "300"));
    ASSERT_TRUE(p.EditValue("Display_Mode", cfg::Display_Text));
    ASSERT_TRUE(p.EditValue("Gamma_Mode", cfg::Gamma_Balanced));
    ASSERT_TRUE(p.EditValue("Gamma_Quality", cfg::Quality_Enhanced));
    ASSERT_TRUE(p.Edit("GAMMA_R", "22"));

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // After a send without a save the change has reached the cards but not their flash, which is a
    // state of its own.
    EXPECT_EQ(p.ChangeState(), TChangeState::NotSaved);
    // The bytes the card took: the golden timing and gamma blocks of these values.
    EXPECT_EQ(CardMemory(96, 9), (Bytes{14, 8, 23, 9, 0x5A, 9, 0x2C, 0x01, 0}));
    // The first byte carries the gamma in its lower six bits with the two upper bits set: 128 + 64
    // + 22 = 214. Six bits are also why the page limits the gamma to 63.
    EXPECT_EQ(CardMemory(90, 5), (Bytes{0x80 + 0x40 + 22, (2 << 5) | (1 << 3), 100, 100, 100}));
    EXPECT_TRUE(rig_.controller.Locked([&] {
        return rig_.controller.ReceivingCard(0, 0, 0)->savedBlocks.empty();
    })) << "a send does not save";

    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    // Refers into the configuration read back, so back has to live until the last check.
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    EXPECT_EQ(r.Gray_Scale, 14);
    EXPECT_EQ(r.Freq_L, 10);
    EXPECT_EQ(r.Freq_H, 5);
    EXPECT_EQ(r.OE_Min, 300);
    EXPECT_EQ(r.GAMMA_R, 22);
    EXPECT_EQ(r.Gamma_Mode, cfg::Gamma_Balanced);
    EXPECT_EQ(r.Display_Mode, cfg::Display_Text);
}

// The cards keep one gamma value: the page offers one, the configuration holds it for all three
// colours, and the read-back gives back what was shown. With the advanced gamma the value is not used
// (the preset or the custom curve is), and the page says so by disabling it.
TEST_F(DisplayPagesTest, OneGammaValueIsOfferedAsTheCardsKeepOne) {
    // The display mode is set before the page is opened, because the normal page is the one that
    // offers this gamma row.
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    for (const char* separate : {"GAMMA_G", "GAMMA_B"})
        EXPECT_EQ(Row(separate), nullptr) << separate << " is not offered apart";
    ASSERT_NE(Row("GAMMA_R"), nullptr);
    EXPECT_EQ(Row("GAMMA_R")->caption, "Gamma (x10)");
    // Two differing values are written past the presenter, so the test can tell whether the edit
    // of GAMMA_R overwrites them.
    D().GAMMA_G = 30;  // as an older configuration may hold them
    D().GAMMA_B = 31;
    ASSERT_TRUE(p.Edit("GAMMA_R", "22"));
    // One edit has to bring the three colours to 22, including the two that have no row of their
    // own.
    EXPECT_EQ((std::array{D().GAMMA_R, D().GAMMA_G, D().GAMMA_B}), (std::array<std::uint8_t, 3>{22, 22, 22}));

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    // The read-back fills the three colours from the single value the card keeps, so what returns
    // equals what was shown.
    EXPECT_EQ((std::array{r.GAMMA_R, r.GAMMA_G, r.GAMMA_B}), (std::array<std::uint8_t, 3>{22, 22, 22}));

    EXPECT_TRUE(Row("GAMMA_R")->enabled);
    EXPECT_FALSE(Row("Gamma_Ad_Type")->enabled) << "the advanced kinds wait for the advanced gamma";
    // Choosing the advanced gamma swaps which row can be edited: the plain value is disabled and
    // the kind is enabled.
    ASSERT_TRUE(p.EditValue("Gamma_Type", cfg::GammaType_Advanced));
    EXPECT_FALSE(Row("GAMMA_R")->enabled);
    EXPECT_TRUE(Row("Gamma_Ad_Type")->enabled);
}

// The status line names the send and the save in the window's language, as it does the search.
TEST_F(DisplayPagesTest, TheSendAndTheSaveAreReportedInTheWindowLanguage) {
    state_->tx->Rxc_HighRefresh = 0;
    // The returned reference is not needed; SendAndWait works on presenter_.
    Open(TDisplayPageVariant::Normal);
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        for (const bool save : {false, true}) {
            const char* key = save ? "Save display parameters" : "Send display parameters";
            // gettext hands back the key itself when it has no translation, so a caption that
            // differs from the key shows that the language has an entry.
            const std::string caption = win::_(key);
            EXPECT_NE(caption, key) << "the catalog translates it";
            // Emptied before each request, so that the last text is sure to belong to this request
            // and not to the one before it.
            texts_.clear();
            ASSERT_TRUE(SendAndWait(save)) << (texts_.empty() ? "" : texts_.back());
            ASSERT_FALSE(texts_.empty());
            EXPECT_NE(texts_.back().find(caption), std::string::npos) << texts_.back();
            // The status must not mix languages: the translated caption has to be there, and the
            // English words must be gone.
            EXPECT_EQ(texts_.back().find("display parameters"), std::string::npos) << texts_.back();
        }
    }
    // The loop above runs a few languages through real sends; this check covers the catalogs of
    // the other languages without sending.
    cfg::testing::ExpectEveryLanguageTranslates({"Send display parameters", "Save display parameters"});
}

// Checks one parameter and two registers of different widths over the whole route, with the
// register block compared byte for byte with what the model builds.
TEST_F(DisplayPagesTest, HighRefreshGrayRefreshAndARegisterAreSentSavedAndReadBack) {
    HighRefreshScreenOfChip(kMode1Chip);
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::HighRefresh);
    ASSERT_TRUE(p.EditValue("Display_Mode_HR", cfg::Display_PWM_HR));
    ASSERT_TRUE(p.Edit("User_Freq_Factor_HR", "3"));
    ASSERT_TRUE(p.Edit("Pwm_HR.reg1_CurrentGain_R", "40"));
    // 4660 is 0x1234, whose two bytes differ, so a swapped byte order would show in the read-back.
    ASSERT_TRUE(p.Edit("Pwm_HR.reg2_Blue", "4660"));

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    EXPECT_EQ(CardMemory(124, 2), (Bytes{3, 4})) << "refresh factor and scan rate";
    const auto* model = dynamic_cast<const cfg::TPWM_Model*>(D().Pwm_HR.get());
    // Built after the send from the same parameters, and it also gives the length of card memory
    // to compare.
    const cfg::TRegisterBlock block = model->BuildRegdata({}, D());
    EXPECT_EQ(CardMemory(960, block.size()), block) << "the register block as the model builds it";

    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    EXPECT_EQ(r.User_Freq_Factor_HR, 3u);
    EXPECT_EQ(r.Display_Mode_HR, cfg::Display_PWM_HR);
    // This value was not set by the test, so it is compared with the one in the configuration that
    // was sent.
    EXPECT_EQ(r.OE_Min_HR, D().OE_Min_HR);
    // The read-back has to create a register model of the same type again before the registers can
    // be compared.
    const auto* backModel = dynamic_cast<const cfg::TPWM_Mode1Class*>(r.Pwm_HR.get());
    ASSERT_NE(backModel, nullptr);
    EXPECT_EQ(backModel->reg1_CurrentGain_R, 40);
    EXPECT_EQ(backModel->reg2_Blue, 4660);
}

// The afterglow limits depend on the blanking, so the order of the edits is part of the test: the
// end of 40 is refused first and taken once the blanking has been raised.
TEST_F(DisplayPagesTest, ASilanScreensAfterglowIsSentWithItsDataFilesSavedAndReadBack) {
    HighRefreshScreenOfChip(kSilanChip);
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Silan);
    ASSERT_TRUE(p.EditValue("EnableAfterglow", 1));
    ASSERT_TRUE(p.Edit("AfterglowStart", "5"));
    ASSERT_FALSE(p.Edit("AfterglowEnd", "40")) << "not below the blanking of 20";
    // Raises the limit of the end from 19 to 299, which makes room for the 40 refused above.
    ASSERT_TRUE(p.Edit("Blanking", "300"));
    ASSERT_TRUE(p.Edit("AfterglowEnd", "40"));

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // The values are stored with the low byte first: 300 as 0x2C, 0x01, the start as 5, 0 and the
    // end as 40, 0.
    EXPECT_EQ(CardMemory(108, 9), (Bytes{0x2C, 0x01, 0, 0, 5, 0, 40, 0, 3})) << "blanking and afterglow";
    // The folder belongs to this library's configuration, and the send is what creates the data
    // files in it.
    EXPECT_TRUE(std::filesystem::exists(state_->paths.ConfigFolder / "pm.dat")) << "the data files were made";
    EXPECT_TRUE(std::filesystem::exists(state_->paths.ConfigFolder / "bit.txt"));

    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    EXPECT_EQ(r.AfterglowStart, 5);
    EXPECT_EQ(r.AfterglowEnd, 40);
    EXPECT_EQ(r.Blanking, 300);
    EXPECT_TRUE(r.EnableAfterglow);
}

// The gamma table the Silan support library makes for a colour of gamma `gamma10` / 10 at full white
// balance with the start and step of the chip scaled by `factor`, as the cards take it.
Bytes SilanGammaBytes(int gamma10, std::int32_t factor) {
    // Start, step and maximum are read from the support library when this runs, so the tests call
    // it after a send.
    cfg::TRegulon& regulon = cfg::BoundRegulon();
    std::int32_t start = 0, step = 0, max = 0;
    regulon.GetGammaStart6619(start);
    regulon.GetGammaStep6619(step);
    regulon.GetGammaMax6619(max);
    std::array<std::int32_t, 256> table{};
    // factor scales the start and the step but not the maximum. The division by 10.0 keeps the
    // fraction: 22 becomes 2.2, where a whole-number division would give 2.
    regulon.CreateGammaTable6619(gamma10 / 10.0, factor * start, factor * step, max, 0, table);
    Bytes bytes;
    for (const std::int32_t v : table) {
        // Two bytes for each of the 256 entries, low byte first, make the 512 bytes that are
        // compared with the card's memory.
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

// Sends the same gamma twice, first with mode 0 and then with mode 1, and compares the card's
// table with one built independently through the support library.
TEST_F(DisplayPagesTest, ASilanScreensGammaModeAndRefreshAreSentSavedAndReadBack) {
    HighRefreshScreenOfChip(kSilanChip);
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Silan);
    ASSERT_TRUE(p.Edit("GAMMA_R", "22"));
    ASSERT_TRUE(p.Edit("User_Freq_Factor_HR", "3"));
    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // Kept as a copy, because the second send writes its table to the same address.
    const Bytes startAndStep = CardMemory(link::kAddrGammaR, 512);
    EXPECT_EQ(startAndStep, SilanGammaBytes(22, 1));

    ASSERT_TRUE(p.EditValue("Pwm_HR.GammaMode", 1));
    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    const Bytes doubled = CardMemory(link::kAddrGammaR, 512);
    EXPECT_EQ(doubled, SilanGammaBytes(22, 2)) << "the table of the doubled start and step";
    // Guards the test itself: if both tables were equal, the check before it could pass without
    // the mode having any effect.
    EXPECT_NE(doubled, startAndStep);
    EXPECT_EQ(CardMemory(124, 1), Bytes{3}) << "refresh factor";

    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    EXPECT_EQ(r.User_Freq_Factor_HR, 3u);
    EXPECT_EQ(r.GAMMA_R, 22);
    ASSERT_NE(dynamic_cast<const cfg::TPWM_Mode17Class*>(r.Pwm_HR.get()), nullptr);
    // Checked again after the save and the read-back, so neither of them may put the table of
    // another mode in its place.
    EXPECT_EQ(CardMemory(link::kAddrGammaR, 512), doubled) << "the card keeps the table of the mode";
}

// A curve file of 256 lines: red rising by 257, green and blue as given.
std::filesystem::path WriteCurveFile(const std::filesystem::path& folder, const std::string& name, int lines,
                                     const std::string& last = {}) {
    // An existing folder is no error here, so several files can be written into the same one.
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    // Opened as binary so that the line ends stay as written; in text mode Windows would turn the
    // \n of \r\n into a second \r\n.
    std::ofstream out(path, std::ios::binary);
    // At most 256 lines keep red within 16 bits, as 255 * 257 is 65535. Green then ends at 32640
    // and blue at 16320.
    for (int i = 0; i < lines; ++i)
        out << i * 257 << "," << i * 128 << "," << i * 64 << "\r\n";
    out << last;
    return path;
}

// Follows a curve from its file to the card and back. LoadCustomGamma returns the text of a
// refusal, so a result that holds something means failure and an empty one means success.
TEST_F(DisplayPagesTest, ACustomGammaCurveIsLoadedFromAFileSentSavedAndReadBack) {
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    const std::filesystem::path folder = state_->paths.ConfigFolder / "curves";
    const std::filesystem::path good = WriteCurveFile(folder, "warm.txt", 256);
    EXPECT_FALSE(p.CustomGamma().active);
    EXPECT_TRUE(p.LoadCustomGamma(good)) << "refused while the gamma is normal";
    // Entry 1 is checked because entry 0 is zero in the good file as well and would not reveal a
    // load; a loaded curve has 257 here.
    EXPECT_EQ(D().Custom_GAMR[1], 0);

    ASSERT_TRUE(p.EditValue("Gamma_Type", cfg::GammaType_Advanced));
    ASSERT_TRUE(p.EditValue("Gamma_Ad_Type", cfg::GammaAd_Custom));
    EXPECT_TRUE(p.CustomGamma().active);
    EXPECT_EQ(DerivedValue("Custom gamma file"), "None loaded");

    // Refused files leave the tables as they are.
    struct Bad {
        std::filesystem::path path;
        std::string says;
    };
    // Each file breaks one rule: too few lines, a value above 65535, a line with two values
    // instead of three, and no file at all.
    const Bad bad[] = {
        {WriteCurveFile(folder, "short.txt", 255), "256 lines"},
        {WriteCurveFile(folder, "high.txt", 255, "70000\r\n"), "Line 256: a value lies outside 0 to 65535."},
        {WriteCurveFile(folder, "pairs.txt", 255, "1,2\r\n"), "Line 256"},
        {folder / "missing.txt", "could not be read"},
    };
    for (const Bad& b : bad) {
        const auto refusal = p.LoadCustomGamma(b.path);
        ASSERT_TRUE(refusal) << b.path;
        EXPECT_NE(refusal->find(b.says), std::string::npos) << *refusal;
        // Three of these files start with 255 good lines, so an unchanged entry 1 shows that
        // nothing is stored until the whole file has been accepted.
        EXPECT_EQ(D().Custom_GAMR[1], 0) << b.path;
        EXPECT_TRUE(D().GAMMA_Custom_File.empty());
    }

    ASSERT_FALSE(p.LoadCustomGamma(good));
    EXPECT_EQ(D().Custom_GAMR[1], 257);
    EXPECT_EQ(D().Custom_GAMG[255], 255 * 128);
    // Entry 2 of blue is 2 * 64. The three colours rise by different amounts, so a mixed-up column
    // would be noticed.
    EXPECT_EQ(D().Custom_GAMB[2], 128);
    // The configuration keeps the full path, while the derived row shows just the file name.
    EXPECT_EQ(D().GAMMA_Custom_File, good.string());
    EXPECT_EQ(p.CustomGamma().curve.green, D().Custom_GAMG);
    EXPECT_EQ(DerivedValue("Custom gamma file"), "warm.txt");
    EXPECT_EQ(DerivedValue("Custom gamma"), "The red curve is sent for all three colours.");
    EXPECT_EQ(p.ChangeState(), TChangeState::NotSent);

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // The gamma blocks: the red curve, little-endian, for all three colours.
    for (const std::uint32_t address : {link::kAddrGammaR, link::kAddrGammaG, link::kAddrGammaB}) {
        // Two bytes for each entry put entry 1 at offset 2: 257 is 0x0101 and 514 is 0x0202.
        EXPECT_EQ(CardMemory(address + 2, 4), (Bytes{0x01, 0x01, 0x02, 0x02})) << std::hex << address;
        // Offset 510 is the last entry, number 255, with the value 65535.
        EXPECT_EQ(CardMemory(address + 510, 2), (Bytes{0xFF, 0xFF})) << std::hex << address;
        EXPECT_EQ(CardMemory(address, 512), link::GammaTableBytes(D().Custom_GAMR)) << std::hex << address;
    }
    EXPECT_EQ(CardMemory(90, 1), Bytes{0x3F}) << "the gamma byte of the advanced gamma";

    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    const cfg::TRxc_DPARA& r = back->GetScreen(0).DPara();
    EXPECT_EQ(r.Gamma_Type, cfg::GammaType_Advanced);
    // Compared as whole tables. The green and blue expectations that follow name the red curve on
    // purpose, since their own loaded curves are not what was sent.
    EXPECT_EQ(r.Custom_GAMR, D().Custom_GAMR);
    EXPECT_EQ(r.Custom_GAMG, D().Custom_GAMR) << "the cards hold the red curve for every colour";
    EXPECT_EQ(r.Custom_GAMB, D().Custom_GAMR);
}

// Saves a loaded curve, clears the tables and loads the saved file again, so the writer and the
// reader have to agree on the format.
TEST_F(DisplayPagesTest, ACustomCurveIsSavedToAFileThatLoadsBackTheSame) {
    state_->tx->Rxc_HighRefresh = 0;
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Normal);
    ASSERT_TRUE(p.EditValue("Gamma_Type", cfg::GammaType_Advanced));
    ASSERT_TRUE(p.EditValue("Gamma_Ad_Type", cfg::GammaAd_Custom));
    const std::filesystem::path folder = state_->paths.ConfigFolder / "curves";
    ASSERT_FALSE(p.LoadCustomGamma(WriteCurveFile(folder, "warm.txt", 256)));
    // A copy of the curve, because the tables in the configuration are about to be cleared.
    const cfg::TCustomGammaCurve loaded = p.CustomGamma().curve;

    const std::filesystem::path saved = folder / "saved.txt";
    ASSERT_FALSE(p.SaveCustomGamma(saved));
    EXPECT_EQ(D().GAMMA_Custom_File, saved.string()) << "the curve is now the saved file's";
    EXPECT_EQ(DerivedValue("Custom gamma file"), "saved.txt");

    // Without clearing the tables the later comparison would pass even if the load did nothing.
    D().Custom_GAMR.fill(0);
    D().Custom_GAMG.fill(0);
    D().Custom_GAMB.fill(0);
    ASSERT_FALSE(p.LoadCustomGamma(saved));
    EXPECT_EQ(D().Custom_GAMR, loaded.red);
    EXPECT_EQ(D().Custom_GAMG, loaded.green);
    EXPECT_EQ(D().Custom_GAMB, loaded.blue);

    // A file that cannot be written is reported with its reason; the curve keeps its file.
    kav::testing::WriteFileText(folder / "plain", "a file, not a folder");
    // Two kinds of failure: a folder that does not exist, and a plain file standing where a folder
    // would have to be.
    for (const std::filesystem::path& bad : {folder / "missing" / "c.txt", folder / "plain" / "c.txt"}) {
        const auto error = p.SaveCustomGamma(bad);
        ASSERT_TRUE(error) << bad;
        // rfind with position 0 tests whether the text begins with this prefix. The reason after
        // it comes from elsewhere, so the test asks just that some text follows.
        EXPECT_EQ(error->rfind("The gamma curve was not saved to " + bad.string() + ": ", 0), 0u) << *error;
        EXPECT_GT(error->size(), ("The gamma curve was not saved to " + bad.string() + ": ").size())
            << "the reason follows";
        EXPECT_FALSE(std::filesystem::exists(bad));
        // A failed save must not change the file name kept with the curve, which stays that of the
        // last good save.
        EXPECT_EQ(D().GAMMA_Custom_File, saved.string());
    }
}

// Sets the screen's own parameters apart from the factory's by content, then shows that declining
// leaves them alone and that accepting replaces the file, the register mode and the clock
// together.
TEST_F(DisplayPagesTest, ChipDefaultsReplaceASilanScreensOwnParametersWithTheFactorysAndAreSent) {
    HighRefreshScreenOfChip(kSilanChip);
    auto* model = dynamic_cast<cfg::TPWM_Mode17Class*>(D().Pwm_HR.get());
    ASSERT_NE(model, nullptr);
    // Both names must be filled in, because an empty one would make the paths below point at the
    // folders themselves.
    ASSERT_FALSE(model->DefaultSilanFile.empty());
    ASSERT_FALSE(model->SilanFile.empty());
    // The chip's factory parameters for the screen's decoder, and other parameters of the screen's own.
    std::filesystem::create_directories(state_->paths.SilanFolder);
    kav::testing::WriteFileText(state_->paths.SilanFolder / model->DefaultSilanFile, "00AA,\r\n00BB,\r\n");
    // The screen's own file lies in the configuration folder, the factory's in the Silan folder.
    // Loading the defaults overwrites the former.
    const std::filesystem::path own = state_->paths.ConfigFolder / model->SilanFile;
    std::filesystem::create_directories(state_->paths.ConfigFolder);
    kav::testing::WriteFileText(own, "1234,\r\n5678,\r\n");

    TDisplayPagePresenter& p = Open(TDisplayPageVariant::Silan);
    EXPECT_TRUE(p.HasChipDefaults());
    // This mode and the clock in the next line are set to values other than the defaults, so that
    // their return to 0 and 3 can be seen.
    ASSERT_TRUE(p.EditValue("Pwm_HR.GammaMode", 1));
    ASSERT_TRUE(p.Edit("Freq_L_HR", "5"));
    // The send loads the screen's own parameters into the support library before the files are made.
    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // Each line of the file is a 16-bit hexadecimal word and reaches the card with its low byte
    // first: 1234 becomes 0x34, 0x12.
    EXPECT_EQ(CardMemory(link::kAddrSilanPm, 4), (Bytes{0x34, 0x12, 0x78, 0x56}));

    rig_.prompter->Queue(win::PromptResult::No);
    EXPECT_EQ(p.LoadChipDefaults(rig_.prompter.get()).result, TChipDefaultsResult::Declined);
    EXPECT_EQ(model->GammaMode, 1u) << "declined: nothing changed";
    // Seven characters are the first line with its comma and line end, which is enough to tell the
    // two files apart.
    EXPECT_EQ(kav::testing::ReadFileText(own).substr(0, 7), "1234,\r\n");

    rig_.prompter->Queue(win::PromptResult::Yes);
    const TChipDefaultsOutcome outcome = p.LoadChipDefaults(rig_.prompter.get());
    EXPECT_EQ(outcome.result, TChipDefaultsResult::Loaded) << outcome.message;
    // Counts the declined question as well, so the second question is at index 1.
    ASSERT_EQ(rig_.prompter->asked().size(), 2u);
    EXPECT_EQ(rig_.prompter->asked()[1].buttons, win::PromptButtons::YesNo);
    // Read through the pointer taken at the start, so loading the defaults has to reset the
    // existing model and not replace it.
    EXPECT_EQ(model->GammaMode, 0u);
    EXPECT_EQ(Row("Pwm_HR.GammaMode")->choice, 0) << "the page shows the chip's mode";
    EXPECT_EQ(D().Freq_L_HR, 3);
    // The sum of the two clock parts has to be renewed when one of them is set back.
    EXPECT_EQ(D().Freq_HR, D().Freq_L_HR + D().Freq_H_HR);
    EXPECT_EQ(Row("Freq_L_HR")->text, "3");
    EXPECT_EQ(kav::testing::ReadFileText(own).substr(0, 14), "00AA,\r\n00BB,\r\n")
        << "the screen's own file now holds the factory parameters";
    EXPECT_EQ(p.ChangeState(), TChangeState::NotSent);

    ASSERT_TRUE(SendAndWait(false)) << (texts_.empty() ? "" : texts_.back());
    // The second send must pick up the rewritten file: 00AA arrives as 0xAA, 0x00 where 0x34, 0x12
    // stood before.
    EXPECT_EQ(CardMemory(link::kAddrSilanPm, 4), (Bytes{0xAA, 0x00, 0xBB, 0x00}));
    const std::unique_ptr<cfg::TTx> back = SaveAndReadBack();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetScreen(0).DPara().Freq_L_HR, 3);

    // Another page has no chip defaults.
    EXPECT_EQ(Open(TDisplayPageVariant::HighRefresh).LoadChipDefaults(nullptr).result,
              TChipDefaultsResult::NoChip);
}

// The scan library is filled with one 16-row scan so that the timing can be computed. The test
// then repeats the calculation of the send on a copy of the parameters and compares it with what
// the page shows.
TEST_F(DisplayPagesTest, TheHighRefreshTimingTheSendComputesIsShownNotEdited) {
    // A general chip in high refresh: the cards take a gray table whose timing the send computes.
    state_->tx->Rxc_HighRefresh = 1;
    *state_->scanLibrary = cfg::EmptyScanLibraryIndex();
    (*state_->scanLibrary)["ScanList"][0]["SixTeenList"] = cfg::ScanJson::array({cfg::test::MakeScan(16)});
    // Must match the scan put into the library above, or the lookup further down would not find
    // it.
    Screen().Scan = 16;
    D().Display_Mode_HR = cfg::Display_RefreshRate_HR;
    // A mark to recognise later: the computed width has to replace this 1.
    D().OE_Min_HR = 1;
    TDisplayPagePresenter& p = Open(TDisplayPageVariant::HighRefresh);
    EXPECT_EQ(Row("Scan_Num_HR")->kind, TFieldKind::Text);
    EXPECT_EQ(Row("Scene_Time_HR")->kind, TFieldKind::Text);
    EXPECT_FALSE(p.Edit("Scan_Num_HR", "3"));
    EXPECT_FALSE(Row("OE_Min_HR")->enabled) << "computed outside the PWM display mode";
    // Refused because the row is disabled. The same value is taken at the end of the test, where
    // just the display mode differs.
    EXPECT_FALSE(p.Edit("OE_Min_HR", "50"));

    // The page shows what the send computes, for the values the user typed.
    ASSERT_TRUE(p.Edit("User_Freq_Factor_HR", "3"));
    cfg::TRxc_DPARA expected;
    // Copied after the edit of the refresh factor, so that the comparison starts from what the
    // user typed, and kept apart so that the calculation does not touch the page's values.
    expected.Assign(D());
    std::uint32_t scanCount = 16, confNum = 0, routeSeq = Screen().RouteSeq;
    cfg::ScanJson scan;
    ASSERT_TRUE(cfg::GetLibraryScan(0, scanCount, confNum, scan, *state_->scanLibrary, routeSeq));
    // Writes its results into the copy, using the scan just found in the library.
    cfg::CalcHighRefreshParams(*state_->tx, expected, 0, scan);
    EXPECT_NE(D().OE_Min_HR, 1) << "computed";
    EXPECT_EQ(D().OE_Min_HR, expected.OE_Min_HR);
    EXPECT_EQ(Row("OE_Min_HR")->text, std::to_string(expected.OE_Min_HR));
    EXPECT_EQ(Row("Scan_Num_HR")->text, std::to_string(expected.Scan_Num_HR));
    EXPECT_EQ(Row("Scene_Time_HR")->text, std::to_string(expected.Scene_Time_HR));

    // In the PWM display mode the minimum OE width is the user's.
    ASSERT_TRUE(p.EditValue("Display_Mode_HR", cfg::Display_PWM_HR));
    // The same row changes from computed to editable with the mode, without the page being opened
    // again.
    EXPECT_TRUE(Row("OE_Min_HR")->enabled);
    EXPECT_TRUE(p.Edit("OE_Min_HR", "50"));
    EXPECT_EQ(D().OE_Min_HR, 50);
}

}  // namespace
}  // namespace kav::cfgwin
