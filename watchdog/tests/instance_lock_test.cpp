#include "watchdog/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "testing/temp_program_folder.h"

namespace kav::watchdog {
namespace {

using Outcome = InstanceLock::Outcome;

TEST(InstanceLock, OneHolderPerPipeNameUntilItGoes) {
    kav::testing::TempDir folder;
    const std::string name = (folder / "kavrinova:263442").string();
    auto first = std::make_unique<InstanceLock>(name);
    ASSERT_EQ(first->Acquire(), Outcome::Held);
    EXPECT_EQ(first->lockFile(), folder / "kavrinova:263442.lock");

    // A second watchdog of the same player, even in the same process, finds it held and who holds it.
    InstanceLock second(name);
    EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);
    EXPECT_EQ(second.Holder(), getpid());
    EXPECT_EQ(second.Acquire(), Outcome::HeldByAnother);  // asking again changes nothing

    // Another player's watchdog is not in the way.
    InstanceLock other((folder / "kavrinova:263443").string());
    EXPECT_EQ(other.Acquire(), Outcome::Held);

    // Gone (as at any end of its process): the lock file stays, but the next start takes it.
    first.reset();
    EXPECT_EQ(second.Acquire(), Outcome::Held);
    EXPECT_EQ(second.Acquire(), Outcome::Held);
}

TEST(InstanceLock, NoLockFileToBeHad) {
    kav::testing::TempDir folder;
    InstanceLock lock((folder / "missing" / "kavrinova:1").string());
    EXPECT_EQ(lock.Acquire(), Outcome::Unavailable);
    EXPECT_EQ(lock.Holder(), 0);
}

}  // namespace
}  // namespace kav::watchdog
