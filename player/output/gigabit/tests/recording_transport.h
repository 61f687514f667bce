#pragma once
// A transport that keeps every batch it is given, for tests.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output::testing_support {

using Batch = std::vector<std::vector<std::uint8_t>>;

class RecordingTransport final : public GigabitTransport {
  public:
    bool openSucceeds = true;

    bool Open(const std::string& adapterName) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(adapterName);
        open_ = openSucceeds;
        return open_;
    }
    bool IsOpen() const override {
        std::lock_guard lock(mutex_);
        return open_;
    }
    bool LinkUp() const override { return linkUp; }
    // While false the adapter takes nothing, as when its link is down: no batch is recorded.
    std::atomic<bool> linkUp{true};

    std::size_t Transmit(const common::SendQueue& queue) override {
        if (!linkUp) return 0;
        Batch batch;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < queue.packetCount(); ++i) {
            batch.emplace_back(queue.packet(i).begin(), queue.packet(i).end());
            bytes += queue.packet(i).size();
        }
        {
            std::lock_guard lock(mutex_);
            batches_.push_back(std::move(batch));
        }
        changed_.notify_all();
        return bytes;
    }

    // Blocks until the n-th batch (from 1) has been transmitted and returns it.
    Batch WaitForBatch(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return batches_.size() >= n; });
        return batches_[n - 1];
    }
    std::size_t BatchCount() const {
        std::lock_guard lock(mutex_);
        return batches_.size();
    }
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> opened_;
    std::vector<Batch> batches_;
};

}  // namespace kav::output::testing_support
