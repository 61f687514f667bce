/*
 * Runs the split windows from settings to drawn frames. Open reads the settings, builds the
 * windows and installs them under the frame lock; Deliver then draws the program once per window.
 * Active lets frames through only when all windows report being created, and keeps that answer in
 * the program-wide ready flag. Close takes the windows out under the lock and destroys them after
 * it.
 */
#include "player/output/split/split_sink.h"

#include <exception>

namespace kav::output {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

}  // namespace

bool SplitSink::Control(OutputCommand command, const OutputScreen& screen) {
    switch (command) {
        case OutputCommand::Open:
            return Open(screen);
        case OutputCommand::Close:
            return Close(screen);
        case OutputCommand::Show:
            // Show's parameter means hide, so false makes the windows visible.
            return Show(false);
        case OutputCommand::Hide:
            return Show(true);
        default:
            return false;
    }
}

bool SplitSink::Open(const OutputScreen& screen) {
    const kav::foundation::TScreenSplitShow split = read_ ? read_() : kav::foundation::TScreenSplitShow{};
    // Begin comes before anything visible happens: when the settings show no splits, the play
    // window is not hidden and no window is made.
    if (!Begin(split)) return false;
    if (screen.hidePlayWindow) screen.hidePlayWindow();
    auto toRect = [](const kav::foundation::WinRect& r) {
        return QRect(r.left, r.top, r.width(), r.height());
    };
    std::vector<std::unique_ptr<TSplitScreen>> made;
    // Bounded by the count and by the areas present: a count of 6 with 4 areas would make 4
    // windows.
    for (int i = 0; i < split.splitcount && i < static_cast<int>(split.splitarea.size()); ++i) {
        const auto& area = split.splitarea[static_cast<size_t>(i)];
        made.push_back(std::make_unique<TSplitScreen>(i, screen.ledWidth, screen.ledHeight,
                                                      toRect(area.source_rect), toRect(area.dest_rect),
                                                      screen.device));
    }
    screen.underFrameLock([&] { Install(std::move(made)); });
    return true;
}

bool SplitSink::Close(const OutputScreen& screen) {
    const bool wasOn = On();
    std::vector<std::unique_ptr<TSplitScreen>> gone;
    screen.underFrameLock([&] { gone = Take(); });
    // All windows are hidden first and only then destroyed, last to first in both loops, so none
    // stays on screen while the others are being torn down.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        (*it)->showvisible(true);
    while (!gone.empty())
        gone.pop_back();
    SplitReadyFlag() = false;
    return wasOn;
}

// Clears the state of the previous play before taking the new settings. A count of 0 or an
// inactive setting gives false.
bool SplitSink::Begin(const kav::foundation::TScreenSplitShow& split) {
    created_ = false;
    SplitReadyFlag() = false;
    count_ = split.splitcount;
    active_ = split.splitactive;
    return count_ >= 1 && active_;
}

void SplitSink::Install(std::vector<std::unique_ptr<TSplitScreen>> splits) {
    splits_ = std::move(splits);
    created_ = true;
}

std::vector<std::unique_ptr<TSplitScreen>> SplitSink::Take() {
    created_ = false;
    std::vector<std::unique_ptr<TSplitScreen>> gone = std::move(splits_);
    splits_.clear();
    return gone;
}

bool SplitSink::Show(bool hide) {
    // On() looks only at the settings last read, which Close leaves as they are; the empty test
    // covers the time when no windows exist.
    if (!On() || splits_.empty()) return false;
    for (auto& split : splits_)
        split->showvisible(hide);
    return true;
}

bool SplitSink::Active() const {
    if (splits_.empty() || !active_) return false;
    // The windows are asked only until all have answered yes. The flag then spares later frames
    // the loop, until Begin or Close clears it.
    if (!SplitReadyFlag()) {
        bool all = true;
        for (const auto& split : splits_)
            all = all && split->g_createok();
        SplitReadyFlag() = all;
    }
    return created_ && SplitReadyFlag();
}

void SplitSink::Deliver(const FinishedFrame& frame) {
    if (frame.device == nullptr) return;
    // Each split gets a full pass of its own, since each has its own render target. The black
    // clear shows wherever the program draws nothing.
    for (auto& split : splits_) {
        try {
            split->Renderstart();
            frame.device->Clear({}, kOpaqueBlack);
            frame.device->BeginScene();
            if (frame.drawProgram) frame.drawProgram();
            frame.device->EndScene();
        } catch (const std::exception&) {
        }
        // Outside the try, so a split whose drawing threw a std::exception is still presented and
        // the loop goes on to the next one.
        split->Renderend();
    }
}

}  // namespace kav::output
