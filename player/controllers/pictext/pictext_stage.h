#pragma once
// PicTextStage: what the picture-and-text controller shares with its content players: the area's
// geometry and elements, the kept picture the area shows between elements, the element progress and
// the way on to the next element. The controller implements it; the players only see this.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/d3d/device.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"

namespace kav::model {
class TElement;
class TMPicText;
}  // namespace kav::model

namespace kav::controllers {

class PicTextContentPlayer;

// The area's inner rectangle on its texture and how it is drawn; fixed at Open.
struct PicTextGeometry {
    std::shared_ptr<kav::d3d::Device> device;
    int32_t border = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rotate = 0;
    float alpha = 1.0f;  // the area's opacity as a unit
};

class PicTextStage {
  public:
    virtual const ControllerEnvironment& Env() const = 0;
    virtual const PicTextGeometry& Geometry() const = 0;
    // The number of programs the screen plays (one program with one element loops it).
    virtual int32_t ProCount() const = 0;

    virtual int32_t ElementCount() const = 0;
    virtual kav::model::TElement* ElementAt(int32_t index) const = 0;
    // The element at `index` as a picture element; null outside the list or for another class.
    virtual kav::model::TMPicText* PicAt(int32_t index) const = 0;

    // The play window's stop flag is set / the controller was stopped / play is paused.
    virtual bool Stopping() const = 0;
    virtual bool Stopped() const = 0;
    virtual bool Paused() const = 0;

    // The kept picture: what the area shows while no element draws (any thread).
    virtual kav::layers::TexturePtr Original() const = 0;
    virtual void SetOriginal(kav::layers::TexturePtr texture) = 0;
    // Render thread: draws the kept picture, or `texture`, on the picture quad; clears the area.
    virtual void ShowOriginal() = 0;
    virtual void ShowPicture(const kav::layers::TexturePtr& texture, bool video) = 0;
    virtual void ShowNil() = 0;
    // Render thread: the area shows `texture` whole this frame, in place of its surface (see
    // TAreaSurface::ShowWhole); false when it cannot, and the caller draws the texture itself.
    virtual bool ShowWhole(const kav::layers::TexturePtr& texture) = 0;
    virtual void ClearArea(uint32_t argb) = 0;
    // Render thread: the picture quad made again (in video orientation when `video`), and a quad in
    // video orientation for the caller, leaving the picture quad as it was.
    virtual void ResetPictureQuad(bool video) = 0;
    virtual kav::layers::VertexBufferPtr MakeVideoQuad() = 0;
    // The controller's draw lock, and the picture quad dropped under it (the videos stop).
    virtual std::mutex& DrawLock() = 0;
    virtual void DropPictureQuad() = 0;

    // The element under way: set while an element plays, cleared between elements.
    virtual bool Busy() const = 0;
    virtual void SetBusy(bool value) = 0;
    // The last element that ended was a video / an element has been started since play.
    virtual bool LastHadVideo() const = 0;
    virtual void SetLastHadVideo() = 0;
    virtual bool FirstPlayed() const = 0;
    // Whether `player` plays the current element.
    virtual bool IsCurrent(const PicTextContentPlayer* player) const = 0;
    // The current element is over: the area goes on with the next one (watcher thread).
    virtual void PlayNext() = 0;
    // Runs `call` on the main thread and waits for it.
    virtual void RunOnMainThread(const std::function<void()>& call) = 0;

  protected:
    ~PicTextStage() = default;
};

}  // namespace kav::controllers
