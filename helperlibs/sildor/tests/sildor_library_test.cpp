// The presentation library loaded as the player loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "testing/temp_program_folder.h"

namespace kav::sildor {
namespace {

using Open = std::int32_t (*)(const char*, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using Step = std::int32_t (*)();
using GoTo = std::int32_t (*)(std::int32_t);
using Shutdown = void (*)();

// Loads the library for each test, finds its entry points by name and shuts it down afterwards, so
// that no presentation carries over into the next test. Library and tests share one Qt
// application, which is why the helpers below can find the library's window among the top-level
// widgets.
class SildorLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW resolves the library's functions at once, so a missing one fails here with a
        // message instead of at a later call. RTLD_LOCAL keeps its symbols out of the global
        // scope; they are reached through dlsym alone.
        library_ = ::dlopen(KAV_SILDOR_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << ::dlerror();
        // The strings must match the extern "C" names exactly, odd spellings included. Nothing
        // checks the casts: each alias must be kept in step with its export's signature by hand.
        open = reinterpret_cast<Open>(::dlsym(library_, "OpenPPT"));
        close = reinterpret_cast<Step>(::dlsym(library_, "ClosePPT"));
        previous = reinterpret_cast<Step>(::dlsym(library_, "Prevsilder"));
        next = reinterpret_cast<Step>(::dlsym(library_, "Nextsilder"));
        goTo = reinterpret_cast<GoTo>(::dlsym(library_, "gotosilder"));
        shutdown = reinterpret_cast<Shutdown>(::dlsym(library_, "Shutdown"));
        ASSERT_TRUE(open && close && previous && next && goTo && shutdown);
    }
    void TearDown() override {
        // Runs even when SetUp failed, hence the null checks. Shutdown comes before dlclose
        // because destroying the window needs the library's code still loaded.
        if (shutdown) shutdown();
        if (library_) ::dlclose(library_);
    }

    // The colour in the middle of the presentation window; black when there is none.
    static QColor ShownColour() {
        // grab() renders the widget itself, so other windows on the screen don't matter. For a 160
        // x 90 picture the pixel read is (80, 45). Black also stands for "no window", so a test
        // page must have another colour.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "PresentationWindow" && widget->isVisible()) {
                const QImage shot = widget->grab().toImage();
                return shot.pixelColor(shot.width() / 2, shot.height() / 2);
            }
        }
        return Qt::black;
    }

    static QWidget* ShownWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "PresentationWindow" && widget->isVisible()) return widget;
        }
        return nullptr;
    }

    void* library_ = nullptr;
    Open open = nullptr;
    Step close = nullptr;
    Step previous = nullptr;
    Step next = nullptr;
    GoTo goTo = nullptr;
    Shutdown shutdown = nullptr;
};

// A PDF of one page per colour, each page filled with it.
std::filesystem::path WriteColourPages(const std::filesystem::path& folder,
                                       const std::vector<QColor>& colours) {
    const std::filesystem::path file = folder / "slides.pdf";
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    // width() and height() below measure the area inside the margins; without margins the fill
    // reaches the page's edges.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The writer starts with a page already open, so three colours need two new pages. A call
        // before the first colour would leave a blank page in front and raise the page count to 4.
        if (i > 0) writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), colours[i]);
    }
    // The painter and then the writer are destroyed on return, which finishes the PDF before the
    // caller opens it.
    return file;
}

TEST_F(SildorLibrary, PagesAreShownOverTheScreenAndSteppedThrough) {
    kav::testing::TempDir folder;
    const auto file = WriteColourPages(folder.path(), {Qt::red, Qt::green, Qt::blue});
    ASSERT_EQ(open(file.c_str(), 10, 20, 160, 90), 3);
    QWidget* window = ShownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(10, 20, 160, 90));
    EXPECT_EQ(ShownColour(), QColor(Qt::red));

    EXPECT_EQ(next(), 2);
    EXPECT_EQ(ShownColour(), QColor(Qt::green));
    EXPECT_EQ(next(), 3);
    // Stepping past the end neither wraps nor fails: it returns the page still shown.
    EXPECT_EQ(next(), 3) << "held at the last page";
    EXPECT_EQ(ShownColour(), QColor(Qt::blue));
    EXPECT_EQ(previous(), 2);
    EXPECT_EQ(ShownColour(), QColor(Qt::green));
    EXPECT_EQ(goTo(1), 1);
    EXPECT_EQ(ShownColour(), QColor(Qt::red));
    // A page number beyond the end goes to the last page, here 99 to 3.
    EXPECT_EQ(goTo(99), 3);
    EXPECT_EQ(ShownColour(), QColor(Qt::blue));

    EXPECT_EQ(close(), 1);
    EXPECT_EQ(ShownWindow(), nullptr);
    // ClosePPT keeps the library's show object, so this 0 comes from its Next(), not from the null
    // check in the entry point.
    EXPECT_EQ(next(), 0) << "nothing open";
}

TEST_F(SildorLibrary, FilesThatCannotBeShownOpenNothing) {
    kav::testing::TempDir folder;
    const std::filesystem::path notPdf = folder.path() / "broken.pdf";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the library reads it.
    std::ofstream(notPdf) << "not a pdf";
    EXPECT_EQ(open(notPdf.c_str(), 0, 0, 100, 100), 0);
    EXPECT_EQ(open((folder.path() / "missing.pdf").c_str(), 0, 0, 100, 100), 0);
    // This file is valid, which leaves the zero width as the only reason to refuse it.
    const auto file = WriteColourPages(folder.path(), {Qt::red});
    EXPECT_EQ(open(file.c_str(), 0, 0, 0, 100), 0) << "no screen area";
    EXPECT_EQ(ShownWindow(), nullptr);
    EXPECT_EQ(next(), 0);
}

// A presentation of two slides in LibreOffice's flat XML format.
constexpr const char* kFlatPresentation = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:body><office:presentation>
  <draw:page draw:name="one"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm">
   <draw:text-box><text:p>First</text:p></draw:text-box></draw:frame></draw:page>
  <draw:page draw:name="two"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm">
   <draw:text-box><text:p>Second</text:p></draw:text-box></draw:frame></draw:page>
 </office:presentation></office:body>
</office:document>
)";

TEST_F(SildorLibrary, APresentationIsShownThroughLibreOffice) {
    // The library needs LibreOffice to turn the deck into pages, so a machine without it skips the
    // test rather than failing it.
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    kav::testing::TempDir folder;
    const std::filesystem::path file = folder.path() / "deck.fodp";
    std::ofstream(file) << kFlatPresentation;
    ASSERT_EQ(open(file.c_str(), 0, 0, 320, 180), 2);
    ASSERT_NE(ShownWindow(), nullptr);
    EXPECT_EQ(next(), 2);
    // White also proves that a window is there, as ShownColour gives black without one.
    EXPECT_EQ(ShownColour(), QColor(Qt::white)) << "the slide's white page fills the middle";
}

}  // namespace
}  // namespace kav::sildor
