/*
 * Checks how kernel release strings are cut to major.minor, on fixed samples and on the running
 * kernel.
 */
#include "player/app/process_setup.h"

#include <gtest/gtest.h>

namespace kav::app {
namespace {

TEST(ProcessSetup, KernelReleaseGivesMajorDotMinor) {
    const std::pair<const char*, const char*> cases[] = {
        {"6.1.0-18-amd64", "6.1"},
        {"5.15.167.4-microsoft-standard-WSL2", "5.15"},
        {"6.10", "6.10"},
        {"4.19-rc1", "4.19"},
        {"7", "7"},
    };
    for (const auto& [release, expected] : cases)
        EXPECT_EQ(MajorMinorOfRelease(release), expected) << release;
}

TEST(ProcessSetup, RunningKernelHasADottedVersion) {
    const std::string version = OsVersionText();
    ASSERT_NE(version.find('.'), std::string::npos);
    // Cutting a text that is already major.minor changes nothing, so equality shows OsVersionText
    // carries no patch number or suffix.
    EXPECT_EQ(MajorMinorOfRelease(version), version);
}

}  // namespace
}  // namespace kav::app
