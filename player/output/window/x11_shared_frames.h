#pragma once
// Frames in memory shared with the X server: the play window's frames are drawn straight into such
// memory, and the server lays them into the window from there, so that showing a frame copies nothing
// on this side. Only on the xcb platform with a server that takes shared memory as file descriptors;
// elsewhere the window paints its frames through its backing store.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/d3d/pixel_bytes.h"

struct xcb_connection_t;

namespace kav::output {

class X11SharedFrames : public std::enable_shared_from_this<X11SharedFrames> {
  public:
    // The shared frames of the GUI application's X connection (GUI thread); null on another platform or
    // when the server cannot take them.
    static std::shared_ptr<X11SharedFrames> Open();

    explicit X11SharedFrames(xcb_connection_t* connection);
    X11SharedFrames(const X11SharedFrames&) = delete;
    X11SharedFrames& operator=(const X11SharedFrames&) = delete;
    ~X11SharedFrames();

    // Any thread: `size` bytes of zeroed shared memory; an empty block when none can be made. Freed
    // when the block goes, by whichever thread drops it, even after this object has gone. Made by
    // make_shared only (Open).
    kav::d3d::PixelBytes Allocate(size_t size);

    // GUI thread: lays `frame` into `window` at its top-left corner, when the frame is RGB32 in memory
    // from Allocate and the window's pixels are the frame's (24-bit true colour, 32 bits a pixel,
    // least significant byte first). False, with nothing done, for any other frame or window.
    bool Put(uint32_t window, const QImage& frame);
    // GUI thread: returns once the server has read the frame put last, after which its memory may be
    // written again.
    void WaitForPut();
    // GUI thread, before the X connection goes: waits for the last put and lets the server go of every
    // segment; the memory handed out stays valid until it is freed.
    void Close();

  private:
    struct Segment {
        int fd = -1;
        size_t size = 0;
        uint32_t id = 0;      // the server's name for it; 0 until attached
        bool failed = false;  // the server refused it
    };
    // A window's graphics context and whether frames can be laid into it as they are.
    struct Target {
        uint32_t window = 0;
        uint32_t context = 0;
        bool suitable = false;
    };
    // Forgets the segment under `data`, which is being freed, letting the server go of it.
    void Forget(const uint8_t* data);
    // The server's name for the segment of at least `size` bytes under `data`, attached on first use;
    // 0 when there is none. mutex_ held.
    uint32_t AttachedLocked(const uint8_t* data, size_t size);
    // Whether frames can be laid into `window` as they are; mutex_ held.
    bool SuitableLocked(uint32_t window);

    std::mutex mutex_;
    // Guarded by mutex_. The connection is null once closed.
    xcb_connection_t* connection_;
    std::map<const uint8_t*, Segment> segments_;
    Target target_;
    bool putPending_ = false;
    unsigned int putSequence_ = 0;
};

}  // namespace kav::output
