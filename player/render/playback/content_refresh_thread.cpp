/*
 * Rebuilds the page packs of a playing program's changeable elements in the background. The thread
 * collects the positions of these elements once, then alternates a pass over them with a wait made
 * of short steps. In a pass each element is handed a sink, and the element calls back into it to
 * have its text file or document written for the size and rotation of its area. One flag reports
 * that the first pass is over, another suspends the passes.
 */
#include "player/render/playback/content_refresh_thread.h"

#include <utility>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/model/core/page_pack_sink.h"
#include "player/model/core/side_files.h"

namespace kav::render::playback {

namespace fs = std::filesystem;

namespace {

// Makes an element's packs again for its area, whether or not they are current.
class RefreshSink : public kav::model::PagePackSink {
  public:
    // Holds references only, so the area and the hooks must outlive the sink; Pass makes a new one
    // for each element.
    RefreshSink(const kav::model::TElementContainer& area, const ContentRefreshHooks& hooks)
        : area_(area), hooks_(hooks) {}

    const std::string& AreaType() const override { return area_.ElementType(); }
    bool IsLocked(const std::string& file) const override { return hooks_.isLocked(fs::path(file)); }
    void Note(std::string_view line) override { hooks_.log(std::string(line)); }

    int64_t TextFile(const kav::model::TElement& e, const std::string& source,
                     const kav::model::TextFileLook& look) override {
        auto info = TextFileInfo(area_.Width(), area_.Height(), area_.BorderWidth(), area_.Rotate(), look);
        // The output name comes from the element's unique id and must be set before the writer
        // receives info.
        info.outfile = kav::model::CacheSideFile(e.Uniqulid(), ".tpic");
        hooks_.writers.textFile(fs::path(source), info);
        return info.pagecount;
    }

    int64_t Document(const kav::model::TElement& e, const std::string& source,
                     const kav::model::DocumentLook& look) override {
        auto info = DocumentInfo(area_.Width(), area_.Height(), area_.BorderWidth(), area_.Rotate(), look);
        info.outfile = kav::model::CacheSideFile(e.Uniqulid(), ".wpic");
        hooks_.writers.document(fs::path(source), info);
        return info.pagecount;
    }

    // Pictures and rich text do not change while they play.
    int64_t Picture(const kav::model::TElement&, const std::string&, int32_t) override { return 0; }
    int64_t RichText(const kav::model::TElement&, const std::string&,
                     const kav::model::RichTextLook&) override {
        return 0;
    }

  private:
    const kav::model::TElementContainer& area_;
    const ContentRefreshHooks& hooks_;
};

}  // namespace

// Stores positions, not pointers, so the entries hold only while the program keeps its areas and
// elements in place. Element 2 of area 1 becomes {2, 1}, element first. Empty element slots are
// skipped, but each area pointer must be set.
std::vector<tAutoUpdate_File> collectautofiles(const kav::model::TPlayD3DBillList& program) {
    std::vector<tAutoUpdate_File> files;
    for (size_t a = 0; a < program.fPlayAreaList.size(); ++a) {
        const auto& area = *program.fPlayAreaList[a];
        for (size_t e = 0; e < area.ElementList.size(); ++e) {
            const auto* element = area.ElementList[e].element.get();
            if (element != nullptr && element->RefreshesPagePacks(area.ElementType()))
                files.push_back({static_cast<int32_t>(e), static_cast<int32_t>(a)});
        }
    }
    return files;
}

D3DRender_AutoUpdate_File::D3DRender_AutoUpdate_File(kav::model::TPlayD3DBillList& nowplay, int32_t fid,
                                                     ContentRefreshHooks hooks,
                                                     kav::controllers::PlayStopFlags& stopFlags,
                                                     kav::win::Clock& clock)
    : fplayblist_(nowplay), ftagid_(fid), hooks_(std::move(hooks)), stopFlags_(stopFlags), clock_(clock) {
    // Calling an empty std::function throws, so both hooks get a default here and the thread can
    // call them without a test.
    if (!hooks_.isLocked)
        hooks_.isLocked = [](const fs::path& p) { return kav::foundation::IsFileLocked(p); };
    if (!hooks_.log) hooks_.log = [](const std::string&) {};
}

D3DRender_AutoUpdate_File::~D3DRender_AutoUpdate_File() {
    FreeAndWait();
}

void D3DRender_AutoUpdate_File::Start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void D3DRender_AutoUpdate_File::FreeAndWait() {
    // Set even when no thread runs, and not cleared here: a later Start would idle without passes
    // while it stays true.
    f_over.store(true);
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void D3DRender_AutoUpdate_File::Execute(std::stop_token stop) {
    // Filled on the thread without a lock. Another thread should read the list only after
    // f_firstload() is true, which is stored once the list is complete.
    fautofilearray_ = collectautofiles(fplayblist_);
    if (fautofilearray_.empty()) {
        // With nothing to refresh, the first load counts as done at once, so code waiting for the
        // flag is not held up.
        f_firstload_.store(true);
        return;
    }
    int waits = 0;
    bool waiting = false;
    while (!stop.stop_requested()) {
        // While f_over is set the loop only idles. The wait count is kept, so clearing the flag
        // resumes the wait where it stood.
        if (f_over.load()) {
            clock_.SleepFor(std::chrono::milliseconds(30), stop);
        } else if (waiting) {
            // 333 steps of 15 ms give 4995 ms between passes, and f_over and the stop request are
            // looked at again after each step.
            clock_.SleepFor(kWaitStep, stop);
            if (++waits >= kWaitsBetweenPasses) waiting = false;
        } else {
            Pass();
            f_firstload_.store(true);
            waiting = true;
            waits = 0;
        }
    }
}

void D3DRender_AutoUpdate_File::Pass() {
    for (const tAutoUpdate_File& entry : fautofilearray_) {
        // Tested before each element, so a stop takes effect between two elements. The cut pass
        // still counts as the first load.
        if (stopFlags_.IsSet(ftagid_)) return;
        auto& area = *fplayblist_.fPlayAreaList[entry.Containerindex];
        auto& element = *area.ElementList[entry.elementindex].element;
        // The try block is inside the loop so that one failing element does not keep the later
        // ones from being refreshed.
        try {
            RefreshSink sink(area, hooks_);
            element.RefreshPagePacks(sink);
        } catch (const std::exception&) {
            // Tried again on the next pass.
        }
    }
}

}  // namespace kav::render::playback
