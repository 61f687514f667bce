#pragma once
// What a renderer's play pass draws: the play-element table over the controllers, the banner, and
// the flags of playback. Playback writes it under the renderer's frame lock; the frame reads it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/device.h"
#include "player/controllers/contract/area_controller.h"

namespace kav::layers {
class TVD3D_FrameBmpBackground;
}

namespace kav::render {

// One entry of the play-element table: where a controller is drawn and how.
struct tagplayelements {
    int32_t playindex = 0;   // index into the controller list
    int32_t sameindex = -1;  // -1: the entry owns its controller; else the entry it repeats
    int32_t pleft = 0;
    int32_t ptop = 0;
    int32_t pwidth = 0;
    int32_t pheight = 0;
    int32_t pshowstyle = -1;
    bool piscopy = false;
    bool pcopybk = false;
    int32_t pcopybkcolor = 0;

    bool operator==(const tagplayelements&) const = default;
};

struct PlayFrameState {
    std::vector<tagplayelements> playelements;
    std::vector<std::shared_ptr<kav::controllers::TAreaController>> FCommPlayCtrlList;
    std::shared_ptr<kav::controllers::TAreaController> notification;  // the banner controller
    bool bnotifi = false;
    bool bstartplay = false;
    bool bavailplay = false;
    bool gshowfreepro = false;
    bool bspotplay = false;
    int32_t bchangepro = 0;
    std::shared_ptr<kav::layers::TVD3D_FrameBmpBackground> gplaybmpbackground;
    // The null-program picture, shown in the free state when the setting Nullprobk is on.
    std::shared_ptr<kav::d3d::Texture> g_nullpro_Texture;
};

// The part of the state that playback publishes (all but the banner and the null-program picture)
// differs between a and b.
inline bool PublishedPartDiffers(const PlayFrameState& a, const PlayFrameState& b) {
    return a.playelements != b.playelements || a.FCommPlayCtrlList != b.FCommPlayCtrlList ||
           a.bstartplay != b.bstartplay || a.bavailplay != b.bavailplay || a.gshowfreepro != b.gshowfreepro ||
           a.bspotplay != b.bspotplay || a.bchangepro != b.bchangepro ||
           a.gplaybmpbackground != b.gplaybmpbackground;
}

// Calls f(controller, entry, own) for each entry of the table whose controller exists, in table
// order; a copy entry gets the controller of the entry it repeats and own false.
template <typename F>
void ForEachPlayEntry(const PlayFrameState& play, F f) {
    const auto& list = play.FCommPlayCtrlList;
    const auto& table = play.playelements;
    if (list.empty()) return;
    for (const tagplayelements& e : table) {
        int32_t index = e.playindex;
        if (e.sameindex != -1) {
            if (e.sameindex < 0 || e.sameindex >= static_cast<int32_t>(table.size())) continue;
            index = table[static_cast<size_t>(e.sameindex)].playindex;
        }
        if (index < 0 || index >= static_cast<int32_t>(list.size())) continue;
        if (auto* c = list[static_cast<size_t>(index)].get()) f(*c, e, e.sameindex == -1);
    }
}

}  // namespace kav::render
