#pragma once
// Long rich-text packs written while the program already plays: the writer puts the first pages in
// place, play starts with them, and the rest is laid out and encoded on a thread of its own below the
// player's other threads (the draw and the video keep their pace), with few encoding threads so that
// memory stays flat. The pages played follow the pack as it grows.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "player/foundation/textpack/rich_doc_pack.h"

namespace kav::render {

class BackgroundPacks {
  public:
    // Pages of the first pack put in place before play goes on.
    static constexpr int32_t kFirstPages = 8;
    // Threads encoding the remaining pages.
    static constexpr unsigned kEncodeThreads = 2;

    BackgroundPacks();
    // Gives up the packs still being written (their first pages stay; the next play start writes them
    // again) and waits for their threads.
    ~BackgroundPacks();
    BackgroundPacks(const BackgroundPacks&) = delete;
    BackgroundPacks& operator=(const BackgroundPacks&) = delete;

    // Writes the pack of `source` into info.outfile and returns once its first pages (or the whole
    // pack, for the layouts that are written whole) are in place. A pack of the same source, unchanged,
    // and the same record still being written goes on; another one for the same file is given up first.
    void WriteRichText(const std::filesystem::path& source,
                       const kav::foundation::Out_innertxtfileInfo& info);

    // Whether a pack is still being written into `target`.
    bool Writing(const std::filesystem::path& target);

  private:
    struct Job;
    // Guards jobs_; taken by the threads that start play.
    std::mutex mutex_;
    std::map<std::filesystem::path, std::unique_ptr<Job>> jobs_;
};

// Puts the calling thread below the player's other threads and ordinary programs.
void LowerThisThread();

}  // namespace kav::render
