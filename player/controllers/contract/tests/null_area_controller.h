#pragma once
// A controller that does nothing, open and playing from the start, for tests that need a controller
// of some kind code: derive from it and override only what the test watches.
#include <string>
#include <string_view>
#include <utility>

#include "player/controllers/contract/area_controller_state.h"

namespace kav::controllers::testing {

class NullAreaController : public TAreaControllerState {
  public:
    explicit NullAreaController(std::string kind) : kind_(std::move(kind)) {
        FOpened = true;
        FPlaying = true;
    }

    std::string_view KindCode() const override { return kind_; }
    void Open(const ControllerOpenArgs&) override {}
    void play() override {}
    void pause() override {}
    void Stop_new() override {}
    void setcopyinfo(const CopyEntry&) override {}
    void refreshfinalposition(int32_t, int32_t) override {}
    void refreshfinalpositionnew(int32_t, int32_t, int32_t, int32_t) override {}
    void refreshposition(int32_t, int32_t) override {}
    int32_t draw2DSence(bool) override { return 0; }
    void ondevicelost() override {}
    void ondevicereset() override {}
    kav::win::WindowHandle WinHandle() const override { return 0; }

  private:
    std::string kind_;
};

}  // namespace kav::controllers::testing
