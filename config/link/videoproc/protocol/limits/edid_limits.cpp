/*
 * Forces an edited EDID width or height into the limits of the model's profile and moves the
 * result to and from a device record. ClampEdidEntry holds all of the arithmetic; the single-input
 * and all-inputs clamps only find the connector kind, call it and store the outcome in the working
 * record. The edit ranges come from the same groups, matched by the same kind bit. No state is
 * kept between calls.
 */
#include "config/link/videoproc/protocol/limits/edid_limits.h"

#include <algorithm>
#include <limits>

#include "config/link/videoproc/protocol/limits/pixel_clock.h"
#include "config/link/videoproc/protocol/profile/qiv_source_table.h"
#include "config/model/qiv/qiv_helpers.h"

namespace kav::vp {

namespace {

// Bits of EDID_Type that can name a connector kind.
constexpr uint16_t kKindBits = 16;

// Kind 2 tests mask 4. The range check comes first because shifting by the width of the operand or
// more is undefined.
bool Serves(const tag_QIVRangeEDID& group, uint16_t kind) {
    return kind < kKindBits && ((group.EDID_Type >> kind) & 1u) != 0;
}

// Both ends count as inside; a range whose low end exceeds its high end matches nothing.
bool Within(int64_t value, uint16_t low, uint16_t high) {
    return value >= low && value <= high;
}

// Clamping before the cast turns 70000 into 65535, where a bare cast would give 4464; negative
// values become 0.
uint16_t Saturate16(int64_t value) {
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

// Member pointers let reading and storing share one mapping from input to fields, so the two
// cannot drift apart.
struct EdidFields {
    uint16_t cfg::TQIV_para::*width;
    uint16_t cfg::TQIV_para::*height;
    uint16_t cfg::TQIV_para::*freq;
};

TQIVEdidRanges RangesOf(const tag_QIVRangeEDID& g) {
    return {g.EDID_W_Min, g.EDID_W_Max, g.EDID_H_Min, g.EDID_H_Max, g.EDID_Freq_Min, g.EDID_Freq_Max};
}

EdidFields FieldsOf(QIVEdidInput input) {
    using P = cfg::TQIV_para;
    switch (input) {
        case QIVEdidInput::DP1:
            return {&P::DP1_EDID_W, &P::DP1_EDID_H, &P::DP1_EDID_Freq};
        case QIVEdidInput::DP2:
            return {&P::DP2_EDID_W, &P::DP2_EDID_H, &P::DP2_EDID_Freq};
        case QIVEdidInput::HDMI1:
            return {&P::HDMI1_EDID_W, &P::HDMI1_EDID_H, &P::HDMI1_EDID_Freq};
        case QIVEdidInput::HDMI2:
            return {&P::HDMI2_EDID_W, &P::HDMI2_EDID_H, &P::HDMI2_EDID_Freq};
        case QIVEdidInput::DVI1:
            return {&P::DVI1_EDID_W, &P::DVI1_EDID_H, &P::DVI1_EDID_Freq};
        // DVI2 leaves the switch for the final return, which gives every path a value.
        case QIVEdidInput::DVI2:
            break;
    }
    return {&P::DVI2_EDID_W, &P::DVI2_EDID_H, &P::DVI2_EDID_Freq};
}

}  // namespace

TQIVEdidEntry ClampEdidEntry(std::span<const tag_QIVRangeEDID> groups, uint16_t kind, QIVEdidDimension edited,
                             TQIVEdidEntry entry) {
    // The first matching group wins, so the order of the groups in the profile matters.
    auto it = std::ranges::find_if(groups, [kind](const tag_QIVRangeEDID& g) { return Serves(g, kind); });
    if (it == groups.end()) return entry;
    const tag_QIVRangeEDID& e = *it;
    const bool byWidth = edited == QIVEdidDimension::Width;

    // The edited dimension within the group's range.
    int64_t& own = byWidth ? entry.width : entry.height;
    int64_t& other = byWidth ? entry.height : entry.width;
    const uint16_t ownMax = byWidth ? e.EDID_W_Max : e.EDID_H_Max;
    const uint16_t ownMin = byWidth ? e.EDID_W_Min : e.EDID_H_Min;
    // The minimum is applied last and so prevails if a group's minimum exceeds its maximum.
    if (own > ownMax) own = ownMax;
    if (own < ownMin) own = ownMin;

    // The frame rate of the resolution band, and the band's bound of the other dimension.
    int64_t bound = byWidth ? e.EDID_H_Max : e.EDID_W_Max;
    if (e.EDID_RangeLevel.empty()) {
        entry.freq = e.EDID_Freq_Max;
    } else {
        // The first band holding either dimension is taken. The edited one is already clamped
        // here, while the other is still as entered, so it can select a band by its old value.
        auto level = std::ranges::find_if(e.EDID_RangeLevel, [&entry](const tag_RangeEDIDLevel& l) {
            return Within(entry.width, l.EDID_Level_W_Min, l.EDID_Level_W_Max) ||
                   Within(entry.height, l.EDID_Level_H_Min, l.EDID_Level_H_Max);
        });
        if (level != e.EDID_RangeLevel.end()) {
            entry.freq = level->EDID_Level_Freq;
            bound = byWidth ? level->EDID_Level_H_Max : level->EDID_Level_W_Max;
        }
    }

    // The pixel clock bounds the other dimension at that rate.
    int64_t limit = bound;
    // The clock is consulted only with a positive size and rate. Its result replaces the bound
    // only when it is present, not negative and no larger: with a bound of 2160, a result of 1080
    // gives 1080, while 4000 leaves 2160.
    if (own > 0 && entry.freq > 0) {
        std::optional<int64_t> clock =
            byWidth ? PixelClockBound(e.EDID_ResoFull, own, e.EDID_HTotal, entry.freq, e.EDID_VTotal)
                    : PixelClockBound(e.EDID_ResoFull, own, e.EDID_VTotal, entry.freq, e.EDID_HTotal);
        if (clock && *clock >= 0 && *clock <= bound) limit = *clock;
    }
    const uint16_t otherMin = byWidth ? e.EDID_H_Min : e.EDID_W_Min;
    // The group's minimum outranks the clock: a limit of 500 with a minimum of 600 becomes 600.
    // The other dimension is then only ever lowered to the limit.
    if (limit < otherMin) limit = otherMin;
    if (other > limit) other = limit;
    return entry;
}

uint16_t EdidInputKind(QIVEdidInput input) {
    // The enum value serves as the table index, so the numbering of QIVEdidInput has to agree with
    // the order of that table.
    return static_cast<uint16_t>(QIVSourceTable(1)[static_cast<size_t>(input)].sourceImagenum);
}

TQIVEdidEntry StoredEdid(const cfg::TQIV_para& para, QIVEdidInput input) {
    const EdidFields f = FieldsOf(input);
    return {para.*f.width, para.*f.height, para.*f.freq};
}

void StoreEdid(cfg::TQIV_para& para, QIVEdidInput input, const TQIVEdidEntry& entry) {
    const EdidFields f = FieldsOf(input);
    para.*f.width = Saturate16(entry.width);
    para.*f.height = Saturate16(entry.height);
    para.*f.freq = Saturate16(entry.freq);
}

TQIVEdidEntry ClampEdidInput(const tag_QIVRange& profile, QIVEdidInput input, QIVEdidDimension edited,
                             TQIVEdidEntry entry, cfg::TQIV_para& working) {
    // The entry is replaced before it is stored, so the working copy and the sheet get the same
    // values, except where storing saturates to 16 bits.
    entry = ClampEdidEntry(profile.Range_EDID, EdidInputKind(input), edited, entry);
    StoreEdid(working, input, entry);
    return entry;
}

std::optional<TQIVEdidEntry> ClampEdidAll(const tag_QIVRange& profile, int32_t comboIndex,
                                          QIVEdidDimension edited, TQIVEdidEntry entry,
                                          cfg::TQIV_para& working) {
    uint16_t code = 0;
    int32_t slot = 0;
    // The lookup yields two things with separate uses: the slot finds the connector kind for the
    // clamp, and the code finds the fields to store into.
    if (!cfg::FindNthEnabledSource(comboIndex, profile.Range_EDID_Source, profile.Source_Array, code, slot)) {
        return std::nullopt;
    }
    // A negative slot turns into a huge unsigned value in the cast and is refused here too.
    if (static_cast<size_t>(slot) >= profile.Source_ImageArray.size()) return std::nullopt;
    entry = ClampEdidEntry(profile.Range_EDID, profile.Source_ImageArray[static_cast<size_t>(slot)], edited,
                           entry);
    for (QIVEdidInput input : kQIVEdidInputs) {
        // Comparing codes avoids casting an unknown one to the enum: a code of 9 matches no input,
        // so nothing is stored, yet the clamped entry is still returned.
        if (static_cast<uint16_t>(input) == code) StoreEdid(working, input, entry);
    }
    return entry;
}

std::optional<TQIVEdidRanges> EdidAllEditRanges(const tag_QIVRange& profile, uint16_t position) {
    if (position >= profile.Source_ImageArray.size()) return std::nullopt;
    const uint16_t kind = profile.Source_ImageArray[position];
    std::optional<TQIVEdidRanges> ranges;
    // There is no early exit, so later matches overwrite earlier ones: if groups 0 and 2 both
    // serve the kind, the ranges of group 2 are returned.
    for (const tag_QIVRangeEDID& g : profile.Range_EDID) {
        if (Serves(g, kind)) ranges = RangesOf(g);
    }
    return ranges;
}

std::optional<TQIVEdidRanges> EdidInputEditRanges(const tag_QIVRange& profile, QIVEdidInput input) {
    const uint16_t kind = EdidInputKind(input);
    // This must stay the same first-match search as in ClampEdidEntry, or the sheet would offer
    // ranges that its clamp does not follow.
    auto it = std::ranges::find_if(profile.Range_EDID,
                                   [kind](const tag_QIVRangeEDID& g) { return Serves(g, kind); });
    if (it == profile.Range_EDID.end()) return std::nullopt;
    return RangesOf(*it);
}

}  // namespace kav::vp
