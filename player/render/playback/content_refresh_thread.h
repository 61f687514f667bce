#pragma once
// The content refresh thread of a playing program: elements whose files may change while they play
// (text files and documents of media areas marked for automatic update) are rendered into their page
// packs again about every five seconds, so the areas show the current content of their files.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "player/controllers/contract/play_stop_flags.h"
#include "player/model/core/play_page.h"
#include "player/render/prerender/content_prerender.h"

namespace kav::render::playback {

struct tAutoUpdate_File {
    int32_t elementindex = 0;    // position of the element in its area
    int32_t Containerindex = 0;  // position of the area in the program
    friend bool operator==(const tAutoUpdate_File&, const tAutoUpdate_File&) = default;
};

// The elements to refresh, in area order and element order.
std::vector<tAutoUpdate_File> collectautofiles(const kav::model::TPlayD3DBillList& program);

struct ContentRefreshHooks {
    PackWriters writers = DefaultPackWriters();
    // Whether another process holds the document; the program's test unless replaced.
    std::function<bool(const std::filesystem::path&)> isLocked;
    std::function<void(const std::string&)> log;
};

class D3DRender_AutoUpdate_File {
  public:
    // The program must outlive the thread.
    D3DRender_AutoUpdate_File(kav::model::TPlayD3DBillList& nowplay, int32_t fid, ContentRefreshHooks hooks,
                              kav::controllers::PlayStopFlags& stopFlags, kav::win::Clock& clock);
    ~D3DRender_AutoUpdate_File();
    D3DRender_AutoUpdate_File(const D3DRender_AutoUpdate_File&) = delete;
    D3DRender_AutoUpdate_File& operator=(const D3DRender_AutoUpdate_File&) = delete;

    void Start();
    // Sets f_over, asks the thread to end and waits for it (a conversion under way is finished first).
    void FreeAndWait();

    bool f_firstload() const { return f_firstload_.load(); }
    const std::vector<tAutoUpdate_File>& fautofilearray() const { return fautofilearray_; }

    std::atomic<bool> f_over{false};

    static constexpr auto kWaitStep = std::chrono::milliseconds(15);
    static constexpr int kWaitsBetweenPasses = 333;

  private:
    void Execute(std::stop_token stop);
    void Pass();

    kav::model::TPlayD3DBillList& fplayblist_;
    int32_t ftagid_;
    ContentRefreshHooks hooks_;
    kav::controllers::PlayStopFlags& stopFlags_;
    kav::win::Clock& clock_;
    std::vector<tAutoUpdate_File> fautofilearray_;
    std::atomic<bool> f_firstload_{false};
    std::jthread thread_;
};

}  // namespace kav::render::playback
