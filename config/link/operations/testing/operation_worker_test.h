#pragma once
// A test fixture with the communication worker running the operation table against the simulator
// over a serial link: a test queues one request kind and gets the worker's result.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "config/link/operations/operation_table.h"
#include "config/model/catalogs/catalog_document.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link::testing {

class OperationWorkerTest : public ::testing::Test {
  protected:
    // One sending device with `cards` receiving cards and `mfcs` multi-function cards.
    OperationWorkerTest(uint16_t cards, uint16_t mfcs)
        : sim_(sim::testing::SerialSimRig::OneDeviceWithCards(cards, mfcs)), worker_(sim_.guard, sim_.link) {
        RegisterLinkOperations(worker_, catalog_);
    }

    // Queues a request and waits (bounded) until the worker has finished it.
    cfg::TSendResult Run(cfg::TSendType kind, TRequestArgs args = {}) {
        const auto before = worker_.FinishedCount();
        sim_.link.SendType = kind;
        worker_.SendCommand(sim_.link, "Step", 0, std::move(args));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (worker_.FinishedCount() == before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_GT(worker_.FinishedCount(), before);
        return sim_.link.SendResult;
    }

    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex mutex_;
    TControllerLookup catalog_{catalogs_.list, mutex_};
    sim::testing::SerialSimRig sim_;
    TCommunicateThread worker_;
};

}  // namespace kav::link::testing
