/*
 * Turns the blocks read from a video processor into device records, and carries the processor's
 * output size over to a sending card. The three read-back functions share one path: a fresh record
 * is seeded, usually from the working copy, the block's entries are written over it, and the
 * result replaces the device record at the same index. The working copy itself is only read here.
 * Because the seed is not the previous device record, a value from an earlier block lasts only if
 * the working copy holds it too. The sending-card step works from a finished device record, so it
 * belongs after the read-back.
 */
#include "config/videoproc/ui/console/qiv_read_back.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/protocol/limits/splicing_limits.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/link/videoproc/protocol/util/resolution_text.h"
#include "config/model/screen/port_layout.h"

namespace kav::vp {
namespace {

bool HasEntry(int index, int count) {
    return index >= 0 && index < count;
}

// The first `count` entries of a block's list (the count may claim more than the list holds).
template <typename T>
std::span<const T> FirstOf(const std::vector<T>& list, std::size_t count) {
    // Taking the smaller of the two counts keeps first() within its precondition: a count of 10
    // over a list of 6 yields 6 entries, and an empty list yields an empty span.
    return std::span<const T>(list).first(std::min(count, list.size()));
}

// A read-back starts from the working copy at `index` when there is one, else from the defaults.
void StartFromWorkingCopy(const cfg::Tqiv& qiv, int index, cfg::TQIV_para& record) {
    // Without a working copy the record keeps its constructed defaults.
    if (HasEntry(index, qiv.GetQIV_fileparaCount())) record.Assign(qiv.GetQIV_filepara(index));
}

// An index outside the device list drops the record silently.
void StoreDeviceRecord(cfg::Tqiv& qiv, int index, const cfg::TQIV_para& record) {
    if (HasEntry(index, qiv.GetQIV_paraCount())) qiv.GetQIV_para(index).Assign(record);
}

bool EdidAndCropGeneration(const tag_QIVRange& profile) {
    return profile.QIV_Protocol == 1 || profile.QIV_Protocol == 2;
}

}  // namespace

void ReadQIVParameters(const tag_QIVRange& profile, const cfg::tag_QIVParameters& block, cfg::Tqiv& qiv,
                       int index, bool clear) {
    const int generation = profile.QIV_Protocol;
    // The device slot is checked before any work; the working copy has its own count and is tested
    // separately below.
    if (generation > 3 || !HasEntry(index, qiv.GetQIV_paraCount())) return;
    cfg::TQIV_para record;
    const bool haveWorking = HasEntry(index, qiv.GetQIV_fileparaCount());
    if (!clear && haveWorking) {
        record.Assign(qiv.GetQIV_filepara(index));
        if (generation == 0) {
            record.DeviceMode = 0;
            record.Win1_Type = 1;
        } else {
            // These resets come before the block's entries are applied, so they alter the seed and
            // not what the device reports.
            record.Graphic_Switch = 0;
        }
    } else if (haveWorking) {
        record.QIV_Type = qiv.GetQIV_filepara(index).QIV_Type;
        record.Address_No = qiv.GetQIV_filepara(index).Address_No;
    } else {
        // No working copy to start from: the block names the device.
        record.QIV_Type = block.QIV_Type;
        record.Address_No = block.Address_No;
    }
    // The register numbers are read by the map of the generation: 0 and 3 have their own, and the
    // remaining ones share one. A register absent from the block keeps its seeded value.
    for (const cfg::tag_QIVonePara& pair : FirstOf(block.Para, block.Paranum)) {
        if (generation == 0)
            StoreQIVParaItemProto0(pair.ord, pair.data, record);
        else if (generation == 3)
            StoreQIVParaItemProto3(pair.ord, pair.data, record);
        else
            StoreQIVParaItemProto12(pair.ord, pair.data, record);
    }
    // The sources the device says images 1 to 4 show now.
    if (block.Source.Sourcestatue) {
        // Runs after the register entries, so the reported sources win over any source they
        // stored.
        record.Win1_Source = block.Source.Win1_Source;
        record.Win2_Source = block.Source.Win2_Source;
        record.Win3_Source = block.Source.Win3_Source;
        record.Win4_Source = block.Source.Win4_Source;
    }
    if (generation >= 1) {
        if (profile.Range_Splic_Mode > 0) {
            ClassifySplicing(profile, record);
        } else {
            // A model with no splicing range must not keep splicing values from the seed or the
            // block, so the mode, status and all four output rectangles are zeroed.
            record.DeviceMode = 0;
            record.Splic_Status = 0;
            for (std::uint16_t cfg::TQIV_para::*field :
                 {&cfg::TQIV_para::Out1_W, &cfg::TQIV_para::Out1_H, &cfg::TQIV_para::Out1_X,
                  &cfg::TQIV_para::Out1_Y, &cfg::TQIV_para::Out2_W, &cfg::TQIV_para::Out2_H,
                  &cfg::TQIV_para::Out2_X, &cfg::TQIV_para::Out2_Y, &cfg::TQIV_para::Out3_W,
                  &cfg::TQIV_para::Out3_H, &cfg::TQIV_para::Out3_X, &cfg::TQIV_para::Out3_Y,
                  &cfg::TQIV_para::Out4_W, &cfg::TQIV_para::Out4_H, &cfg::TQIV_para::Out4_X,
                  &cfg::TQIV_para::Out4_Y})
                record.*field = 0;
        }
        // A reported rate of 50 stays only when the model allows setting it; a rate of 0 takes the
        // model's rate either way.
        if (!profile.Enable_OutFreq || record.LED_Freq == 0) record.LED_Freq = profile.Range_LED_Freq;
    }
    StoreDeviceRecord(qiv, index, record);
}

void StoreQIVEdidReadBack(const tag_QIVRange& profile, const cfg::tag_QIVEDIDParas& block, cfg::Tqiv& qiv,
                          int index) {
    if (!EdidAndCropGeneration(profile)) return;
    cfg::TQIV_para record;
    StartFromWorkingCopy(qiv, index, record);
    for (const cfg::tag_QIVonePara& pair : FirstOf(block.Para, block.Paranum))
        StoreQIVEdidItem(pair.ord, pair.data, record);
    StoreDeviceRecord(qiv, index, record);
}

void StoreQIVCropReadBack(const tag_QIVRange& profile, const cfg::tag_QIVCropParas& block, cfg::Tqiv& qiv,
                          int index) {
    if (!EdidAndCropGeneration(profile)) return;
    cfg::TQIV_para record;
    StartFromWorkingCopy(qiv, index, record);
    for (const cfg::tag_QIVCropPara& crop : FirstOf(block.Crop, block.Cropnum))
        StoreQIVCropItem(crop, record);
    StoreDeviceRecord(qiv, index, record);
}

void SetTxcResolution(const tag_QIVRange& profile, const cfg::TQIV_para& device, cfg::TTx& tx,
                      cfg::TTxc* txc) {
    if (txc == nullptr) return;
    const int generation = profile.QIV_Protocol;
    // The card's four values change together or not at all.
    const auto take = [txc](bool custom, std::uint16_t w, std::uint16_t h, std::uint16_t rate) {
        // A device that reports no size or rate leaves the card as it is.
        if (w == 0 || h == 0 || rate == 0) return;
        txc->Resolution_Custom = custom;
        txc->Resolution_W = w;
        txc->Resolution_H = h;
        txc->DVI_Frame = rate;
    };
    if (generation == 0 && device.ResoOut_Mode) {
        // Manual output settings: the custom output, or a preset of the output list.
        if (device.ResoOut_Ord == 1) {
            take(true, device.ResoOut_L, device.ResoOut_V, device.ResoOut_Freq);
        } else if (device.ResoOut_Ord >= 2 && device.ResoOut_Ord <= QIVOutputResolutions.size()) {
            // The upper bound keeps the ordinal within the preset list; ordinal 1 was handled
            // above as the custom output, so presets start at 2.
            const ResolutionValues preset = ParseResolutionText(QIVOutputResolutionText(device.ResoOut_Ord));
            take(false, preset.width, preset.height, preset.rate);
        }
        // No preset (0, or a number beyond the list): the card keeps its resolution.
    } else if (generation <= 3) {
        take(true, device.LED_W, device.LED_H, device.LED_Freq);
    }
    // Reached even when the resolution was left alone, so ports and gray scale are refreshed on
    // every call that has a card.
    cfg::AutoLayoutTxcPorts(*txc);
    for (int s = 0; s < tx.ScreenCount(); ++s) {
        cfg::TScreen& screen = tx.GetScreen(s);
        link::SyncDparaGrayScale(screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord, screen.DPara());
    }
}

}  // namespace kav::vp
