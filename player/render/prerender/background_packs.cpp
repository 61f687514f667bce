#include "player/render/prerender/background_packs.h"

#include <QThread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <stop_token>
#include <system_error>

namespace kav::render {

namespace fs = std::filesystem;
using kav::foundation::Out_innertxtfileInfo;

struct BackgroundPacks::Job {
    // What makes a pack: the source as it stands and the layout record.
    struct Key {
        fs::path source;
        fs::file_time_type stamp{};
        uintmax_t size = 0;
        int32_t w = 0, h = 0, style = 0, border = 0, rotate = 0, position = 0, runstyle = 0;
        bool vertical = false;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key KeyOf(const fs::path& source, const Out_innertxtfileInfo& info) {
        Key key{.source = source,
                .w = info.w,
                .h = info.h,
                .style = info.style,
                .border = info.borderwidth,
                .rotate = info.Rotate,
                .position = info.position,
                .runstyle = info.runstyle,
                .vertical = info.vertical};
        std::error_code ec;
        key.stamp = fs::last_write_time(source, ec);
        key.size = fs::file_size(source, ec);
        return key;
    }

    Key key;
    std::atomic<bool> done{false};  // set by the job's thread when it ends
    std::stop_source stop;
    // A thread of the toolkit's, as the documents' layout wants one. Last: stopped and waited for
    // before the rest goes.
    std::unique_ptr<QThread> thread;

    ~Job() {
        stop.request_stop();
        if (thread) thread->wait();
    }
};

void LowerThisThread() {
    // A batch thread is not woken ahead of the ones it shares a core with, and its nice level puts it
    // below the player's threads (raised at start) and ordinary programs.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

BackgroundPacks::BackgroundPacks() = default;

BackgroundPacks::~BackgroundPacks() {
    std::lock_guard lock(mutex_);
    for (auto& [target, job] : jobs_)
        job->stop.request_stop();
    jobs_.clear();  // waits
}

bool BackgroundPacks::Writing(const fs::path& target) {
    std::lock_guard lock(mutex_);
    const auto found = jobs_.find(target);
    return found != jobs_.end() && !found->second->done;
}

void BackgroundPacks::WriteRichText(const fs::path& source, const Out_innertxtfileInfo& info) {
    const Job::Key key = Job::KeyOf(source, info);
    std::unique_lock lock(mutex_);
    auto& slot = jobs_[info.outfile];
    // The same pack under way: its first pages are in place already.
    if (slot && !slot->done && slot->key == key) return;
    slot.reset();  // another pack into the same file is given up and joined

    auto job = std::make_unique<Job>();
    job->key = key;
    auto firstOut = std::make_shared<std::promise<void>>();
    std::future<void> first = firstOut->get_future();
    Job* self = job.get();
    job->thread.reset(
        QThread::create([self, source, record = info, firstOut, stop = job->stop.get_token()]() mutable {
            kav::foundation::PackGrowth growth;
            growth.firstPart = kFirstPages;
            growth.encodeThreads = kEncodeThreads;
            growth.stop = stop;
            growth.firstOut = [firstOut] {
                firstOut->set_value();
                // The rest goes on below the draw and the video.
                LowerThisThread();
            };
            try {
                kav::foundation::RichDocToPagePack(source, record, growth);
            } catch (const std::exception&) {
                // The pack stays missing or outdated, so the next play start tries again.
            }
            growth.TellFirstOut();  // at the latest now, whatever went wrong
            self->done = true;
        }));
    job->thread->start();
    slot = std::move(job);
    lock.unlock();
    first.wait();
}

}  // namespace kav::render
