#pragma once
// What a renderer's message window runs in the main thread, and the installation of its message
// table. Commands another subsystem has not provided are left unset and their messages do nothing.
#include <functional>

#include "platform/win/messages.h"

namespace kav::render {

struct RendererCommands {
    std::function<void()> onrendercreated;                                    // 2069, first time only
    std::function<void(kav::win::WParam)> addpreviewarea;                     // 2025
    std::function<void(kav::win::WParam)> pastepreviewarea;                   // 2085
    std::function<void(kav::win::WParam)> pasteprogramarea;                   // 2084
    std::function<void(int)> updateareapng;                                   // 2077
    std::function<void(kav::win::WParam, kav::win::LParam)> onprogramchange;  // 2047
    std::function<void()> playstop;                                           // 2043
    std::function<void()> playstart_memu;                                     // 2036
    std::function<void()> playstop_memu;                                      // 2037
    std::function<void()> Convert_playfile;                                   // 2034
    std::function<void()> playnextmusic;                                      // 4030
    std::function<void()> capturebmp;                                         // 42775
};

// Binds the renderer's message table to `window`. 2069 runs onrendercreated only while `created`
// reads false; every handled message answers 0.
void InstallRendererMessages(kav::win::MessageWindow& window, RendererCommands commands,
                             std::function<bool()> created);

}  // namespace kav::render
