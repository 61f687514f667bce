#pragma once
// PicTextContentPlayer: plays one kind of element of a picture-and-text area (page packs, GIF
// animations, videos, or the placeholder of an empty area). The controller sequences the elements
// and hands each to the player its file style routes to.
#include <cstdint>

namespace kav::model {
class TMPicText;
}

namespace kav::controllers {

class PicTextContentPlayer {
  public:
    virtual ~PicTextContentPlayer() = default;

    // Open: the element will be played by this player (resets its load state).
    virtual void Prepare(kav::model::TMPicText& element, int32_t style) {
        (void)element;
        (void)style;
    }
    // Open, after every element was prepared: makes the player's layers.
    virtual void Open() = 0;
    // Starts element `id` of file style `style` (main thread, or the watcher thread).
    virtual void Start(int32_t id, int32_t style) = 0;
    // Watcher thread, while this player plays the current element: when it is over, frees it and
    // moves the area on.
    virtual void Watch() = 0;
    // Render thread under the controller's draw lock: draws the current element.
    virtual void Draw(bool changed) = 0;
    // Render thread under the controller's draw lock: the next Draw would draw the same picture as
    // the last one did (false when the player cannot tell).
    virtual bool Still() { return false; }
    // Render thread under the controller's draw lock, after Still said yes: in place of Draw on a
    // frame shown again, advances what the player counts in drawn frames.
    virtual void PassStill() {}
    virtual void SetPause(bool paused) = 0;
    // Ends the player's threads (bounded waits) and frees its layers.
    virtual void Stop() = 0;
    // Asks the player's threads to end without waiting (the controller is being destroyed).
    virtual void Terminate() = 0;
    virtual void ondevicelost() = 0;
    virtual void ondevicereset() = 0;
};

// Which player an element goes to by its file style.
enum class ContentKind { None, Pages, Gif, Video, Placeholder };

struct StyleRoute {
    ContentKind kind = ContentKind::None;
    bool opens = false;  // the element makes its player's layer at Open
    bool plays = false;  // the element is played when its turn comes
};

// The route of an element of a picture area by its file style; styles without content of their own
// route nowhere or make a layer that plays nothing.
StyleRoute RouteOfPictureStyle(int32_t fileStyle);

}  // namespace kav::controllers
