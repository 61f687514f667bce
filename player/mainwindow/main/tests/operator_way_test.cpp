// The operator's way through the main window, as a new user goes it: a program page given its play
// time and daily schedule in the program-page frame, a text typed, a picture and a video chosen and a
// clock added from the Edit menu and placed through their frames, the project saved and opened again, played
// and stopped. The played screen shows every area's content, and after Stop the edit canvas shows the program
// again.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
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
#include "player/editors/mediaframe/media_frame_form.h"
#include "player/editors/programframe/program_frame_form.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/render/canvas/edit_canvas.h"
#include "testing/stereo_clip.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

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

// Pixels of `rect` in `frame` that are lit, and of those the ones that are mainly red or blue.
struct Lit {
    int lit = 0;
    int red = 0;
    int blue = 0;
};
Lit Count(const QImage& frame, const QRect& rect) {
    Lit count;
    for (int y = rect.top(); y <= rect.bottom() && y < frame.height(); ++y) {
        for (int x = rect.left(); x <= rect.right() && x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if ((p & 0xFFFFFF) == 0) continue;
            ++count.lit;
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++count.red;
            if (qBlue(p) > 200 && qGreen(p) < 60 && qRed(p) < 60) ++count.blue;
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

// Plays frames on the harness's clock until `done` holds, counting the lit pixels of each rectangle
// of the last frame into `lit`. KAV_PLAY_SHOT names a file for the last frame.
template <typename Done>
void PlayUntil(testing::MainWindowHarness& h, kav::render::TPlayD3DRender& renderer,
               const std::vector<QRect>& rects, std::vector<Lit>& lit, Done done) {
    lit.assign(rects.size(), Lit{});
    kav::testing::StepUntil(done, [&] {
        renderer.setrenderevent();
        renderer.RunOnPlayThread([] {});
        QCoreApplication::processEvents();
        h.clock.Advance(std::chrono::milliseconds(50));
        const QImage shot = renderer.ImageOutput()->LastFrame();
        if (shot.isNull()) return;
        for (size_t i = 0; i < rects.size(); ++i)
            lit[i] = Count(shot, rects[i]);
        if (const char* file = std::getenv("KAV_PLAY_SHOT")) shot.save(QString::fromLocal8Bit(file));
    });
}

TEST(OperatorWayTest, AProgramMadeSavedAndReopenedPlaysEveryAreaAndComesBackToTheCanvas) {
    testing::MainWindowHarness h(1);
    TMain& w = OpenEditor(h, 384, 288);
    QTreeWidget* view = w.ScreenTree(0);
    const auto selectProgram = [&] { view->setCurrentItem(view->topLevelItem(0)->child(0)); };

    // The program page: 30 seconds a pass, every day from 00:00:00 to 23:59:59.
    selectProgram();
    ASSERT_EQ(w.RzPC_FrameAll()->currentIndex(), 2);
    auto* program = dynamic_cast<kav::editors::programframe::TFramPlay*>(
        w.RzPC_FrameAll()->widget(2)->findChild<QWidget*>("TFramPlay"));
    ASSERT_NE(program, nullptr);
    program->cbPlayMode->setCurrentIndex(0);
    program->spPlayTime->setValue(30);
    program->chkTime->click();
    program->tmStart->setTime(QTime(0, 0, 0));
    program->tmEnd->setTime(QTime(23, 59, 59));

    // A text typed into its editor, top left.
    selectProgram();
    w.MenuItem("AddText1")->trigger();
    auto* text = dynamic_cast<kav::editors::textframe::TframText*>(
        w.RzPC_FrameAll()->widget(4)->findChild<QWidget*>("framText"));
    ASSERT_NE(text, nullptr);
    bool typed = false;
    QTimer::singleShot(0, [&typed] {
        auto* editor =
            dynamic_cast<kav::editors::textedit::TFrm_edittxtf*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->rve, "Hello");
        typed = true;
        editor->close();
    });
    QTest::mouseClick(text->sbtnNew, Qt::LeftButton);
    ASSERT_TRUE(typed);
    text->cbStunt->setCurrentIndex(24);  // "Static show"
    PlaceArea(w.RzPC_FrameAll()->widget(4), {0, 0, 192, 96});

    // A red picture chosen for the top right.
    selectProgram();
    w.MenuItem("AddPicture1")->trigger();
    auto* media = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        w.RzPC_FrameAll()->widget(3)->findChild<QWidget*>("framFile"));
    ASSERT_NE(media, nullptr);
    const std::filesystem::path picture = RedPicture(h.folder.path(), 96, 48);
    ASSERT_FALSE(picture.empty());
    media->chooseFiles = [&] { return std::vector<std::filesystem::path>{picture}; };
    media->sbtnAdd->click();
    PlaceArea(w.RzPC_FrameAll()->widget(3), {192, 0, 192, 96});

    // A clock along the bottom.
    selectProgram();
    w.MenuItem("AddDateTime1")->trigger();
    PlaceArea(w.RzPC_FrameAll()->widget(8), {0, 96, 384, 96});

    // A red and blue video along the bottom.
    selectProgram();
    w.MenuItem("AddVideo1")->trigger();
    auto* videoFrame = dynamic_cast<kav::editors::mediaframe::TframFile*>(
        w.RzPC_FrameAll()->widget(3)->findChild<QWidget*>("framFile"));
    ASSERT_NE(videoFrame, nullptr);
    const std::filesystem::path clip = h.folder / "redblue.mp4";
    ASSERT_EQ(kav::testing::MakeRedBlueStereoClip(QString::fromStdString(clip.string()), 96, 48, "3"), "");
    videoFrame->chooseFiles = [&] { return std::vector<std::filesystem::path>{clip}; };
    videoFrame->sbtnAdd->click();
    PlaceArea(w.RzPC_FrameAll()->widget(3), {0, 192, 384, 96});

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
    w.Button("TBtn_PLAY")->click();
    ASSERT_TRUE(w.playControl().state().playing);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_NE(renderer.ImageOutput(), nullptr);
    std::vector<Lit> lit;
    PlayUntil(h, renderer, {std::begin(expected), std::end(expected)}, lit, [&] {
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
    w.Button("TBtn_STOP")->click();
    ASSERT_FALSE(w.playControl().state().playing);
    EXPECT_FALSE(w.EditorHidden());
    const auto canvas = w.playWindows().canvas(0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ProgramId(), programs[0]->FPlayUniqustr);
    EXPECT_EQ(canvas->AreaCount(), 4);
}

// Every kind the Edit menu offers, each area placed in a grid through its frame, a red picture chosen
// and the copy area pointed at it: the project keeps every area through a save and reopen, each area
// shows something when played (the empty ones their name, the copy area the red picture), and Stop
// brings the canvas back.
TEST(OperatorWayTest, EveryKindFromTheEditMenuSurvivesSaveReopenAndPlays) {
    testing::MainWindowHarness h(1);
    TMain& w = OpenEditor(h, 512, 256);
    QTreeWidget* view = w.ScreenTree(0);
    const std::filesystem::path picture = RedPicture(h.folder.path(), 64, 32);
    ASSERT_FALSE(picture.empty());
    const auto choosePicture = [&](QWidget* page) {
        auto* media = page->findChild<kav::editors::mediaframe::TframFile*>("framFile");
        ASSERT_NE(media, nullptr);
        media->chooseFiles = [&] { return std::vector<std::filesystem::path>{picture}; };
        media->sbtnAdd->click();
    };
    const auto copyThePicture = [&](QWidget* page) {
        auto* copy = page->findChild<kav::editors::copyarea::TframCopyarea*>("framCopyarea");
        ASSERT_NE(copy, nullptr);
        copy->cmbCopyStyle->setCurrentIndex(1);
        const int source = copy->cmbAeraList->findText("Picture-1");
        ASSERT_GE(source, 0);
        copy->cmbAeraList->setCurrentIndex(-1);
        copy->cmbAeraList->setCurrentIndex(source);
    };
    struct Kind {
        const char* menuItem;
        const char* elementType;
        std::function<void(QWidget*)> content;
    };
    const Kind kinds[] = {{"AddFile1", "picandtext", {}},
                          {"AddVideo1", "video", {}},
                          {"AddPicture1", "picture", choosePicture},
                          {"AddText1", "text", {}},
                          {"AddSubtitle1", "singletext", {}},
                          {"AddVSubtitle1", "singletextvti", {}},
                          {"AddTable1", "cell", {}},
                          {"AddArtText1", "arttext", {}},
                          {"AddDateTime1", "datetime", {}},
                          {"AddTimer1", "timer", {}},
                          {"AddVideoCard1", "videocard", {}},
                          {"AddSensor1", "sensor", {}},
                          {"AddDatabase1", "database", {}},
                          {"AddFlashText1", "flashtext", {}},
                          {"AddWeather1", "weather", {}},
                          {"AddCopyArea1", "copy", copyThePicture}};
    std::vector<QRect> cells;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        view->setCurrentItem(view->topLevelItem(0)->child(0));
        QAction* item = w.MenuItem(kinds[i].menuItem);
        ASSERT_NE(item, nullptr) << kinds[i].menuItem;
        item->trigger();
        const QRect cell(static_cast<int>(i % 4) * 128, static_cast<int>(i / 4) * 64, 128, 64);
        QWidget* page = w.RzPC_FrameAll()->currentWidget();
        PlaceArea(page, cell);
        if (kinds[i].content) kinds[i].content(page);
        cells.push_back(cell);
    }
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    ASSERT_EQ(programs.size(), 1u);
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), std::size(kinds));

    const std::filesystem::path saved = h.folder / "Project" / "kinds.qy";
    w.project().WriteProjectFile(saved);
    w.project().NewProject();
    ASSERT_TRUE(w.project().OpenProjectPath(saved));
    ASSERT_EQ(programs[0]->fPlayAreaList.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const auto& area = *programs[0]->fPlayAreaList[i];
        EXPECT_EQ(area.ElementType(), kinds[i].elementType) << kinds[i].menuItem;
        EXPECT_EQ(AreaRect(area), cells[i]) << kinds[i].menuItem;
    }

    w.Button("TBtn_PLAY")->click();
    ASSERT_TRUE(w.playControl().state().playing);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_NE(renderer.ImageOutput(), nullptr);
    std::vector<Lit> lit;
    PlayUntil(h, renderer, cells, lit, [&] {
        for (const Lit& area : lit)
            if (area.lit == 0) return false;
        return lit[2].red > 1000 && lit[15].red > 1000;
    });
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_GT(lit[i].lit, 0) << kinds[i].menuItem << " shows nothing";
    EXPECT_GT(lit[2].red, 1000) << "the red picture";
    EXPECT_GT(lit[15].red, 1000) << "the copy of the red picture";

    w.Button("TBtn_STOP")->click();
    ASSERT_FALSE(w.playControl().state().playing);
    EXPECT_FALSE(w.EditorHidden());
    EXPECT_EQ(w.playWindows().canvas(0)->AreaCount(), static_cast<int>(std::size(kinds)));
}

}  // namespace
}  // namespace kav::mainwindow
