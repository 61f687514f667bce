#include "player/render/playback/content_refresh_thread.h"

#include <utility>

#include "player/foundation/settings/desktop_helpers.h"
#include "player/model/core/side_files.h"
#include "player/model/picture/picture_element.h"

namespace kav::render::playback {

namespace fs = std::filesystem;
using kav::model::TMPicText;

std::vector<tAutoUpdate_File> collectautofiles(const kav::model::TPlayD3DBillList& program) {
    std::vector<tAutoUpdate_File> files;
    for (size_t a = 0; a < program.fPlayAreaList.size(); ++a) {
        const auto& area = *program.fPlayAreaList[a];
        if (area.ElementType() != "picandtext" && area.ElementType() != "picture") continue;
        for (size_t e = 0; e < area.ElementList.size(); ++e) {
            const auto* pic = dynamic_cast<const TMPicText*>(area.ElementList[e].element.get());
            if (pic == nullptr || !pic->FFile_AutoUpdate) continue;
            if (pic->FFileStyle == kav::model::kPicTextFile || pic->FFileStyle == kav::model::kPicRtf) {
                files.push_back({static_cast<int32_t>(e), static_cast<int32_t>(a)});
            }
        }
    }
    return files;
}

D3DRender_AutoUpdate_File::D3DRender_AutoUpdate_File(kav::model::TPlayD3DBillList& nowplay, int32_t fid,
                                                     ContentRefreshHooks hooks,
                                                     kav::controllers::PlayStopFlags& stopFlags,
                                                     kav::win::Clock& clock)
    : fplayblist_(nowplay), ftagid_(fid), hooks_(std::move(hooks)), stopFlags_(stopFlags), clock_(clock) {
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
    f_over.store(true);
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void D3DRender_AutoUpdate_File::Execute(std::stop_token stop) {
    fautofilearray_ = collectautofiles(fplayblist_);
    if (fautofilearray_.empty()) {
        f_firstload_.store(true);
        return;
    }
    int waits = 0;
    bool waiting = false;
    while (!stop.stop_requested()) {
        if (f_over.load()) {
            clock_.SleepFor(std::chrono::milliseconds(30), stop);
        } else if (waiting) {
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
        if (stopFlags_.IsSet(ftagid_)) return;
        auto& area = *fplayblist_.fPlayAreaList[entry.Containerindex];
        auto& element = *area.ElementList[entry.elementindex].element;
        const auto* pic = dynamic_cast<const TMPicText*>(&element);
        if (pic == nullptr) continue;
        try {
            if (pic->FFileStyle == kav::model::kPicTextFile) {
                updatetxtfile(element, area);
            } else if (pic->FFileStyle == kav::model::kPicRtf) {
                updatedocfile(element, area);
            }
        } catch (const std::exception&) {
            // Tried again on the next pass.
        }
    }
}

void D3DRender_AutoUpdate_File::updatetxtfile(kav::model::TElement& element,
                                              const kav::model::TElementContainer& area) {
    auto& e = dynamic_cast<TMPicText&>(element);
    if (e.FFile_Open) {
        hooks_.log("txt file opened!");
        return;
    }
    kav::foundation::Out_txtfileInfo info;
    info.w = area.Width();
    info.h = area.Height();
    info.Rotate = area.Rotate();
    info.borderwidth = area.BorderWidth();
    info.position = e.FPosition;
    info.runstyle = e.Stunt();
    info.outfile = kav::model::CacheSideFile(e.Uniqulid(), ".tpic");
    info.Txt_Bold = e.FTxt_Bold;
    info.Txt_Italic = e.FTxt_Italic;
    info.Txt_Underline = e.FTxt_Underline;
    info.Txt_Aligment = e.FTxt_Aligment;
    info.Txt_Fontname = e.FTxt_Fontname;
    info.Txt_Fontsize = e.FTxt_Fontsize;
    info.Txt_FontColor = e.FTxt_FontColor;
    info.Txt_single = e.FTxt_single;
    hooks_.writers.textFile(fs::path(e.FRealFileName), info);
    e.FDocCount = static_cast<int32_t>(info.pagecount);
}

void D3DRender_AutoUpdate_File::updatedocfile(kav::model::TElement& element,
                                              const kav::model::TElementContainer& area) {
    auto& e = dynamic_cast<TMPicText&>(element);
    if (hooks_.isLocked(fs::path(e.FRealFileName))) return;
    kav::foundation::Out_docfileInfo info;
    info.style = 1;
    info.w = area.Width();
    info.h = area.Height();
    info.Rotate = area.Rotate();
    info.borderwidth = area.BorderWidth();
    info.position = 1;
    info.runstyle = 0;
    info.outfile = kav::model::CacheSideFile(e.Uniqulid(), ".wpic");
    hooks_.writers.document(fs::path(e.FRealFileName), info);
    e.FDocCount = static_cast<int32_t>(info.pagecount);
}

}  // namespace kav::render::playback
