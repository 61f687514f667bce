#pragma once
// EDID limits of the inputs: when the user leaves a width or height edit of an EDID sheet, the entry
// is forced into the model's limits for that input kind: the edited dimension is clamped, the frame
// rate of its resolution band is taken and the other dimension is bounded by the input's pixel clock.
// The results go back into the sheet's edits and into the working copy of the current device, from
// where the sheet's "Send" button sends them. Console thread only.
#include <cstdint>
#include <optional>
#include <span>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// The digital inputs with EDID settings, numbered by their source codes on the all-inputs sheet.
enum class QIVEdidInput : uint8_t {
    DP1 = 0,
    DP2 = 1,
    HDMI1 = 2,
    HDMI2 = 3,
    DVI1 = 4,
    DVI2 = 5,
};
inline constexpr QIVEdidInput kQIVEdidInputs[] = {QIVEdidInput::DP1,   QIVEdidInput::DP2,
                                                  QIVEdidInput::HDMI1, QIVEdidInput::HDMI2,
                                                  QIVEdidInput::DVI1,  QIVEdidInput::DVI2};

// The dimension the user edited.
enum class QIVEdidDimension : uint8_t {
    Width,
    Height,
};

// The three edits of an EDID sheet.
struct TQIVEdidEntry {
    int64_t width = 0;
    int64_t height = 0;
    int64_t freq = 0;

    bool operator==(const TQIVEdidEntry&) const = default;
};

// Clamps an entry for inputs of connector kind `kind` (bit `kind` of EDID_Type) after the user edited
// `edited`, by the first EDID group of `groups` for that kind. Without such a group the entry is
// returned as it is; a group whose frequency bands hold neither the width nor the height keeps the
// frequency and bounds the other dimension by the group's own maximum.
TQIVEdidEntry ClampEdidEntry(std::span<const tag_QIVRangeEDID> groups, uint16_t kind, QIVEdidDimension edited,
                             TQIVEdidEntry entry);

// The connector kind of an input sheet (DP 0, HDMI 1, DVI 2), whatever the model's source table.
uint16_t EdidInputKind(QIVEdidInput input);

// The input's three EDID fields of a device record.
TQIVEdidEntry StoredEdid(const cfg::TQIV_para& para, QIVEdidInput input);
// Stores an entry into the input's three fields; values beyond 0..65535 are held at the nearer end.
void StoreEdid(cfg::TQIV_para& para, QIVEdidInput input, const TQIVEdidEntry& entry);

// The clamp of one input sheet: clamps the entry by the profile's EDID groups, stores it into the
// working copy and returns it for the sheet's edits.
TQIVEdidEntry ClampEdidInput(const tag_QIVRange& profile, QIVEdidInput input, QIVEdidDimension edited,
                             TQIVEdidEntry entry, cfg::TQIV_para& working);

// The clamp of the all-inputs sheet, whose source combo shows the `comboIndex`-th source with EDID
// settings: clamps by that source's connector kind and stores into that input's fields (a source
// that is no EDID input stores nothing). Nothing when the combo names no such source.
std::optional<TQIVEdidEntry> ClampEdidAll(const tag_QIVRange& profile, int32_t comboIndex,
                                          QIVEdidDimension edited, TQIVEdidEntry entry,
                                          cfg::TQIV_para& working);

// Edit ranges of the all-inputs sheet for the source at `position` of the model's source list.
struct TQIVEdidRanges {
    uint16_t wMin = 0, wMax = 0;
    uint16_t hMin = 0, hMax = 0;
    uint16_t freqMin = 0, freqMax = 0;

    bool operator==(const TQIVEdidRanges&) const = default;
};
// The last EDID group for the source's connector kind decides; nothing when no group serves it or the
// position is beyond the source list.
std::optional<TQIVEdidRanges> EdidAllEditRanges(const tag_QIVRange& profile, uint16_t position);

// Edit ranges of an input's own sheet: those of the group its clamps go by (the first for its
// connector kind); nothing when no group serves it.
std::optional<TQIVEdidRanges> EdidInputEditRanges(const tag_QIVRange& profile, QIVEdidInput input);

}  // namespace kav::vp
