#pragma once
// What the display-parameter pages of a screen show, edit and send, apart from their widgets: which
// of the three pages a screen takes, the fields each edits with their ranges, the values derived from
// them (recomputed on every edit), and the send of the display parameters to the screen's receiving
// cards (to their memory, or saved to flash), refused while a value is out of range.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/model/screen/tx.h"
#include "config/model/tables/custom_gamma_store.h"
#include "config/windows/displaypages/dpara_fields.h"
#include "config/windows/displaypages/register_members.h"
#include "config/windows/screensend/screen_page_send.h"
#include "platform/win/messages.h"
#include "platform/win/prompt.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

// The display-parameter page of a screen.
enum class TDisplayPageVariant {
    Normal,       // Tfrm_Display_Parameter: the normal display mode
    HighRefresh,  // Tfrm_Display_Parameter_HR: high refresh
    Silan,        // Tfrm_Display_Parameter_Silan: high refresh with a Silan driver chip
    None,         // a setting this build does not know: no page
};

// Normal when the device runs the normal display mode; in high refresh the chip catalog's "Silan"
// attribute of the screen's chip (0 when absent) chooses: 0 high refresh, 1 Silan.
TDisplayPageVariant DisplayPageVariant(const cfg::TTx& tx, int screenIndex);

// The prefix of the keys of register-model rows.
inline constexpr const char* kRegisterKeyPrefix = "Pwm_HR.";

// One edited value as the page shows it.
struct TEditRow {
    std::string key;      // the field's key; register members carry kRegisterKeyPrefix
    std::string caption;  // translated
    TFieldKind kind = TFieldKind::Number;
    std::vector<std::string> choiceCaptions;  // translated, for Choice
    std::vector<std::int64_t> choiceValues;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::string text;     // the text shown: the value, or what was typed when it was refused
    int choice = -1;      // the position among the choices, for Choice
    bool enabled = true;  // false while another field sets it (the automatic minimum OE)
    std::string error;    // why the typed text was refused; empty when the value was taken
};

// The custom gamma curve of the screen as the page shows it.
struct TCustomGammaView {
    bool active = false;  // advanced gamma with the custom curve: the curve is what the cards get
    std::string file;     // the file the curve came from; empty before one was loaded
    cfg::TCustomGammaCurve curve;
};

enum class TChangeState {
    Unchanged,  // nothing changed since the page was filled, or everything was saved
    NotSent,    // edited and not sent to the cards
    NotSaved,   // sent to the cards' memory, not saved to their flash
};

enum class TSendResult { Queued, NoScreen, Busy, Refused };

struct TSendOutcome {
    TSendResult result = TSendResult::NoScreen;
    std::string message;  // why it was refused (translated)
};

enum class TChipDefaultsResult { Loaded, Declined, NoChip, Failed };

struct TChipDefaultsOutcome {
    TChipDefaultsResult result = TChipDefaultsResult::NoChip;
    std::string message;  // what happened (translated)
};

class TDisplayPagePresenter {
  public:
    TDisplayPagePresenter(api::LibraryState& state, TDisplayPageVariant variant);

    // Rows of the screen's values (0-based); empty for an index without a screen.
    const std::vector<TEditRow>& Fill(int screenIndex);
    const std::vector<TEditRow>& Rows() const { return rows_; }
    int Screen() const { return screen_; }
    TDisplayPageVariant Variant() const { return variant_; }

    // The user typed `text` into a Number row, or chose the value of a Choice or Flag row: a value
    // within the row's range is taken into the screen's display parameters and the rows and derived
    // values are refreshed; otherwise the row keeps the text with its error. False when refused.
    bool Edit(const std::string& key, const std::string& text);
    bool EditValue(const std::string& key, std::int64_t value);

    // The custom curve and whether the screen's gamma uses it.
    TCustomGammaView CustomGamma() const;
    // Reads a curve file (see custom_gamma_file.h) into the custom gamma tables and keeps its name;
    // only while the gamma is advanced with the custom curve. The translated reason when refused,
    // with nothing changed.
    std::optional<std::string> LoadCustomGamma(const std::filesystem::path& path);
    // Writes the screen's custom curve to a curve file that LoadCustomGamma reads back the same, and
    // keeps its name as the curve's file. The translated reason when it could not be written.
    std::optional<std::string> SaveCustomGamma(const std::filesystem::path& path);

    // The Silan page of a screen with the Silan chip's register model: the chip's defaults can be
    // loaded.
    bool HasChipDefaults() const;
    // After the user agreed through `prompter` (asked when there is one): the screen's Silan chip
    // takes its defaults. The screen's own parameter file is replaced by the chip's factory
    // parameters for the screen's decoder, the gamma-table mode and the shift clock go back to the
    // chip's, and the support library, the scan settings and the transfer files follow. The changes
    // are then waiting to be sent.
    TChipDefaultsOutcome LoadChipDefaults(win::Prompter* prompter);

    // Values computed from the fields (caption, value; translated), refreshed on every edit.
    std::vector<std::pair<std::string, std::string>> Derived() const;

    TChangeState ChangeState() const;
    std::string ChangeStateText() const;  // translated; empty when unchanged

    // Queues the display parameters of the screen with reports to `wnd`, with `save` saved to flash.
    // Refused, nothing sent, while a row holds a refused value or a field is out of its range.
    TSendOutcome Send(win::WindowHandle wnd, bool save);
    // The status text of a report of this page's request; nullopt for another's.
    std::optional<std::string> TakeStatus(win::LParam id);

    // Before the page is left or the window closes: with changes not sent, asks whether to send them
    // (Yes sends and stays on the page, No leaves, Cancel stays). Without a prompter the page is left.
    bool CanLeave(win::WindowHandle wnd, win::Prompter* prompter);

  private:
    // The screen the page is filled for; null when there is none. The configuration is not the
    // presenter's: its constness does not reach it.
    cfg::TScreen* ScreenPtr() const;
    cfg::TRxc_DPARA* Dpara();
    const cfg::TRxc_DPARA* Dpara() const;
    cfg::TPersistent* RegisterModel() const;
    // The minimum OE width recommended for the screen, and the top of its range.
    std::pair<std::uint32_t, std::uint32_t> RecommendedOE() const;
    // The high-refresh timing the send computes from the gray table (outside the PWM display mode).
    void ComputeHighRefreshTiming();
    void Rebuild();
    // The Silan chip's state brought into the support library before a send or after the defaults.
    std::optional<std::string> RefreshSilanState();
    TEditRow* Row(const std::string& key);
    bool Take(const std::string& key, std::int64_t value, const std::string& text);

    // UI thread only.
    api::LibraryState& state_;
    const TDisplayPageVariant variant_;
    const TDparaFields fields_;
    TScreenPageSend send_;
    int screen_ = -1;
    std::vector<TEditRow> rows_;
    std::vector<TRegisterMember> registers_;
    bool notSent_ = false;
};

}  // namespace kav::cfgwin
