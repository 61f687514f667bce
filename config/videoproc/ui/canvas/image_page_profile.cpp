/*
 * Turns a model profile into the context the image pages work with: plain copies of its masks,
 * crop limits and source names, plus callbacks that wrap the record helpers. The callbacks capture
 * copies rather than the profile, so the context stays usable after the profile is gone, but it
 * does not follow later changes and has to be built again for another model.
 */
#include "config/videoproc/ui/canvas/image_page_profile.h"

#include <utility>
#include <vector>

#include "config/model/qiv/qiv_helpers.h"

namespace kav::vp {

TImagePageContext ImagePageContextOf(const tag_QIVRange& p, TImageCaptionBuilder buildImageCaption) {
    TImagePageContext ctx;
    ctx.protocol = p.QIV_Protocol;
    ctx.winSourceMask = {p.Range_Win1_Source, p.Range_Win2_Source, p.Range_Win3_Source, p.Range_Win4_Source};
    ctx.cutSourceMask = p.Range_Cut_Source;
    ctx.edidSourceMask = p.Range_EDID_Source;
    ctx.cutWMin = p.Range_Cut_W_Min;
    ctx.cutHMin = p.Range_Cut_H_Min;
    ctx.cutXMin = p.Range_Cut_X_Min;
    ctx.cutYMin = p.Range_Cut_Y_Min;
    ctx.cutWMax = p.Range_Cut_W_Max;
    ctx.cutHMax = p.Range_Cut_H_Max;
    ctx.sourceNames = p.Source_NameArray;
    const uint16_t protocol = p.QIV_Protocol;
    ctx.isWindowOpen = [protocol](uint16_t typeWord) { return cfg::IsQIVWindowOpen(typeWord, protocol); };
    // The list is copied into the callback because `p` is only a reference. The helper fills rank
    // and slot in place, and a failed search becomes nullopt, so callers never see a half-filled
    // result.
    ctx.findSourceSlot = [sources = p.Source_Array](uint16_t code,
                                                    uint32_t mask) -> std::optional<TSourceSlot> {
        TSourceSlot found;
        if (!cfg::FindQIVSourceSlot(code, mask, sources, found.rank, found.slot)) return std::nullopt;
        return found;
    };
    ctx.findNthEnabledSource = [sources = p.Source_Array](int32_t n,
                                                          uint32_t mask) -> std::optional<TNthSource> {
        TNthSource found;
        if (!cfg::FindNthEnabledSource(n, mask, sources, found.code, found.slot)) return std::nullopt;
        return found;
    };
    ctx.buildImageCaption = std::move(buildImageCaption);
    return ctx;
}

}  // namespace kav::vp
