#pragma once
// The capture thread: reads a rectangle of the screen again and again, scales it to the LED size,
// sends it as gigabit row packets on the chosen adapter, and sends one black picture when it stops.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "common/x11grab/x11_screen_grabber.h"

namespace kav::fencel {

// Where the thread reads the displayed picture from.
class ScreenReader {
  public:
    virtual ~ScreenReader() = default;
    // Reads `rect` as B G R A pixels into `bgra`; false (buffer untouched) when it cannot.
    virtual bool Read(const common::GrabRect& rect, std::span<std::uint8_t> bgra) = 0;
};

// Where the thread sends its pictures.
class RowOutput {
  public:
    virtual ~RowOutput() = default;
    // Plans the row packets for pictures of width × height pixels.
    virtual void Plan(int width, int height) = 0;
    // Sends one R G B picture of the planned size; false when the adapter took only part of it.
    virtual bool Send(std::span<const std::uint8_t> rgb) = 0;
    // Forgets the plan.
    virtual void FreePlan() = 0;
};

struct CaptureDevices {
    // Opens the screen on the capture thread; null when it cannot (the thread then ends at once).
    std::function<std::unique_ptr<ScreenReader>()> openScreen;
    // Opens the named adapter for sending; null when it cannot be opened (it is missing, or sending raw
    // frames is not allowed to this process).
    std::function<std::unique_ptr<RowOutput>(const std::string& adapterId)> openOutput;
};

// The X screen and the raw adapter.
CaptureDevices SystemCaptureDevices();

struct CaptureRequest {
    common::GrabRect rect;  // the capture rectangle in desktop pixels
    int ledWidth = 0;       // size of the picture sent
    int ledHeight = 0;
    std::string adapterId;  // device name of the adapter
};

class CapScreenThread {
  public:
    // `output`, when given, is the request's adapter already opened by the caller; otherwise the thread
    // opens it itself and ends at once when it cannot.
    CapScreenThread(CaptureRequest request, CaptureDevices devices, std::unique_ptr<RowOutput> output = {});
    // Stops and waits.
    ~CapScreenThread();
    CapScreenThread(const CapScreenThread&) = delete;
    CapScreenThread& operator=(const CapScreenThread&) = delete;

    void Start();
    // Asks the thread to end and waits until it has (after its black picture).
    void Stop();

  private:
    void Execute(std::stop_token stop);
    void resetpacketframe(RowOutput& output);
    void CaptureFrame(ScreenReader& screen, RowOutput& output);
    void SendBlackFrame(RowOutput& output);

    // Set at creation, read by the thread.
    const CaptureRequest request_;
    const CaptureDevices devices_;

    // Set at creation by the user thread; taken over by the capture thread when it starts.
    std::unique_ptr<RowOutput> opened_;

    // Owned by the capture thread while it runs.
    std::vector<std::uint8_t> captureBuffer_;  // the last capture, kept when a read fails

    // While set, the loop does not capture; cleared by a re-plan.
    std::atomic<bool> m_reset_{false};

    // Owned by the user thread.
    std::jthread thread_;
};

}  // namespace kav::fencel
