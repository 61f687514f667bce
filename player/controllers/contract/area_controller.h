#pragma once
// TAreaController: the one interface through which the screen renderer drives the play controller
// of every area kind. The renderer creates a controller by kind code, writes its identity, opens it
// on the area, plays it, calls the copy settings, the final position and the draw once per frame and
// entry on its render thread, pauses and resumes it, forwards device loss and reset, polls its
// play-over, and stops it before freeing it.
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

// The copy settings of one frame entry.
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

    // The renderer's kind code of this controller ("1" to "11").
    virtual std::string_view KindCode() const = 0;

    virtual void SetIdentity(const ControllerIdentity& identity) = 0;
    virtual const ControllerIdentity& Identity() const = 0;

    virtual void Open(const ControllerOpenArgs& args) = 0;
    // First call: starts the area; after pause: resumes it.
    virtual void play() = 0;
    virtual void pause() = 0;
    // The stop protocol; returns when the controller may be freed.
    virtual void Stop_new() = 0;

    // Per frame, render thread. Kinds that draw through an area texture use setcopyinfo and
    // refreshfinalposition/refreshfinalpositionnew; kinds that draw straight into the frame use
    // refreshposition.
    virtual void setcopyinfo(const CopyEntry& entry) = 0;
    virtual void refreshfinalposition(int32_t p_left, int32_t p_top) = 0;
    virtual void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width,
                                         int32_t p_height) = 0;
    virtual void refreshposition(int32_t p_left, int32_t p_top) = 0;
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
