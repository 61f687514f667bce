#include "watchdog/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::watchdog {
namespace {

using Outcome = InstanceLock::Outcome;

TEST(InstanceLock, OneHolderPerProgramFolderUntilItGoes) {
    kav::testing::TempDir folder;
    const auto name = folder / "vigilo-0123456789abcdef.lock";
    auto first = std::make_unique<InstanceLock>(name);
    ASSERT_EQ(first->Acquire(), Outcome::Held);
    EXPECT_EQ(first->lockFile(), name);

    // A second watchdog of the same player, even in the same process, finds it held and who holds it.
    InstanceLock second(name);
    EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
    EXPECT_EQ(second.Holder(), getpid());
    EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);  // asking again changes nothing

    // The watchdog of another program folder's player is not in the way.
    InstanceLock other(folder / "vigilo-fedcba9876543210.lock");
    EXPECT_EQ(other.Acquire(), Outcome::Held);

    // Gone (as at any end of its process): the lock file stays, but the next start takes it.
    first.reset();
    EXPECT_EQ(second.Acquire(), Outcome::Held);
    EXPECT_EQ(second.Acquire(), Outcome::Held);
}

// The watchdog the player has just ended lets go while the new one waits; one that stays is left alone.
TEST(InstanceLock, WaitsForAHolderThatIsEnding) {
    kav::testing::TempDir folder;
    const auto name = folder / "vigilo-0123456789abcdef.lock";
    auto ending = std::make_unique<InstanceLock>(name);
    ASSERT_EQ(ending->Acquire(), Outcome::Held);
    InstanceLock next(name);
    EXPECT_EQ(next.AcquireWithin(std::chrono::milliseconds(120)), Outcome::HeldByAnother);

    std::thread end([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ending.reset();
    });
    EXPECT_EQ(next.AcquireWithin(kav::testing::kWaitLimit), Outcome::Held);
    end.join();
}

TEST(InstanceLock, NoLockFileToBeHad) {
    kav::testing::TempDir folder;
    InstanceLock lock(folder / "missing" / "vigilo-0123456789abcdef.lock");
    EXPECT_EQ(lock.Acquire(), Outcome::Unavailable);
    EXPECT_EQ(lock.Holder(), 0);
    InstanceLock none{std::filesystem::path()};
    EXPECT_EQ(none.Acquire(), Outcome::Unavailable);
}

}  // namespace
}  // namespace kav::watchdog
