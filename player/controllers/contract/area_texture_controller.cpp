/*
 * Carries an area from its open arguments to drawn entries: values are copied from the container
 * and the page, the area texture is built from those copies, and entries are then drawn through
 * it. TakeOpenFields has to run before OpenAreaSurface, which reads the device, rectangle and
 * opacity stored there. The copy settings and the final quad are changed under the draw lock, and
 * each setter takes that lock for itself, so a caller must not already hold it.
 */
#include "player/controllers/contract/area_texture_controller.h"

#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::controllers {

void TAreaTextureController::TakeOpenFields(const ControllerOpenArgs& args) {
    FContainer = args.aContainer;
    Left_ = FContainer->StartX();
    top_ = FContainer->StartY();
    width_ = FContainer->Width();
    height_ = FContainer->Height();
    frotate_ = FContainer->Rotate();
    fzoneid_ = FContainer->ECuniqulid();
    fBorderwidth_ = FContainer->BorderWidth();
    fBorderColor_ = FContainer->BorderColor();
    FAlpha_ = FContainer->Alpha();
    // Without a page the counts keep what they held, which before a first open is 0 areas, play
    // mode 2 and one run.
    if (args.playlist) {
        FAreaCount_ = static_cast<int32_t>(args.playlist->fPlayAreaList.size());
        FPlayTimeSet_ = args.playlist->FPlayTime;
        FPlaymode_ = args.playlist->FPlayMode;
        FZoneTimes_ = args.playlist->FPlayZoneTimes;
        FmainTimes_ = args.playlist->FPlayMainTimes;
    }
    FParenthandle_ = args.Parenthwnd;
    g_pd3dDevice = args.d3dDevice;
}

void TAreaTextureController::OpenAreaSurface() {
    area_.Setup(g_pd3dDevice, Left_, top_, width_, height_, FAlpha_);
    area_.InitializefinalTexture();
    area_.create_areatexture();
}

void TAreaTextureController::setcopyinfo(const CopyEntry& entry) {
    if (copyTaking_ == CopyTaking::NotTaken) return;
    // An entry with p_iscopy false becomes a copy only under EveryEntryACopy; WithoutBackground
    // passes false and colour 0 whatever background the entry states.
    const bool isCopy = copyTaking_ == CopyTaking::EveryEntryACopy || entry.p_iscopy;
    const bool background = copyTaking_ != CopyTaking::WithoutBackground;
    std::lock_guard guard(drawLock_);
    area_.setcopyinfo(entry.p_left, entry.p_top, entry.p_width, entry.p_height, entry.p_style, isCopy,
                      background && entry.pcopybk, background ? entry.pcopybkcolor : 0);
}

void TAreaTextureController::refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width,
                                                     int32_t p_height) {
    if (!FOpened) return;
    std::lock_guard guard(drawLock_);
    area_.refreshfinalposition(p_left, p_top, p_width, p_height);
    // drawLock_ is not recursive, so an override that locks it again here would deadlock.
    MoveWithFinalQuad(p_left, p_top, p_width, p_height);
}

void TAreaTextureController::DrawEntry(const CopyEntry& entry, bool own) {
    setcopyinfo(entry);
    // With CopiesOnly, an own entry of 300 x 100 in an area of 640 x 360 takes the two-argument
    // call and gets 640 x 360 at its own left and top, while a copy gets 300 x 100.
    if (entry.p_iscopy || sizing_ == EntrySizing::EveryEntry) {
        refreshfinalpositionnew(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
    } else {
        refreshfinalposition(entry.p_left, entry.p_top);
    }
    draw2DSence(own);
}

PlayCountState TAreaTextureController::PlayCounts(int32_t FPlayTimes) const {
    PlayCountState state;
    state.FPlaymode = FPlaymode_;
    state.fzoneid = fzoneid_;
    state.fPlayZoneUsid = identity_.fPlayZoneUsid;
    state.FPlayTimes = FPlayTimes;
    state.FZoneTimes = FZoneTimes_;
    state.FmainTimes = FmainTimes_;
    state.FProCount = identity_.ProCount;
    state.FAreaCount = FAreaCount_;
    return state;
}

PlaceholderTiming TAreaTextureController::PlayTiming() const {
    // areaNullTime stays at its default, which is enough for PlaceholderRunTimes because it does
    // not read that field.
    PlaceholderTiming timing;
    timing.FPlaymode = FPlaymode_;
    timing.governing = identity_.fPlayZoneUsid == fzoneid_;
    timing.FPlayTimeSet = FPlayTimeSet_;
    timing.FZoneTimes = FZoneTimes_;
    timing.FmainTimes = FmainTimes_;
    return timing;
}

}  // namespace kav::controllers
