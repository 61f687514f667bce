#include "player/output/split/split_sink.h"

#include <exception>

namespace kav::output {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

}  // namespace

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

void SplitSink::Show(bool hide) {
    if (!On()) return;
    for (auto& split : splits_)
        split->showvisible(hide);
}

bool SplitSink::Active() const {
    if (splits_.empty() || !active_) return false;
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
    for (auto& split : splits_) {
        try {
            split->Renderstart();
            frame.device->Clear({}, kOpaqueBlack);
            frame.device->BeginScene();
            if (frame.drawProgram) frame.drawProgram();
            frame.device->EndScene();
        } catch (const std::exception&) {
        }
        split->Renderend();
    }
}

}  // namespace kav::output
