// The console export of the library as a host calls it: the library loaded by file name, started,
// and QIV_Control showing the console modally until it is closed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "config/api/include/tunora.h"
#include "testing/temp_program_folder.h"

namespace {

TEST(QIVControlExportTest, OpensTheConsoleModallyAndReturnsWhenItCloses) {
    kav::testing::TempDir home;
    kav::testing::TempDir tree;
    setenv("KAVRINOVA_HOME", home.path().c_str(), 1);
    setenv("KAVRINOVA_DEVICE_TREE", tree.path().c_str(), 1);
    void* library = dlopen(KAV_TUNORA_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* initResource = reinterpret_cast<decltype(&InitResource)>(dlsym(library, "InitResource"));
    auto* qivControl = reinterpret_cast<decltype(&QIV_Control)>(dlsym(library, "QIV_Control"));
    ASSERT_NE(initResource, nullptr);
    ASSERT_NE(qivControl, nullptr);
    initResource(nullptr, nullptr, nullptr, nullptr, nullptr);
    const std::filesystem::path screenList = home.path() / "Config" / "ScreenList.sc";
    ASSERT_FALSE(std::filesystem::exists(screenList));

    QString title;
    int consoles = 0;
    // While the modal loop runs: note the console and close it once its connection attempt is done.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "TFQIV_Main" || !w->isVisible()) continue;
            ++consoles;
            title = w->windowTitle();
            // A second call while the console is open does nothing.
            qivControl(1, 0);
            w->close();
        }
    });
    poll.start();
    qivControl(1, 0);
    poll.stop();
    EXPECT_GE(consoles, 1);
    EXPECT_TRUE(title.startsWith("Video processor")) << title.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "TFQIV_Main");
    unsetenv("KAVRINOVA_DEVICE_TREE");
}

}  // namespace
