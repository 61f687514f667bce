#pragma once
// The live previews the media frame starts on the edit canvas of the screen being edited: pictures
// with their enter effect, GIF animations and videos or streams. The main window hands the frame the
// current screen's canvas through this interface; tests give it a recording double.
#include <cstdint>
#include <string>

#include "player/render/canvas/live_previews.h"
#include "player/render/canvas/video_preview.h"

namespace kav::editors::mediaframe {

using kav::render::canvas::sgifInfo;
using kav::render::canvas::T3DinforMsg;
using kav::render::canvas::TPreviewpicinfo;
using kav::render::canvas::TPreviewvideoinfo;

class MediaPreview {
  public:
    virtual ~MediaPreview() = default;

    // Stops every live preview of the canvas.
    virtual void clearpreview_play() = 0;
    virtual void picplay(const TPreviewpicinfo& info) = 0;

    virtual void gifplay(const sgifInfo& info) = 0;
    virtual void gifstop() = 0;
    virtual void gifAR(int32_t mode) = 0;
    virtual void gifspeed(int32_t index) = 0;
    virtual bool g_gifrun() const = 0;

    // True when the preview runs.
    virtual bool ffmpegplay(const TPreviewvideoinfo& info) = 0;
    virtual bool ffmpegplayurl(const TPreviewvideoinfo& info) = 0;
    virtual void ffmpegstop() = 0;
    virtual void ffmpegpause() = 0;
    virtual void ffmpegvolume(int32_t percent) = 0;
    virtual void ffmpegloop(bool loop) = 0;
    virtual void ffmpegAR(int32_t mode) = 0;
    virtual void ffmpegrange(bool use, const std::string& start, const std::string& end) = 0;
    virtual void ffmpegcrop(bool use, int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    virtual void ffmpegseek(int64_t position) = 0;
    virtual void ffmpegspeed(int32_t percent) = 0;
    virtual void ffmpeg3Dupdate(const T3DinforMsg& info) = 0;
    virtual bool g_ffplayxrun() const = 0;
    virtual void set_g_ffplayTrackChanging(bool on) = 0;
};

}  // namespace kav::editors::mediaframe
