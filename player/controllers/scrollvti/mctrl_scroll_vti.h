#pragma once
// TMCtrlScrollVti: the controller of "singletextvti" areas (kind "7"). Each single-line element is
// shown page by page with a transition, or scrolled up or down, by the vertical-text page layer; one
// loading thread per element loads it, and when the layer reports the element's pages complete the
// watcher frees that thread and starts the next element itself. The head-to-tail flag plays nothing.
#include <atomic>
#include <cstdint>
#include <memory>

#include "player/controllers/scrollvti/page_scroll_area.h"
#include "player/layers/sequence/vertical_sequence_layer.h"

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindScrollVti = "7";

class TMCtrlScrollVti final : public TPageScrollArea {
  public:
    explicit TMCtrlScrollVti(const ControllerEnvironment& env);
    ~TMCtrlScrollVti() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;
    void Stop_new() override;
    int32_t draw2DSence(bool changed) override;

    // The page layer, for diagnostics and tests.
    kav::layers::TVD3D_FrameBmpMutilVti* D3D_scrollbmplist() const { return D3D_scrollbmplist_.get(); }

  private:
    // The head-to-tail flag of a vertical area starts nothing.
    void playheadtotail() {}
    kav::layers::TPageSequenceVariant* PageLayer() const override { return D3D_scrollbmplist_.get(); }
    std::optional<ElementPlay> ElementPlayAt(int32_t index) const override;
    bool GiveElementBackgroundAt(int32_t index) override;
    void Load(TElementThread& thread) override;
    void StartFirstElement() override;
    void SetElementLayerPause(bool paused) override;
    void MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void ElementLayerLost() override;
    void ElementLayerReset() override;

    // The page layer: loaded by the loading thread while nothing draws it (its startplay clear),
    // drawn and moved under CS.
    std::unique_ptr<kav::layers::TVD3D_FrameBmpMutilVti> D3D_scrollbmplist_;
};

class ControllerFactory;
// Registers TMCtrlScrollVti under kind "7" ("singletextvti" areas).
void RegisterScrollVtiController(ControllerFactory& factory);

}  // namespace kav::controllers
