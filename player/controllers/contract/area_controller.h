#pragma once
// TAreaController: the one interface through which the screen renderer drives the play controller
// of every area kind. The renderer creates a controller by the area's element type, writes its
// identity, opens it on the area, plays it, calls DrawEntry once per frame and entry on its render
// thread, pauses and resumes it, forwards device loss and reset, polls its play-over, and stops it
// before freeing it. The renderer never asks which kind a controller is.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/messages.h"
#include "player/layers/core/layer_types.h"

namespace kav::model {
class TElementContainer;
class TPlayD3DBillList;
}  // namespace kav::model

namespace kav::controllers {

// What the renderer writes before Open.
struct ControllerIdentity {
    std::string fcaption;       // the area's unique id
    int32_t Formid = 0;         // the play window's index: selects its stop flag
    std::string fPlayZoneUsid;  // the page's governing area id
    int32_t ProCount = 1;       // 1 for one chosen program, else the programs of the cycle
};

// The arguments of Open; each kind takes the ones it needs.
struct ControllerOpenArgs {
    kav::model::TElementContainer* aContainer = nullptr;  // the area; not owned
    kav::win::WindowHandle Parenthwnd = 0;                // the play window
    int32_t index = 0;                                    // controllers already listed by the renderer
    kav::model::TPlayD3DBillList* playlist = nullptr;     // the program page; not owned
    kav::layers::DevicePtr d3dDevice;
    kav::win::WindowHandle hostPanel = 0;  // parent of the flash-text player
};

// One entry of the frame: where the area (or a copy or repeat of it) is drawn, with the copy settings.
struct CopyEntry {
    int32_t p_left = 0;
    int32_t p_top = 0;
    int32_t p_width = 0;
    int32_t p_height = 0;
    int32_t p_style = -1;
    bool p_iscopy = false;
    int32_t pcopybkcolor = 0;  // kinds with their own copy background
    bool pcopybk = false;
};

class TAreaController {
  public:
    virtual ~TAreaController() = default;

    // The kind code this controller is filed under ("1" to "11"); empty for the placeholder of an area
    // whose kind has no controller. For logs and tests: the renderer does not branch on it.
    virtual std::string_view KindCode() const = 0;

    virtual void SetIdentity(const ControllerIdentity& identity) = 0;
    virtual const ControllerIdentity& Identity() const = 0;

    virtual void Open(const ControllerOpenArgs& args) = 0;
    // First call: starts the area; after pause: resumes it.
    virtual void play() = 0;
    virtual void pause() = 0;
    // The stop protocol; returns when the controller may be freed.
    virtual void Stop_new() = 0;

    // Per frame and entry, render thread: draws one entry of the frame that shows this area; `own` is
    // true for the area's own entry, false for a copy or a repeat of it. This default suits the kinds
    // that draw straight into the frame: the area moves to the entry's place, then draws.
    // TAreaTextureController gives the kinds that draw through an area texture their version.
    virtual void DrawEntry(const CopyEntry& entry, bool own) {
        refreshposition(entry.p_left, entry.p_top);
        draw2DSence(own);
    }

    // Render thread, between frames: whether the next DrawEntry of every entry of this area would draw
    // the same picture as the last one, so that the renderer may show its last frame again instead of
    // composing it. Kinds that cannot tell say no.
    virtual bool StillFrame() { return false; }
    // Render thread, in place of DrawEntry on a frame shown again (after StillFrame said yes): advances
    // what the kind counts in drawn frames, such as a hold.
    virtual void PassStillFrame(const CopyEntry& entry, bool own) {
        (void)entry;
        (void)own;
    }

    // The steps of DrawEntry; a kind overrides those it uses. The copy settings of the entry:
    virtual void setcopyinfo(const CopyEntry& entry) { (void)entry; }
    // The final quad at (p_left, p_top) with the area's own size, or with the given size:
    virtual void refreshfinalposition(int32_t p_left, int32_t p_top) {
        (void)p_left;
        (void)p_top;
    }
    virtual void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
        (void)p_left;
        (void)p_top;
        (void)p_width;
        (void)p_height;
    }
    // The place of a kind that draws straight into the frame:
    virtual void refreshposition(int32_t p_left, int32_t p_top) {
        (void)p_left;
        (void)p_top;
    }
    // Draws the area into the frame; `changed` is true for the area's own entry, false for a copy.
    virtual int32_t draw2DSence(bool changed) = 0;

    virtual void ondevicelost() = 0;
    virtual void ondevicereset() = 0;

    // Published play state; the renderer polls and writes playover.
    virtual bool playover() const = 0;
    virtual void set_playover(bool value) = 0;
    // While set, the area holds its current picture and does not move on (written by the program
    // change); kinds without such a hold ignore it.
    virtual void set_playstatic(bool value) { (void)value; }
    virtual bool Opened() const = 0;
    virtual bool Playing() const = 0;
    virtual bool Paused() const = 0;
    virtual bool Stoped() const = 0;

    // The hidden message window of the controller.
    virtual kav::win::WindowHandle WinHandle() const = 0;
};

}  // namespace kav::controllers
