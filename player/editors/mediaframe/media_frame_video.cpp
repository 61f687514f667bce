// The video page, its tool panel and the streaming page of the media frame.
#include <QPainter>

#include <algorithm>

#include "player/editors/mediaframe/media_frame.h"
#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/shared/duration_text.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"

namespace kav::editors::mediaframe {

using kav::model::TMPicText;
namespace fs = std::filesystem;

namespace {

// The position bar's range.
constexpr int32_t kPositionBarMax = 100;
// Preview positions and durations come in microseconds while the cut times are kept as text in
// whole seconds, so a cut end has to be scaled by this before the two are compared.
constexpr int64_t kMicrosecondsPerSecond = 1000000;

std::string Resolution(const TMPicText& item) {
    return std::to_string(item.FFileWidth) + "X" + std::to_string(item.FFileHeight);
}

// Text that does not parse counts as 0 seconds, so a bad time in the view never throws out of the
// change handlers or the progress handler.
int64_t SecondsOf(const std::string& text) {
    try {
        return kav::foundation::HmsTextToSeconds(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Fills the video page and tool panel from the item, probing the file first where needed, and then
// starts playback. The item is the source here; the handlers further down write the user's changes
// back to it.
void MediaFrame::SelectVideo(TMPicText& item) {
    view_.listEnabled = false;
    view_.stopPause = true;
    view_.page = MediaPage::Video;
    view_.videoPanel = true;
    VideoView& v = view_.video;
    v.effect = item.FEffection;
    v.elapsed = true;
    v.volume = item.FVloumn;
    v.muted = item.FVloumn < 1;
    v.loop = item.FLoopPlayback;
    v.useEffect = item.FUseEffect;
    v.speed = item.Speed();
    bchange = true;
    ApplyStunt(item, item.Stunt());
    bchange = false;
    view_.direction = item.Direction();
    const fs::path cache = item.CacheFile();
    std::error_code ec;
    // The probe runs only while the item has a cache path with no file behind it; once the picture
    // exists, the stored size, duration and audio flag are taken as they are. The error_code
    // overload keeps a file system error from throwing, and such an error counts as a missing
    // file.
    if (!cache.empty() && !fs::is_regular_file(cache, ec) && host_.probe) {
        kav::foundation::Out_mediaInfo info;
        const QImage frame = host_.probe(item.FRealFileName, item.Width(), item.Height(), info);
        // A null frame means the probe failed: the item keeps its old values and no picture is
        // written, so the next selection probes again.
        if (!frame.isNull()) {
            item.FFileWidth = info.width;
            item.FFileHeight = info.height;
            item.FFileDuartion = info.duration;
            item.FFileHasaudio = info.hasAudio;
            // The size is raised to at least 1 in case the probe gives a frame but reports a zero
            // width or height.
            TMPicText::SaveFramePng(frame, std::max(1, info.width), cache, std::max(1, info.height));
        }
    }
    // Has to come after the probe, which may just have replaced the size and duration shown here.
    v.resolution = Resolution(item);
    v.duration = kav::foundation::FormatDurationHms(item.FFileDuartion);
    v.timeCut = item.Fvideorange;
    // Without a time cut these zeros only last until playmovie, which puts the whole clip's
    // duration in as the end.
    v.start = v.timeCut ? item.FVideostart : "00:00:00";
    v.end = v.timeCut ? item.FVideoend : "00:00:00";
    v.crop = item.FFileCrop;
    v.cropRect = {item.FFileCrop_x, item.FFileCrop_y, item.FFileCrop_w, item.FFileCrop_h};
    v.cropRanges = {};
    // The speed percentage is not stored in the item, so each selection starts again at normal
    // speed.
    v.speedPercent = kNormalSpeedPercent;
    v.speedLabel = "1x";
    // Must stay last: for an item without a crop or time cut, playmovie overwrites the crop size
    // or the times set above.
    playmovie();
}

void MediaFrame::SelectStream(TMPicText& item) {
    view_.stopPause = true;
    view_.page = MediaPage::Stream;
    view_.videoPanel = false;
    VideoView& v = view_.video;
    v.mediaName = item.FileName();
    v.effect = item.FEffection;
    v.urlDuration = item.FURLDuartion;
    // A length that was read from the stream itself is fixed; only one entered by hand can be
    // edited. OnMediaUrlResult sets the flag.
    v.urlDurationEnabled = !item.FURLDuartionbool;
    v.resolution = Resolution(item);
    v.volume = item.FVloumn;
    v.muted = item.FVloumn < 1;
    playmovie();
}

// Stops what is playing, gathers the item's and the area's settings into one record and starts the
// player that fits the file style. Styles other than stream and video only get the stop. Without a
// preview nothing plays, but the view's defaults are still filled in.
void MediaFrame::playmovie() {
    TMPicText* item = Selected();
    MediaPreview* preview = Preview();
    if (!item) return;
    VideoView& v = view_.video;
    if (preview) preview->clearpreview_play();
    v.position = 0;
    // Kept for PositionReleased, which turns the bar's value into a seek position with it.
    previewDuration_ = item->FFileDuartion;
    TPreviewvideoinfo info;
    // The preview numbers areas one lower than iIndex, so index 1 becomes id 0; the stream dialog
    // requests use the same shift.
    info.FAreaid = area_->iIndex() - 1;
    info.FFileName = item->FRealFileName;
    info.FLoopPreview = item->FLoopPlayback;
    info.FEffection = item->FEffection;
    info.Fvloumn = item->FVloumn;
    info.Fvideoaplha = area_->Alpha();
    info.Fvideorange = item->Fvideorange;
    info.Fvideostart = item->FVideostart;
    info.Fvideoend = item->FVideoend;
    info.fvideowidth = item->FFileWidth;
    info.fvideoheight = item->FFileHeight;
    info.fvideohasAudio = item->FFileHasaudio;
    // The border takes room on both sides: a width of 400 with a border of 5 leaves 390 for the
    // picture.
    info.fareawidth = area_->Width() - 2 * area_->BorderWidth();
    info.fareaheight = area_->Height() - 2 * area_->BorderWidth();
    info.fcrop = item->FFileCrop;
    info.fcrop_x = item->FFileCrop_x;
    info.fcrop_y = item->FFileCrop_y;
    info.fcrop_w = item->FFileCrop_w;
    info.fcrop_h = item->FFileCrop_h;
    info.frotate = area_->Rotate();
    info.fstereo3d = item->Fstereo3d;
    info.fstereo3dswap = item->Fstereo3dswap;
    info.fstereo3dinput = item->Fstereo3dinput;
    info.fstereo3doutput = item->Fstereo3doutput;
    if (item->FFileStyle == kav::model::kPicStreamUrl) {
        if (preview) preview->ffmpegplayurl(info);
        return;
    }
    if (item->FFileStyle != kav::model::kPicVideo) return;
    if (preview) preview->ffmpegplay(info);
    v.cropRanges = CropRangesOf(item->FFileWidth, item->FFileHeight);
    // With the crop off, the edits show the size that switching it on would give. Only the view
    // changes; the item keeps its stored crop.
    if (!item->FFileCrop) {
        const CropRect half = CropOnSwitch(item->FFileWidth, item->FFileHeight);
        v.cropRect.w = half.w;
        v.cropRect.h = half.h;
    }
    // With the time cut off, the edits span the whole clip, again in the view only. TimeCutClick
    // is what stores times in the item.
    if (!item->Fvideorange) {
        v.start = "00:00:00";
        v.end = kav::foundation::FormatDurationHms(previewDuration_);
    }
}

void MediaFrame::SbtnstopClick() {
    if (view_.names.empty()) return;
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    Report(false, false);
}

void MediaFrame::SbtnpauseClick() {
    // Preview() is used without a null check of its own here and in the handlers below, which rely
    // on PreviewRuns() being true only when there is a preview.
    if (PreviewRuns()) Preview()->ffmpegpause();
}

void MediaFrame::VideoEffectChange(int index) {
    TMPicText* item = Selected();
    // An index below 0 is a combo box with nothing chosen and must not reach the item.
    if (!item || bInit || index < 0) return;
    item->FEffection = index;
    view_.video.effect = index;
    // A running preview takes the new effect at once; otherwise the change is reported instead.
    if (PreviewRuns())
        Preview()->ffmpegAR(index);
    else
        Report(false, false);
}

void MediaFrame::UseEffectChange(bool on) {
    if (TMPicText* item = Selected()) item->FUseEffect = view_.video.useEffect = on;
}

void MediaFrame::LoopChange(bool on) {
    TMPicText* item = Selected();
    if (!item) return;
    item->FLoopPlayback = view_.video.loop = on;
    if (PreviewRuns()) Preview()->ffmpegloop(on);
}

void MediaFrame::VolumeChange(int percent) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    // Values outside 0 to 100 are pulled in before storing, so 130 is kept as 100. A result of 0
    // also shows as muted.
    percent = std::clamp(percent, 0, 100);
    item->FVloumn = view_.video.volume = percent;
    view_.video.muted = percent < 1;
    if (PreviewRuns()) Preview()->ffmpegvolume(percent);
}

// Common last step of the time cut handlers: copies the view's times to the item and passes them
// to a running preview. The view must already hold the new values.
void MediaFrame::StoreRange() {
    TMPicText* item = Selected();
    if (!item) return;
    item->FVideostart = view_.video.start;
    item->FVideoend = view_.video.end;
    if (PreviewRuns()) Preview()->ffmpegrange(view_.video.timeCut, item->FVideostart, item->FVideoend);
}

void MediaFrame::TimeCutClick(bool on, int64_t startSeconds, int64_t endSeconds) {
    TMPicText* item = Selected();
    if (!item) return;
    item->Fvideorange = view_.video.timeCut = on;
    view_.video.start = SecondsText(startSeconds);
    view_.video.end = SecondsText(endSeconds);
    StoreRange();
}

// The new start is fitted by TimeCutStart against the current end and the clip length, both read
// back from the view's text and therefore in whole seconds. Ignored while the cut is off.
void MediaFrame::StartTimeChange(int64_t seconds) {
    if (!Selected() || !view_.video.timeCut) return;
    const int64_t total = SecondsOf(view_.video.duration);
    view_.video.start = SecondsText(TimeCutStart(seconds, SecondsOf(view_.video.end), total));
    StoreRange();
}

void MediaFrame::EndTimeChange(int64_t seconds) {
    if (!Selected() || !view_.video.timeCut) return;
    const int64_t total = SecondsOf(view_.video.duration);
    view_.video.end = SecondsText(TimeCutEnd(seconds, SecondsOf(view_.video.start), total));
    StoreRange();
}

// Copies the view's rectangle to the item and to a running preview. The on or off state is read
// from the item, so CropClick has to set it before calling this.
void MediaFrame::StoreCrop() {
    TMPicText* item = Selected();
    if (!item) return;
    const CropRect& c = view_.video.cropRect;
    item->FFileCrop_x = c.x;
    item->FFileCrop_y = c.y;
    item->FFileCrop_w = c.w;
    item->FFileCrop_h = c.h;
    if (PreviewRuns()) Preview()->ffmpegcrop(item->FFileCrop, c.x, c.y, c.w, c.h);
}

void MediaFrame::CropClick(bool on) {
    TMPicText* item = Selected();
    if (!item) return;
    item->FFileCrop = view_.video.crop = on;
    // Switching on starts from a fresh rectangle and replaces any earlier one; switching off
    // leaves the numbers in place and clears only the flag.
    if (on) {
        view_.video.cropRanges = CropRangesOf(item->FFileWidth, item->FFileHeight);
        view_.video.cropRect = CropOnSwitch(item->FFileWidth, item->FFileHeight);
    }
    StoreCrop();
}

void MediaFrame::CropEnterKey(CropEdge edge, const std::string& text) {
    TMPicText* item = Selected();
    if (!item || !view_.video.crop) return;
    CropRect& c = view_.video.cropRect;
    // Worked out before the switch, because the entry is judged against the rectangle that still
    // holds the old value.
    const CropEntry entry = CropEnter(edge, text, c, item->FFileWidth, item->FFileHeight);
    switch (edge) {
        case CropEdge::Left:
            c.x = entry.value;
            break;
        case CropEdge::Top:
            c.y = entry.value;
            break;
        case CropEdge::Width:
            c.w = entry.value;
            break;
        case CropEdge::Height:
            c.h = entry.value;
            break;
    }
    // Without store the edit shows the replacement and the item keeps what it had.
    if (entry.store) StoreCrop();
}

// Unlike a typed entry, which may be refused, each step is stored, with the value CropStep allows
// for that edge.
void MediaFrame::CropUpDown(CropEdge edge, int32_t value) {
    TMPicText* item = Selected();
    if (!item || !view_.video.crop) return;
    CropRect& c = view_.video.cropRect;
    const int32_t kept = CropStep(edge, value, c, item->FFileWidth, item->FFileHeight);
    switch (edge) {
        case CropEdge::Left:
            c.x = kept;
            break;
        case CropEdge::Top:
            c.y = kept;
            break;
        case CropEdge::Width:
            c.w = kept;
            break;
        case CropEdge::Height:
            c.h = kept;
            break;
    }
    StoreCrop();
}

void MediaFrame::SpeedUpDown(int32_t percent) {
    // The integer division drops the remainder before the limits apply: with a step of 10, 137
    // would become 130. The speed reaches the view and the preview but not the item.
    percent = std::clamp(percent / kSpeedStep * kSpeedStep, kMinSpeedPercent, kMaxSpeedPercent);
    view_.video.speedPercent = percent;
    view_.video.speedLabel = SpeedLabel(percent);
    if (PreviewRuns()) Preview()->ffmpegspeed(percent);
}

void MediaFrame::NormalSpeedClick() {
    // Without a running preview the shown speed stays too, whereas SpeedUpDown updates the view
    // either way.
    if (!PreviewRuns()) return;
    view_.video.speedPercent = kNormalSpeedPercent;
    view_.video.speedLabel = "1x";
    Preview()->ffmpegspeed(kNormalSpeedPercent);
}

void MediaFrame::PositionPressed() {
    // While this is set, OnPreviewProgress leaves the bar alone, so it does not jump away under
    // the user's hand. PositionReleased clears it.
    dragging_ = true;
    if (PreviewRuns()) Preview()->set_g_ffplayTrackChanging(true);
}

void MediaFrame::PositionReleased(int value) {
    if (!dragging_) return;
    view_.video.position = value;
    if (PreviewRuns()) {
        // The seek goes out before the preview is told that dragging has ended.
        Preview()->ffmpegseek(SeekPosition(value, previewDuration_, kPositionBarMax));
        Preview()->set_g_ffplayTrackChanging(false);
    }
    dragging_ = false;
}

void MediaFrame::ToggleTimeShown() {
    // Only the flag flips here; the time text follows with the next progress report.
    view_.video.elapsed = !view_.video.elapsed;
}

void MediaFrame::OnPreviewProgress(int64_t position, int64_t duration) {
    if (position < 0 || duration <= 0) return;
    VideoView& v = view_.video;
    // With a time cut the text is measured against the cut's end, so "00:01:30" gives 90000000.
    // The bar below still covers the full duration.
    const int64_t end = v.timeCut ? SecondsOf(v.end) * kMicrosecondsPerSecond : duration;
    v.time = PreviewTimeText(position, end, v.elapsed);
    if (!dragging_) v.position = PositionBarValue(position, duration, kPositionBarMax);
}

void MediaFrame::MediaNameChange(const std::string& name) {
    TMPicText* item = Selected();
    if (!item) return;
    // An empty name, or one of only spaces and tabs, is replaced by the translated default so that
    // the list entry stays readable.
    const bool blank = name.find_first_not_of(" \t") == std::string::npos;
    const std::string stored = blank ? Tr("Streaming media") : name;
    item->SetFileName(stored);
    view_.video.mediaName = stored;
    view_.names[static_cast<size_t>(view_.selected)] = stored;
}

void MediaFrame::UrlDurationChange(int64_t seconds) {
    TMPicText* item = Selected();
    if (!item) return;
    item->FURLDuartion = view_.video.urlDuration = SecondsText(seconds);
}

// Adds a stream item to a video area, selects it and opens the dialog for its name and address.
// The item exists before the dialog opens, since OnMediaUrlResult fills in, or removes, whatever
// is selected.
void MediaFrame::sbtnvstreamClick() {
    if (!area_ || kindstyle != MediaAreaKind::Video) return;
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    const std::string base = Tr("Streaming media");
    const std::string name = base + std::to_string(kav::foundation::NextFreeNameNumber(view_.names, base));
    auto* item =
        dynamic_cast<TMPicText*>(area_->AddItem(name, kav::model::kMediaAreaType, area_->ECuniqulid(), ""));
    if (!item) return;
    item->FFileStyle = kav::model::kPicStreamUrl;
    item->SetFileName(item->ElementName);
    item->FURLDuartion = "00:00:30";
    view_.names.push_back(item->FileName());
    view_.selected = static_cast<int>(view_.names.size()) - 1;
    area_->SetSelElementName(item->Uniqulid());
    if (host_.openStreamDialog) {
        StreamDialogRequest request;
        request.editMode = 0;
        request.elementIndex = area_->iIndex() - 1;
        request.name = item->FileName();
        request.url = item->FRealFileName;
        request.length = item->FURLDuartion;
        host_.openStreamDialog(request);
    }
    // The selection is read again because the dialog's result may have removed the new item, which
    // leaves a different index or none.
    if (view_.selected >= 0) area_->SetSelectindex(view_.selected);
    lstboxPicTextClick(view_.selected);
}

void MediaFrame::EditStream() {
    TMPicText* item = Selected();
    if (!item || item->FFileStyle != kav::model::kPicStreamUrl) return;
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    area_->SetSelElementName(item->Uniqulid());
    if (host_.openStreamDialog) {
        StreamDialogRequest request;
        request.editMode = 1;
        request.elementIndex = area_->iIndex() - 1;
        request.name = item->FileName();
        request.url = item->FRealFileName;
        request.length = item->FURLDuartion;
        host_.openStreamDialog(request);
    }
    lstboxPicTextClick(view_.selected);
}

void MediaFrame::OnMediaUrlResult(int32_t wParam, int32_t lParam, const MediaUrlResult* result) {
    if (view_.names.empty()) return;
    TMPicText* item = Selected();
    // An accepted dialog overwrites the item and its list entry together, as names and items share
    // the same index.
    if (wParam == 0 && result && item) {
        item->SetFileName(result->name);
        item->FRealFileName = result->url;
        item->FURLDuartion = result->duration;
        item->FURLDuartionbool = result->durationFromStream;
        item->FFileWidth = result->width;
        item->FFileHeight = result->height;
        view_.names[static_cast<size_t>(view_.selected)] = result->name;
        return;
    }
    // This pair of values takes the selected item out again; other combinations change nothing.
    if (wParam == 1 && lParam == 0) sbtnDelClick();
}

// Hands the item's present 3D settings to the dialog; the choice comes back through OnStereo3d,
// which stores it and updates a running preview.
void MediaFrame::btnvideo3DClick() {
    TMPicText* item = Selected();
    if (!item || !host_.openStereoDialog) return;
    T3DinforMsg info;
    info.use3d = item->Fstereo3d;
    info.swap3d = item->Fstereo3dswap;
    info.input3d = item->Fstereo3dinput;
    info.output3d = item->Fstereo3doutput;
    host_.openStereoDialog(info);
}

void MediaFrame::OnStereo3d(const T3DinforMsg& info) {
    TMPicText* item = Selected();
    if (view_.names.empty() || !item) return;
    item->Fstereo3d = info.use3d;
    item->Fstereo3dswap = info.swap3d;
    item->Fstereo3dinput = info.input3d;
    item->Fstereo3doutput = info.output3d;
    if (PreviewRuns()) Preview()->ffmpeg3Dupdate(info);
}

}  // namespace kav::editors::mediaframe
