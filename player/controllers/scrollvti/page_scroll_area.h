#pragma once
// TPageScrollArea: what the vertical-text and the database-table controllers share. Each plays its
// elements one after another through one page layer: one loading thread per element fills the layer
// while nothing draws it, and when the layer reports the element's pages complete the watcher frees
// that thread and starts the next element itself. The kinds bring their element lookup, their
// element background and the load itself.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "player/controllers/scroll/scroll_area_base.h"
#include "player/layers/sequence/page_sequence_variant.h"

namespace kav::controllers {

class TPageScrollArea : public TScrollAreaBase {
  protected:
    // `elementType` as for TScrollAreaBase; `elementKind` names the kind's elements in the log.
    TPageScrollArea(const ControllerEnvironment& env, std::string elementType, std::string_view elementKind);

    // What playarea needs of the element at an index.
    struct ElementPlay {
        int32_t direction = 0;
        int32_t stunt = 0;
        bool background = false;
    };

    // Starts the element at `id` (or the end of the list) on the page layer.
    void playarea(int32_t id);
    // Ends the watcher and the loading thread without waiting; the kinds call it first in their
    // destructors, before their page layer goes.
    void TerminateThreads();
    void FreeLoadingThread();
    void showoldtexture();
    // The page layer's frame while its element plays, else the kept picture (CS held).
    void DrawPageLayer();
    // The watcher's pass: the next element once the running one is over.
    bool WatcherPass();

    // The kind's page layer (null before Open and after the stop).
    virtual kav::layers::TPageSequenceVariant* PageLayer() const = 0;
    // The element at `index` when it is of the kind's own type.
    virtual std::optional<ElementPlay> ElementPlayAt(int32_t index) const = 0;
    // Gives the element's own background to the background layer; false (logged) when it failed.
    virtual bool GiveElementBackgroundAt(int32_t index) = 0;
    // Loads the element of `thread` into the page layer, on the loading thread.
    virtual void Load(TElementThread& thread) = 0;

    // The loading thread; replaced under CS (the draw reads it), ended outside CS.
    std::unique_ptr<TElementThread> fbmplistshowthread;

  private:
    const std::string_view elementKind_;
};

}  // namespace kav::controllers
