/*
 * Imports chosen files into a media area and rebuilds the caches of items already there.
 * PrepareFile classifies one file, writes its cache under a temporary name and reports success or
 * the reason for refusal; Tthread_addfile runs it over a list on a worker and collects both
 * outcomes under a lock. RunAddfileThread drives that worker, waits for it, then passes the
 * results to AddPreparedFiles, which creates the elements and renames the caches. The area is
 * touched only in this last step, after the worker has been joined. The rebuild path writes
 * straight to the item's own cache file, and there the worker does use the area while the calling
 * thread blocks.
 */
#include "player/editors/mediaframe/file_threads.h"

#include <QPainter>

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "common/md5/md5.h"
#include "player/foundation/imagelimits/gif_layout.h"
#include "player/foundation/imagelimits/picture_limits.h"
#include "player/foundation/import/text_file_pack.h"
#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/lists/word_converters.h"
#include "player/foundation/pagepack/picture_pack.h"
#include "player/foundation/shared/date_formats.h"
#include "player/foundation/shared/guid_string.h"
#include "player/model/core/element_container.h"
#include "player/model/core/side_files.h"
#include "player/model/picture/picture_element.h"

namespace kav::editors::mediaframe {
namespace {

namespace fs = std::filesystem;
using namespace kav::model;

// How often the waiting user thread looks at the worker.
constexpr std::chrono::milliseconds kPumpPeriod{30};
// "Direct show" in the enter-style lists.
constexpr int32_t kDirectShowStunt = 19;

// Takes the error_code overload so that a file already gone or locked raises nothing; the
// destructor and the failure paths rely on that. An empty path is skipped.
void RemoveQuietly(const fs::path& file) {
    std::error_code ec;
    if (!file.empty()) fs::remove(file, ec);
}

// False for a directory and also when the status cannot be read. After a writer has run it doubles
// as the success test: the temporary name is a fresh GUID, so a file found there was written by
// this import.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// A fresh cache file name: a new GUID and the extension, in the cache folder.
fs::path TemporaryCache(std::string_view extension) {
    std::string guid;
    kav::foundation::NewGuidString(guid);
    return CacheSideFile(guid, extension);
}

// The change stamp of a source file: its last-write time in UTC at two-second resolution, with the
// program's date and time separators.
std::string FileStamp(const fs::path& file) {
    const kav::foundation::DateFormatSettings& formats = kav::foundation::ProgramDateFormats();
    return kav::common::GetFileStamp(file, 0, formats.DateSeparator, formats.TimeSeparator);
}

AddFailure PrepareVideo(const fs::path& file, const ImportSettings& settings, const VideoProbe& probe,
                        PreparedFile& prepared) {
    kav::foundation::Out_mediaInfo info;
    // An empty probe function counts like a video that cannot be decoded: the frame stays null and
    // the file is refused.
    const QImage frame = probe ? probe(file, settings.width, settings.height, info) : QImage();
    if (frame.isNull()) return AddFailure::NotAVideo;
    // The size check runs only when both limits are set; with either at 0 every decodable video
    // passes.
    if (settings.maxTextureWidth > 0 && settings.maxTextureHeight > 0 &&
        !VideoFitsTextures(info.width, info.height, settings.maxTextureWidth, settings.maxTextureHeight))
        return AddFailure::VideoTooLarge;
    // Media info without a usable size falls back to the size of the decoded frame, each side on
    // its own: info of 0 x 720 with a 640 x 360 frame saves with width 640 and height 720.
    const int width = info.width > 0 ? info.width : frame.width();
    const int height = info.height > 0 ? info.height : frame.height();
    TMPicText::SaveFramePng(frame, width, prepared.cache, height);
    // Keeps the values as the probe reported them, so a size of 0 stays 0 here even where the PNG
    // was saved with the frame's size.
    prepared.video = info;
    return Exists(prepared.cache) ? AddFailure::None : AddFailure::NotAVideo;
}

// The page geometry and the cache file every page-pack request carries, from the import settings or
// from the area itself.
template <class PackInfo>
void FillPackGeometry(PackInfo& info, const ImportSettings& settings, const fs::path& cache) {
    info.w = settings.width;
    info.h = settings.height;
    info.borderwidth = settings.border;
    info.Rotate = settings.rotate;
    info.outfile = cache;
}
// The same fields taken from a live area. The type of the second argument picks the overload: the
// import worker passes its settings copy, the rebuild passes the area. Both need the pack type to
// have w, h, borderwidth, Rotate and outfile.
template <class PackInfo>
void FillPackGeometry(PackInfo& info, const TElementContainer& area, const fs::path& cache) {
    info.w = area.Width();
    info.h = area.Height();
    info.borderwidth = area.BorderWidth();
    info.Rotate = area.Rotate();
    info.outfile = cache;
}

bool PreparePicture(const fs::path& file, const ImportSettings& settings, PreparedFile& prepared) {
    kav::foundation::Out_picfileInfo info;
    FillPackGeometry(info, settings, prepared.cache);
    info.effect = 0;
    kav::foundation::PictureFileToPagePack(file, info);
    // The result of the pack call is judged by the cache file, since nothing is returned to test
    // here.
    return Exists(prepared.cache);
}

// No item exists yet, so position, alignment and font get fixed starting values here;
// RebuildItemCache later fills the same fields from the item. The page count is stored only on
// success.
bool PrepareText(const fs::path& file, const ImportSettings& settings, PreparedFile& prepared) {
    kav::foundation::Out_txtfileInfo info;
    FillPackGeometry(info, settings, prepared.cache);
    info.position = 1;
    info.runstyle = 0;
    info.Txt_Aligment = 1;
    info.Txt_Fontname = "宋体";
    info.Txt_Fontsize = 10;
    info.Txt_FontColor = 255;
    if (!kav::foundation::TextFileToPagePack(file, info)) return false;
    prepared.pageCount = info.pagecount;
    return true;
}

// The caller passes style 1 for RTF and 0 for Word. RebuildItemCache makes the same choice from
// the item's file style, so the two places have to agree.
bool PrepareDocument(const fs::path& file, const ImportSettings& settings, int32_t style,
                     PreparedFile& prepared) {
    kav::foundation::Out_docfileInfo info;
    FillPackGeometry(info, settings, prepared.cache);
    info.position = 1;
    info.style = style;
    info.runstyle = 0;
    if (!kav::foundation::WordFileToPagePack(file, info)) return false;
    prepared.pageCount = info.pagecount;
    return true;
}

}  // namespace

// Leaves the two texture limits at 0, so a caller that wants oversized videos refused must set
// both afterwards.
ImportSettings ImportSettingsOf(const TElementContainer& area, MediaAreaKind kind) {
    ImportSettings settings;
    settings.kind = kind;
    settings.width = area.Width();
    settings.height = area.Height();
    settings.border = area.BorderWidth();
    settings.rotate = area.Rotate();
    const auto converters = kav::foundation::WordImportConverters();
    // One converter is enough: doc at -1 with docx at 0 still gives true. The flag does not tell
    // which of the two formats can be read.
    settings.wordConverter = converters.doc >= 0 || converters.docx >= 0;
    return settings;
}

VideoProbe DefaultVideoProbe() {
    return [](const fs::path& file, int32_t width, int32_t height, kav::foundation::Out_mediaInfo& info) {
        return kav::foundation::GetVideoInfoAndFirstFrame(file, width, height, info);
    };
}

// Runs the cheap refusals first, then one writer by kind. On success the cache file belongs to the
// caller, who must rename or delete it; on failure it is deleted here.
AddFailure PrepareFile(const fs::path& file, const ImportSettings& settings, const VideoProbe& probe,
                       PreparedFile& prepared, bool& wordSeen) {
    const MediaFileKind kind = ClassifyFile(file, settings.kind);
    // Set before any check, so a Word file that is missing, empty or without a converter is still
    // reported as seen.
    if (kind == MediaFileKind::Word) wordSeen = true;
    if (kind == MediaFileKind::None) return AddFailure::NotForThisArea;
    if (!Exists(file)) return AddFailure::Missing;
    std::error_code sizeError;
    // On an error file_size returns the largest value rather than 0, so a file whose size cannot
    // be read is not called empty and goes on to its writer.
    if (fs::file_size(file, sizeError) == 0 && !sizeError) return AddFailure::Empty;
    if (kind == MediaFileKind::Word && !settings.wordConverter) return AddFailure::NoWordConverter;
    // The early refusals above leave the caller's object as it was. From here on it is fresh, so
    // no page count, media info or cache path of an earlier file can carry over.
    prepared = PreparedFile{};
    prepared.source = file;
    prepared.fileStyle = FileStyleOf(kind);
    AddFailure failure = AddFailure::None;
    try {
        // Named inside the try block, so an exception while making the name becomes a refusal of
        // this one file rather than ending the worker.
        prepared.cache = TemporaryCache(PicCacheExtension(prepared.fileStyle));
        switch (kind) {
            case MediaFileKind::Video:
                failure = PrepareVideo(file, settings, probe, prepared);
                break;
            case MediaFileKind::Gif:
                // An animation the play would refuse is not added either.
                if (auto problem = kav::foundation::GifFileSizeProblem(file))
                    throw kav::foundation::TooLargeError(file.string() + ": " + *problem, *problem);
                // The GIF reader gets its target through the info structure, which also brings
                // back delay, size and frame count. As with pictures, the cache file decides
                // whether it worked.
                prepared.gif.outfile = prepared.cache;
                kav::foundation::GetGifFileInfo(file, settings.width, settings.height, prepared.gif);
                if (!Exists(prepared.cache)) failure = AddFailure::NotAnAnimation;
                break;
            case MediaFileKind::Rtf:
                if (!PrepareDocument(file, settings, 1, prepared)) failure = AddFailure::NotAText;
                break;
            case MediaFileKind::Word:
                if (!PrepareDocument(file, settings, 0, prepared)) failure = AddFailure::NotAText;
                break;
            case MediaFileKind::Text:
                if (!PrepareText(file, settings, prepared)) failure = AddFailure::NotAText;
                break;
            case MediaFileKind::Picture:
                if (!PreparePicture(file, settings, prepared)) failure = AddFailure::NotAPicture;
                break;
            // Already returned above; the case only keeps the switch complete.
            case MediaFileKind::None:
                break;
        }
        // Leaves before the cleanup at the end, which would otherwise delete the cache just made.
        if (failure == AddFailure::None) return failure;
    } catch (const kav::foundation::TooLargeError& error) {
        // Not added either, and the operator is told how large it is.
        failure = AddFailure::TooLarge;
        // The text travels in the prepared file even though the file is refused; Execute moves it
        // into the failure record.
        prepared.tooLarge = error.reason();
    } catch (const std::exception&) {
        // A file a writer rejects is not added.
        if (failure == AddFailure::None) {
            // An exception carries no reason of its own here, so the kind decides it. Text, RTF
            // and Word all end as NotAText.
            failure = kind == MediaFileKind::Picture ? AddFailure::NotAPicture
                      : kind == MediaFileKind::Gif   ? AddFailure::NotAnAnimation
                      : kind == MediaFileKind::Video ? AddFailure::NotAVideo
                                                     : AddFailure::NotAText;
        }
    }
    // Whatever a failed writer left behind goes.
    RemoveQuietly(prepared.cache);
    return failure;
}

Tthread_addfile::Tthread_addfile(std::vector<fs::path> files, ImportSettings settings, VideoProbe probe)
    : files_(std::move(files)), settings_(settings), probe_(std::move(probe)) {}

// The order matters: the worker must be joined before prepared_ is read without the lock. Only
// caches nobody took are still listed, so those of created elements are not touched.
Tthread_addfile::~Tthread_addfile() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    for (const PreparedFile& file : prepared_)
        RemoveQuietly(file.cache);
}

void Tthread_addfile::Start() {
    worker_ = std::jthread([this](const std::stop_token& stop) { Execute(stop); });
}

void Tthread_addfile::Wait() {
    if (worker_.joinable()) worker_.join();
}

std::vector<PreparedFile> Tthread_addfile::TakePrepared() {
    std::lock_guard lock(lock_);
    // Leaves the member empty, which hands ownership of the cache files to the caller: the
    // destructor no longer sees them, and a second call returns nothing.
    return std::exchange(prepared_, {});
}

std::vector<FailedFile> Tthread_addfile::TakeFailed() {
    std::lock_guard lock(lock_);
    return std::exchange(failed_, {});
}

void Tthread_addfile::Execute(const std::stop_token& stop) {
    std::this_thread::yield();
    for (const fs::path& file : files_) {
        // Stop is checked only between files, so a long document or video in hand is finished
        // first and the destructor waits for it.
        if (stop.stop_requested()) break;
        PreparedFile prepared;
        bool word = false;
        const AddFailure failure = PrepareFile(file, settings_, probe_, prepared, word);
        {
            // Held only for the push, not during PrepareFile, so the user thread never waits for a
            // slow conversion.
            std::lock_guard lock(lock_);
            if (failure == AddFailure::None)
                prepared_.push_back(std::move(prepared));
            else
                failed_.push_back({file, failure, std::move(prepared.tooLarge)});
        }
        if (word) wordSeen_ = true;
        // Counts accepted and refused files alike, so without a stop the progress reaches Total().
        ++processed_;
    }
    // Set last, after both lists and the other flags are written, so whoever sees it true finds
    // the results complete. It is set after a stop as well and then covers only part of the list.
    finished_ = true;
}

std::vector<TMPicText*> AddPreparedFiles(TElementContainer& area, std::vector<PreparedFile> prepared,
                                         int startIndex, int& addcount, const std::string& baseName,
                                         bool directShow) {
    std::vector<TMPicText*> made;
    for (PreparedFile& file : prepared) {
        // The number is used up even if no element comes of it. With addcount at 4, two files get
        // baseName5 and baseName6, and addcount is left at 6 for the next import.
        const std::string name = baseName + std::to_string(++addcount);
        TElement* element =
            startIndex < 0
                ? area.AddItem(name, kav::model::kMediaAreaType, area.ECuniqulid(), "")
                : area.insertItem(startIndex + 1, name, kav::model::kMediaAreaType, area.ECuniqulid(), "");
        // Gives null both for a missing element and for one of another type; the cache then has no
        // owner and is deleted.
        auto* item = dynamic_cast<TMPicText*>(element);
        if (!item) {
            RemoveQuietly(file.cache);
            continue;
        }
        item->SetFileName(item->ElementName);
        item->FRealFileName = file.source.string();
        // The stamp is read now, when the element is made, not when the worker read the file.
        item->Fmd5str = FileStamp(file.source);
        item->FFileStyle = file.fileStyle;
        switch (file.fileStyle) {
            case kPicVideo:
                item->FFileWidth = file.video.width;
                item->FFileHeight = file.video.height;
                item->FFileDuartion = file.video.duration;
                item->FFileHasaudio = file.video.hasAudio;
                item->FFilerotate = file.video.rotation;
                break;
            case kPicPicture:
                if (directShow) item->SetStunt(kDirectShowStunt);
                break;
            case kPicTextFile:
            case kPicRtf:
                if (directShow) item->SetStunt(kDirectShowStunt);
                // The page count is 64-bit in the prepared file and 32-bit in the item.
                item->FDocCount = static_cast<int32_t>(file.pageCount);
                break;
            case kPicWord:
                item->FDocCount = static_cast<int32_t>(file.pageCount);
                break;
            case kPicGif:
                item->FGifDelay = static_cast<int32_t>(file.gif.delay);
                item->FGifwidth = file.gif.w;
                item->FGifheight = file.gif.h;
                item->FGifCount = static_cast<int32_t>(file.gif.framecount);
                // Only a GIF with more than one frame gets speed 0; a still one keeps the speed
                // the new item came with.
                if (file.gif.framecount > 1) item->SetSpeed(0);
                break;
            default:
                break;
        }
        std::error_code ec;
        const fs::path final = item->CacheFile();
        // A failed rename or an empty target name must not leave a GUID file behind, so the
        // temporary cache is then deleted. The element is kept and returned either way.
        if (!final.empty()) fs::rename(file.cache, final, ec);
        if (final.empty() || ec) RemoveQuietly(file.cache);
        made.push_back(item);
    }
    return made;
}

AddfileResult RunAddfileThread(const std::vector<fs::path>& files, const ImportSettings& settings,
                               int& addcount, TElementContainer& area, int startIndex,
                               const std::string& baseName, bool directShow, const ImportPump& pump,
                               const VideoProbe& probe) {
    // If pump throws, this object's destructor stops the worker, joins it and removes the caches
    // not yet taken.
    Tthread_addfile thread(files, settings, probe);
    thread.Start();
    while (!thread.Finished()) {
        if (pump) pump(thread.Processed(), thread.Total());
        std::this_thread::sleep_for(kPumpPeriod);
    }
    thread.Wait();
    // The loop can end before pump has seen the last file, so the full count is reported once
    // more. An empty file list gives 0 of 0, which a pump computing a percentage must allow for.
    if (pump) pump(thread.Total(), thread.Total());
    AddfileResult result;
    result.wordSeen = thread.WordSeen();
    result.failed = thread.TakeFailed();
    std::vector<PreparedFile> prepared = thread.TakePrepared();
    // The sources are copied before prepared is moved away in the call below.
    for (const PreparedFile& file : prepared)
        result.added.push_back(file.source);
    result.elements = AddPreparedFiles(area, std::move(prepared), startIndex, addcount, baseName, directShow);
    return result;
}

// Writes directly to the item's cache name, with no temporary file between. The item's page count
// changes only after a successful pack. Videos and GIFs end in the default case and return false.
bool RebuildItemCache(TMPicText& item, const TElementContainer& area) {
    const fs::path cache = item.CacheFile();
    if (cache.empty()) return false;
    try {
        switch (item.FFileStyle) {
            case kPicRtf:
            case kPicWord: {
                kav::foundation::Out_docfileInfo info;
                FillPackGeometry(info, area, cache);
                info.position = item.FPosition;
                info.style = item.FFileStyle == kPicRtf ? 1 : 0;
                info.runstyle = item.Stunt();
                if (!kav::foundation::WordFileToPagePack(item.FRealFileName, info)) return false;
                item.FDocCount = static_cast<int32_t>(info.pagecount);
                return true;
            }
            case kPicTextFile: {
                kav::foundation::Out_txtfileInfo info;
                FillPackGeometry(info, area, cache);
                info.position = item.FPosition;
                info.runstyle = item.Stunt();
                info.Txt_Bold = item.FTxt_Bold;
                info.Txt_Italic = item.FTxt_Italic;
                info.Txt_Underline = item.FTxt_Underline;
                info.Txt_Aligment = item.FTxt_Aligment;
                info.Txt_Fontname = item.FTxt_Fontname;
                info.Txt_Fontsize = item.FTxt_Fontsize;
                info.Txt_FontColor = item.FTxt_FontColor;
                info.Txt_single = item.FTxt_single;
                if (!kav::foundation::TextFileToPagePack(item.FRealFileName, info)) return false;
                item.FDocCount = static_cast<int32_t>(info.pagecount);
                return true;
            }
            case kPicPicture: {
                kav::foundation::Out_picfileInfo info;
                FillPackGeometry(info, area, cache);
                info.effect = item.FEffection;
                kav::foundation::PictureFileToPagePack(item.FRealFileName, info);
                return true;
            }
            default:
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

void RebuildSelectedCache(TElementContainer& area) {
    if (area.ElementList.empty()) return;
    int index = area.Selectindex();
    // No selection or a stale one falls back to the first element: with three elements, -1 and 3
    // both become 0. The empty list has already returned, so index 0 exists.
    if (index < 0 || index >= static_cast<int>(area.ElementList.size())) index = 0;
    TElement* element = area.ElementList[static_cast<size_t>(index)].element.get();
    // Media items rebuild through the editor's own import; the other kinds lay their pages out again.
    if (auto* item = dynamic_cast<TMPicText*>(element)) {
        RebuildItemCache(*item, area);
        return;
    }
    // A null element also fails the cast above and reaches this point, so it is checked before
    // use.
    if (!element) return;
    try {
        element->RebuildEditPages(area.ElementType());
    } catch (const std::exception&) {
        // The old pack stays; the canvas shows what there is.
    }
}

void Tthread_changefile::Start() {
    // Takes no stop token, so a rebuild once started runs to its end, and destroying the thread
    // object waits for it.
    worker_ = std::jthread([this] {
        std::this_thread::yield();
        RebuildSelectedCache(area_);
    });
}

void Tthread_changefile::Wait() {
    if (worker_.joinable()) worker_.join();
}

// Blocks the caller for the whole rebuild. That wait is what lets the worker use the area without
// a lock, so nothing may be done with the area between Start and Wait.
void RunChangefileThread(TElementContainer& area) {
    Tthread_changefile thread(area);
    thread.Start();
    thread.Wait();
}

}  // namespace kav::editors::mediaframe
