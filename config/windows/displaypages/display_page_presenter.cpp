/*
 * Turns one screen's display parameters and register model into editable rows, checks and stores
 * the edits, and queues the result for the receiver cards. Fill chooses the screen and builds the
 * rows. An accepted edit runs through Take, which writes the value, marks the page as not sent and
 * rebuilds all rows, since one value can enable or recompute others. Refused text stays in its row
 * with an error, and Send refuses while such a row exists. The parameters themselves live in the
 * library state, so edits take effect there at once, before anything is sent.
 */
#include "config/windows/displaypages/display_page_presenter.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>

#include "config/api/library_environment.h"
#include "config/api/library_state.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_model.h"
#include "config/model/registers/silan_routines.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/display_timing.h"
#include "config/model/tables/hr_timing.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Turns a bit count into a number of levels: 14 gives 16384. Counts outside 0 to 30 give "-",
// which also keeps the shift within 32 bits.
std::string Levels(std::int64_t bits) {
    return bits >= 0 && bits < 31 ? std::to_string(1u << bits) : "-";
}

// Fills the placeholders from left to right, one value each, so a translation must keep them in
// the order of the original text. Surplus values are dropped.
std::string Format(std::string text, std::initializer_list<std::string> values) {
    for (const std::string& v : values) {
        const auto at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
    }
    return text;
}

// Accepts a whole decimal number with blanks or tabs around it: " 42 " gives 42. Empty text, "4
// 2", "42x", "+5" and numbers beyond 64 bits give nullopt.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    std::int64_t value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing stops at the first character that doesn't fit, so the end must be reached for the
    // whole text to count as a number.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string RangeError(const std::string& caption, std::int64_t lo, std::int64_t hi) {
    return Format(win::_("%s must lie between %s and %s."),
                  {caption, std::to_string(lo), std::to_string(hi)});
}

// The gray scale the screen's chip fixes (its catalog's default, for chips with the gray scale
// enabled and no RS table); nullopt when the chip leaves it free.
std::optional<std::int64_t> ChipGrayScale(const cfg::TScreen& screen) {
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the attributes are read, because the match points to a chip entry of the shared
    // catalogue.
    std::lock_guard lock(catalogs.mutex);
    const cfg::TChipMatch match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    if (!match.chip) return std::nullopt;
    // The defaults lean towards "free": a chip lacking Gray_Enabled counts as not enabled, and one
    // lacking RSTable_Enabled as having a table.
    if (cfg::ReadXmlIntAttr(match.chip, "Gray_Enabled", 0) != 1 ||
        cfg::ReadXmlIntAttr(match.chip, "RSTable_Enabled", 1) != 0)
        return std::nullopt;
    return cfg::ReadXmlIntAttr(match.chip, "Default_Gray_Scale", 0);
}

TDparaFields FieldsOf(TDisplayPageVariant variant) {
    switch (variant) {
        case TDisplayPageVariant::Normal:
            return NormalDparaFields();
        case TDisplayPageVariant::HighRefresh:
            return HighRefreshDparaFields();
        case TDisplayPageVariant::Silan:
            return SilanDparaFields();
        case TDisplayPageVariant::None:
            break;
    }
    // Without a page variant there are no fields, and so no field rows.
    return {};
}

std::string GammaFileError(const cfg::TCustomGammaError& e) {
    switch (e.fault) {
        case cfg::TCustomGammaFault::NotANumber:
            return Format(win::_("Line %s: a value is not a whole number."), {std::to_string(e.line)});
        case cfg::TCustomGammaFault::OutOfRange:
            return Format(win::_("Line %s: a value lies outside 0 to 65535."), {std::to_string(e.line)});
        case cfg::TCustomGammaFault::ValueCount:
            return Format(win::_("Line %s: a line holds one value or three values \"r,g,b\"."),
                          {std::to_string(e.line)});
        case cfg::TCustomGammaFault::TooFewLines:
        case cfg::TCustomGammaFault::TooManyLines:
            return win::_("A gamma curve file holds 256 lines, one for each input level.");
        case cfg::TCustomGammaFault::TooLarge:
            return win::_("The file is too large for a gamma curve.");
        case cfg::TCustomGammaFault::Unreadable:
            // Leaves the switch for the general text below, which names no line.
            break;
    }
    return win::_("The file could not be read.");
}

// Outside the PWM display mode the send computes the high-refresh minimum OE width, scan number and
// scene time from the gray table.
bool TimingComputed(const cfg::TRxc_DPARA& d) {
    return d.Display_Mode_HR != cfg::Display_PWM_HR;
}

// Both settings are tested because Rebuild merely disables the Gamma_Ad_Type row under another
// gamma type; its value alone doesn't tell whether the custom curve is in use.
bool UsesCustomGamma(const cfg::TRxc_DPARA& d) {
    return d.Gamma_Type == cfg::GammaType_Advanced && d.Gamma_Ad_Type == cfg::GammaAd_Custom;
}

}  // namespace

// Chooses the page from the transmitter's refresh setting first and, for high refresh, from the
// "Silan" attribute of the screen's chip. Values other than 0 and 1 in either place give None, so
// an unknown kind gets no page instead of the wrong one.
TDisplayPageVariant DisplayPageVariant(const cfg::TTx& tx, int screenIndex) {
    if (tx.Rxc_HighRefresh == 0) return TDisplayPageVariant::Normal;
    if (tx.Rxc_HighRefresh != 1) return TDisplayPageVariant::None;
    // Without a valid screen there is no chip to ask, so the general high-refresh page is used.
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return TDisplayPageVariant::HighRefresh;
    const cfg::TScreen& screen = tx.GetScreen(screenIndex);
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const cfg::TChipMatch match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    switch (cfg::ReadXmlIntAttr(match.chip, "Silan", 0)) {
        case 0:
            return TDisplayPageVariant::HighRefresh;
        case 1:
            return TDisplayPageVariant::Silan;
        default:
            return TDisplayPageVariant::None;
    }
}

// The variant and its fields are set once here; Fill changes the screen but not the kind of page.
TDisplayPagePresenter::TDisplayPagePresenter(api::LibraryState& state, TDisplayPageVariant variant)
    : state_(state),
      variant_(variant),
      fields_(FieldsOf(variant)),
      send_(state, {cfg::SendType_Rxc_DPARAS, cfg::SendType_DPARA_RamToFlash,
                    win::N_("Send display parameters"), win::N_("Save display parameters")}) {}

// Looks the screen up again on each call, so a screen removed since Fill gives null and not a
// stale pointer.
cfg::TScreen* TDisplayPagePresenter::ScreenPtr() const {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount()) return nullptr;
    return &state_.tx->GetScreen(screen_);
}

cfg::TRxc_DPARA* TDisplayPagePresenter::Dpara() {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount()) return nullptr;
    return &state_.tx->GetScreen(screen_).DPara();
}

const cfg::TRxc_DPARA* TDisplayPagePresenter::Dpara() const {
    const cfg::TScreen* screen = ScreenPtr();
    return screen != nullptr ? &screen->DPara() : nullptr;
}

// Null on the Normal page even if the parameters hold a model. The model stays owned by Pwm_HR, so
// the pointer must not be kept across a change of it.
cfg::TPersistent* TDisplayPagePresenter::RegisterModel() const {
    if (variant_ == TDisplayPageVariant::Normal) return nullptr;
    const cfg::TRxc_DPARA* d = Dpara();
    return d != nullptr ? d->Pwm_HR.get() : nullptr;
}

// An index out of range becomes -1, which leaves the page without rows. The returned reference is
// to rows_, which each later Rebuild replaces.
const std::vector<TEditRow>& TDisplayPagePresenter::Fill(int screenIndex) {
    screen_ = screenIndex >= 0 && screenIndex < state_.tx->ScreenCount() ? screenIndex : -1;
    notSent_ = false;
    registers_.clear();
    // The Silan page's fields carry the mode-17 model's state; the other models list their members.
    if (variant_ != TDisplayPageVariant::Silan) {
        // The members must be listed before Rebuild, which makes one row for each entry of
        // registers_.
        if (cfg::TPersistent* model = RegisterModel()) registers_ = ListRegisterMembers(*model);
    }
    Rebuild();
    return rows_;
}

// Does nothing without a screen or scan library, in PWM display mode, where these values are the
// user's own, or when the library has no scan for the screen.
void TDisplayPagePresenter::ComputeHighRefreshTiming() {
    cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr || !TimingComputed(screen->DPara()) || !state_.scanLibrary) return;
    // The lookup gets copies, so the screen's own scan, configuration number and route sequence
    // can't change through it.
    std::uint32_t scanCount = screen->Scan;
    std::uint32_t confNum = screen->Conf_Num;
    std::uint32_t routeSeq = screen->RouteSeq;
    cfg::ScanJson scan;
    if (!cfg::GetLibraryScan(screen->ModuleType, scanCount, confNum, scan, *state_.scanLibrary, routeSeq))
        return;
    // The values the send computes, shown before it.
    try {
        cfg::CalcHighRefreshParams(*state_.tx, screen->DPara(), screen_, scan);
    } catch (const std::exception&) {
        // A scan the computation cannot take leaves the values as they were; the send reports it.
    }
}

// Returns the recommended minimum and its upper limit, worked out afresh from the screen's width
// and parameters and the scan's fold number; 0 and 0 without a screen.
std::pair<std::uint32_t, std::uint32_t> TDisplayPagePresenter::RecommendedOE() const {
    cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr) return {0, 0};
    std::int64_t foldNum = 1;  // when the library has no scan for the screen
    if (state_.scanLibrary) {
        std::uint32_t scanCount = screen->Scan;
        std::uint32_t confNum = screen->Conf_Num;
        std::uint32_t routeSeq = screen->RouteSeq;
        cfg::ScanJson scan;
        if (cfg::GetLibraryScan(screen->ModuleType, scanCount, confNum, scan, *state_.scanLibrary,
                                routeSeq)) {
            const cfg::ScanJson& parameters = cfg::ModuleParameters(scan);
            // A missing or non-integer Fold_Num leaves the fold number at 1.
            if (parameters.contains("Fold_Num") && parameters["Fold_Num"].is_number_integer())
                foldNum = parameters["Fold_Num"].get<std::int64_t>();
        }
    }
    const cfg::OEMinRecommendation oe =
        cfg::CalcOEMin(screen->GetMaxWidth(), screen->DPara().OE_Min_Mode, foldNum, screen->DPara());
    return {oe.oeMin, oe.upper};
}

// Works in three steps whose order matters: computed values are written into the parameters, rows
// are made from those parameters, and refused input is laid over the new rows.
void TDisplayPagePresenter::Rebuild() {
    // Keeps what the user typed into rows that refused it.
    std::vector<TEditRow> previous = std::move(rows_);
    rows_.clear();
    cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return;
    // With the automatic minimum on, the recommendation replaces the stored values here, before
    // the rows and their ranges read them.
    if (variant_ == TDisplayPageVariant::Normal && d->OE_Min_Auto) {
        const auto [oeMin, upper] = RecommendedOE();
        d->OE_Min = static_cast<std::uint16_t>(oeMin);
        d->OE_Min_Max = static_cast<std::uint16_t>(upper);
    }
    if (variant_ != TDisplayPageVariant::Normal) ComputeHighRefreshTiming();
    for (const TDparaField& f : fields_) {
        TEditRow row;
        row.key = f.key;
        row.caption = win::_(f.caption.c_str());
        row.kind = f.kind;
        std::tie(row.min, row.max) = f.range(*d);
        const std::int64_t value = f.get(*d);
        row.text = f.text ? f.text(*d) : std::to_string(value);
        // Text rows are for display only; Take refuses them as well.
        row.enabled = f.kind != TFieldKind::Text;
        for (std::size_t i = 0; i < f.choices.size(); ++i) {
            row.choiceCaptions.push_back(win::_(f.choices[i].caption.c_str()));
            row.choiceValues.push_back(f.choices[i].value);
            // If no choice has the stored value, the row keeps its default choice.
            if (f.choices[i].value == value) row.choice = static_cast<int>(i);
        }
        if (f.key == "OE_Min") row.enabled = !d->OE_Min_Auto;
        // The gamma value makes the tables of the normal gamma; the advanced gamma's preset or curve
        // replaces it.
        if (f.key == "GAMMA_R") row.enabled = d->Gamma_Type == cfg::GammaType_Normal;
        if (f.key == "Gamma_Ad_Type") row.enabled = d->Gamma_Type == cfg::GammaType_Advanced;
        // Editable only in PWM display mode; in the others ComputeHighRefreshTiming would
        // overwrite the entry at the next rebuild.
        if (f.key == "OE_Min_HR") row.enabled = !TimingComputed(*d);
        rows_.push_back(std::move(row));
    }
    if (cfg::TPersistent* model = RegisterModel()) {
        for (TRegisterMember& m : registers_) {
            // Read again from the model, because its values may have changed since Fill listed
            // them, for example through LoadChipDefaults.
            if (m.kind != TRegisterMember::Kind::Text) {
                if (const auto v = RegisterMemberValue(*model, m.key)) m.value = *v;
            }
            TEditRow row;
            // The prefix keeps a register member apart from a field of the same name; Take strips
            // it again to find the member.
            row.key = kRegisterKeyPrefix + m.key;
            row.caption = m.key;
            row.kind = m.kind == TRegisterMember::Kind::Flag   ? TFieldKind::Flag
                       : m.kind == TRegisterMember::Kind::Text ? TFieldKind::Text
                                                               : TFieldKind::Number;
            row.max = m.max;
            row.text = m.kind == TRegisterMember::Kind::Text ? m.text : std::to_string(m.value);
            row.enabled = m.editable;
            rows_.push_back(std::move(row));
        }
    }
    // Runs last so that the refused text wins over the stored value. A row that is no longer there
    // loses its text and error.
    for (const TEditRow& old : previous) {
        if (old.error.empty()) continue;
        if (TEditRow* row = Row(old.key)) {
            row->text = old.text;
            row->error = old.error;
        }
    }
}

// The pointer is good only until the next Rebuild, which replaces the rows.
TEditRow* TDisplayPagePresenter::Row(const std::string& key) {
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const TEditRow& r) { return r.key == key; });
    return it != rows_.end() ? &*it : nullptr;
}

// The common path of both edit methods. Say a row allows 1 to 10 and gets 12: the row shows 12
// with an error, the parameter keeps its old value and the result is false. Disabled rows and text
// rows are refused without an error.
bool TDisplayPagePresenter::Take(const std::string& key, std::int64_t value, const std::string& text) {
    TEditRow* row = Row(key);
    cfg::TRxc_DPARA* d = Dpara();
    if (row == nullptr || d == nullptr || !row->enabled || row->kind == TFieldKind::Text) return false;
    bool inRange = value >= row->min && value <= row->max;
    // A choice must be one of the listed values, since the list may have gaps: with choices 0, 1
    // and 4, a 3 lies between the limits and is still refused.
    if (row->kind == TFieldKind::Choice)
        inRange =
            std::find(row->choiceValues.begin(), row->choiceValues.end(), value) != row->choiceValues.end();
    if (!inRange) {
        row->text = text;
        row->error = RangeError(row->caption, row->min, row->max);
        return false;
    }
    // Must be cleared before Rebuild, which would otherwise carry the old refused text over the
    // value just accepted.
    row->error.clear();
    const auto f =
        std::find_if(fields_.begin(), fields_.end(), [&](const TDparaField& x) { return x.key == key; });
    if (f != fields_.end()) {
        // A field without a setter can be shown but not changed.
        if (!f->set) return false;
        f->set(*d, value);
    } else if (key.starts_with(kRegisterKeyPrefix)) {
        const std::string member = key.substr(std::string(kRegisterKeyPrefix).size());
        const auto it = std::find_if(registers_.begin(), registers_.end(),
                                     [&](const TRegisterMember& m) { return m.key == member; });
        if (it == registers_.end() || !SetRegisterMember(*RegisterModel(), *it, value)) return false;
    } else {
        return false;
    }
    // Set only once the value has been stored, so a refused edit doesn't mark the page as changed.
    notSent_ = true;
    // Replaces the rows, so the row pointer taken above is invalid from here on.
    Rebuild();
    return true;
}

bool TDisplayPagePresenter::Edit(const std::string& key, const std::string& text) {
    TEditRow* row = Row(key);
    if (row == nullptr) return false;
    const auto value = ParseInteger(text);
    if (!value) {
        // Keeps what was typed and leaves the parameter alone; the error blocks Send until the row
        // accepts a value.
        row->text = text;
        row->error = Format(win::_("%s must be a whole number."), {row->caption});
        return false;
    }
    return Take(key, *value, text);
}

bool TDisplayPagePresenter::EditValue(const std::string& key, std::int64_t value) {
    return Take(key, value, std::to_string(value));
}

// The curves are filled in even when the custom gamma is not active; the active flag tells the
// caller which case it is. Without a screen the view stays at its defaults.
TCustomGammaView TDisplayPagePresenter::CustomGamma() const {
    TCustomGammaView view;
    const cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return view;
    view.active = UsesCustomGamma(*d);
    view.file = d->GAMMA_Custom_File;
    view.curve = {d->Custom_GAMR, d->Custom_GAMG, d->Custom_GAMB};
    return view;
}

// Returns nullopt on success and otherwise the message to show.
std::optional<std::string> TDisplayPagePresenter::LoadCustomGamma(const std::filesystem::path& path) {
    cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return win::_("No screen is chosen.");
    if (!UsesCustomGamma(*d))
        return win::_("A custom gamma curve is loaded with the advanced gamma and its custom curve chosen.");
    // The whole file is read and checked before any parameter is touched, so a failed load leaves
    // the previous curve and file name in place.
    const cfg::TCustomGammaResult result = cfg::ReadCustomGammaFile(path);
    if (const auto* error = std::get_if<cfg::TCustomGammaError>(&result))
        return Format(win::_("The gamma curve of %s was not loaded: %s"),
                      {path.filename().string(), GammaFileError(*error)});
    const auto& curve = std::get<cfg::TCustomGammaCurve>(result);
    d->Custom_GAMR = curve.red;
    d->Custom_GAMG = curve.green;
    d->Custom_GAMB = curve.blue;
    d->GAMMA_Custom_File = path.string();
    notSent_ = true;
    Rebuild();
    return std::nullopt;
}

std::optional<std::string> TDisplayPagePresenter::SaveCustomGamma(const std::filesystem::path& path) {
    cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return win::_("No screen is chosen.");
    // An error code converts to true only on failure, so this branch is the failed write and the
    // file name below is kept for a success alone.
    if (const std::error_code error =
            cfg::WriteCustomGammaFile(path, {d->Custom_GAMR, d->Custom_GAMG, d->Custom_GAMB}))
        return Format(win::_("The gamma curve was not saved to %s: %s"), {path.string(), error.message()});
    // Only the remembered file name changes, not the curve, so the page is not marked as unsent.
    d->GAMMA_Custom_File = path.string();
    Rebuild();
    return std::nullopt;
}

// Requires the mode-17 model itself as well as the Silan page; LoadChipDefaults relies on this
// test for its static_cast.
bool TDisplayPagePresenter::HasChipDefaults() const {
    const cfg::TRxc_DPARA* d = Dpara();
    return variant_ == TDisplayPageVariant::Silan && d != nullptr &&
           dynamic_cast<const cfg::TPWM_Mode17Class*>(d->Pwm_HR.get()) != nullptr;
}

// Returns nullopt on success. LoadChipDefaults uses it to create the screen's file, and Send runs
// it before queueing, so the files on disk match the screen being sent.
std::optional<std::string> TDisplayPagePresenter::RefreshSilanState() {
    cfg::TScreen* screen = ScreenPtr();
    auto* model =
        screen != nullptr ? dynamic_cast<cfg::TPWM_Mode17Class*>(screen->DPara().Pwm_HR.get()) : nullptr;
    if (model == nullptr) return win::_("The screen has no Silan driver chip.");
    // Stands in when the environment has no prompter, so the scan settings always get a valid one.
    api::NoUserPrompter silent;
    win::Prompter& prompter = state_.environment.prompter ? *state_.environment.prompter : silent;
    try {
        // Creates the folder if needed before the files are written; an existing folder is no
        // error.
        std::filesystem::create_directories(state_.paths.ConfigFolder);
        // The support library holds one chip state for the whole process, the last screen's loaded:
        // this screen's is loaded anew from its own parameter file (the chip's factory parameters
        // when it has none), set to its scan and kept in its file, and the transfer files the cards
        // are sent are written from it.
        model->Init_PWM_Mode17_Info(model->SilanFile);
        // Must follow the load, which would replace these settings, and precede the save, which
        // stores them.
        cfg::ApplySilanScanSettings(model->FactoryChipID, model->FactoryDecode, screen->Scan, prompter);
        cfg::SaveSilanParamFile(model->SilanFile);
        cfg::WriteSilanBitTable(screen->DPara());
    } catch (const std::exception& e) {
        return win::_("The Silan data files could not be written: ") + e.what();
    }
    return std::nullopt;
}

// Replaces the screen's Silan parameters with the chip's defaults in memory and on disk; sending
// them is left to the user. A null prompter skips the confirmation.
TChipDefaultsOutcome TDisplayPagePresenter::LoadChipDefaults(win::Prompter* prompter) {
    if (!HasChipDefaults())
        return {TChipDefaultsResult::NoChip, win::_("The screen has no Silan driver chip.")};
    cfg::TScreen& screen = *ScreenPtr();
    cfg::TRxc_DPARA& d = screen.DPara();
    auto& model = static_cast<cfg::TPWM_Mode17Class&>(*d.Pwm_HR);
    if (prompter != nullptr &&
        !prompter->Confirm(win::_("Load the driver chip's default parameters? The screen's own Silan "
                                  "parameters are replaced."),
                           win::_("Prompt")))
        return {TChipDefaultsResult::Declined, {}};
    // Without its own file the model loads the chip's factory parameters for the screen's decoder
    // and keeps them as the screen's file.
    if (!model.SilanFile.empty()) {
        std::error_code ec;
        // Must happen before RefreshSilanState, which would otherwise load the old parameters
        // again. A file that doesn't exist sets no error, so only a real failure to delete stops
        // here.
        std::filesystem::remove(state_.paths.ConfigFolder / model.SilanFile, ec);
        if (ec)
            return {TChipDefaultsResult::Failed,
                    Format(win::_("The Silan parameter file %s could not be replaced: %s"),
                           {model.SilanFile, ec.message()})};
    }
    // A model made afresh sets the chip's shift clock in the display parameters and carries its
    // gamma-table mode.
    const cfg::TPWM_Mode17Class fresh(screen, d, model.m_ChipTypeNode(), model.FMax_ChnCount());
    model.GammaMode = fresh.GammaMode;
    // Set before the refresh because the parameters have already changed by now, even if writing
    // the files fails.
    notSent_ = true;
    const std::optional<std::string> error = RefreshSilanState();
    // Runs before the error is returned, so the rows show the changed parameters in both cases.
    Rebuild();
    if (error) return {TChipDefaultsResult::Failed, *error};
    return {TChipDefaultsResult::Loaded,
            win::_("The driver chip's default parameters were loaded; send them to the receiver cards.")};
}

// Builds read-only pairs of caption and value, computed on each call. Normal pages return early;
// the rest of the method is for the high-refresh kinds.
std::vector<std::pair<std::string, std::string>> TDisplayPagePresenter::Derived() const {
    std::vector<std::pair<std::string, std::string>> out;
    const cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return out;
    const cfg::TScreen& screen = *ScreenPtr();
    // Fetched once, up front: the helper takes the catalogue lock and releases it before
    // returning.
    const std::optional<std::int64_t> chipGray = ChipGrayScale(screen);
    if (UsesCustomGamma(*d)) {
        out.emplace_back(win::_("Custom gamma file"),
                         d->GAMMA_Custom_File.empty()
                             ? win::_("None loaded")
                             : std::filesystem::path(d->GAMMA_Custom_File).filename().string());
        // The cards and the screen configuration take the red curve alone.
        if (d->Custom_GAMG != d->Custom_GAMR || d->Custom_GAMB != d->Custom_GAMR)
            out.emplace_back(win::_("Custom gamma"), win::_("The red curve is sent for all three colours."));
    }
    if (variant_ == TDisplayPageVariant::Normal) {
        const auto [oeMin, upper] = RecommendedOE();
        out.emplace_back(win::_("Recommended minimum OE width"), std::to_string(oeMin));
        out.emplace_back(win::_("Minimum OE range"),
                         std::to_string(d->OE_Min_Min) + " - " + std::to_string(upper));
        out.emplace_back(win::_("Shift clock divider"), std::to_string(d->Freq));
        out.emplace_back(win::_("Gray levels"), Levels(d->Gray_Scale));
        out.emplace_back(win::_("Chip gray scale"), chipGray ? Levels(*chipGray) : win::_("Free"));
        if (chipGray && *chipGray != d->Gray_Scale)
            out.emplace_back(win::_("Note"), win::_("The chip sets its own gray scale."));
        return out;
    }
    // Starts from the page's own value, and the call can change only this local copy, so the
    // page's gray scale and the one sent are listed separately and may differ.
    std::uint8_t sent = d->Gray_Scale_HR;
    link::GetPwmGrayScaleHR(*d, sent);
    out.emplace_back(win::_("Shift clock divider"), std::to_string(d->Freq_HR));
    out.emplace_back(win::_("Gray levels"), Levels(d->Gray_Scale_HR));
    out.emplace_back(win::_("Gray scale sent to the cards"), Levels(sent));
    // The register model's gray scale takes precedence; the chip's is listed only when the model
    // gives none.
    if (const auto model = link::ModelGrayScale(d->Pwm_HR.get()))
        out.emplace_back(win::_("Register model gray scale"), std::to_string(*model) + win::_(" bits"));
    else if (chipGray)
        out.emplace_back(win::_("Chip gray scale"), Levels(*chipGray));
    if (const auto* model = dynamic_cast<const cfg::TPWM_Model*>(d->Pwm_HR.get()))
        out.emplace_back(win::_("Register mode"), std::to_string(model->Mode()));
    return out;
}

TChangeState TDisplayPagePresenter::ChangeState() const {
    // An unsent edit outranks an unsaved block: after send, edit, the page reads NotSent even
    // though the earlier values still await saving.
    if (notSent_) return TChangeState::NotSent;
    if (state_.blockWritten.Get(link::Flag_DPARA)) return TChangeState::NotSaved;
    return TChangeState::Unchanged;
}

std::string TDisplayPagePresenter::ChangeStateText() const {
    switch (ChangeState()) {
        case TChangeState::NotSent:
            return win::_("Changed, not sent to the receiver cards");
        case TChangeState::NotSaved:
            return win::_("Sent, not saved to the receiver cards' flash");
        case TChangeState::Unchanged:
            break;
    }
    return {};
}

// Checks from cheap to costly and queues last: a screen, no refused rows, values in range, Silan
// files written. With save set, the request is queued as a save.
TSendOutcome TDisplayPagePresenter::Send(win::WindowHandle wnd, bool save) {
    const cfg::TRxc_DPARA* d = Dpara();
    if (d == nullptr) return {TSendResult::NoScreen, {}};
    for (const TEditRow& row : rows_) {
        if (!row.error.empty()) return {TSendResult::Refused, row.error};
    }
    // Checked again although Take checked each edit, because a range is computed from the current
    // parameters: changing one value can leave another, accepted earlier, outside its new limits.
    for (const TDparaField& f : fields_) {
        if (f.kind == TFieldKind::Text) continue;
        const auto [lo, hi] = f.range(*d);
        const std::int64_t v = f.get(*d);
        if (v < lo || v > hi) return {TSendResult::Refused, RangeError(win::_(f.caption.c_str()), lo, hi)};
    }
    if (variant_ == TDisplayPageVariant::Silan) {
        if (const auto error = RefreshSilanState()) return {TSendResult::Refused, *error};
    }
    // A busy link leaves notSent_ set, so the changes still count as unsent and the user can try
    // again.
    if (!send_.Queue(wnd, screen_, save, link::TScreenSendRequest{})) return {TSendResult::Busy, {}};
    // Cleared once the request is queued, not when the cards confirm it; the outcome arrives later
    // through TakeStatus.
    notSent_ = false;
    return {TSendResult::Queued, {}};
}

std::optional<std::string> TDisplayPagePresenter::TakeStatus(win::LParam id) {
    return send_.TakeStatus(id);
}

// Only unsent edits hold the user back. A page that is sent but not saved may be left without a
// question, as may any page when there is no prompter.
bool TDisplayPagePresenter::CanLeave(win::WindowHandle wnd, win::Prompter* prompter) {
    if (ChangeState() != TChangeState::NotSent || prompter == nullptr) return true;
    switch (prompter->Ask({win::_("Display parameters have been modified, send to receiver card?"),
                           win::_("Prompt"), win::PromptButtons::YesNoCancel, win::PromptIcon::Question})) {
        case win::PromptResult::Yes: {
            // Once the send is on its way the operator goes where they clicked; its report comes to
            // the status line.
            const TSendOutcome outcome = Send(wnd, false);
            if (outcome.result == TSendResult::Queued) return true;
            // Only a refusal has a message to show; in the busy case the page simply stays open.
            if (outcome.result == TSendResult::Refused) prompter->Warn(outcome.message, win::_("Prompt"));
            return false;
        }
        case win::PromptResult::No:
            // Drops the mark only: the edited values stay in the screen's parameters.
            notSent_ = false;
            return true;
        // Cancel, or any other answer, keeps the page open with its edits still marked as unsent.
        default:
            return false;
    }
}

}  // namespace kav::cfgwin
