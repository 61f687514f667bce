// The console export of the library as a host calls it: the library loaded by file name, started,
// and QIV_Control showing the console modally until it is closed, in the language it is given.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libintl.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "config/api/include/tunora.h"
#include "config/api/tests/library_home.h"

namespace {

// The library loaded and started once for the suite (it keeps its program folder while it is loaded)
// over a program folder whose "locale" holds the built catalogs, as an installed program has them.
class QIVControlExportTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = std::make_unique<kav::cfg::test::LibraryHome>();
        std::filesystem::create_directory_symlink(KAV_CATALOG_FOLDER, home_->path() / "locale");
    }

    static void TearDownTestSuite() { home_.reset(); }

    void SetUp() override {
        void* library = dlopen(KAV_TUNORA_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto* initResource = reinterpret_cast<decltype(&InitResource)>(dlsym(library, "InitResource"));
        qivControl_ = reinterpret_cast<decltype(&QIV_Control)>(dlsym(library, "QIV_Control"));
        ASSERT_NE(initResource, nullptr);
        ASSERT_NE(qivControl_, nullptr);
        initResource(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // Opens the console in `language`, hands the shown window to `inspect` and closes it; the number
    // of times a console was seen.
    int Open(int language, const std::function<void(QWidget&)>& inspect) {
        int consoles = 0;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "TFQIV_Main" || !w->isVisible()) continue;
                ++consoles;
                inspect(*w);
                w->close();
            }
        });
        poll.start();
        qivControl_(language, 0);
        poll.stop();
        return consoles;
    }

    static inline std::unique_ptr<kav::cfg::test::LibraryHome> home_;
    decltype(&QIV_Control) qivControl_ = nullptr;
};

QStringList GroupTitles(const QWidget& window) {
    QStringList titles;
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        titles << box->title();
    return titles;
}

TEST_F(QIVControlExportTest, OpensTheConsoleModallyAndReturnsWhenItCloses) {
    const std::filesystem::path screenList = home_->path() / "Config" / "ScreenList.sc";
    ASSERT_FALSE(std::filesystem::exists(screenList));
    QString title;
    const int consoles = Open(1, [&](QWidget& w) {
        title = w.windowTitle();
        // A second call while the console is open does nothing.
        qivControl_(1, 0);
        EXPECT_EQ(w.layoutDirection(), Qt::LeftToRight);
    });
    EXPECT_GE(consoles, 1);
    EXPECT_TRUE(title.startsWith("Video processor")) << title.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "TFQIV_Main");
}

// The pages built before the window shows take the console's language as well as the texts the
// window translates when it shows: the tabs and the LED screen page's group.
TEST_F(QIVControlExportTest, ShowsThePagesInTheGivenLanguage) {
    constexpr int kGerman = 10;
    QString deviceTab;
    QStringList titles;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    ASSERT_GE(Open(kGerman,
                   [&](QWidget& w) {
                       const auto* tabs = w.findChild<QTabWidget*>("rzpgcntrl_Mmenu");
                       ASSERT_NE(tabs, nullptr);
                       deviceTab = tabs->tabText(0);
                       titles = GroupTitles(w);
                       direction = w.layoutDirection();
                   }),
              1);
    EXPECT_EQ(deviceTab, QString::fromUtf8("Gerät"));
    EXPECT_TRUE(titles.contains(QString::fromUtf8("LED-Bildschirm"))) << titles.join(" | ").toStdString();
    EXPECT_FALSE(titles.contains("LED screen parameter"));
    EXPECT_EQ(direction, Qt::LeftToRight);
}

// In the player the default catalog is the player's, whose "Open" and "Close" are the menus' verbs; the
// console's choices show an image's or an output's state in the library's own words.
TEST_F(QIVControlExportTest, StatesReadInTheLibrarysWordsBesideTheHostsCatalog) {
    constexpr int kRussian = 7;
    // The player binds its catalog as the process's default text domain at start-up.
    bindtextdomain("kavrinova", KAV_CATALOG_FOLDER);
    bind_textdomain_codeset("kavrinova", "UTF-8");
    textdomain("kavrinova");
    QStringList items;
    ASSERT_GE(Open(kRussian,
                   [&](QWidget& w) {
                       for (const QComboBox* box : w.findChildren<QComboBox*>())
                           for (int i = 0; i < box->count(); ++i)
                               items << box->itemText(i);
                   }),
              1);
    EXPECT_TRUE(items.contains(QString::fromUtf8("Выкл."))) << items.join(" | ").toStdString();
    EXPECT_FALSE(items.contains(QString::fromUtf8("Закрыть"))) << "the player's verb";
}

TEST_F(QIVControlExportTest, LaysOutFromRightToLeftInArabic) {
    constexpr int kArabic = 9;
    QString deviceTab;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    ASSERT_GE(Open(kArabic,
                   [&](QWidget& w) {
                       direction = w.layoutDirection();
                       if (const auto* tabs = w.findChild<QTabWidget*>("rzpgcntrl_Mmenu"))
                           deviceTab = tabs->tabText(0);
                   }),
              1);
    EXPECT_EQ(direction, Qt::RightToLeft);
    EXPECT_EQ(deviceTab, QString::fromUtf8("الجهاز"));
}

}  // namespace
