// The player's binding with the configuration library itself, found beside the executable as the
// player finds it: the library starts, and the status bar's link text comes from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/operator_operations.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// Points the library's serial-port and adapter listing at an empty folder while it lives.
class NoDevices {
  public:
    NoDevices() {
        if (const char* previous = std::getenv("KAVRINOVA_DEVICE_TREE")) previous_ = previous;
        ::setenv("KAVRINOVA_DEVICE_TREE", folder_.path().c_str(), 1);
    }
    ~NoDevices() {
        if (previous_.empty()) {
            ::unsetenv("KAVRINOVA_DEVICE_TREE");
        } else {
            ::setenv("KAVRINOVA_DEVICE_TREE", previous_.c_str(), 1);
        }
    }

  private:
    kav::testing::TempDir folder_;
    std::string previous_;
};

TEST(RealLibraryTest, TheLibraryStartsAndGivesTheLinkText) {
    kav::testing::TempProgramFolder home;
    NoDevices devices;
    HostState host;
    std::vector<std::string> log;
    BindingOptions options{home.path(), 0, 0, [&](const std::string& line) { log.push_back(line); }, {}};
    options.executableFolder = std::filesystem::path(KAV_TUNORA_LIBRARY_PATH).parent_path();
    ConfigLibraryBinding binding(options, host);
    binding.LoadInternalLibraries();
    ASSERT_TRUE(binding.IsLoaded(Library::Tunora));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "load internal QYCONFIGDLL ok");
    for (std::string_view name : TunoraEntryPointNames())
        EXPECT_NE(binding.tunora().Find(name), nullptr) << name;

    OperatorOperations operations(&binding.tunora(), host, {});
    EXPECT_EQ(operations.GetSendCardLinkText(), "Sending card mode");
    EXPECT_FALSE(host.gigabitMode);
    EXPECT_EQ(operations.SearchSendCard(1)(), "Did not find the send card")
        << "no serial port to find one on";
    const TemperatureTexts temperatures = operations.ReadTemperatureTexts();
    EXPECT_EQ(temperatures.a0, "Unknow") << "no reading yet";

    // A setting the player makes is kept in the screen configuration.
    ASSERT_EQ(binding.tunora().Set_Manual_BrightLevel(9), TUNORA_DONE);
    EXPECT_TRUE(std::filesystem::exists(home / "Config" / "ScreenList.sc"));
}

}  // namespace
}  // namespace kav::foundation
