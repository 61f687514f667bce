// gtest entry point that provides the Qt application object every test binary needs for event loops,
// cross-thread message delivery and (in GUI tests) widgets on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef KAV_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The configuration library lists no serial port or network adapter of the machine (a path below
    // a file never exists); tests that need devices give it a device tree of their own.
    setenv("KAVRINOVA_DEVICE_TREE", "/dev/null/no-devices", 0);
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
