// The property frames of every area kind, made while one language is shown, follow a later language
// switch: no caption the catalog translates keeps its old text, and the window stays on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>

#include <string>

#include "platform/win/gettext.h"
#include "player/editors/framebase/frame_main.h"
#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/mainwindow/languages/languages.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"

namespace kav::mainwindow {
namespace frame_language_test {

constexpr int32_t kEnglish = 1;
constexpr int32_t kSimplifiedChinese = 2;
constexpr int32_t kRussian = 7;
constexpr int32_t kArabic = 9;

// The add items of the Edit menu whose frames have captions of their own, and whether the frame's
// lists are captions too (the date-time lists hold the formats themselves, the weather lists places
// and stunt names filled from the weather model).
struct AreaKindRow {
    const char* addItem;
    bool listsAreCaptions;
};
constexpr AreaKindRow kKinds[] = {
    {"AddFile1", true},      {"AddVideo1", true},     {"AddPicture1", true},  {"AddText1", true},
    {"AddSubtitle1", true},  {"AddVSubtitle1", true}, {"AddTable1", true},    {"AddArtText1", true},
    {"AddDateTime1", false}, {"AddTimer1", true},     {"AddSensor1", true},   {"AddDatabase1", true},
    {"AddWeather1", false},  {"AddFlashText1", true}, {"AddCopyArea1", true},
};

// The texts the operator sees under `root`: labels, buttons, group titles and (with `lists`) combo
// items of shown controls.
QStringList ShownCaptions(const QWidget& root, bool lists) {
    QStringList texts;
    for (const QGroupBox* group : root.findChildren<QGroupBox*>())
        if (group->isVisibleTo(&root)) texts << group->title();
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root)) texts << label->text();
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&root)) texts << button->text();
    for (const QComboBox* combo : root.findChildren<QComboBox*>())
        if (lists && combo->isVisibleTo(&root))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    return texts;
}

// The shown captions that are catalog keys with another text in the current language.
std::string LeftUntranslated(const QWidget& root, bool lists) {
    QStringList left;
    for (const QString& text : ShownCaptions(root, lists)) {
        const std::string key = text.toStdString();
        if (!key.empty() && kav::win::_(key.c_str()) != key) left << text;
    }
    return left.join(" | ").toStdString();
}

std::string WithHanCharacters(const QWidget& root, bool lists) {
    QStringList left;
    for (const QString& text : ShownCaptions(root, lists))
        for (const QChar c : text)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) {
                left << text;
                break;
            }
    return left.join(" | ").toStdString();
}

// The shown captions that still hold a Latin letter, but for the controls named in `data` (which show
// the operator's own names). After a switch to Chinese this finds texts the catalog lacks as well.
std::string WithLatinLetters(const QWidget& root, std::initializer_list<const char*> data) {
    QStringList texts = ShownCaptions(root, true);
    for (const char* name : data)
        if (const auto* label = root.findChild<QLabel*>(name)) texts.removeAll(label->text());
    QStringList left;
    for (const QString& text : texts)
        if (text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) left << text;
    return left.join(" | ").toStdString();
}

// The tree's first program; looked up afresh, since the tree is built again when the frames change.
QTreeWidgetItem* ProgramItem(const TMain& w) {
    return testing::ScreenTree(w, 0)->topLevelItem(0)->child(0);
}

class MainWindowFrameLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
        harness.customize = [](MainWindowServices& services) {
            services.system.systemLanguageId = [] { return kEnglish; };
        };
    }
    void TearDown() override {
        kav::win::SetTranslationLanguage("en");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // A shown window whose program holds one area of every kind, each frame made in English.
    TMain& WindowWithEveryKind() {
        TMain& w = harness.Create();
        w.show();
        w.FormShow();
        w.Timer_showTimer();
        QTreeWidget* view = testing::ScreenTree(w, 0);
        for (const AreaKindRow& kind : kKinds) {
            view->setCurrentItem(view->topLevelItem(0)->child(0));
            testing::MenuItem(w, kind.addItem)->trigger();
        }
        kav::testing::PumpPending();
        return w;
    }

    testing::MainWindowHarness harness{1};
};

TEST_F(MainWindowFrameLanguageTest, EveryAreaFrameFollowsTheLanguageSwitch) {
    TMain& w = WindowWithEveryKind();
    ASSERT_EQ(ProgramItem(w)->childCount(), static_cast<int>(std::size(kKinds)));

    w.L_LanguageClick(kSimplifiedChinese);
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(i));
        SCOPED_TRACE(kKinds[i].addItem);
        EXPECT_EQ(LeftUntranslated(*testing::FrameStack(w)->currentWidget(), kKinds[i].listsAreCaptions), "");
    }
    testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
    EXPECT_EQ(LeftUntranslated(*testing::FrameStack(w)->currentWidget(), true), "") << "the program's frame";

    w.L_LanguageClick(kEnglish);
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(i));
        SCOPED_TRACE(kKinds[i].addItem);
        EXPECT_EQ(WithHanCharacters(*testing::FrameStack(w)->currentWidget(), kKinds[i].listsAreCaptions),
                  "");
    }
}

// The program page's frame shows no English caption in Chinese: group titles, row captions, buttons
// and its lists, whether or not the catalog holds the text.
TEST_F(MainWindowFrameLanguageTest, ProgramFrameCaptionsChangeLanguage) {
    TMain& w = harness.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
    w.L_LanguageClick(kSimplifiedChinese);
    testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
    const QWidget& frame = *testing::FrameStack(w)->currentWidget();
    ASSERT_NE(frame.findChild<QComboBox*>("cbPlayMode"), nullptr);
    EXPECT_EQ(WithLatinLetters(frame, {"lblName"}), "");

    w.L_LanguageClick(kEnglish);
    EXPECT_EQ(WithHanCharacters(*testing::FrameStack(w)->currentWidget(), true), "");
}

// The weather frame's country and transition lists come from the weather model and the transition
// list, not from kept keys: a language switch fills them again and keeps the chosen entries.
TEST_F(MainWindowFrameLanguageTest, WeatherListsFollowTheLanguageSwitchKeepingTheChoice) {
    TMain& w = harness.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
    testing::MenuItem(w, "AddWeather1")->trigger();
    kav::testing::PumpPending();
    auto list = [&w](const char* name) {
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(0));
        return testing::FrameStack(w)->currentWidget()->findChild<QComboBox*>(name);
    };
    ASSERT_NE(list("cob_AreaWeather_Country"), nullptr);
    ASSERT_EQ(list("cob_AreaWeather_Country")->count(), 2);
    ASSERT_GT(list("cbDirection")->count(), 3);
    list("cob_AreaWeather_Country")->setCurrentIndex(1);
    list("cbDirection")->setCurrentIndex(3);
    const std::string direction = list("cbDirection")->currentText().toStdString();

    w.L_LanguageClick(kSimplifiedChinese);
    QComboBox* countries = list("cob_AreaWeather_Country");
    EXPECT_EQ(countries->currentIndex(), 1);
    EXPECT_EQ(countries->itemText(0).toStdString(), kav::win::_("China Weather"));
    EXPECT_NE(countries->itemText(0).toStdString(), "China Weather");
    EXPECT_EQ(countries->currentText().toStdString(), kav::win::_("International Weather"));
    QComboBox* directions = list("cbDirection");
    EXPECT_EQ(directions->currentIndex(), 3);
    EXPECT_EQ(directions->currentText().toStdString(), kav::win::_(direction.c_str()));
    EXPECT_NE(directions->currentText().toStdString(), direction);
    EXPECT_EQ(directions->itemText(0).toStdString(), kav::win::_("Random"));

    w.L_LanguageClick(kEnglish);
    EXPECT_EQ(list("cob_AreaWeather_Country")->currentText().toStdString(), "International Weather");
    EXPECT_EQ(list("cbDirection")->currentText().toStdString(), direction);
}

// The flash-text frame's speeds are numbers with a translated mark on the first and the last
// ("1(Fastest)"): a switch writes the marks in the new language and keeps the chosen speed.
TEST_F(MainWindowFrameLanguageTest, FlashTextSpeedMarksFollowTheLanguageSwitch) {
    TMain& w = harness.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
    testing::MenuItem(w, "AddFlashText1")->trigger();
    kav::testing::PumpPending();
    auto speeds = [&w] {
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(0));
        return testing::FrameStack(w)->currentWidget()->findChild<QComboBox*>("cbtextspeed");
    };
    ASSERT_NE(speeds(), nullptr);
    ASSERT_EQ(speeds()->count(), 32);
    ASSERT_EQ(speeds()->itemText(0).toStdString(), "1(Fastest)");
    const int chosen = speeds()->currentIndex();

    w.L_LanguageClick(kRussian);
    EXPECT_EQ(speeds()->itemText(0).toStdString(), "1" + kav::win::_("(Fastest)"));
    EXPECT_EQ(speeds()->itemText(31).toStdString(), "32" + kav::win::_("(Slowest)"));
    EXPECT_NE(speeds()->itemText(0).toStdString(), "1(Fastest)");
    EXPECT_EQ(speeds()->currentIndex(), chosen);

    w.L_LanguageClick(kEnglish);
    EXPECT_EQ(speeds()->itemText(31).toStdString(), "32(Slowest)");
}

// The tallest frame scrolls inside the window instead of stretching the window past the screen, and
// the longest captions (Russian) do not widen it past the screen either.
TEST_F(MainWindowFrameLanguageTest, WindowKeepsInsideTheScreen) {
    TMain& w = WindowWithEveryKind();
    const QRect work = w.screen()->availableGeometry();
    for (const int32_t language : {kEnglish, kRussian}) {
        w.L_LanguageClick(language);
        for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
            testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(i));
            kav::testing::PumpPending();
            SCOPED_TRACE(std::string(kKinds[i].addItem) + " in language " + std::to_string(language));
            EXPECT_LE(w.frameGeometry().height(), work.height());
            EXPECT_LE(w.frameGeometry().bottom(), work.bottom());
            EXPECT_LE(w.frameGeometry().width(), work.width());
        }
    }
}

// The tool bars' buttons, whose captions are much longer in some languages, wrap onto more rows rather
// than widening the window past the screen: every button stays whole inside the window.
TEST_F(MainWindowFrameLanguageTest, ToolBarButtonsStayInsideTheWindowInEveryLanguage) {
    TMain& w = WindowWithEveryKind();
    const QRect work = w.screen()->availableGeometry();
    for (const int32_t language : {kRussian, kEnglish, kSimplifiedChinese}) {
        w.L_LanguageClick(language);
        kav::testing::PumpPending();
        SCOPED_TRACE(language);
        EXPECT_LE(w.frameGeometry().width(), work.width());
        int buttons = 0;
        for (const char* bar : {"ToolBar1", "ToolBar2"}) {
            const auto* row = w.findChild<QWidget*>(bar);
            ASSERT_NE(row, nullptr) << bar;
            for (const QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(&w) || button->text().isEmpty()) continue;
                ++buttons;
                const QRect inWindow(button->mapTo(&w, QPoint(0, 0)), button->size());
                EXPECT_TRUE(w.rect().contains(inWindow)) << button->text().toStdString();
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
        EXPECT_GE(buttons, 20);
    }
}

// The date and time edits of the frames an operator sees in Arabic, with the text each shows for the
// same moment in English.
struct DateTimeEditRow {
    const char* addItem;  // nullptr: the program's own frame
    const char* edit;
    QDateTime value;
    const char* shown;
};

// An operator who starts the player in Arabic reads dates and times as everywhere else: the mirrored
// layout does not turn 10:20:36 into 36:20:10 or 2026-12-18 into 18-12-2026.
TEST_F(MainWindowFrameLanguageTest, DatesAndTimesReadLeftToRightInArabic) {
    const QDateTime moment(QDate(2026, 12, 18), QTime(10, 20, 36));
    const DateTimeEditRow rows[] = {
        {nullptr, "dtStart", moment, "2026-12-18"},
        {nullptr, "tmEnd", moment, "10:20:36"},
        {"AddTimer1", "dtpDate", moment, "2026-12-18 10:20:36"},
        {"AddVideo1", "dtp_starttime", QDateTime(QDate(2000, 1, 1), QTime(1, 2, 3)), "1:02:03"},
    };
    harness.settings->LanguageId = kArabic;
    // As at a start in Arabic, where the frames are built after the script's direction is set.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TMain& w = harness.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    int areas = 0;
    for (const DateTimeEditRow& row : rows) {
        SCOPED_TRACE(row.edit);
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
        if (row.addItem != nullptr) {
            testing::MenuItem(w, row.addItem)->trigger();
            kav::testing::PumpPending();
            testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w)->child(areas++));
        }
        auto* edit = testing::FrameStack(w)->currentWidget()->findChild<QDateTimeEdit*>(row.edit);
        ASSERT_NE(edit, nullptr);
        edit->setDateTime(row.value);
        EXPECT_EQ(edit->text().toStdString(), row.shown);
        EXPECT_EQ(edit->dateTime(), row.value) << "the value behind the text";
    }
}

// The name the program gives a new area, in every language, fits the frame's name field: a field that
// held fewer characters showed "Vertical Subtitl" and the Thai "ข้อความเคลื่อนไห".
TEST_F(MainWindowFrameLanguageTest, NewAreaNamesFitTheNameFieldInEveryLanguage) {
    RegisterElementKinds();
    ASSERT_GE(AreaKindCodes().size(), std::size(kKinds));
    for (const LanguageEntry& language : LanguageTable()) {
        if (language.id == 0) continue;
        kav::win::SetTranslationLanguage(language.code);
        for (const int32_t kind : AreaKindCodes()) {
            // The tenth area of a kind on a page gets the longest number most pages see.
            const QString name = QString::fromStdString(AreaDisplayName(kind) + "-10");
            EXPECT_LE(name.size(), kav::editors::framebase::kNameMaxLength)
                << language.code << ": " << name.toStdString();
        }
    }
}

// In Thai, where the animated text's name was cut, every new area's frame shows the tree's name.
TEST_F(MainWindowFrameLanguageTest, NameFieldShowsTheNewAreasWholeNameInThai) {
    constexpr int32_t kThai = 8;
    harness.settings->LanguageId = kThai;
    TMain& w = harness.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    for (const AreaKindRow& kind : kKinds) {
        SCOPED_TRACE(kind.addItem);
        const int before = ProgramItem(w)->childCount();
        testing::ScreenTree(w, 0)->setCurrentItem(ProgramItem(w));
        testing::MenuItem(w, kind.addItem)->trigger();
        kav::testing::PumpPending();
        ASSERT_EQ(ProgramItem(w)->childCount(), before + 1);
        QTreeWidgetItem* area = ProgramItem(w)->child(before);
        testing::ScreenTree(w, 0)->setCurrentItem(area);
        const auto* name = testing::FrameStack(w)->currentWidget()->findChild<QLineEdit*>("NameText");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text().toStdString(), area->text(0).toStdString());
    }
}

}  // namespace frame_language_test
}  // namespace kav::mainwindow
