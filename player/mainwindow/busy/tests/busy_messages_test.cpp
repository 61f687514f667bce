/*
 * Drives HandleBusyVisible with plain opcode numbers and checks which continuation runs. Each
 * continuation appends its own word to one shared list, so a single comparison shows both that the
 * right one ran and that no other did.
 */
#include "player/mainwindow/busy/busy_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav::mainwindow {
namespace {

TEST(BusyVisibleMessage, EachOpcodeRunsItsContinuation) {
    std::vector<std::string> calls;
    BusyContinuations c;
    c.PasteCopiedProgram = [&] { calls.push_back("paste"); };
    c.SoftwarePowerOn = [&] { calls.push_back("power on"); };
    c.ShowProgramPreview = [&] { calls.push_back("preview"); };
    c.PreparePagePacks = [&] { calls.push_back("page packs"); };
    c.lockscreen = [&](bool lock) { calls.push_back(lock ? "lock" : "unlock"); };
    c.loadinitfile = [&] { calls.push_back("load"); };

    struct Case {
        kav::win::WParam wParam;
        kav::win::LParam lParam;
        std::vector<std::string> expected;
    };
    // Opcode 5 passes true for a second argument of 1, while 2 unlocks just as 0 does. Opcodes 0,
    // 7 and -2 lie outside 1 to 6 and must run nothing.
    const Case cases[] = {
        {1, 0, {"paste"}},
        {2, 0, {"power on"}},
        {3, 0, {"preview"}},
        {4, 0, {"page packs"}},
        {5, 1, {"lock"}},
        {5, 0, {"unlock"}},
        {5, 2, {"unlock"}},
        {6, 0, {"load"}},
        {0, 0, {}},
        {7, 0, {}},
        {static_cast<kav::win::WParam>(-2), 0, {}},
    };
    for (const auto& k : cases) {
        // The list outlives each case: without clearing it, the second case would compare "paste",
        // "power on" with "power on" alone.
        calls.clear();
        EXPECT_EQ(HandleBusyVisible(c, k.wParam, k.lParam), 0);
        EXPECT_EQ(calls, k.expected) << k.wParam << "/" << k.lParam;
    }
}

TEST(BusyVisibleMessage, UnsetContinuationsAreSkipped) {
    const BusyContinuations none;
    for (kav::win::WParam w = 0; w <= 7; ++w)
        EXPECT_NO_THROW(HandleBusyVisible(none, w, 1)) << w;  // an empty std::function would throw
}

}  // namespace
}  // namespace kav::mainwindow
