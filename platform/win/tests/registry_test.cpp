/*
 * Checks that registry values outlive the object that wrote them and that key and value names are
 * found whatever their case. The first Registry ends with the inner scope, so the ones made after
 * it must find the values in what was stored.
 */
#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

TEST(Registry, ValuesPersistInTheProgramFolder) {
    kav::testing::TempProgramFolder home;
    const char* run = R"(HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run)";
    {
        Registry reg;
        EXPECT_FALSE(reg.KeyExists(run));
        reg.WriteString(run, "KavrelAutoRun", "/opt/kav/kavrinova autorun");
        reg.WriteInteger(R"(HKEY_CURRENT_USER\SOFTWARE\KAVREL-ZR\panplayini\Server)", "Count", 2);
    }
    EXPECT_TRUE(std::filesystem::exists(home / "registry.ini"));
    Registry reg;
    EXPECT_EQ(reg.ReadString(run, "kavrelautorun"), "/opt/kav/kavrinova autorun");
    EXPECT_EQ(reg.ReadInteger(R"(hkey_current_user\software\kavrel-zr\panplayini\server)", "count"), 2);
    reg.DeleteValue(run, "KavrelAutoRun");
    // A new Registry sees the deletion while reg still lives, so the change cannot wait for reg's
    // destructor.
    EXPECT_FALSE(Registry().ValueExists(run, "KavrelAutoRun"));
    reg.DeleteKey(run);
    EXPECT_FALSE(Registry().KeyExists(run));
}

}  // namespace
}  // namespace kav::win
