/*
 * Lets tests drive the canvas without a real window and read back what it did. The picture fake
 * keeps the latest placement, image and pointer and counts the repaints, while the command and
 * console fakes append to lists, so the order and number of calls can be checked too. The sizes
 * and the image count it reports are plain fields that a test can change before the canvas asks
 * for them.
 */
#pragma once
// Stand-ins for the canvas's picture control and the console: what the canvas placed, painted and
// pointed, the menu commands it ran, and the window messages it sent.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "config/videoproc/ui/canvas/img_size_move.h"
#include "platform/win/messages.h"

namespace kav::vp::testing {

class FakePicture : public TCanvasPicture {
  public:
    int32_t parentWidth = 800;
    int32_t parentHeight = 600;
    TCanvasXYWH placed;
    QImage shown;
    int repaints = 0;
    TCanvasPointer pointer = TCanvasPointer::Arrow;

    int32_t ParentWidth() const override { return parentWidth; }
    int32_t ParentHeight() const override { return parentHeight; }
    void Place(int32_t left, int32_t top, int32_t width, int32_t height) override {
        placed = {left, top, width, height};
    }
    void Repaint(const QImage& picture) override {
        // Only the last picture is kept; the counter is what shows that a repaint with the same
        // content took place.
        shown = picture;
        ++repaints;
    }
    void SetPointer(TCanvasPointer p) override { pointer = p; }
};

class FakeCommands : public TCanvasImageCommands {
  public:
    int32_t winCount = 4;
    // Each entry is the command's word followed by its arguments, for example "pattern 2 5", so
    // one list holds the order across different commands.
    std::vector<std::string> calls;

    void Send_SelectedWindow(uint16_t image) override { calls.push_back("select " + std::to_string(image)); }
    void SendSet_Testpattern(uint16_t image, uint16_t pattern) override {
        calls.push_back("pattern " + std::to_string(image) + " " + std::to_string(pattern));
    }
    void Window_Close(uint16_t image) override { calls.push_back("close " + std::to_string(image)); }
    void Window_Fullscreen(uint16_t image) override { calls.push_back("full " + std::to_string(image)); }
    int32_t Range_WinCount() const override { return winCount; }
};

// The console's window: records 6025 (selected id) and 6026 (the move record).
class FakeConsole {
  public:
    // The handlers hold a pointer to this object, so it must stay where it was built and outlive
    // the messages sent to its window.
    FakeConsole() {
        window.Bind(WM_CANVAS_SELECT, [this](win::WParam w, win::LParam) {
            selects.push_back(static_cast<int32_t>(w));
            return 0;
        });
        window.Bind(WM_CANVAS_MOVE, [this](win::WParam, win::LParam l) {
            // LParam carries the address of the sender's record. It is copied while the message is
            // being handled, so the test does not depend on how long the sender keeps it.
            moves.push_back(*reinterpret_cast<const TCanvasMoveRecord*>(l));
            return 0;
        });
    }
    win::MessageWindow window;
    std::vector<int32_t> selects;
    std::vector<TCanvasMoveRecord> moves;
};

}  // namespace kav::vp::testing
