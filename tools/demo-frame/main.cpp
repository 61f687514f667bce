// kav-demo-frame: writes the bundled demo project, or renders one frame of a project file.
//   kav-demo-frame --write-demo <folder>
//   kav-demo-frame <project.qy> <frame.png>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/demo-frame/demo_project.h"
#include "tools/demo-frame/project_frame.h"

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform the caller has already chosen. It has to be set before
    // the application object, which reads it when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt removes the options it recognises from argc and argv, so the counts below see only what
    // is left.
    QGuiApplication app(argc, argv);
    try {
        // Tested first, since a render call also has three arguments.
        if (argc == 3 && std::string(argv[1]) == "--write-demo") {
            kav::demo::WriteDemoProject(argv[2]);
            std::printf("demo project written to %s\n", argv[2]);
            return 0;
        }
        if (argc != 3) {
            std::fprintf(stderr, "usage: %s <project.qy> <frame.png> | --write-demo <folder>\n", argv[0]);
            return 2;
        }
        auto result = kav::demo::RenderProjectFrame(argv[1]);
        for (const auto& area : result.areas)
            std::printf("area %s\n", area.c_str());
        if (!result.frame.save(argv[2], "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("frame %dx%d written to %s\n", result.frame.width(), result.frame.height(), argv[2]);
        return 0;
    } catch (const std::exception& e) {
        // JSON errors thrown by the library end up here too, with exit code 1; wrong usage gives
        // 2.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
