// The operator's way through the main window, as a new user goes it: a program page given its play
// time and schedule in the program-page frame, areas added from the Edit menu and given their content
// through their frames (a text typed, a picture and a video chosen, a clock; in the second test one area
// of every kind the menu offers), the project saved and opened again, played and stopped. The played
// screen shows every area's content, and after Stop the edit canvas shows the program again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/d3d/presenter.h"
#include "player/editors/copyarea/copy_area_frame_form.h"
#include "player/editors/flashtext/flash_text_editor_form.h"
#include "player/editors/flashtext/flash_text_frame_form.h"
#include "player/editors/mediaframe/media_frame_form.h"
#include "player/editors/programframe/program_frame_form.h"
#include "player/editors/singleline/single_line_frame_form.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/flashtext/tests/blinto_for_tests.h"
#include "player/output/window/play_window.h"
#include "player/render/canvas/edit_canvas.h"
#include "testing/stereo_clip.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

using testing::WhenOpen;

// Types into one of the base frame's position and size edits on a frame page.
void TypeInto(QWidget* page, const char* edit, int value) {
    auto* line = page->findChild<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr) << edit;
    line->selectAll();
    QTest::keyClicks(line, QString::number(value));
    QTest::keyClick(line, Qt::Key_Return);
}

// Places the selected area through its frame: the size first (it is cut to the room left), then the
// corner.
void PlaceArea(QWidget* page, const QRect& rect) {
    TypeInto(page, "SpeStartX", 0);
    TypeInto(page, "SpeStartY", 0);
    TypeInto(page, "SpeWidth", rect.width());
    TypeInto(page, "SpeHeight", rect.height());
    TypeInto(page, "SpeStartX", rect.left());
    TypeInto(page, "SpeStartY", rect.top());
}

QRect AreaRect(const kav::model::TElementContainer& area) {
    return {area.StartX(), area.StartY(), area.Width(), area.Height()};
}

// Pixels of `rect` in `frame` that are lit, of those the ones that are mainly red or blue and the grey
// ones (a white text and its edges), and the smallest rectangle that holds them (in `rect`'s pixels).
struct Lit {
    int lit = 0;
    int red = 0;
    int blue = 0;
    int grey = 0;
    QRect bounds;
};
Lit Count(const QImage& frame, const QRect& rect) {
    Lit count;
    for (int y = rect.top(); y <= rect.bottom() && y < frame.height(); ++y) {
        for (int x = rect.left(); x <= rect.right() && x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if ((p & 0xFFFFFF) == 0) continue;
            ++count.lit;
            count.bounds |= QRect(x - rect.left(), y - rect.top(), 1, 1);
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++count.red;
            if (qBlue(p) > 200 && qGreen(p) < 60 && qRed(p) < 60) ++count.blue;
            if (std::abs(qRed(p) - qGreen(p)) < 24 && std::abs(qGreen(p) - qBlue(p)) < 24) ++count.grey;
        }
    }
    return count;
}

// A main window over one screen of the given size, shown with its editor.
TMain& OpenEditor(testing::MainWindowHarness& h, int width, int height) {
    h.settings->screens[0].iwidth = width;
    h.settings->screens[0].iheight = height;
    TMain& w = h.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    return w;
}

// A plain red picture of the given size in `folder`; empty when it could not be written.
std::filesystem::path RedPicture(const std::filesystem::path& folder, int width, int height) {
    const std::filesystem::path file = folder / "red.png";
    QImage red(width, height, QImage::Format_RGB32);
    red.fill(Qt::red);
    return red.save(QString::fromStdString(file.string())) ? file : std::filesystem::path();
}

// What the play window of `renderer` shows: on an X server the screen grabbed at the window's place,
// elsewhere the frame the window holds.
QImage PlayWindowShot(kav::render::TPlayD3DRender& renderer) {
    kav::output::PlayWindow* window = renderer.Fd3dWindow();
    if (window == nullptr || !window->isVisible()) return {};
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return window->Frame();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    return window->screen()
        ->grabWindow(0, origin.x(), origin.y(), window->width(), window->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Plays frames on the harness's clock until `done` holds, counting the lit pixels of each rectangle
// of the last picture `shot` gives into `lit`. KAV_PLAY_SHOT names a file for the last picture.
template <typename Done>
void PlayUntil(testing::MainWindowHarness& h, kav::render::TPlayD3DRender& renderer,
               const std::function<QImage()>& shot, const std::vector<QRect>& rects, std::vector<Lit>& lit,
               Done done) {
    lit.assign(rects.size(), Lit{});
    kav::testing::StepUntil(done, [&] {
        renderer.setrenderevent();
        renderer.RunOnPlayThread([] {});
        QCoreApplication::processEvents();
        h.clock.Advance(std::chrono::milliseconds(50));
        const QImage picture = shot();
        if (picture.isNull()) return;
        for (size_t i = 0; i < rects.size(); ++i)
            lit[i] = Count(picture, rects[i]);
        if (const char* file = std::getenv("KAV_PLAY_SHOT")) picture.save(QString::fromLocal8Bit(file));
    });
}

TEST(OperatorWayTest, AProgramMadeSavedAndReopenedPlaysEveryAreaAndComesBackToTheCanvas) {
    testing::MainWindowHarness h(1);
    TMain& w = OpenEditor(h, 384, 288);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    const auto selectProgram = [&] { view->setCurrentItem(view->topLevelItem(0)->child(0)); };

    // The program page: 30 seconds a pass, every day from 00:00:00 to 23:59:59.
    selectProgram();
    ASSERT_EQ(testing::FrameStack(w)->currentIndex(), 2);
    auto* program = dynamic_cast<kav::editors::programframe::TFramPlay*>(
        testing::FrameStack(w)->widget(2)->findChild<QWidget*>("TFramPlay"));
    ASSERT_NE(program, nullptr);
    program->cbPlayMode->setCurrentIndex(0);
    program->spPlayTime->setValue(30);
    program->chkTime->click();
    program->tmStart->setTime(QTime(0, 0, 0));
    program->tmEnd->setTime(QTime(23, 59, 59));

    // A text typed into its editor, top left.
    selectProgram();
    testing::MenuItem(w, "AddText1")->trigger();
    auto* text = dynamic_cast<kav::editors::textframe::TframText*>(
        testing::FramePage(w, "text")->findChild<QWidget*>("framText"));
    ASSERT_NE(text, nullptr);
    bool typed = false;
    WhenOpen<kav::editors::textedit::TFrm_edittxtf>([&typed](auto& editor) {
        QTest::keyClicks(editor.rve, "Hello");
        typed = true;
        editor.close();
    });
    QTest::mouseClick(text->sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    text->cbStunt->setCurrentIndex(24);  // "Static show"
    PlaceArea(testing::FramePage(w, "text"), {0, 0, 192, 96});

    // A red picture chosen for the top right.
    selectProgram();
    testing::MenuItem(w, "AddPicture1")->trigger();
    auto* media = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"));
    ASSERT_NE(media, nullptr);
    const std::filesystem::path picture = RedPicture(h.folder.path(), 96, 48);
    ASSERT_FALSE(picture.empty());
    media->chooseFiles = [&] { return std::vector<std::filesystem::path>{picture}; };
    media->sbtnAdd->click();
    PlaceArea(testing::FramePage(w, "picandtext"), {192, 0, 192, 96});

    // A clock along the bottom.
    selectProgram();
    testing::MenuItem(w, "AddDateTime1")->trigger();
    PlaceArea(testing::FramePage(w, "datetime"), {0, 96, 384, 96});

    // A red and blue video along the bottom.
    selectProgram();
    testing::MenuItem(w, "AddVideo1")->trigger();
    auto* videoFrame = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        testing::FramePage(w, "picandtext")->findChild<QWidget*>("framFile"));
    ASSERT_NE(videoFrame, nullptr);
    const std::filesystem::path clip = h.folder / "redblue.mp4";
    ASSERT_EQ(kav::testing::MakeRedBlueStereoClip(QString::fromStdString(clip.string()), 96, 48, "3"), "");
    videoFrame->chooseFiles = [&] { return std::vector<std::filesystem::path>{clip}; };
    videoFrame->sbtnAdd->click();
    PlaceArea(testing::FramePage(w, "picandtext"), {0, 192, 384, 96});

    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), 4u);
    const QRect expected[] = {{0, 0, 192, 96}, {192, 0, 192, 96}, {0, 96, 384, 96}, {0, 192, 384, 96}};
    for (size_t i = 0; i < 4; ++i)
        ASSERT_EQ(AreaRect(*programs[0]->fPlayAreaList[i]), expected[i]) << "area " << i;

    // Saved, a new project, the saved one opened again.
    const std::filesystem::path saved = h.folder / "Project" / "operator.qy";
    w.project().WriteProjectFile(saved);
    w.project().NewProject();
    ASSERT_TRUE(programs[0]->fPlayAreaList.empty());
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), 4u);
    EXPECT_EQ(programs[0]->FPlayMode, 0);
    EXPECT_EQ(programs[0]->FPlayTime, 30);
    EXPECT_TRUE(programs[0]->ftime_Period);
    EXPECT_EQ(programs[0]->ftime_Period_endHour, 23);
    EXPECT_EQ(w.playView().RootText(0), "LED1") << "the screen keeps its name";

    // Played: every area shows its content.
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(w.playControl().state().playing);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_NE(renderer.ImageOutput(), nullptr);
    std::vector<Lit> lit;
    const auto frame = [&] { return renderer.ImageOutput()->LastFrame(); };
    PlayUntil(h, renderer, frame, {std::begin(expected), std::end(expected)}, lit, [&] {
        return lit[0].lit > 0 && lit[1].red >= 1000 && lit[2].lit > 0 && lit[3].red >= 1000 &&
               lit[3].blue >= 1000;
    });
    const Lit& textLit = lit[0];
    const Lit& pictureLit = lit[1];
    const Lit& clockLit = lit[2];
    const Lit& videoLit = lit[3];
    EXPECT_GT(textLit.lit, 0) << "the typed text";
    EXPECT_GT(pictureLit.red, 192 * 96 / 2) << "the red picture";
    EXPECT_GT(clockLit.lit, 0) << "the clock";
    EXPECT_GT(videoLit.red, 1000) << "the video's red half";
    EXPECT_GT(videoLit.blue, 1000) << "the video's blue half";

    // Stopped: the editor is back and its canvas shows the program with its four areas.
    testing::Button(w, "TBtn_STOP")->click();
    ASSERT_FALSE(w.playControl().state().playing);
    EXPECT_FALSE(w.EditorHidden());
    const auto canvas = w.playWindows().canvas(0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ProgramId(), programs[0]->FPlayUniqustr);
    EXPECT_EQ(canvas->AreaCount(), 4);
}

// Clicks `opener`, types a line wider than an area's name into the field `field` picks of the editor
// dialog it opens, and closes the dialog; false when no such dialog opened.
template <typename Dialog, typename Field>
bool TypeALine(QAbstractButton* opener, Field field) {
    bool typed = false;
    WhenOpen<Dialog>([&typed, field](Dialog& editor) {
        auto* edit = field(editor);
        edit->selectAll();
        QTest::keyClicks(edit, "MMMMMMMMMMMMMMMMMMMMMMMM");
        typed = true;
        editor.close();
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    return typed;
}

// What an area without anything of its own to play shows: its name in white in its top-left corner,
// the rest black.
bool ShowsItsName(const Lit& area) {
    return area.lit > 0 && area.grey == area.lit && area.bounds.top() < 4 && area.bounds.left() < 6 &&
           area.bounds.bottom() < 20;
}

// A single line of text centred in an area of the given height.
bool ShowsALineCentred(const Lit& area, int height) {
    return area.lit > 0 && area.bounds.top() > 8 && std::abs(area.bounds.center().y() - height / 2) <= 10;
}

// The operator's way with every kind the Edit menu offers: the program page given its play time and
// schedule (a date range, daily times and the days of the week), one area of each kind added
// from the menu into a grid and placed through its frame, with content where the kind takes it from
// its frame: a text, two subtitles and a flash text typed, a picture (also in the file area) and a
// video chosen, a clock, a timer, an art text, the copy area pointed at the picture; the table keeps
// no cells. Kinds that read something from outside the program (a capture device, a database, a
// sensor, a web weather source) have none here: their frames open and their areas say so (the name
// of an area with nothing to play, "Sensor not found", "No weather service configured"). Saved, opened again,
// played: a screenshot of the play window shows each area's content; Stop brings the edit canvas back with
// every area.
TEST(OperatorWayTest, EveryKindFromTheEditMenuWithItsContentSurvivesSaveReopenAndPlays) {
    testing::MainWindowHarness h(1);
    h.customize = [](MainWindowServices& services) {
        services.rendererEnvironment = [](int32_t) {
            kav::render::RendererEnvironment env;
            env.output = kav::render::RendererOutput::Window;
            return env;
        };
    };
    TMain& w = OpenEditor(h, 512, 256);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    const auto selectProgram = [&] { view->setCurrentItem(view->topLevelItem(0)->child(0)); };

    // The program page: 30 seconds a pass, from yesterday for a year, all day, every day of the week.
    // (The harness's clock runs ahead while the areas' threads sleep on it, by days in a run.)
    selectProgram();
    auto* program = dynamic_cast<kav::editors::programframe::TFramPlay*>(
        testing::FrameStack(w)->widget(2)->findChild<QWidget*>("TFramPlay"));
    ASSERT_NE(program, nullptr);
    const QDate today =
        QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(h.clock.Now().time_since_epoch()).count())
            .date();
    program->cbPlayMode->setCurrentIndex(0);
    program->spPlayTime->setValue(30);
    program->chkDate->click();
    program->dtStart->setDate(today.addDays(-1));
    program->dtEnd->setDate(today.addDays(365));
    program->chkTime->click();
    program->tmStart->setTime(QTime(0, 0, 0));
    program->tmEnd->setTime(QTime(23, 59, 59));
    program->chkWeek->click();
    for (size_t d = 0; d < program->chkDays.size(); ++d)
        program->chkDays[d]->setChecked(true);

    const std::filesystem::path picture = RedPicture(h.folder.path(), 64, 32);
    ASSERT_FALSE(picture.empty());
    const std::filesystem::path clip = h.folder / "redblue.mp4";
    ASSERT_EQ(kav::testing::MakeRedBlueStereoClip(QString::fromStdString(clip.string()), 96, 48, "3"), "");
    const auto choose = [](const std::filesystem::path& file) {
        return [file](QWidget* page) {
            auto* media = page->findChild<kav::editors::mediaframe::TframFile*>("framFile");
            ASSERT_NE(media, nullptr);
            media->chooseFiles = [file] { return std::vector<std::filesystem::path>{file}; };
            media->sbtnAdd->click();
        };
    };
    const auto typeText = [](QWidget* page) {
        auto* text = page->findChild<kav::editors::textframe::TframText*>("framText");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(
            TypeALine<kav::editors::textedit::TFrm_edittxtf>(text->sbtnNew, [](auto& e) { return e.rve; }));
        text->cbStunt->setCurrentIndex(24);  // "Static show"
    };
    // The subtitle editor (the vertical one for a vertical subtitle).
    const auto typeSubtitle = [](QWidget* page) {
        // The horizontal and the vertical frame share the type; the page holds one of them.
        kav::editors::singleline::TframSingleLine* frame = nullptr;
        for (QWidget* child : page->findChildren<QWidget*>())
            if ((frame = dynamic_cast<kav::editors::singleline::TframSingleLine*>(child)) != nullptr) break;
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(
            TypeALine<kav::editors::textedit::TFrm_edittxts>(frame->sbtnNew, [](auto& e) { return e.rve; }));
    };
    const auto typeFlashText = [](QWidget* page) {
        auto* frame = page->findChild<kav::editors::flashtext::TframFlashText*>("framFlashText");
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(TypeALine<kav::editors::flashtext::TFrm_FlashTextEdit>(frame->sbtnNew,
                                                                           [](auto& e) { return e.Memo1; }));
    };
    const auto copyThePicture = [](QWidget* page) {
        auto* copy = page->findChild<kav::editors::copyarea::TframCopyarea*>("framCopyarea");
        ASSERT_NE(copy, nullptr);
        copy->cmbCopyStyle->setCurrentIndex(1);
        const int source = copy->cmbAeraList->findText("Picture-1");
        ASSERT_GE(source, 0);
        copy->cmbAeraList->setCurrentIndex(-1);
        copy->cmbAeraList->setCurrentIndex(source);
    };
    constexpr int kCellWidth = 128;
    constexpr int kCellHeight = 64;
    const auto name = [](const Lit& a) { return ShowsItsName(a); };
    const auto centred = [](const Lit& a) { return ShowsALineCentred(a, kCellHeight); };
    const auto coloured = [](const Lit& a) { return a.lit - a.grey > 100; };
    struct Kind {
        const char* menuItem;
        const char* elementType;
        const char* frame;  // the frame the kind's page shows
        std::function<void(QWidget*)> content;
        std::function<bool(const Lit&)> shows;
        const char* what;
    };
    const Kind kinds[] = {
        {"AddFile1", "picandtext", "framFile", choose(picture),
         [](const Lit& a) { return a.red > kCellWidth * kCellHeight / 2; }, "the red picture"},
        {"AddVideo1", "video", "framFile", choose(clip),
         [](const Lit& a) { return a.red > 1000 && a.blue > 1000; }, "the red and blue video"},
        {"AddPicture1", "picture", "framFile", choose(picture),
         [](const Lit& a) { return a.red > kCellWidth * kCellHeight / 2; }, "the red picture"},
        {"AddText1", "text", "framText", typeText,
         [](const Lit& a) { return a.lit > 0 && a.bounds.width() > 80; }, "the typed line"},
        {"AddSubtitle1", "singletext", "framSingleLine", typeSubtitle, centred, "the typed line, centred"},
        {"AddVSubtitle1", "singletextvti", "framSingleLineVti", typeSubtitle,
         [](const Lit& a) { return a.lit > 0 && a.bounds.height() > a.bounds.width(); },
         "the typed line upright"},
        {"AddTable1", "cell", "framCell", {}, name, "its name (no table)"},
        {"AddArtText1", "arttext", "framArtText", {}, coloured, "the coloured art text"},
        {"AddDateTime1",
         "datetime",
         "UFramTimeN",
         {},
         [](const Lit& a) { return a.lit - a.grey > 100 && a.bounds.height() > 40; },
         "the clock's dial"},
        {"AddTimer1", "timer", "framTimer", {}, centred, "the days left, centred"},
        {"AddVideoCard1", "videocard", "framVideo", {}, name, "its name (no capture device)"},
        {"AddSensor1",
         "sensor",
         "UFramSensorTH",
         {},
         [](const Lit& a) { return a.lit - a.grey > 100 && ShowsALineCentred(a, kCellHeight); },
         "\"Sensor not found\", centred in its colour"},
        {"AddDatabase1", "database", "framDatabase", {}, name, "its name (no data source)"},
        {"AddFlashText1", "flashtext", "framFlashText", typeFlashText,
         [](const Lit& a) { return a.red > 100; }, "the typed line"},
        {"AddWeather1",
         "weather",
         "framWeather",
         {},
         [](const Lit& a) { return a.lit > 0 && !ShowsItsName(a); },
         "\"No weather service configured\" moving in (not its name)"},
        {"AddCopyArea1", "copy", "framCopyarea", copyThePicture, [](const Lit& a) { return a.red > 1000; },
         "the copy of the red picture"}};
    std::vector<QRect> cells;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Kind& kind = kinds[i];
        selectProgram();
        QAction* item = testing::MenuItem(w, kind.menuItem);
        ASSERT_NE(item, nullptr) << kind.menuItem;
        item->trigger();
        QWidget* page = testing::FrameStack(w)->currentWidget();
        if (kind.frame != nullptr) {
            const QWidget* frame = page->findChild<QWidget*>(kind.frame);
            ASSERT_NE(frame, nullptr) << kind.menuItem << " shows no " << kind.frame;
            EXPECT_TRUE(frame->isVisible()) << kind.frame;
        }
        const QRect cell(static_cast<int>(i % 4) * kCellWidth, static_cast<int>(i / 4) * kCellHeight,
                         kCellWidth, kCellHeight);
        PlaceArea(page, cell);
        if (kind.content) kind.content(page);
        if (HasFatalFailure()) return;
        cells.push_back(cell);
    }
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), std::size(kinds));

    const std::filesystem::path saved = h.folder / "Project" / "kinds.qy";
    w.project().WriteProjectFile(saved);
    w.project().NewProject();
    ASSERT_TRUE(programs[0]->fPlayAreaList.empty());
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const auto& area = *programs[0]->fPlayAreaList[i];
        EXPECT_EQ(area.ElementType(), kinds[i].elementType) << kinds[i].menuItem;
        EXPECT_EQ(AreaRect(area), cells[i]) << kinds[i].menuItem;
    }
    const auto& page = *programs[0];
    EXPECT_EQ(page.FPlayTime, 30);
    EXPECT_TRUE(page.fyear_Period);
    EXPECT_EQ(QDate(page.fyear_Period_endyear, page.fyear_Period_endmonth, page.fyear_Period_endday),
              today.addDays(365));
    EXPECT_TRUE(page.ftime_Period);
    EXPECT_EQ(page.ftime_Period_endHour, 23);
    EXPECT_TRUE(page.Fweek_Period);
    EXPECT_EQ(page.Fweek_Periodint & 0xFE, 0xFE) << "Monday to Sunday";

    // Played: the play window shows every area's content. Moving areas (the subtitles, the weather
    // text) show theirs in some frames only: each area counts once a frame has shown it.
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(w.playControl().state().playing);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    std::vector<Lit> lit;
    std::vector<bool> shown(std::size(kinds), false);
    PlayUntil(
        h, renderer, [&] { return PlayWindowShot(renderer); }, cells, lit,
        [&] {
            for (size_t i = 0; i < std::size(kinds); ++i)
                shown[i] = shown[i] || kinds[i].shows(lit[i]);
            return std::all_of(shown.begin(), shown.end(), [](bool s) { return s; });
        });
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Lit& area = lit[i];
        EXPECT_TRUE(shown[i]) << kinds[i].menuItem << " does not show " << kinds[i].what
                              << "; last frame: " << area.lit << " lit, " << area.grey << " grey, "
                              << area.red << " red, " << area.blue << " blue, within " << area.bounds.x()
                              << "," << area.bounds.y() << " " << area.bounds.width() << "x"
                              << area.bounds.height();
    }

    // Stopped: the editor is back and its canvas shows the program with every area.
    testing::Button(w, "TBtn_STOP")->click();
    ASSERT_FALSE(w.playControl().state().playing);
    EXPECT_FALSE(w.EditorHidden());
    const auto canvas = w.playWindows().canvas(0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ProgramId(), programs[0]->FPlayUniqustr);
    EXPECT_EQ(canvas->AreaCount(), static_cast<int>(std::size(kinds)));
}

}  // namespace
}  // namespace kav::mainwindow
