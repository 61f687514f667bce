#pragma once
// TMCtrlDatabase: the controller of "database" areas (kind "8"). Each database-table element is shown
// as table pages, one after another through a transition, or moving up or down through the area, by
// the database page layer. One loading thread per element reads the element's settings file, queries
// the database and makes every page a texture before the first page shows; when the layer reports the
// element's pages complete the watcher frees that thread and starts the next element itself. The area
// is drawn into an area texture that the final quad puts into the frame.
#include <atomic>
#include <cstdint>
#include <memory>

#include "player/controllers/contract/area_surface.h"
#include "player/controllers/scrollvti/page_scroll_area.h"
#include "player/layers/database/database_page_layer.h"

namespace kav::model {
class TMDatabase;
}

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindDatabase = "8";

class TMCtrlDatabase final : public TPageScrollArea {
  public:
    explicit TMCtrlDatabase(const ControllerEnvironment& env);
    ~TMCtrlDatabase() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;
    void Stop_new() override;

    // The copy settings, the final quad at the entry's place and size, then the area's draw.
    void DrawEntry(const CopyEntry& entry, bool own) override;
    void setcopyinfo(const CopyEntry& entry) override;
    void refreshfinalposition(int32_t p_left, int32_t p_top) override;
    void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    int32_t draw2DSence(bool changed) override;
    void ondevicelost() override;
    void ondevicereset() override;

    // For diagnostics and tests.
    kav::layers::TVD3D_FrameBmpMutilDB* D3D_DBbmplist() const { return D3D_DBbmplist_.get(); }
    const TAreaSurface& area() const { return area_; }
    // How many element loads have run (each queries its table once).
    int32_t LoadCount() const { return loads_.load(); }

  private:
    kav::layers::TPageSequenceVariant* PageLayer() const override { return D3D_DBbmplist_.get(); }
    std::optional<ElementPlay> ElementPlayAt(int32_t index) const override;
    bool GiveElementBackgroundAt(int32_t index) override;
    void Load(TElementThread& thread) override;
    bool GiveElementBackground(const kav::model::TMDatabase& element);
    kav::model::TMDatabase* DbElementAt(int32_t index) const;
    void StartFirstElement() override;
    void SetElementLayerPause(bool paused) override;
    void MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void ElementLayerLost() override;
    void ElementLayerReset() override;

    // Guarded by CS: the area texture with its copies and final quad; the page layer, loaded by the
    // loading thread while nothing draws it (its startplay clear), drawn under CS.
    TAreaSurface area_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpMutilDB> D3D_DBbmplist_;
    std::atomic<int32_t> loads_{0};
};

class ControllerFactory;
// Registers TMCtrlDatabase under kind "8" ("database" areas).
void RegisterDatabaseController(ControllerFactory& factory);

}  // namespace kav::controllers
