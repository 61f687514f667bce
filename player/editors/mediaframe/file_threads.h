#pragma once
// The worker threads of the media file list: Tthread_addfile turns chosen files into their cache
// files (first video frame, first GIF frame, page packs of pictures, text and documents) and
// Tthread_changefile rebuilds the cache of an area's selected element after its settings changed.
//
// The import worker never touches the area: it reads a copy of the area's geometry, writes each
// cache under a fresh GUID name, and hands back what it prepared; the user thread then creates the
// elements and renames the caches to the elements' own names (a rename in one folder, so a cache is
// either wholly there or not at all). The user thread may keep running its event loop meanwhile.
#include <QImage>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/editors/mediaframe/media_files.h"
#include "player/foundation/media/media_info.h"
#include "player/foundation/pagepack/gif_info.h"

namespace kav::model {
class TElementContainer;
class TMPicText;
}  // namespace kav::model

namespace kav::editors::mediaframe {

// What the import needs of the area and the display, copied before the worker starts.
struct ImportSettings {
    MediaAreaKind kind = MediaAreaKind::PicAndText;
    int32_t width = 0;  // the area's size, border and rotation code
    int32_t height = 0;
    int32_t border = 0;
    int32_t rotate = 0;
    int32_t maxTextureWidth = 0;  // 0: videos are not checked against the texture size
    int32_t maxTextureHeight = 0;
    bool wordConverter = false;  // a Word import converter (either kind) is installed
};

// The area's geometry into import settings.
ImportSettings ImportSettingsOf(const kav::model::TElementContainer& area, MediaAreaKind kind);

// The video probe: the first frame of a video (null when it cannot be decoded) with its media info.
using VideoProbe =
    std::function<QImage(const std::filesystem::path&, int32_t, int32_t, kav::foundation::Out_mediaInfo&)>;
VideoProbe DefaultVideoProbe();

// One accepted file, ready to become an element.
struct PreparedFile {
    std::filesystem::path source;
    int32_t fileStyle = -1;
    std::filesystem::path cache;  // under a GUID name in the cache folder
    kav::foundation::Out_mediaInfo video;
    kav::foundation::Out_gifInfo gif;
    int64_t pageCount = 0;
    std::string tooLarge;  // how large a file refused for its size is, and what is read
};

// Why a file was not added.
enum class AddFailure {
    None,             // it was added
    NotForThisArea,   // its kind (by its extension) is not one the area plays
    Missing,          // it is not there, or is no regular file
    Empty,            // it holds no byte
    NoWordConverter,  // a Word document, and no Word import converter is installed
    NotAPicture,      // named as a picture, but not one that can be read
    NotAnAnimation,   // named as a GIF, but not one that can be read
    NotAVideo,        // named as a video, but no frame of it can be decoded
    VideoTooLarge,    // a video larger than the display's largest texture in both directions
    NotAText,         // a text or document that cannot be laid out into pages
    TooLarge,         // a picture or GIF animation past the sizes that are read or played
};

// A file the import did not add, and why.
struct FailedFile {
    std::filesystem::path source;
    AddFailure reason = AddFailure::None;
    std::string tooLarge;  // for TooLarge: how large the file is and what is read, in words for the operator
};

// Builds the cache of one file; the reason when the area does not take it or its cache cannot be
// made (then no file of it is left behind), AddFailure::None when it was made. Sets `wordSeen` for a
// Word file.
AddFailure PrepareFile(const std::filesystem::path& file, const ImportSettings& settings,
                       const VideoProbe& probe, PreparedFile& prepared, bool& wordSeen);

class Tthread_addfile {
  public:
    Tthread_addfile(std::vector<std::filesystem::path> files, ImportSettings settings,
                    VideoProbe probe = DefaultVideoProbe());
    // Asks the worker to stop after the file in hand and joins it; prepared caches not taken are removed.
    ~Tthread_addfile();
    Tthread_addfile(const Tthread_addfile&) = delete;
    Tthread_addfile& operator=(const Tthread_addfile&) = delete;

    void Start();
    void Wait();
    bool Finished() const { return finished_; }
    int Processed() const { return processed_; }
    int Total() const { return static_cast<int>(files_.size()); }
    bool WordSeen() const { return wordSeen_; }
    // The accepted files in the order given; call after Finished().
    std::vector<PreparedFile> TakePrepared();
    // The files not added, in the order given, with their reasons; call after Finished().
    std::vector<FailedFile> TakeFailed();

  private:
    void Execute(const std::stop_token& stop);

    // --- Set at construction, read by the worker.
    const std::vector<std::filesystem::path> files_;
    const ImportSettings settings_;
    const VideoProbe probe_;
    // --- Guarded by lock_: what the worker prepared and what it could not.
    std::mutex lock_;
    std::vector<PreparedFile> prepared_;
    std::vector<FailedFile> failed_;
    // --- Written by the worker, read by the user thread.
    std::atomic<int> processed_{0};
    std::atomic<bool> wordSeen_{false};
    std::atomic<bool> finished_{false};
    // --- User thread: the worker (joined last).
    std::jthread worker_;
};

// Creates the elements of `prepared` in `area` (user thread): appended when `startIndex` is -1, else
// each inserted at `startIndex` + 1; named `baseName` followed by ++addcount; their caches renamed to
// the elements' own names. `directShow` gives pictures, texts and documents the "Direct show" enter
// style. Returns the elements made, in the order of `prepared`.
std::vector<kav::model::TMPicText*> AddPreparedFiles(kav::model::TElementContainer& area,
                                                     std::vector<PreparedFile> prepared, int startIndex,
                                                     int& addcount, const std::string& baseName,
                                                     bool directShow);

// Called while the user thread waits for an import: files done and the total.
using ImportPump = std::function<void(int, int)>;

struct AddfileResult {
    std::vector<std::filesystem::path> added;  // the files that became elements
    std::vector<FailedFile> failed;            // the files that did not, with their reasons
    std::vector<kav::model::TMPicText*> elements;
    bool wordSeen = false;
};

// Runs the import of `files` into `area` and waits for it, calling `pump` every few milliseconds
// (the frame keeps its window responsive and shows the progress there); then creates the elements.
AddfileResult RunAddfileThread(const std::vector<std::filesystem::path>& files,
                               const ImportSettings& settings, int& addcount,
                               kav::model::TElementContainer& area, int startIndex,
                               const std::string& baseName, bool directShow, const ImportPump& pump,
                               const VideoProbe& probe = DefaultVideoProbe());

// Rebuilds the cache of one media item from its settings and the area's geometry (styles 1, 2, 3
// and 11; other styles have nothing to rebuild). Returns whether a cache was written.
bool RebuildItemCache(kav::model::TMPicText& item, const kav::model::TElementContainer& area);
// The work of the change-file thread: the cache of the area's selected element (the first when the
// selection is out of range) for media, text, single-line text and cell-table areas.
void RebuildSelectedCache(kav::model::TElementContainer& area);

class Tthread_changefile {
  public:
    explicit Tthread_changefile(kav::model::TElementContainer& area) : area_(area) {}
    ~Tthread_changefile() = default;  // the worker is joined
    void Start();
    void Wait();

  private:
    // --- The area is the worker's while it runs; the user thread waits for it.
    kav::model::TElementContainer& area_;
    std::jthread worker_;
};

// Runs the change-file thread for `area` and waits for it.
void RunChangefileThread(kav::model::TElementContainer& area);

}  // namespace kav::editors::mediaframe
