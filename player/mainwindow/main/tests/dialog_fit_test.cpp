// The setup dialogs as they first open in the languages with the longest captions: every column of a
// schedule table and every page tab is shown whole, boxes carry their captions, and the dialog fits a
// 1280 x 800 desktop; the question boxes' buttons speak the language too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

#include "platform/win/gettext.h"
#include "platform/win/prompt.h"
#include "platform/win/qt_prompter.h"
#include "player/dialogs/adjustlight/adjust_light_form.h"
#include "player/dialogs/adjustpower/adjust_power_form.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/dialogs/softset/soft_set_form.h"
#include "player/dialogs/softset/software_options.h"
#include "player/dialogs/splitscreen/splitter_screen_dialog.h"
#include "player/dialogs/usermanage/user_forms.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"
#include "testing/typed_key.h"

namespace kav::mainwindow {
namespace {

// Each TEST_P below runs once for each of these. A language added here also needs an entry in the
// maps of the two question tests, whose at() throws for a key it does not hold.
constexpr const char* kLanguages[] = {"en", "de", "ru"};

class DialogFitTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Runs before the test body, so the language is already chosen when a dialog is constructed.
    void SetUp() override {
        kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
        kav::win::SetTranslationLanguage(GetParam());
    }
    // The language is set for the whole process and outlives the fixture; without this a later
    // test would start in German or Russian.
    void TearDown() override { kav::win::SetTranslationLanguage("en"); }

    // Shows `dialog` and lets its layout settle.
    static void Open(QWidget& dialog) {
        // Showing a widget leaves layout work in the event queue. Sizes read before those events
        // have run may not be the ones the operator sees.
        dialog.show();
        kav::testing::PumpPending();
    }

    // Exactly 1280 x 800 still passes. width() and height() leave out the window frame.
    static void ExpectOnTheDesktop(const QWidget& dialog) {
        EXPECT_LE(dialog.width(), 1280);
        EXPECT_LE(dialog.height(), 800);
    }

    // The columns the operator cannot read whole, by their header text.
    static std::string CutColumns(const QTableWidget& table) {
        // A column is cut if it is narrower than its header's size hint, or if its right edge lies
        // beyond the viewport: at position 300 and 100 wide it ends at 400, too far for a viewport
        // of 380. An empty result means that no column is cut; a cut column needs a header item,
        // since its text is read.
        std::string cut;
        const QHeaderView* header = table.horizontalHeader();
        for (int column = 0; column < table.columnCount(); ++column)
            if (header->sectionSize(column) < header->sectionSizeHint(column) ||
                header->sectionViewportPosition(column) + header->sectionSize(column) >
                    table.viewport()->width())
                cut += table.horizontalHeaderItem(column)->text().toStdString() + " ";
        return cut;
    }

    // The dialogs are locals of the test bodies and are destroyed before these members, so a
    // reference that a dialog holds to one of them stays valid for its whole life.
    kav::testing::TempProgramFolder folder;
    kav::foundation::KavrinovaSettings settings;
    kav::win::ScriptedPrompter prompter;
};

TEST_P(DialogFitTest, BrightnessTableShowsEveryColumnWhole) {
    kav::dialogs::Tfrm_AdjustLight dialog(settings, folder.path() / "KavrinovaConfig.ini", prompter);
    Open(dialog);
    EXPECT_EQ(CutColumns(*dialog.tblTimes), "");
    EXPECT_FALSE(dialog.tblTimes->horizontalScrollBar()->isVisible());
    ExpectOnTheDesktop(dialog);
}

TEST_P(DialogFitTest, PowerTableShowsEveryColumnWhole) {
    kav::dialogs::Tfrm_Adjustpower dialog(settings, folder.path() / "KavrinovaConfig.ini", prompter);
    Open(dialog);
    EXPECT_EQ(CutColumns(*dialog.tblTimes), "");
    EXPECT_FALSE(dialog.tblTimes->horizontalScrollBar()->isVisible());
    ExpectOnTheDesktop(dialog);
}

TEST_P(DialogFitTest, PowerModeBoxCarriesItsCaption) {
    kav::dialogs::Tfrm_Adjustpower dialog(settings, folder.path() / "KavrinovaConfig.ini", prompter);
    Open(dialog);
    std::string caption;
    // The caption is found through the label's buddy, so a visible label that is merely near the
    // box does not count. With no such label the text stays empty.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == dialog.cbMode && label->isVisible()) caption = label->text().toStdString();
    EXPECT_EQ(caption, kav::win::_("Mode"));
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(caption.empty());
}

TEST_P(DialogFitTest, SoftwareOptionsShowEveryPageTabWhole) {
    kav::dialogs::TfrmSoftSet dialog(kav::dialogs::OptionsOf(settings), settings.LedScreenCount, prompter);
    Open(dialog);
    const QTabBar* tabs = dialog.pages->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        // A tab that is scrolled out of the bar or reaches past its edge fails here; the next
        // check catches one that is inside but too narrow for its text.
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
        EXPECT_GT(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)));
    }
    ExpectOnTheDesktop(dialog);
}

TEST_P(DialogFitTest, SplitScreenTableShowsEveryColumnTitleWhole) {
    // One row gives one screen, so 0 is the only index that fits the table. The index is set
    // before Fill(), and both come before Open(), so that the columns are measured with the rows
    // in place.
    std::vector<kav::foundation::TScreenSplitShow> table(1);
    table[0].screenw = 256;
    table[0].screenh = 256;
    kav::dialogs::TfrmSplitterScreen dialog(table, folder.path() / "LEDSplitterConfig.ini", prompter);
    dialog.fsel_screenid = 0;
    dialog.Fill();
    Open(dialog);
    EXPECT_EQ(CutColumns(*dialog.tblAreas), "");
    ExpectOnTheDesktop(dialog);
}

TEST_P(DialogFitTest, AdministratorPasswordDialogLeavesRoomForItsTitle) {
    kav::dialogs::TfrmManagePass dialog(kav::dialogs::UserAccounts{});
    Open(dialog);
    // The title is measured in the dialog's own font, which need not be the title bar's; the 100
    // pixels are the margin on top of the text.
    const int title = dialog.fontMetrics().horizontalAdvance(dialog.windowTitle());
    EXPECT_GE(dialog.width(), title + 100) << dialog.windowTitle().toStdString();
    ExpectOnTheDesktop(dialog);
}

TEST_P(DialogFitTest, QuestionButtonsSpeakTheLanguageShown) {
    // The player's prompter names Qt's standard buttons through the catalog.
    const std::map<std::string, QStringList> expected = {
        {"en", {"&No", "&Yes"}}, {"de", {"&Ja", "&Nein"}}, {"ru", {"&Да", "&Нет"}}};
    kav::win::QtPrompter questions(nullptr, kav::dialogs::PromptButtonCaption);
    QStringList shown;
    QTimer answer;
    // Ask() returns only when its box is closed, so the box has to be read and answered from a
    // timer that fires while Ask() waits. Ticks before the box is up do nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            for (const QAbstractButton* button : box->buttons())
                shown << button->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(5);
    EXPECT_EQ(questions.Ask({"?", "", kav::win::PromptButtons::YesNo, kav::win::PromptIcon::Question}),
              kav::win::PromptResult::No);
    // The order of the buttons depends on the platform's style, so the texts are compared sorted.
    // The expected lists must be in sorted order too: "&Ja" before "&Nein", "&No" before "&Yes".
    shown.sort();
    EXPECT_EQ(shown, expected.at(GetParam()));
}

TEST_P(DialogFitTest, QuestionAnswersNoToTheLetterOfNo) {
    // The exit question with unsaved changes: the letter of "No" in the language shown answers No, not
    // the default Yes that saves.
    const std::map<std::string, Qt::Key> letterOfNo = {
        {"en", Qt::Key_N}, {"de", Qt::Key_N}, {"ru", static_cast<Qt::Key>(0x041D)}};  // Cyrillic capital En
    const Qt::Key key = letterOfNo.at(GetParam());
    kav::win::QtPrompter questions(nullptr, kav::dialogs::PromptButtonCaption);
    // Serves as a flag as well as a clock: it is invalid until the key has been sent, so the key
    // is typed once and the later ticks only watch the time.
    QElapsedTimer typed;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (!typed.isValid()) {
            typed.start();
            // The key goes to the widget with the focus, as a real one would, and to the box
            // itself if nothing in it has the focus.
            kav::testing::TypeKey(box->focusWidget() != nullptr ? box->focusWidget() : box, key);
        } else if (typed.elapsed() > 5000) {
            // Without this a box that ignores the key would keep Ask() waiting and hang the test
            // run.
            box->done(QMessageBox::Abort);  // the key was not taken
        }
    });
    answer.start(5);
    EXPECT_EQ(questions.Ask({kav::win::_("The program isn't saved,exit after save the program?"),
                             kav::win::_("Kavrinova 2017 RARI Rivod Odever"),
                             kav::win::PromptButtons::YesNoCancel, kav::win::PromptIcon::Question}),
              kav::win::PromptResult::No);
}

// The runs are numbered by position in the list: a name ending in /0 is English, /1 German and /2
// Russian.
INSTANTIATE_TEST_SUITE_P(Languages, DialogFitTest, ::testing::ValuesIn(kLanguages));

}  // namespace
}  // namespace kav::mainwindow
