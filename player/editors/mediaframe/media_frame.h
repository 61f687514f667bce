#pragma once
// TframFile's logic: the items of a media area (pictures, videos, GIFs, text files, documents,
// streams), their import through the import thread (dialog or dropped files), the settings of the
// selected item with its cache kept in step, and its live preview on the edit canvas. Every accepted
// change is written into the live element and reported through the host; the form
// (media_frame_form.h) only shows what View() says.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/editors/framebase/play_item_frame.h"
#include "player/editors/mediaframe/file_threads.h"
#include "player/editors/mediaframe/media_files.h"
#include "player/editors/mediaframe/media_preview.h"
#include "player/editors/mediaframe/video_rules.h"

namespace kav::model {
class TElementContainer;
class TMPicText;
}  // namespace kav::model

namespace kav::editors::mediaframe {

// WM_AREA_EFFECT's record: area index (0-based), speed (18 - FSpeed), stunt, direction.
struct TAreaEffectRec {
    int32_t area = 0;
    int32_t speed = 0;
    int32_t stunt = 0;
    int32_t direction = 0;
};

// What the streaming address dialog is opened with.
struct StreamDialogRequest {
    int32_t editMode = 0;  // 0 add, 1 edit
    int32_t elementIndex = 0;
    std::string name;
    std::string url;
    std::string length;
};

struct MediaFrameHost {
    // WM_AREA_PROPERTIES (changebk, changefile) and WM_AREA_EFFECT to the main window.
    std::function<void(bool, bool)> updateareaproper;
    std::function<void(const TAreaEffectRec&)> updateareastunt;
    // The main window's current project file; empty until the project has been saved or opened.
    std::function<std::string()> projectFileName;
    // "Set current attributes to similar files?" answered with OK.
    std::function<bool()> confirmSameSettings;
    // The open dialog with a filter ("title| patterns|...") and the filter shown first; nothing when
    // cancelled.
    std::function<std::vector<std::filesystem::path>(const std::string&, int)> chooseFiles;
    // The background picture dialog.
    kav::editors::framebase::ChoosePicture choosePicture;
    // A message to the operator, and one that says what failed (a warning; the message when unset).
    std::function<void(const std::string&)> showMessage;
    std::function<void(const std::string&)> showFailure;
    // Called while an import runs (files done, total); the form shows the progress and keeps its
    // window alive.
    ImportPump importProgress;
    // The edit canvas of the screen being edited; nullptr when it has none.
    std::function<MediaPreview*()> preview;
    // The largest texture of the display (width, height); 0 for no limit.
    std::function<std::pair<int32_t, int32_t>()> maxTexture;
    // Opens the streaming address dialog modally (its result arrives through OnMediaUrlResult).
    std::function<void(const StreamDialogRequest&)> openStreamDialog;
    // Opens the 3D dialog modally with the item's settings (its changes arrive through OnStereo3d).
    std::function<void(const T3DinforMsg&)> openStereoDialog;
    // The video probe of the import (the FFmpeg libraries unless a test gives another).
    VideoProbe probe = DefaultVideoProbe();
    kav::editors::framebase::Translate translate;
};

enum class MediaPage { Empty, Picture, Text, Gif, Video, Stream, Browser };

// The video page, its tool panel and the streaming page.
struct VideoView {
    int effect = 0;
    bool useEffect = false;
    int speed = 2;
    bool loop = true;
    std::string duration = "00:00:00";
    std::string resolution;
    int volume = 100;
    bool muted = false;
    bool timeCut = false;
    std::string start = "00:00:00";
    std::string end = "00:00:00";
    bool crop = false;
    CropRect cropRect;
    CropRanges cropRanges;
    int speedPercent = kNormalSpeedPercent;
    std::string speedLabel = "1x";
    int position = 0;  // position bar 0..100
    std::string time = "00:00:00";
    bool elapsed = true;  // the time shows elapsed time, else what is left
    // Streaming page.
    std::string mediaName;
    std::string urlDuration = "00:00:30";
    bool urlDurationEnabled = false;
};

// Everything the form shows, recomputed after every call.
struct MediaFrameView : kav::editors::framebase::PlayItemView {
    MediaPage page = MediaPage::Empty;
    bool listEnabled = true;
    bool streamButton = false;
    bool stopPause = false;
    bool videoPanel = false;
    bool bkEnabled = false;
    int effect = 0;
    bool effectEnabled = true;
    bool autoUpdate = false;
    // Text tools.
    bool textTools = false;
    bool bold = false, italic = false, underline = false;
    int align = 1;
    int32_t fontColor = 255;
    std::string fontName;
    int fontSize = 10;
    // GIF page.
    std::string gifSize;
    int gifCount = 0;
    bool gifSpeedEnabled = false;
    // Browser page.
    int iex = 0, iey = 0, iew = 0, ieh = 0;
    VideoView video;
};

class MediaFrame {
  public:
    explicit MediaFrame(MediaFrameHost host);

    // The three enter-style lists: pictures, videos and text files.
    std::vector<std::string> PictureStunts() const;
    std::vector<std::string> VideoStunts() const;
    std::vector<std::string> TextStunts() const;

    // Binds a media area of `kind` and fills the list; selects the area's remembered item or the first.
    void addcontent(kav::model::TElementContainer* area, MediaAreaKind kind);
    const MediaFrameView& View() const { return view_; }
    kav::model::TMPicText* Selected() const;
    kav::model::TElementContainer* Area() const { return area_; }
    MediaAreaKind Kind() const { return kindstyle; }

    // Skips the area-properties message of the next selection refresh once.
    bool bimage_change = false;

    // The list and its tool bar.
    void lstboxPicTextClick(int row);
    void addfile_thread();
    // Files dropped on the list (paths from text/uri-list), imported like the dialog's but appended.
    void DropFiles(const std::vector<std::filesystem::path>& files);
    void sbtnDelClick();
    void sbtnUpClick();
    void sbtnDownClick();
    void SbtnSamestClick();
    // The file kind's cache of an item goes, while the project has no file yet.
    void deletetmpfile(kav::model::TMPicText& item);
    // Rebuilds an item's cache from its settings (user thread).
    void chang_streamlist(kav::model::TMPicText& item);

    // Picture, text and GIF settings of the selected item.
    void StuntChange(int index);  // the enter style of the page shown
    void DirectionChange(int index);
    void SpeedChange(int index);
    void DelayChange(int halfSeconds);
    void EffectChange(int index);
    void AutoUpdateChange(bool on);
    void TextStyleChange(bool bold, bool italic, bool underline);
    void AlignChange(int align);
    // Font name, size text and colour together; a size above 200 becomes 8.
    void FontChange(const std::string& name, const std::string& size, int32_t colour);
    void GifEffectChange(int index);
    void GifSpeedChange(int index);

    // The item's background.
    void BackgroundCheck(bool on);
    void BkShowModeChange(int index);
    void BkPicShowModeChange(int index);
    void BkPicButton();
    void BkColorChange(int32_t bgr);

    // Video and streaming items.
    void playmovie();
    void SbtnstopClick();
    void SbtnpauseClick();
    void VideoEffectChange(int index);
    void UseEffectChange(bool on);
    void LoopChange(bool on);
    void VolumeChange(int percent);
    void TimeCutClick(bool on, int64_t startSeconds, int64_t endSeconds);
    void StartTimeChange(int64_t seconds);
    void EndTimeChange(int64_t seconds);
    void CropClick(bool on);
    void CropEnterKey(CropEdge edge, const std::string& text);
    void CropUpDown(CropEdge edge, int32_t value);
    void SpeedUpDown(int32_t percent);
    void NormalSpeedClick();
    void PositionPressed();
    void PositionReleased(int value);
    void ToggleTimeShown();
    // WM_PREVIEW_PROGRESS as the main window forwards it.
    void OnPreviewProgress(int64_t position, int64_t duration);
    void MediaNameChange(const std::string& name);
    void UrlDurationChange(int64_t seconds);
    void sbtnvstreamClick();
    void EditStream();
    void btnvideo3DClick();
    // WM_MEDIA_URL_RESULT: wParam and the record's fields (null record for wParam 1).
    void OnMediaUrlResult(int32_t wParam, int32_t lParam, const struct MediaUrlResult* result);
    // WM_STEREO3D_SET.
    void OnStereo3d(const T3DinforMsg& info);

  private:
    void Refresh();
    void ShowButtons();
    void FillList();
    void LoadBackground(const kav::model::TMPicText& item);
    void SelectPicture(kav::model::TMPicText& item);
    void SelectText(kav::model::TMPicText& item);
    void SelectGif(kav::model::TMPicText& item);
    void SelectDocument(kav::model::TMPicText& item);
    void SelectVideo(kav::model::TMPicText& item);
    void SelectStream(kav::model::TMPicText& item);
    void ApplyStunt(kav::model::TMPicText& item, int index);
    void playpic();
    void playgif();
    void SendEffect(const kav::model::TMPicText& item);
    void Report(bool changebk, bool changefile);
    void RefreshAfterChange();
    void StoreRange();
    void StoreCrop();
    bool PreviewRuns() const;
    MediaPreview* Preview() const;
    ImportSettings Settings() const;
    std::string Tr(const std::string& text) const;
    void ShowFailures(const std::vector<FailedFile>& failed, bool wordSeen);
    // Why a file was not added, in the interface language.
    std::string FailureText(const FailedFile& file) const;

    // --- UI thread only
    MediaFrameHost host_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed from the program
    MediaFrameView view_;
    MediaAreaKind kindstyle = MediaAreaKind::PicAndText;
    int AddClickCount = 0;
    bool bInit = false;
    bool bmanulclick = false;
    bool baddcontent = false;
    bool bchange = false;
    bool dragging_ = false;
    int64_t previewDuration_ = 0;
};

// WM_MEDIA_URL_RESULT's record as the frame reads it.
struct MediaUrlResult {
    int32_t editMode = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool durationFromStream = false;
    std::string duration;
    std::string name;
    std::string url;
};

}  // namespace kav::editors::mediaframe
