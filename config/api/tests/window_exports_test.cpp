// The window exports of the library as a host calls them: the library loaded by file name and
// started, then each window opened through its export and closed again. Each window reaches its
// export only through the entry it registered while the library loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "config/api/include/tunora.h"
#include "config/api/tests/library_home.h"

namespace {

// The visible top-level widgets of that name.
int VisibleWindows(const QString& name) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) ++count;
    return count;
}

// The library is loaded and started once for the suite, as a host does once per process.
class WindowExportsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = std::make_unique<kav::cfg::test::LibraryHome>();
        library_ = dlopen(KAV_TUNORA_PATH, RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) return;
        auto* initResource = reinterpret_cast<decltype(&InitResource)>(dlsym(library_, "InitResource"));
        if (initResource == nullptr) return;
        initResource(nullptr, nullptr, nullptr, nullptr, nullptr);
        started_ = true;
    }
    static void TearDownTestSuite() { home_.reset(); }
    void SetUp() override { ASSERT_TRUE(started_) << "the library did not load or start"; }

    template <class F>
    static F* Export(const char* name) {
        return reinterpret_cast<F*>(dlsym(library_, name));
    }

    static inline std::unique_ptr<kav::cfg::test::LibraryHome> home_;
    static inline void* library_ = nullptr;
    static inline bool started_ = false;
};

TEST_F(WindowExportsTest, LedConfigShowsTheParameterWindowModally) {
    auto* ledConfig = Export<decltype(Led_Config)>("Led_Config");
    ASSERT_NE(ledConfig, nullptr);
    int seen = 0;
    // While the modal loop runs: note the window and close it.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "fm_Main" || !w->isVisible()) continue;
            ++seen;
            w->close();
        }
    });
    poll.start();
    ledConfig(1);
    poll.stop();
    EXPECT_GE(seen, 1);
    EXPECT_EQ(VisibleWindows("fm_Main"), 0);
}

TEST_F(WindowExportsTest, LedMfcMonitorOpensOneMonitorAndTheCloseExportsFreeIt) {
    auto* open = Export<decltype(Led_MFCMonitor)>("Led_MFCMonitor");
    auto* close = Export<decltype(CloseMFCMonitor)>("CloseMFCMonitor");
    auto* closeAll = Export<decltype(CloseAllForm)>("CloseAllForm");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(closeAll, nullptr);

    open(0, 0, 1);
    EXPECT_EQ(VisibleWindows("Tfm_Mfc_Monitor"), 1);
    open(0, 0, 1);  // one monitor at a time
    EXPECT_EQ(VisibleWindows("Tfm_Mfc_Monitor"), 1);
    close();
    EXPECT_EQ(VisibleWindows("Tfm_Mfc_Monitor"), 0);

    open(0, 0, 1);
    EXPECT_EQ(VisibleWindows("Tfm_Mfc_Monitor"), 1);
    closeAll();
    EXPECT_EQ(VisibleWindows("Tfm_Mfc_Monitor"), 0);
}

}  // namespace
