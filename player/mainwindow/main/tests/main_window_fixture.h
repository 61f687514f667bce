#pragma once
// A main window on the offscreen platform with renderers that draw into images, a scripted prompter,
// a captured log and an exit that is recorded instead of ending the test process.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/d3d/presenter.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/mainwindow/kinds/area_frames.h"
#include "player/mainwindow/main/main_window.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/modal_dialog.h"
#include "testing/named_objects.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::mainwindow::testing {

inline kav::foundation::screenlist TestScreen(int32_t index, int32_t left, int32_t width, int32_t height) {
    kav::foundation::screenlist s;
    s.index = index;
    s.ileft = left;
    s.iwidth = width;
    s.iheight = height;
    s.iname = "LED" + std::to_string(index + 1);
    return s;
}

// The window's widgets, menu items and timers as the operator finds them: by their names in its
// object tree; null for none.
inline QToolButton* Button(const TMain& w, std::string_view name) {
    return kav::testing::Named<QToolButton>(w, name);
}
inline QAction* MenuItem(const TMain& w, std::string_view name) {
    return kav::testing::NamedMenuItem(w, name);
}
inline QTimer* Timer(const TMain& w, std::string_view name) {
    return kav::testing::Named<QTimer>(w, name);
}
// The property-frame stack, the screen tabs and the tree view on a screen's tab.
inline QStackedWidget* FrameStack(const TMain& w) {
    return kav::testing::Named<QStackedWidget>(w, "RzPC_FrameAll");
}
inline QTabWidget* ScreenTabs(const TMain& w) {
    return kav::testing::Named<QTabWidget>(w, "RzPC_LedScreen");
}
inline QTreeWidget* ScreenTree(const TMain& w, int32_t screen) {
    QTabWidget* tabs = ScreenTabs(w);
    return tabs ? qobject_cast<QTreeWidget*>(tabs->widget(screen)) : nullptr;
}
// The sensor window, made when Sensor Options or Sensor State first opens it.
inline QDialog* SensorForm(const TMain& w) {
    return kav::testing::Named<QDialog>(w, "TfrmSensor");
}

// The page of the property-frame stack with the frame that edits areas of `areaType`.
inline int32_t FramePageOf(std::string_view areaType) {
    return AreaFrameOf(areaType).page;
}
inline QWidget* FramePage(TMain& w, std::string_view areaType) {
    return FrameStack(w)->widget(FramePageOf(areaType));
}

// Renders one frame of a screen whose renderer draws into an image and gives the picture it
// presents (null when the renderer has no image output or no frame came within five seconds).
inline QImage Presented(kav::render::TPlayD3DRender& renderer) {
    const auto output = renderer.ImageOutput();
    if (!output) return {};
    const int before = output->PresentCount();
    renderer.setrenderevent();
    QDeadlineTimer deadline(kav::testing::kWaitLimit);
    while (output->PresentCount() == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return output->PresentCount() == before ? QImage() : output->LastFrame();
}

// Runs the event loop until a full start, which makes its page packs off the GUI thread, has started
// the screens; false when it did not within the tests' wait limit.
inline bool PlayStarted(TMain& w) {
    return kav::testing::PumpUntil([&w] { return !w.playControl().state().preparing; });
}

using kav::testing::WhenOpen;

class MainWindowHarness {
  public:
    explicit MainWindowHarness(int32_t screenCount) {
        settings = std::make_shared<kav::foundation::KavrinovaSettings>();
        settings->WndRectCount = screenCount;
        for (int32_t i = 0; i < screenCount; ++i)
            settings->screens.push_back(TestScreen(i, i * 64, 64, 32));
        logger = std::make_shared<spdlog::logger>("main-test",
                                                  std::make_shared<spdlog::sinks::ostream_sink_mt>(logText));
        logger->set_pattern("%v");
        prompter = std::make_shared<kav::win::ScriptedPrompter>();
    }

    TMain& Create() {
        MainWindowServices services;
        services.startup.settings = settings;
        services.startup.programFolder = folder.path();
        services.startup.settingsIni = folder / "KavrinovaConfig.ini";
        services.startup.playStartMarker = playStartMarker;
        for (const char* name : {"Log", "lib", "Project", "temp", "caches", "package"})
            std::filesystem::create_directories(folder / name);
        services.startup.folders = {folder / "Log",  folder / "lib",    folder / "Project",
                                    folder / "temp", folder / "caches", folder / "package"};
        services.prompter = prompter;
        services.clock = &clock;
        services.logger = logger;
        services.options.startPacer = false;
        services.system.activeDisplays = [this] { return displays; };
        services.system.exitProcess = [this](int code) { exitCode = code; };
        services.system.switchDisplayMode = [this](int mode) {
            switchedDisplayModes.push_back(mode);
            if (onSwitchDisplayMode) onSwitchDisplayMode();
            return 0;
        };
        services.questions.showLostFiles = [this](const std::filesystem::path& projet,
                                                  std::span<const std::vector<std::string>> lists) {
            lostFileProjects.push_back(projet);
            size_t lines = 0;
            for (const auto& l : lists)
                lines += l.size();
            lostFileLines.push_back(lines);
            return lostFilesAnswer;
        };
        services.rendererEnvironment = [](int32_t) {
            kav::render::RendererEnvironment env;
            env.output = kav::render::RendererOutput::Image;
            return env;
        };
        services.options.watchUsb = false;
        if (customize) customize(services);
        window = std::make_unique<TMain>(std::move(services));
        return *window;
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(logText.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    kav::testing::TempProgramFolder folder;
    std::shared_ptr<kav::foundation::KavrinovaSettings> settings;
    kav::win::ManualClock clock;
    std::ostringstream logText;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<kav::win::ScriptedPrompter> prompter;
    std::string playStartMarker;
    int displays = 1;
    std::optional<int> exitCode;
    std::vector<int> switchedDisplayModes;
    std::function<void()> onSwitchDisplayMode;
    std::vector<std::filesystem::path> lostFileProjects;
    std::vector<size_t> lostFileLines;
    int lostFilesAnswer = kLostCancel;
    // Changes the services before the window is made.
    std::function<void(MainWindowServices&)> customize;
    std::unique_ptr<TMain> window;
};

}  // namespace kav::mainwindow::testing
