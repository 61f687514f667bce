// kav-qiv-console: opens the configuration library's video-processor console as a host does, for
// trying the console out (for example against kav-videoproc-sim with KAVRINOVA_DEVICE_TREE set).
//
//   kav-qiv-console [LIBRARY] [LANGUAGE-ID]
//
// LIBRARY defaults to the libtunora.so this program was built with; LANGUAGE-ID to 1 (English).
#include <dlfcn.h>

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>

#include "config/api/include/tunora.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string library = argc > 1 ? argv[1] : KAV_TUNORA_PATH;
    const int language = argc > 2 ? std::atoi(argv[2]) : 1;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::cerr << "kav-qiv-console: " << dlerror() << "\n";
        return 1;
    }
    auto* initResource = reinterpret_cast<decltype(&InitResource)>(dlsym(handle, "InitResource"));
    auto* qivControl = reinterpret_cast<decltype(&QIV_Control)>(dlsym(handle, "QIV_Control"));
    if (initResource == nullptr || qivControl == nullptr) {
        std::cerr << "kav-qiv-console: " << library << " lacks the console's exports\n";
        return 1;
    }
    initResource(nullptr, nullptr, nullptr, nullptr, nullptr);
    // Modal: returns when the console closes.
    qivControl(language, 0);
    dlclose(handle);
    return 0;
}
