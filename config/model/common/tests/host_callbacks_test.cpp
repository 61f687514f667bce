/*
 * Registers recording functions as the host's callbacks, sends notifications and looks at what
 * arrived. The recorders are plain functions without a context argument, so they write to one
 * static record that the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model/common/host_callbacks.h"

namespace kav::cfg {
namespace {

struct Recorded {
    std::vector<std::vector<int32_t>> linkUse;
    std::vector<std::u16string> adapters;
    std::vector<int32_t> states;
    std::vector<int32_t> rates;
};

Recorded& Log() {
    static Recorded log;
    return log;
}

// Stores the text and its length separately. The text is copied during the call and taken by
// length, so the recorder does not depend on a terminator.
int32_t OnLinkUse(int32_t phase, int32_t flag, int32_t mode, const char16_t* adapter, int32_t length) {
    Log().linkUse.push_back({phase, flag, mode, length});
    Log().adapters.emplace_back(adapter, static_cast<size_t>(length));
    return 0;
}
void OnConnectState(int32_t state) {
    Log().states.push_back(state);
}
void OnFrameRate(int32_t rate) {
    Log().rates.push_back(rate);
}

class HostCallbacksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log() = {};
        // The second and third callbacks stay null, as these tests do not use them.
        SetHostCallbacks({OnLinkUse, nullptr, nullptr, OnConnectState, OnFrameRate});
    }
    // The callbacks are global to the process, so they are removed again before another test runs.
    void TearDown() override { SetHostCallbacks({}); }
};

TEST_F(HostCallbacksTest, LinkUsePassesTheAdapterAsUtf16) {
    NotifyHostLinkUse(0, 1, 1, "enp3s0");
    NotifyHostLinkUse(1, 1, 1, "");
    ASSERT_EQ(Log().linkUse.size(), 2u);
    EXPECT_EQ(Log().linkUse[0], (std::vector<int32_t>{0, 1, 1, 6}));
    EXPECT_EQ(Log().adapters[0], u"enp3s0");
    EXPECT_EQ(Log().linkUse[1], (std::vector<int32_t>{1, 1, 1, 0}));
}

// 5000 characters must arrive as TUNORA_TEXT_BUFFER_SIZE, and the reported length is the cut one.
TEST_F(HostCallbacksTest, LongAdapterTextIsCutAtTheBufferSize) {
    NotifyHostLinkUse(0, 0, 1, std::string(5000, 'a'));
    ASSERT_EQ(Log().linkUse.size(), 1u);
    EXPECT_EQ(Log().linkUse[0][3], TUNORA_TEXT_BUFFER_SIZE);
}

TEST_F(HostCallbacksTest, StateAndFrameRate) {
    NotifyHostConnectState(1);
    NotifyHostConnectState(0);
    NotifyHostFrameRate(60);
    EXPECT_EQ(Log().states, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Log().rates, (std::vector<int32_t>{60}));
}

// Replaces the fixture's callbacks with empty ones; each notification must then return without
// calling anything.
TEST_F(HostCallbacksTest, NothingHappensWithoutCallbacks) {
    SetHostCallbacks({});
    NotifyHostLinkUse(0, 1, 1, "eth0");
    NotifyHostConnectState(1);
    NotifyHostFrameRate(30);
    EXPECT_TRUE(Log().linkUse.empty());
    EXPECT_TRUE(Log().states.empty());
    EXPECT_TRUE(Log().rates.empty());
}

}  // namespace
}  // namespace kav::cfg
