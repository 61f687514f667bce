/*
 * Chooses the registers of the whole-list write and packs them as index and value triples.
 * BuildQIVSetupList picks the list by protocol: the one for generations 1 and 2 is nearly fixed,
 * the one for generation 3 follows the model's window count, feature flags and sources. Both feed
 * a ListBuilder, which takes the values from the record, and hand its bytes out at the end.
 */
#include <algorithm>

#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"

namespace kav::vp {

namespace {

class ListBuilder {
  public:
    ListBuilder(QIVRegisterMap map, const cfg::TQIV_para& para) : map_(map), para_(para) {}
    void Add(int index) {
        // The register map may have no value for an index; such an index is left out of the list
        // without an error.
        if (auto value = QIVRegisterWriteValue(map_, static_cast<std::uint8_t>(index), para_)) {
            AppendParamTriple(list_, static_cast<std::uint8_t>(index), *value);
        }
    }
    void Range(int first, int last) {
        for (int i = first; i <= last; ++i)
            Add(i);
    }
    // Moves the bytes out, so it comes last and once per builder.
    QIVBytes Take() { return std::move(list_); }

  private:
    QIVRegisterMap map_;
    const cfg::TQIV_para& para_;
    QIVBytes list_;
};

QIVBytes List12(const tag_QIVRange& profile, const cfg::TQIV_para& para) {
    ListBuilder b(QIVRegisterMap::kGeneration12, para);
    b.Add(1);
    b.Add(2);
    b.Range(5, 14);
    b.Range(18, 42);
    b.Add(47);
    b.Range(57, 64);
    b.Add(67);
    b.Add(68);
    b.Add(73);
    b.Range(89, 92);
    b.Range(96, 99);
    b.Range(102, 105);
    b.Range(108, 111);
    b.Range(114, 117);
    b.Range(120, 167);
    if (profile.Enable_DVIOutput) b.Add(169);
    return b.Take();
}

QIVBytes List3(const tag_QIVRange& profile, const cfg::TQIV_para& para) {
    ListBuilder b(QIVRegisterMap::kGeneration3, para);
    const int windows = profile.Range_WinCount;
    if (profile.Enable_SwitchEffect) b.Add(1);
    if (profile.Enable_PreMonitor) b.Add(2);
    if (profile.Enable_DVIOutput) b.Add(4);
    b.Range(6, 14);
    b.Range(20, 25);
    // A window's six values begin at its type word, 8 apart: 20, 28, 36 and 44. Windows the model
    // lacks are not sent.
    if (windows > 1) b.Range(28, 33);
    if (windows > 2) b.Range(36, 41);
    if (windows > 3) b.Range(44, 49);
    b.Add(55);
    if (windows > 1) b.Add(56);
    if (windows > 2) b.Add(57);
    if (windows > 3) b.Add(58);
    b.Add(59);
    b.Add(60);
    if (windows > 1) b.Add(61);
    if (profile.Enable_QuickCut) {
        b.Add(62);
        b.Add(63);
    }
    if (profile.Enable_LCD) b.Add(66);
    b.Add(93);
    b.Add(94);
    if (profile.Range_Splic_Mode != 0) b.Add(100);
    b.Add(101);
    b.Add(102);
    if (profile.Enable_OutFreq) b.Add(107);
    if (profile.Range_Splic_Mode != 0 && profile.Range_LED_OutCount != 0) {
        // Output k owns 103 + 6 * (k - 1) and the next three: 103 to 106, then 109 to 112. Index
        // 107 between them has its own condition above.
        const int outputs = std::min<int>(profile.Range_LED_OutCount, kQIVOutputCount);
        for (int k = 1; k <= outputs; ++k)
            b.Range(103 + 6 * (k - 1), 106 + 6 * (k - 1));
    }
    b.Add(127);
    // The crop rectangles and EDID entries of the model's sources, by source code.
    bool crop[kQIVCropSourceCount] = {};
    bool edid[kQIVEdidInputCount] = {};
    const std::size_t count = std::min<std::size_t>(profile.Source_ArrayCount, profile.Source_Array.size());
    for (std::size_t p = 0; p < count && p < 16; ++p) {
        // The mask bit is the position p in the array, while the entry is the source code: code 1
        // at position 2 needs bit 2 and marks crop[1], hence 134 to 137. The flags also fold
        // repeated codes into one and put the list in code order.
        const std::uint16_t s = profile.Source_Array[p];
        if ((profile.Range_Cut_Source >> p) & 1U && s < kQIVCropSourceCount) crop[s] = true;
        if ((profile.Range_EDID_Source >> p) & 1U && s < kQIVEdidInputCount) edid[s] = true;
    }
    for (int s = 0; s < kQIVCropSourceCount; ++s) {
        if (crop[s]) b.Range(128 + 6 * s, 131 + 6 * s);
    }
    for (int s = 0; s < kQIVEdidInputCount; ++s) {
        if (edid[s]) b.Range(170 + 3 * s, 172 + 3 * s);
    }
    return b.Take();
}

}  // namespace

QIVBytes BuildQIVSetupList(const tag_QIVRange& profile, const cfg::TQIV_para& para) {
    if (profile.QIV_Protocol == 3) return List3(profile, para);
    return List12(profile, para);
}

}  // namespace kav::vp
