/*
 * Connects message numbers to command functions by binding one handler per number on a message
 * window. The handlers outlive the installing call, so they own what they run: some share one
 * RendererCommands block, others hold a copy of a single function. A handler whose function is
 * unset does nothing and still answers 0.
 */
#include "player/render/messages/renderer_commands.h"

#include <memory>

#include "player/render/messages/render_messages.h"

namespace kav::render {

namespace {

using kav::win::LParam;
using kav::win::LResult;
using kav::win::WParam;

template <typename F>
kav::win::MessageHandler Run(F command) {
    return [command = std::move(command)](WParam, LParam) -> LResult {
        if (command) command();
        return 0;
    };
}

}  // namespace

void InstallRendererMessages(kav::win::MessageWindow& window, RendererCommands commands,
                             std::function<bool()> created) {
    auto c = std::make_shared<RendererCommands>(std::move(commands));
    window.Bind(kMsgRenderCreated, [c, created = std::move(created)](WParam, LParam) -> LResult {
        // Asked anew at each message, so a start-up message that comes again after creation runs
        // nothing; an unset created counts as not yet created.
        if (created && created()) return 0;
        if (c->onrendercreated) c->onrendercreated();
        return 0;
    });
    // For commands that need only wParam; lParam is dropped.
    auto withRecord = [](std::function<void(WParam)> f) {
        return [f = std::move(f)](WParam w, LParam) -> LResult {
            if (f) f(w);
            return 0;
        };
    };
    window.Bind(kMsgAddArea, withRecord(c->addpreviewarea));
    window.Bind(kMsgPasteArea, withRecord(c->pastepreviewarea));
    window.Bind(kMsgPasteProgramArea, withRecord(c->pasteprogramarea));
    window.Bind(kMsgUpdateAreaPng, [c](WParam w, LParam) -> LResult {
        if (c->updateareapng) c->updateareapng(static_cast<int>(w));
        return 0;
    });
    window.Bind(kMsgProgramChange, [c](WParam w, LParam l) -> LResult {
        if (c->onprogramchange) c->onprogramchange(w, l);
        return 0;
    });
    window.Bind(kMsgPlayStop, Run(c->playstop));
    window.Bind(kMsgPlayStartMenu, Run(c->playstart_memu));
    window.Bind(kMsgPlayStopMenu, Run(c->playstop_memu));
    window.Bind(kMsgConvertPlayFiles, Run(c->Convert_playfile));
    window.Bind(kMsgMusicPieceEnded, Run(c->playnextmusic));
    window.Bind(kMsgCaptureBmp, Run(c->capturebmp));
    // Bound to empty handlers so that these numbers count as handled.
    for (uint32_t ignored : kIgnoredRendererMessages) {
        window.Bind(ignored, [](WParam, LParam) -> LResult { return 0; });
    }
}

}  // namespace kav::render
