// Message 4032: the edit canvas's video preview reports its position; the media file frame shows it.
#include <cstring>

#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/tools/video_progress.h"
#include "player/render/canvas/video_preview.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::mainwindow {

void TMain::BindVideoPositionMessage() {
    messages_.Bind(kav::render::kMsgPreviewPosition, [this](kav::win::WParam, kav::win::LParam l) {
        if (l == 0) return kav::win::LResult{0};
        // The record is packed; it is copied out rather than read in place.
        kav::render::canvas::TPreviewPositionMsg record;
        std::memcpy(&record, reinterpret_cast<const void*>(l), sizeof record);
        const kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        if (!renderer) return kav::win::LResult{0};
        ApplyVideoProgress({record.tag, record.position, record.duration}, renderer->ftagid(),
                           videoProgressView_);
        return kav::win::LResult{0};
    });
}

}  // namespace kav::mainwindow
