#pragma once
// The Qt GUI application a fuzz target's reader needs (fonts, images), on the offscreen platform, made
// once for the whole run from LLVMFuzzerInitialize.
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace kav::fuzz {

inline void StartOffscreenGui(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(*argc, *argv);
}

}  // namespace kav::fuzz
