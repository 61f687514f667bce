/*
 * Tests the presenter alone and then the window on top of it, both driven by a FakeLibrary that
 * plays the part of the presentation library. The fake counts pages as the calls come in and logs
 * open, goto and close as text, so a test can compare both the visible state and what reached the
 * library. The fake must be declared before its user, because closing on destruction still calls
 * into it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <string>
#include <vector>

#include "player/dialogs/presentation/presentation_form.h"
#include "player/dialogs/presentation/presentation_presenter.h"

namespace kav::dialogs {
namespace {

// A presentation library stand-in of `pages` pages that records its calls.
struct FakeLibrary {
    // A value of 0 makes the fake refuse each file, as OpenPPT then returns 0. current is the page
    // shown, and 0 means nothing is open.
    int32_t pages = 4;
    int32_t current = 0;
    std::vector<std::string> calls;

    // The functions capture this, so the fake must stay at its address and outlive whoever holds
    // them.
    PresentationCalls Calls() {
        PresentationCalls c;
        c.OpenPPT = [this](const char* file, int32_t left, int32_t top, int32_t width, int32_t height) {
            calls.push_back("open " + std::string(file) + " " + std::to_string(left) + "," +
                            std::to_string(top) + " " + std::to_string(width) + "x" + std::to_string(height));
            current = pages > 0 ? 1 : 0;
            return pages;
        };
        c.ClosePPT = [this] {
            calls.push_back("close");
            current = 0;
            return 1;
        };
        // Stepping stops at the first and last page and returns 0 when nothing is open. Previous
        // and Next are not logged, so calls.back() is not disturbed by them.
        c.Prevsilder = [this] { return current = current > 0 ? std::max(1, current - 1) : 0; };
        c.Nextsilder = [this] { return current = current > 0 ? std::min(pages, current + 1) : 0; };
        c.gotosilder = [this](int32_t page) {
            calls.push_back("goto " + std::to_string(page));
            return current = current > 0 ? std::clamp(page, 1, pages) : 0;
        };
        return c;
    }
};

// The two rectangles differ in every number, so the logged text shows which screen was used.
const std::vector<PresentationScreen> kScreens = {{"LED1", 0, 0, 384, 192}, {"LED2", 400, 10, 128, 64}};

TEST(PresentationPresenter, OpensOnTheChosenScreenAndStepsThroughThePages) {
    FakeLibrary library;
    {
        // The inner block destroys the presenter while the library is still alive, so the close
        // from its destructor can be read from the log afterwards.
        PresentationPresenter presenter(library.Calls(), kScreens);
        EXPECT_EQ(presenter.status(), "No presentation open");
        presenter.SelectScreen(1);
        presenter.SelectScreen(7);  // no such screen: the choice stays
        ASSERT_TRUE(presenter.Open("/talks/deck.pptx"));
        EXPECT_EQ(library.calls.front(), "open /talks/deck.pptx 400,10 128x64");
        EXPECT_EQ(presenter.status(), "Page 1 of 4");
        // From page 1, two steps forward give 3, and the one step back below gives 2.
        presenter.Next();
        presenter.Next();
        EXPECT_EQ(presenter.page(), 3);
        presenter.Previous();
        EXPECT_EQ(presenter.status(), "Page 2 of 4");
        presenter.GoTo(40);
        EXPECT_EQ(library.calls.back(), "goto 4") << "a page past the end is held at the last";
        EXPECT_EQ(presenter.page(), 4);
    }
    EXPECT_EQ(library.calls.back(), "close") << "the presenter closes what it left open";
}

TEST(PresentationPresenter, AFileThatCannotBeShownLeavesNothingOpen) {
    FakeLibrary library;
    library.pages = 0;
    PresentationPresenter presenter(library.Calls(), kScreens);
    EXPECT_FALSE(presenter.Open("/talks/broken.ppt"));
    EXPECT_FALSE(presenter.isOpen());
    EXPECT_EQ(presenter.status(), "The presentation could not be played.");
    // With nothing open the presenter does not call the library, and the page stays 0.
    presenter.Next();
    EXPECT_EQ(presenter.page(), 0);

    // All functions are empty here. Calling an empty std::function throws, so Open has to notice
    // this and return false.
    PresentationPresenter withoutLibrary(PresentationCalls{}, kScreens);
    EXPECT_FALSE(withoutLibrary.Open("/talks/deck.pptx"));
}

TEST(PresentationPresenter, PlayWithoutAFileAsksForOneAndCallsNoLibrary) {
    FakeLibrary library;
    PresentationPresenter presenter(library.Calls(), kScreens);
    // An empty name and one made of blanks must be treated alike.
    for (const char* name : {"", "   "}) {
        EXPECT_FALSE(presenter.Open(name)) << '"' << name << '"';
        EXPECT_EQ(presenter.status(), "Choose a presentation file first.") << '"' << name << '"';
    }
    // The Close at the start of Open must not reach the library either, since nothing was open.
    EXPECT_TRUE(library.calls.empty());
}

// The same refusal seen from the window: the message reaches the label, and the page buttons stay
// disabled.
TEST(PresentationForm, PlayWithAnEmptyFileFieldSaysWhatIsMissing) {
    FakeLibrary library;
    TfrmSildor form(library.Calls(), kScreens);
    form.show();
    form.btnOpen->click();
    EXPECT_EQ(form.lblStatus->text(), "Choose a presentation file first.");
    EXPECT_FALSE(form.btnNext->isEnabled());
    EXPECT_TRUE(library.calls.empty());
}

TEST(PresentationForm, PlaysFromTheWindowAndClosesWithIt) {
    FakeLibrary library;
    TfrmSildor form(library.Calls(), kScreens);
    form.show();
    ASSERT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.ComboBox1->itemText(1), "LED2");
    EXPECT_FALSE(form.btnNext->isEnabled());
    // Changing the index emits currentIndexChanged, which passes the choice to the presenter; the
    // rectangle of LED2 in the log below proves it arrived.
    form.ComboBox1->setCurrentIndex(1);
    form.edtFile->setText("/talks/deck.odp");
    form.btnOpen->click();
    EXPECT_EQ(library.calls.front(), "open /talks/deck.odp 400,10 128x64");
    EXPECT_TRUE(form.btnNext->isEnabled());
    form.btnNext->click();
    EXPECT_EQ(form.lblStatus->text(), "Page 2 of 4");
    EXPECT_EQ(form.sePage->maximum(), 4);
    // This works just because Refresh raised the maximum to 4; with the closed state's maximum of
    // 1 the value would be cut to 1.
    form.sePage->setValue(4);
    form.btnGoTo->click();
    EXPECT_EQ(form.lblStatus->text(), "Page 4 of 4");
    form.btnClose->click();
    // The form still exists here, so this close comes from finishing the dialog and not from the
    // presenter's destructor.
    EXPECT_EQ(library.calls.back(), "close");
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace kav::dialogs
