/*
 * Tests what the configuration library's callbacks do to `HostState` and which window messages
 * they post. Each test fires a callback through `DoubleControl`, lets `Delivered` run the queued
 * messages into the recording window, and compares them with the expected ones. The state carries
 * over from step to step within a test, so the order of the rows matters.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/win/messages.h"
#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/tests/binding_fixture.h"
#include "player/foundation/binding/window_messages.h"

namespace kav::foundation {
namespace {

using testing_support::DoubleControl;
using testing_support::InstallLibraries;

// The defaulted comparison lets `EXPECT_EQ` compare whole lists, including order and both
// parameters.
struct Posted {
    std::uint32_t message;
    win::WParam wParam;
    win::LParam lParam;
    bool operator==(const Posted&) const = default;
};

// The configuration library double loaded with a main window that records what it is posted. The
// callbacks are fired from inside the library, as the real one does.
class CallbackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallLibraries(folder_.path(), {Library::Tunora});
        // Only these three messages are recorded, so an empty list says nothing about other
        // messages.
        for (std::uint32_t message :
             {kGigabitOutputStopMessage, kGigabitOutputStartMessage, kLinkStateMessage}) {
            // `message` is captured by value, as the handler outlives the loop variable.
            window_.Bind(message, [this, message](win::WParam w, win::LParam l) {
                posted_.push_back({message, w, l});
                return win::LResult{0};
            });
        }
        binding_ = std::make_unique<ConfigLibraryBinding>(
            BindingOptions{folder_.path(), 0, window_.handle(), {}, {}}, host_);
        binding_->LoadInternalLibraries();
        // A failure here ends `SetUp` and skips the test body, so no control is made for a library
        // that did not load.
        ASSERT_TRUE(binding_->IsLoaded(Library::Tunora));
        control_ = std::make_unique<DoubleControl>(binding_->Handle(Library::Tunora));
    }

    // Posted messages wait in Qt's queue until they are sent here. Taking the list also empties
    // it, so the next step sees only its own messages.
    std::vector<Posted> Delivered() {
        QCoreApplication::sendPostedEvents();
        return std::exchange(posted_, {});
    }

    // Members are destroyed from last to first, so the binding goes before the host state and the
    // window it was given.
    kav::testing::TempDir folder_;
    win::MessageWindow window_;
    std::vector<Posted> posted_;
    HostState host_;
    std::unique_ptr<ConfigLibraryBinding> binding_;
    std::unique_ptr<DoubleControl> control_;
};

// The last parameter is 0 for a working link and 1 for a failed one. State 2 after state 0 posts
// nothing, because the link counts as down in both; the final 1 shows that a recovery is posted
// again.
TEST_F(CallbackFixture, LinkStatePostsOnlyWhenItChanges) {
    struct Step {
        std::int32_t state;
        std::vector<Posted> posted;
        bool connected;
    };
    const std::vector<Step> steps = {
        {1, {{kLinkStateMessage, 0, 0}}, true},
        {1, {}, true},  // the same state again posts nothing
        {0, {{kLinkStateMessage, 0, 1}}, false},
        {2, {}, false},  // any state other than 1 is a failed link
        {0, {}, false},
        {1, {{kLinkStateMessage, 0, 0}}, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        control_->NotifyConnectState(steps[i].state);
        EXPECT_EQ(Delivered(), steps[i].posted) << "step " << i;
        EXPECT_EQ(host_.connected.load(), steps[i].connected) << "step " << i;
    }
}

// Modes 1 and 2 both turn the gigabit mode on. The last row follows one that left it on with
// "eth1", so it shows both the clearing and the name that stays.
TEST_F(CallbackFixture, GigabitOutputRequestsPostStopAndStart) {
    struct Request {
        std::int32_t start;
        std::int32_t mode;
        const char16_t* adapter;
        std::vector<Posted> posted;
        bool gigabitMode;
        std::string adapterName;
    };
    const std::vector<Request> requests = {
        {0, 1, u"enp3s0", {{kGigabitOutputStopMessage, 0, 0}}, true, "enp3s0"},
        {1, 1, u"enp3s0", {{kGigabitOutputStartMessage, 0, 0}}, true, "enp3s0"},
        {1, 2, u"eth1", {{kGigabitOutputStartMessage, 0, 0}}, true, "eth1"},
        // Mode 0 (serial sending card) only clears the gigabit mode; the adapter name stays.
        {0, 0, u"ignored", {}, false, "eth1"},
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        EXPECT_EQ(control_->NotifyLinkUse(r.start, 1, r.mode, r.adapter), 0) << i;
        EXPECT_EQ(Delivered(), r.posted) << i;
        EXPECT_EQ(host_.gigabitMode.load(), r.gigabitMode) << i;
        EXPECT_EQ(host_.gigabitAdapterName(), r.adapterName) << i;
    }
}

// Two different values show that the later one replaces the earlier.
TEST_F(CallbackFixture, FrameValueIsKeptAndPostsNothing) {
    control_->NotifyFrameRate(60);
    EXPECT_EQ(host_.dviFrameValue.load(), 60);
    control_->NotifyFrameRate(30);
    EXPECT_EQ(host_.dviFrameValue.load(), 30);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(CallbackFixture, CallbacksAfterTheBindingIsGoneAreIgnored) {
    const DoubleControl control = *control_;
    void* keep = ::dlopen((folder_.path() / "libtunora.so").c_str(), RTLD_NOW);  // keeps the double mapped
    binding_.reset();
    // The copied control still works because opening the same file again gives the same handle.
    // State 1 on a fresh host would otherwise post a message and set `connected`, as the first
    // step of the link state test shows.
    control.NotifyConnectState(1);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_FALSE(host_.connected.load());
    ::dlclose(keep);
}

}  // namespace
}  // namespace kav::foundation
