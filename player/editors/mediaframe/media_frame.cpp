/*
 * Keeps a media area's element list, the selected item's settings and the view state in step. Most
 * actions start from the selected row: lstboxPicTextClick loads that item into the page for its
 * file style, and the change handlers then write to both the item and view_. Imports, drops and
 * deletions change the element list first and then run the same selection path again. The flags
 * bInit, bmanulclick and bchange separate loading an item from a user's edit, so that filling a
 * page does not count as a change. Caches are rebuilt where a setting affects them, and the host
 * is told through its callbacks, which may be unset.
 */
#include "player/editors/mediaframe/media_frame.h"

#include <QFontDatabase>

#include <algorithm>
#include <system_error>

#include "player/foundation/pagepack/gif_info.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"

namespace kav::editors::mediaframe {

using kav::model::TMPicText;
namespace framebase = kav::editors::framebase;
namespace fs = std::filesystem;

namespace {

// Transitions left out of the picture and video enter-style lists, counted from the end.
constexpr size_t kPictureListCut = 5;
constexpr size_t kVideoListCut = 4;
// From this enter style on a text file moves continuously.
constexpr int kFirstContinuousTextStunt = 25;
// Upper bound for the speed index of a continuously moving text; ApplyStunt lowers a higher stored
// value to it.
constexpr int kMaxContinuousTextSpeed = 5;
// Speed steps of the enter effect; the effect message sends 18 minus the index.
constexpr int kEffectSpeedBase = 18;
// A larger size is not cut down to this limit but replaced by the fallback size, see FontChange.
constexpr int kLargestFontSize = 200;
constexpr int kFallbackFontSize = 8;

// True only for a regular file. The error_code overload makes an unreadable or missing path count
// as absent instead of throwing.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

}  // namespace

MediaFrame::MediaFrame(MediaFrameHost host) : host_(std::move(host)) {}

std::string MediaFrame::Tr(const std::string& text) const {
    return framebase::Translated(host_.translate, text);
}

std::vector<std::string> MediaFrame::TextStunts() const {
    return framebase::TransitionNames(host_.translate);
}

// The picture list is the full list with its tail cut off, so an index means the same transition
// in all three lists. Names may only be dropped from the end, because the index itself is stored
// in the item.
std::vector<std::string> MediaFrame::PictureStunts() const {
    std::vector<std::string> names = TextStunts();
    // With 30 names, 25 remain. With 5 or fewer the list is resized to one entry, which also
    // avoids the unsigned subtraction wrapping round.
    names.resize(names.size() > kPictureListCut ? names.size() - kPictureListCut : 1);
    return names;
}

std::vector<std::string> MediaFrame::VideoStunts() const {
    std::vector<std::string> names = TextStunts();
    // Same rule with a cut of 4: 30 names leave 26, and 4 or fewer leave one entry.
    names.resize(names.size() > kVideoListCut ? names.size() - kVideoListCut : 1);
    return names;
}

TMPicText* MediaFrame::Selected() const {
    return framebase::SelectedItem<TMPicText>(area_, view_);
}

// The host is asked on each call and the pointer is not kept, so every caller has to test the
// result for null.
MediaPreview* MediaFrame::Preview() const {
    return host_.preview ? host_.preview() : nullptr;
}

bool MediaFrame::PreviewRuns() const {
    MediaPreview* preview = Preview();
    return preview && preview->g_ffplayxrun();
}

// Reads *area_ without a test, so callers must have checked that an area is bound. Without a
// maxTexture callback the limits stay as ImportSettingsOf set them.
ImportSettings MediaFrame::Settings() const {
    ImportSettings settings = ImportSettingsOf(*area_, kindstyle);
    if (host_.maxTexture) {
        const auto [width, height] = host_.maxTexture();
        settings.maxTextureWidth = width;
        settings.maxTextureHeight = height;
    }
    return settings;
}

void MediaFrame::Report(bool changebk, bool changefile) {
    if (host_.updateareaproper) host_.updateareaproper(changebk, changefile);
}

void MediaFrame::RefreshAfterChange() {
    Report(false, false);
}

// Builds one row per element in the same order, so a row number is also an index into ElementList.
// An element that is no TMPicText still gets a row with its ElementName, since leaving one out
// would shift all later rows.
void MediaFrame::FillList() {
    view_.names.clear();
    if (!area_) return;
    for (const auto& entry : area_->ElementList) {
        std::string text = entry.element ? entry.element->ElementName : std::string();
        if (const auto* item = dynamic_cast<const TMPicText*>(entry.element.get())) ListRowText(*item, text);
        view_.names.push_back(text);
    }
}

// Derives the tool bar from the selected row and the row count. With three rows and row 2
// selected, up and delete are enabled, while down and "same settings" are not because no row
// follows.
void MediaFrame::ShowButtons() {
    const int count = static_cast<int>(view_.names.size());
    const bool selected = view_.selected >= 0 && view_.selected < count;
    view_.upEnabled = selected && view_.selected > 0;
    view_.downEnabled = selected && view_.selected + 1 < count;
    view_.deleteEnabled = selected;
    view_.sameEnabled = selected && view_.selected + 1 < count;
    if (!selected) view_.stopPause = false;
}

void MediaFrame::Refresh() {
    view_.streamButton = kindstyle == MediaAreaKind::Video;
    ShowButtons();
}

// Rebinding discards the whole view, so the list has to be filled before a row is chosen:
// lstboxPicTextClick checks the row against view_.names.
void MediaFrame::addcontent(kav::model::TElementContainer* area, MediaAreaKind kind) {
    area_ = area;
    kindstyle = kind;
    // Must be cleared first, or the lstboxPicTextClick call below would return at once as a nested
    // click.
    bmanulclick = false;
    view_ = MediaFrameView{};
    FillList();
    AddClickCount = static_cast<int>(view_.names.size());
    Refresh();
    int row = area_ ? area_->Selectindex() : -1;
    // A remembered index that no longer fits the list falls back to the first row, or to -1 for an
    // empty list, which shows the empty page.
    if (row < 0 || row >= static_cast<int>(view_.names.size())) row = view_.names.empty() ? -1 : 0;
    baddcontent = true;
    lstboxPicTextClick(row);
    baddcontent = false;
}

void MediaFrame::LoadBackground(const TMPicText& item) {
    view_.background = item.FBkGround;
    view_.bkEnabled = item.FBkGround;
    view_.bkShowMode = item.FBkShowMode;
    view_.bkColor = item.FBkColor;
    view_.bkPicShowMode = item.FBkPicShowMode;
    view_.bkPicName = item.FBkPicName;
}

// The central selection path, also used after binding, importing and deleting. It remembers the
// row in the area, loads the common background settings, lets the file style choose the page and
// finally reports to the host. While it runs, bInit makes many change handlers ignore calls, so
// that filling the controls does not write back to the item.
void MediaFrame::lstboxPicTextClick(int row) {
    bInit = true;
    // A click arriving while another is still being handled is dropped, so the selection cannot
    // recurse.
    if (bmanulclick) {
        bInit = false;
        return;
    }
    bmanulclick = true;
    const int count = static_cast<int>(view_.names.size());
    // A row outside the list becomes -1, so the branch for no selection below handles it.
    view_.selected = row >= 0 && row < count ? row : -1;
    TMPicText* item = Selected();
    if (!item) {
        view_.videoPanel = false;
        view_.page = MediaPage::Empty;
        view_.bkEnabled = false;
        view_.textTools = false;
        bmanulclick = false;
        Refresh();
        Report(false, true);
        bInit = false;
        return;
    }
    Refresh();
    // An exception must not leave this method: bmanulclick would stay true and every later click
    // would be ignored until addcontent resets it.
    try {
        // Stored in the area so that addcontent can return to this row when the area is bound
        // again.
        area_->SetSelectindex(view_.selected);
        area_->SetSelElementName(item->Uniqulid());
        view_.textTools = false;
        view_.stopPause = false;
        LoadBackground(*item);
        view_.videoPanel = false;
        switch (item->FFileStyle) {
            case kav::model::kPicVideo:
                SelectVideo(*item);
                break;
            case kav::model::kPicStreamUrl:
                SelectStream(*item);
                break;
            case kav::model::kPicPicture:
                SelectPicture(*item);
                break;
            case kav::model::kPicTextFile:
                SelectText(*item);
                break;
            case kav::model::kPicGif:
                SelectGif(*item);
                break;
            case kav::model::kPicWebPage:
                if (MediaPreview* preview = Preview()) preview->clearpreview_play();
                view_.page = MediaPage::Browser;
                view_.iex = item->FIEX;
                view_.iey = item->FIEY;
                view_.iew = item->FIEW;
                view_.ieh = item->FIEH;
                view_.interval = item->Interval();
                break;
            // These four document styles have no page of their own; they share the picture page
            // with its effect control disabled.
            case kav::model::kPicRtf:
            case kav::model::kPicCellPages:
            case kav::model::kPicTextPages:
            case kav::model::kPicWord:
                SelectDocument(*item);
                break;
            default:
                break;
        }
    } catch (const std::exception&) {
        // A page that cannot be loaded stays as far as it got.
    }
    bInit = false;
    bmanulclick = false;
    // The flag works once: it suppresses this report and is then cleared for the next selection.
    if (!bimage_change) Report(false, false);
    bimage_change = false;
    // Import and drop disable the list while they run; selecting an item afterwards enables it
    // again.
    view_.listEnabled = true;
}

// Serves both loading and editing. With bchange set, the item's stored direction is kept and
// neither a cache rebuild nor an effect message follows. The page must already be set in view_,
// since the text page has its own rules for speed and hold time.
void MediaFrame::ApplyStunt(TMPicText& item, int index) {
    const int old = item.Stunt();
    item.SetStunt(index);
    view_.stunt = index;
    framebase::ShowTransition(view_, index, host_.translate);
    // A new transition makes the old direction meaningless: index 0 gets -1 for no direction, any
    // other starts with the first one.
    if (!bchange) item.SetDirection(index == 0 ? -1 : 0);
    view_.direction = item.Direction();
    if (view_.page == MediaPage::Text) {
        view_.continuousSpeed = index >= kFirstContinuousTextStunt;
        view_.holdEnabled = !view_.continuousSpeed;
        // Continuous styles accept a smaller speed range, so a stored 12 becomes 5. This applies
        // while loading too, so merely selecting such an item can change its speed.
        if (view_.continuousSpeed && item.Speed() > kMaxContinuousTextSpeed)
            item.SetSpeed(kMaxContinuousTextSpeed);
        view_.speed = item.Speed();
        // The cache is rebuilt only when a continuous style is entered, left or swapped for
        // another. Going from 3 to 7 leaves it alone; 3 to 25, 25 to 3 and 25 to 26 each rebuild
        // it.
        if (!bchange && old != index &&
            (old >= kFirstContinuousTextStunt || index >= kFirstContinuousTextStunt)) {
            chang_streamlist(item);
            Report(true, false);
        }
    } else {
        view_.continuousSpeed = false;
        view_.holdEnabled = true;
        // Skipped while loading, because SelectPicture starts the preview with the full settings
        // through playpic anyway.
        if (view_.page == MediaPage::Picture && !bchange) SendEffect(item);
    }
}

// Sends the selected transition to the host without touching the item. The speed is reversed on
// the way: index 3 is sent as 15, so a higher index gives a smaller value.
void MediaFrame::SendEffect(const TMPicText& item) {
    if (!host_.updateareastunt || !area_) return;
    TAreaEffectRec rec;
    // The area's own index counts from 1, the record's from 0.
    rec.area = area_->iIndex() - 1;
    rec.speed = kEffectSpeedBase - item.Speed();
    rec.stunt = item.Stunt();
    rec.direction = item.Direction();
    host_.updateareastunt(rec);
}

// Loads the picture page and then starts the preview. playpic comes last because it reads the
// item's transition, direction and speed, which ApplyStunt has to settle first.
void MediaFrame::SelectPicture(TMPicText& item) {
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    view_.page = MediaPage::Picture;
    view_.effectEnabled = true;
    view_.effect = item.FEffection;
    // Marks the transition as loaded rather than chosen, so ApplyStunt keeps the stored direction.
    bchange = true;
    ApplyStunt(item, item.Stunt());
    bchange = false;
    view_.direction = item.Direction();
    view_.speed = item.Speed();
    view_.interval = item.Interval();
    view_.autoUpdate = item.FFile_AutoUpdate;
    playpic();
}

void MediaFrame::SelectText(TMPicText& item) {
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    // Set before ApplyStunt, which applies the continuous-text rules only when the page is Text.
    view_.page = MediaPage::Text;
    view_.textTools = true;
    view_.bold = item.FTxt_Bold;
    view_.italic = item.FTxt_Italic;
    view_.underline = item.FTxt_Underline;
    view_.align = item.FTxt_Aligment;
    view_.fontColor = item.FTxt_FontColor;
    const QString font = QString::fromStdString(item.FTxt_Fontname);
    // An item whose font is not installed is shown with Tahoma. Only the view changes here; the
    // item keeps its own font name.
    view_.fontName = QFontDatabase::families().contains(font) ? item.FTxt_Fontname : std::string("Tahoma");
    view_.fontSize = item.FTxt_Fontsize;
    bchange = true;
    ApplyStunt(item, item.Stunt());
    bchange = false;
    view_.direction = item.Direction();
    view_.autoUpdate = item.FFile_AutoUpdate;
    // Read after ApplyStunt, which may have lowered the item's speed.
    view_.speed = item.Speed();
    view_.interval = item.Interval();
}

// Shows the GIF page from the values stored in the item, reading the file again only when its
// cache is gone, and then starts the animation.
void MediaFrame::SelectGif(TMPicText& item) {
    view_.page = MediaPage::Gif;
    view_.effect = item.FEffection;
    view_.interval = item.Interval();
    const fs::path cache = item.CacheFile();
    // An item with no cache path is left as it is. When a path is set but the file is missing,
    // size, delay and frame count are taken from the GIF again.
    if (!Exists(cache) && !cache.empty()) {
        kav::foundation::Out_gifInfo info;
        info.outfile = cache;
        kav::foundation::GetGifFileInfo(item.FRealFileName, item.Width(), item.Height(), info);
        item.FGifDelay = static_cast<int32_t>(info.delay);
        item.FGifwidth = info.w;
        item.FGifheight = info.h;
        item.FGifCount = static_cast<int32_t>(info.framecount);
        // A GIF with more than one frame starts again at speed index 0 after such a reload.
        if (info.framecount > 1) item.SetSpeed(0);
    }
    view_.speed = item.Speed();
    view_.gifSize = std::to_string(item.FGifwidth) + "X" + std::to_string(item.FGifheight);
    view_.gifCount = item.FGifCount;
    // Speed and hold time exclude each other: with 12 frames only the speed can be set, with a
    // single frame only the hold time.
    view_.gifSpeedEnabled = item.FGifCount > 1;
    view_.holdEnabled = item.FGifCount <= 1;
    playgif();
}

// Clears the running preview and starts no new one. The transition is copied straight into the
// view instead of going through ApplyStunt, so selecting a document changes nothing in the item.
void MediaFrame::SelectDocument(TMPicText& item) {
    if (MediaPreview* preview = Preview()) preview->clearpreview_play();
    view_.page = MediaPage::Picture;
    view_.effectEnabled = false;
    view_.stunt = item.Stunt();
    view_.directions.clear();
    view_.direction = item.Direction();
    view_.speed = item.Speed();
    view_.interval = item.Interval();
    view_.autoUpdate = item.FFile_AutoUpdate;
}

void MediaFrame::playpic() {
    TMPicText* item = Selected();
    MediaPreview* preview = Preview();
    // The file style is tested as well because documents use the picture page too, but are not
    // played as pictures.
    if (!item || !preview || item->FFileStyle != kav::model::kPicPicture) return;
    preview->clearpreview_play();
    TPreviewpicinfo info;
    info.FAreaid = area_->iIndex() - 1;
    info.FFileName = item->FRealFileName;
    info.FEffection = item->FEffection;
    info.frunstunt = item->Stunt();
    info.frundirect = item->Direction();
    info.frunspeed = kEffectSpeedBase - item->Speed();
    info.frunintervel = item->Interval() * 1000;
    info.frotate = area_->Rotate();
    preview->picplay(info);
}

// Restarts the GIF preview from the item's file and the area's current geometry; a GIF already
// running is stopped first.
void MediaFrame::playgif() {
    TMPicText* item = Selected();
    MediaPreview* preview = Preview();
    if (!item || !preview) return;
    if (preview->g_gifrun()) preview->gifstop();
    sgifInfo info;
    info.Areaid = area_->iIndex() - 1;
    info.x = area_->StartX();
    info.y = area_->StartY();
    // cx and cy are the right and bottom edges, not a size: a start of 100 with a width of 300
    // gives 400.
    info.cx = area_->StartX() + area_->Width();
    info.cy = area_->StartY() + area_->Height();
    info.calpha = area_->Alpha();
    info.Rotate = area_->Rotate();
    info.aspectratio = item->FEffection;
    info.gifw = item->FGifwidth;
    info.gifh = item->FGifheight;
    info.giffile = item->FRealFileName;
    preview->gifplay(info);
}

// Turns a refusal reason into a text for the user. AddFailure::None, or a value outside the list,
// gives an empty string.
std::string MediaFrame::FailureText(const FailedFile& file) const {
    switch (file.reason) {
        case AddFailure::NotForThisArea:
            return Tr("this kind of file cannot be added to this area");
        case AddFailure::Missing:
            return Tr("the file does not exist");
        case AddFailure::Empty:
            return Tr("the file is empty");
        case AddFailure::NoWordConverter:
            return Tr("no Word import converter is installed");
        case AddFailure::NotAPicture:
            return Tr("the file is not a picture that can be read");
        case AddFailure::NotAnAnimation:
            return Tr("the file is not a GIF animation that can be read");
        case AddFailure::NotAVideo:
            return Tr("the file is not a video that can be played");
        case AddFailure::VideoTooLarge:
            return Tr("the video is larger than the largest picture the display can show");
        case AddFailure::NotAText:
            return Tr("the text of the file cannot be read");
        case AddFailure::TooLarge:
            return file.tooLarge;  // in the interface language already
        case AddFailure::None:
            break;
    }
    return {};
}

// Shows up to two messages: a general one when Word files were seen and no converter is available,
// then one listing the other refused files. Needs a bound area, and stays silent when the host has
// neither callback.
void MediaFrame::ShowFailures(const std::vector<FailedFile>& failed, bool wordSeen) {
    // A host without a separate warning callback gets the failures through its ordinary message.
    const auto& show = host_.showFailure ? host_.showFailure : host_.showMessage;
    if (!show) return;
    const auto converters = ImportSettingsOf(*area_, kindstyle).wordConverter;
    if (wordSeen && !converters)
        show(Tr("office word") +
             Tr("File add failed,the possible reason is that the office compatible package is not "
                "installed,please install and try again!"));
    // Each file with its reason; the Word files the message above names are not named again.
    std::string lines;
    for (const FailedFile& file : failed)
        if (file.reason != AddFailure::NoWordConverter)
            lines += "\n" + file.source.string() + ": " + FailureText(file);
    if (!lines.empty()) show(Tr("File add failed") + ":" + lines);
}

// Asks for files, imports them, rebuilds the rows and selects one before reporting failures. The
// list stays disabled during the import because the progress callback keeps the window alive, so
// the user could otherwise click into it.
void MediaFrame::addfile_thread() {
    if (!area_ || !host_.chooseFiles) return;
    const std::vector<fs::path> files =
        host_.chooseFiles(OpenDialogFilter(kindstyle, host_.translate), OpenDialogFilterIndex(kindstyle));
    if (files.empty()) return;
    const int selitemindex = view_.selected;
    view_.listEnabled = false;
    // Kept for comparison afterwards: the elements go to this area even if addcontent binds
    // another one meanwhile.
    kav::model::TElementContainer* area = area_;
    const AddfileResult result = RunAddfileThread(files, Settings(), AddClickCount, *area, selitemindex,
                                                  Tr("File"), true, host_.importProgress, host_.probe);
    // The frame may have been bound to another area while the import ran.
    if (area_ != area) return;
    // The rows must be rebuilt before the selection, which is checked against their number.
    FillList();
    // Selects the row after the old selection, limited to the last one. With row 1 selected in a
    // list that now has 5 rows this gives 2; with no selection (-1) it gives 0.
    const int row = std::min(selitemindex + 1, static_cast<int>(view_.names.size()) - 1);
    area_->SetSelectindex(row);
    lstboxPicTextClick(row);
    ShowFailures(result.failed, result.wordSeen);
}

// Unlike the dialog import, new items are appended whatever row is selected, and the first of them
// becomes the selection.
void MediaFrame::DropFiles(const std::vector<fs::path>& files) {
    if (!area_ || files.empty()) return;
    // The old element count is also the index of the first appended item: with 5 elements before,
    // the first new one is row 5.
    const int before = static_cast<int>(area_->ElementList.size());
    view_.listEnabled = false;
    kav::model::TElementContainer* area = area_;
    const AddfileResult result = RunAddfileThread(files, Settings(), AddClickCount, *area, -1, Tr("File"),
                                                  false, host_.importProgress, host_.probe);
    if (area_ != area) return;
    FillList();
    if (!result.elements.empty()) {
        area_->SetSelElementName(result.elements.front()->ElementName);
        area_->SetSelectindex(before);
        lstboxPicTextClick(before);
    } else {
        // Nothing was added, so no selection runs that would enable the list again.
        view_.listEnabled = true;
    }
    // Dropped files that were refused are not listed one by one; only the general Word message can
    // appear.
    ShowFailures({}, result.wordSeen);
}

// The error_code overload ignores a cache that is already gone or cannot be removed.
void MediaFrame::deletetmpfile(TMPicText& item) {
    std::error_code ec;
    const fs::path cache = item.CacheFile();
    if (!cache.empty()) fs::remove(cache, ec);
}

// Removes the selected item in a fixed order: previews stop, the cache file goes if allowed, then
// the element, and at last a neighbouring row is selected.
void MediaFrame::sbtnDelClick() {
    TMPicText* item = Selected();
    if (!item) {
        view_.videoPanel = false;
        return;
    }
    if (MediaPreview* preview = Preview()) {
        if (preview->g_ffplayxrun()) preview->ffmpegstop();
        if (preview->g_gifrun()) preview->gifstop();
    }
    // The cache is deleted only while there is no project file; once the project has one, the file
    // stays on disk.
    if (!host_.projectFileName || host_.projectFileName().empty()) deletetmpfile(*item);
    const int row = view_.selected;
    // The item pointer must not be used after this, and the row was saved above because the erase
    // may change the selection.
    framebase::EraseSelected(*area_, view_);
    // With no item left, the area's remembered index and name are cleared too, so the next
    // addcontent finds nothing to restore.
    if (area_->ElementList.empty()) {
        view_.selected = -1;
        area_->SetSelectindex(-1);
        area_->SetSelElementName("");
        view_.page = MediaPage::Empty;
        view_.videoPanel = false;
        view_.textTools = false;
        Refresh();
        Report(false, false);
        return;
    }
    // Selects the row above the deleted one: deleting row 3 selects 2, and deleting row 0 selects
    // the new row 0.
    const int next = std::max(0, row - 1);
    area_->SetSelectindex(next);
    lstboxPicTextClick(next);
}

void MediaFrame::sbtnUpClick() {
    if (!Selected() || view_.selected == 0) return;
    framebase::MoveSelected(*area_, view_, -1);
    // Only the buttons need updating, since the new position decides which moves remain possible;
    // the page is not reloaded.
    ShowButtons();
}

void MediaFrame::sbtnDownClick() {
    if (!Selected() || view_.selected + 1 >= static_cast<int>(view_.names.size())) return;
    framebase::MoveSelected(*area_, view_, +1);
    ShowButtons();
}

// After confirmation, copies playback settings to the items below the selected one that have the
// same file style. Items above it, other styles and elements that are no TMPicText are skipped.
void MediaFrame::SbtnSamestClick() {
    TMPicText* from = Selected();
    if (!from || !host_.confirmSameSettings || !host_.confirmSameSettings()) return;
    for (size_t i = static_cast<size_t>(view_.selected) + 1; i < area_->ElementList.size(); ++i) {
        auto* other = dynamic_cast<TMPicText*>(area_->ElementList[i].element.get());
        if (!other || other->FFileStyle != from->FFileStyle) continue;
        other->FUseEffect = from->FUseEffect;
        other->FLoopPlayback = from->FLoopPlayback;
        other->FEffection = from->FEffection;
        other->SetStunt(from->Stunt());
        other->SetSpeed(from->Speed());
        other->SetInterval(from->Interval());
        other->SetDirection(from->Direction());
        other->FVloumn = from->FVloumn;
    }
}

void MediaFrame::chang_streamlist(TMPicText& item) {
    if (area_) RebuildItemCache(item, *area_);
}

void MediaFrame::StuntChange(int index) {
    TMPicText* item = Selected();
    // A negative index means that no entry is chosen and must not reach the item.
    if (!item || index < 0) return;
    ApplyStunt(*item, index);
}

void MediaFrame::DirectionChange(int index) {
    if (TMPicText* item = Selected()) {
        item->SetDirection(index);
        view_.direction = index;
    }
}

// Calls made while an item is being loaded are ignored through bInit. On the picture page the new
// speed is also sent to the host at once.
void MediaFrame::SpeedChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit || index < 0) return;
    item->SetSpeed(index);
    view_.speed = index;
    if (view_.page == MediaPage::Picture) SendEffect(*item);
}

void MediaFrame::DelayChange(int halfSeconds) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    item->SetInterval(halfSeconds);
    view_.interval = halfSeconds;
}

void MediaFrame::EffectChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit || index < 0) return;
    view_.effect = index;
    // Choosing the current value again stops here, which saves a needless cache rebuild and
    // report.
    if (item->FEffection == index) return;
    item->FEffection = index;
    chang_streamlist(*item);
    RefreshAfterChange();
}

void MediaFrame::AutoUpdateChange(bool on) {
    if (TMPicText* item = Selected()) {
        item->FFile_AutoUpdate = on;
        view_.autoUpdate = on;
    }
}

// The three styles are written together, so the cache is rebuilt once for the whole set before the
// host is told.
void MediaFrame::TextStyleChange(bool bold, bool italic, bool underline) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    item->FTxt_Bold = view_.bold = bold;
    item->FTxt_Italic = view_.italic = italic;
    item->FTxt_Underline = view_.underline = underline;
    chang_streamlist(*item);
    RefreshAfterChange();
}

void MediaFrame::AlignChange(int align) {
    TMPicText* item = Selected();
    // Only 0 to 2 are accepted; any other value leaves item, view and cache unchanged.
    if (!item || bInit || align < 0 || align > 2) return;
    item->FTxt_Aligment = view_.align = align;
    chang_streamlist(*item);
    RefreshAfterChange();
}

// Stores the font together with the alignment and styles currently shown, then rebuilds the cache
// once for all of them.
void MediaFrame::FontChange(const std::string& name, const std::string& size, int32_t colour) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    int points = kFallbackFontSize;
    try {
        // stoi reads the leading number, so "12pt" gives 12. Text without a number, or one too
        // large for an int, throws and keeps the item's current size.
        points = std::stoi(size);
    } catch (const std::exception&) {
        points = item->FTxt_Fontsize;
    }
    // An entry of 250 therefore becomes 8, not 200.
    if (points > kLargestFontSize) points = kFallbackFontSize;
    item->FTxt_Fontname = view_.fontName = name;
    item->FTxt_Fontsize = view_.fontSize = points;
    item->FTxt_FontColor = view_.fontColor = colour;
    item->FTxt_Aligment = view_.align;
    item->FTxt_Bold = view_.bold;
    item->FTxt_Italic = view_.italic;
    item->FTxt_Underline = view_.underline;
    chang_streamlist(*item);
    RefreshAfterChange();
}

// A running GIF takes the new value directly through gifAR without restarting; the host is told
// only when none is running.
void MediaFrame::GifEffectChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit || index < 0) return;
    item->FEffection = view_.effect = index;
    MediaPreview* preview = Preview();
    if (preview && preview->g_gifrun())
        preview->gifAR(index);
    else
        RefreshAfterChange();
}

// Stored in the item in any case; a running GIF also changes its speed at once.
void MediaFrame::GifSpeedChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit || index < 0) return;
    item->SetSpeed(index);
    view_.speed = index;
    MediaPreview* preview = Preview();
    if (preview && preview->g_gifrun()) preview->gifspeed(index);
}

void MediaFrame::BackgroundCheck(bool on) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    item->FBkGround = on;
    // Switching the background on makes its alpha 100 and off makes it 0, so any other alpha the
    // item had is lost.
    item->FBkAlpha = on ? 100 : 0;
    view_.background = view_.bkEnabled = on;
    Report(false, true);
}

// Picture mode needs a chosen picture. Index 1 with a cancelled or unavailable dialog ends in
// colour mode, just like any other index: the picture name is cleared and the shown colour is
// stored.
void MediaFrame::BkShowModeChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    std::optional<std::string> picture;
    if (index == 1 && host_.choosePicture) picture = host_.choosePicture();
    if (picture) {
        item->FBkPicName = *picture;
        item->FBkPicShowMode = view_.bkPicShowMode;
        item->FBkShowMode = 1;
    } else {
        item->FBkPicName.clear();
        item->FBkColor = view_.bkColor;
        item->FBkShowMode = 0;
    }
    // Copies the result back to the view, so the mode shown returns to 0 when the picture dialog
    // was cancelled.
    LoadBackground(*item);
    Report(false, true);
}

void MediaFrame::BkPicShowModeChange(int index) {
    TMPicText* item = Selected();
    if (!item || bInit || index < 0) return;
    item->FBkPicShowMode = view_.bkPicShowMode = index;
    RefreshAfterChange();
}

// Replaces only the background picture. Cancelling leaves the item untouched, whereas a cancel in
// BkShowModeChange switches to colour mode.
void MediaFrame::BkPicButton() {
    TMPicText* item = Selected();
    if (!item || !host_.choosePicture) return;
    const std::optional<std::string> picture = host_.choosePicture();
    if (!picture) return;
    item->FBkPicName = *picture;
    item->FBkPicShowMode = view_.bkPicShowMode;
    LoadBackground(*item);
    RefreshAfterChange();
}

// Choosing a colour drops the item's background picture name, so the two are not kept side by
// side.
void MediaFrame::BkColorChange(int32_t bgr) {
    TMPicText* item = Selected();
    if (!item || bInit) return;
    item->FBkPicName.clear();
    item->FBkColor = view_.bkColor = bgr;
    RefreshAfterChange();
}

}  // namespace kav::editors::mediaframe
