#include "platform/d3d/draw_batch.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

#include "platform/d3d/futex.h"
#include "platform/d3d/pixel.h"

namespace kav::d3d {

namespace {

// Batches of at least this many drawn pixels are drawn in bands; smaller ones are not worth waking
// threads. A pixel only copied, scaled or filled counts a quarter, which the hand-over costs the same
// (a 480 x 270 copy is drawn in less time than the threads take to wake up).
constexpr double kBandedPixels = 256 * 256;
constexpr double kCopiedPixelShare = 0.25;

// Bands of a large batch per drawing thread. Woken threads start their first band a tenth of a
// millisecond or more after the caller has started, and the run ends when its last band does: small bands
// let the threads that started early take more, and leave a short last band to wait for.
constexpr int kBandsPerThread = 8;
// A batch of costly effects is cut into at most this many times those bands.
constexpr double kMostBandsPerBudget = 4;

// Rows of a target drawn together on one thread: with every draw of the target over them they stay
// well within a processor's own cache (at least 16 rows, and as many as make 128 KB: 17 rows of a
// 1920-pixel frame, 85 of a 384-pixel one).
constexpr int kCachedRows = 16;
constexpr int kCachedBytes = 128 * 1024;

}  // namespace

const DrawBatch::Group* DrawBatch::GroupOf(const Surface& target) const {
    const auto g =
        std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) { return x.target == &target; });
    return g == groups_.end() ? nullptr : &*g;
}

bool DrawBatch::Accepts(const PrimitiveDraw& draw) const {
    // A surface read already keeps its pixels until the batch is drawn.
    if (std::find(reads_.begin(), reads_.end(), &draw.target()) != reads_.end()) return false;
    // A target that reads another one is drawn last: no other draw may read it.
    for (const Surface* read : draw.Reads()) {
        if (const Group* g = GroupOf(*read); g != nullptr && g->reads) return false;
    }
    return true;
}

void DrawBatch::Add(std::unique_ptr<PrimitiveDraw> draw) {
    Entry entry;
    bool reading = false;  // reads another target of the batch
    for (Surface* read : draw->Reads()) {
        reading = reading || GroupOf(*read) != nullptr;
        if (std::find(reads_.begin(), reads_.end(), read) == reads_.end()) reads_.push_back(read);
    }
    const auto g = std::find_if(groups_.begin(), groups_.end(),
                                [&](const Group& x) { return x.target == &draw->target(); });
    entry.group = static_cast<size_t>(g - groups_.begin());
    if (g == groups_.end()) groups_.push_back(Group{&draw->target(), {}, false});
    Group& group = groups_[entry.group];
    if (reading && !group.reads) {
        group.reads = true;
        group.firstReading = group.draws.size();
    }
    group.draws.push_back(draws_.size());
    entry.draw = std::move(draw);
    draws_.push_back(std::move(entry));
}

bool DrawBatch::Uses(const Surface& surface) const {
    return GroupOf(surface) != nullptr || std::find(reads_.begin(), reads_.end(), &surface) != reads_.end();
}

std::vector<Surface*> DrawBatch::Surfaces() const {
    std::vector<Surface*> surfaces = reads_;
    for (const Group& g : groups_) {
        if (std::find(surfaces.begin(), surfaces.end(), g.target) == surfaces.end())
            surfaces.push_back(g.target);
    }
    return surfaces;
}

void DrawBatch::FindStreamedRows() {
    // A large picture copied into a frame whose rows are drawn a few at a time would otherwise fetch
    // every line of the target into the cache before writing it, and push the pixels it copied out of
    // the cache again long before anything reads them. Rows that a later draw lays something over, or
    // that a draw of another target reads, stay in the cache for it.
    for (const Group& g : groups_) {
        const bool read = std::find(reads_.begin(), reads_.end(), g.target) != reads_.end();
        for (size_t k = 0; k < g.draws.size(); ++k) {
            Entry& e = draws_[g.draws[k]];
            const PrimitiveDraw& d = *e.draw;
            e.streamable = !read && d.pixels() * 4 >= static_cast<double>(kStreamedBytes);
            e.laidFrom = e.laidTo = 0;
            if (!e.streamable) continue;
            for (size_t j = k + 1; j < g.draws.size(); ++j) {
                const PrimitiveDraw& later = *draws_[g.draws[j]].draw;
                const Rect& a = d.area();
                const Rect& b = later.area();
                const int top = std::max(a.top, b.top);
                const int bottom = std::min(a.bottom, b.bottom);
                if (top >= bottom || std::max(a.left, b.left) >= std::min(a.right, b.right)) continue;
                const bool first = e.laidFrom >= e.laidTo;
                e.laidFrom = first ? top : std::min(e.laidFrom, top);
                e.laidTo = first ? bottom : std::max(e.laidTo, bottom);
            }
        }
    }
}

void DrawBatch::DrawGroupRows(const Group& g, size_t first, size_t last, int from, int to) const {
    for (size_t k = first; k < last; ++k) {
        const Entry& e = draws_[g.draws[k]];
        e.draw->DrawRows(from, to, e.streamable && (e.laidTo <= from || e.laidFrom >= to));
    }
}

void DrawBatch::Draw(BandPool* bands, bool straight) {
    if (draws_.empty()) return;
    // Locked in one order (the surfaces' addresses), so that two batches locking together never deadlock.
    std::vector<Surface*> surfaces = Surfaces();
    std::sort(surfaces.begin(), surfaces.end());
    std::vector<std::unique_lock<std::mutex>> locks;
    locks.reserve(surfaces.size());
    for (Surface* s : surfaces)
        locks.emplace_back(s->mutex());
    for (Entry& e : draws_)
        e.draw->Prepare(straight);
    FindStreamedRows();

    // What the bands cost, row by row of each target (each draw spread evenly over its rows); the
    // targets read by others first.
    double banded = 0;
    double cost = 0;
    double evenCost = 0;
    std::vector<std::vector<double>> rowCosts(groups_.size());
    for (size_t g = 0; g < groups_.size(); ++g) {
        for (const size_t i : groups_[g].draws) {
            const PrimitiveDraw& d = *draws_[i].draw;
            if (d.rowsFrom() >= d.rowsTo()) continue;
            banded += d.copies() ? d.pixels() * kCopiedPixelShare : d.pixels();
            const double drawCost = d.cost();
            cost += drawCost;
            evenCost += d.evenCost();
            std::vector<double>& rows = rowCosts[g];
            if (rows.size() < static_cast<size_t>(d.rowsTo()))
                rows.resize(static_cast<size_t>(d.rowsTo()), 0.0);
            const double perRow = drawCost / (d.rowsTo() - d.rowsFrom());
            for (int y = d.rowsFrom(); y < d.rowsTo(); ++y)
                rows[static_cast<size_t>(y)] += perRow;
        }
    }
    std::vector<size_t> order(groups_.size());
    for (size_t g = 0; g < order.size(); ++g)
        order[g] = g;
    std::stable_partition(order.begin(), order.end(), [&](size_t g) { return !groups_[g].reads; });

    const int budget = bands != nullptr ? bands->threads() * kBandsPerThread : 1;
    if (budget <= 1 || banded < kBandedPixels || cost <= 0) {
        // On one thread, the targets read first and then those that read them. A target of several
        // draws is drawn a few rows at a time with every draw of it over those rows: the rows a picture
        // was copied into are still in the cache when the draws laid over them read them, instead of
        // being copied past the caches and read back from memory. A target of one draw is drawn whole,
        // which readies the draw's rows once instead of at every few rows.
        for (const size_t g : order) {
            const Group& group = groups_[g];
            if (group.draws.size() == 1) {
                const PrimitiveDraw& d = *draws_[group.draws.front()].draw;
                DrawGroupRows(group, 0, 1, d.rowsFrom(), d.rowsTo());
                continue;
            }
            int from = INT_MAX, to = 0;
            for (const size_t i : group.draws) {
                from = std::min(from, draws_[i].draw->rowsFrom());
                to = std::max(to, draws_[i].draw->rowsTo());
            }
            const int rows = std::max(kCachedRows, kCachedBytes / std::max(group.target->pitch(), 1));
            for (int y = from; y < to; y += rows)
                DrawGroupRows(group, 0, group.draws.size(), y, std::min(to, y + rows));
        }
        return;
    }
    // More bands than threads, taken in turn, so that a thread whose bands hold less of the work takes
    // more; each target's rows cut into bands of about the same cost.
    struct Band {
        size_t group;
        int from;
        int to;
    };
    std::vector<Band> parts;
    int firstBands = 0;  // the bands of the targets that read no other
    // Bands of the cost they would have if every effect cost as a movement: a costly transition is cut
    // into more bands, while the others, the last of a run among them, stay as small as they were.
    const double bandCost = std::max(evenCost / budget, cost / (kMostBandsPerBudget * budget));
    for (const size_t g : order) {
        const std::vector<double>& rows = rowCosts[g];
        int from = 0;
        while (from < static_cast<int>(rows.size()) && rows[static_cast<size_t>(from)] <= 0)
            ++from;
        double sum = 0;
        for (int y = from; y < static_cast<int>(rows.size()); ++y) {
            sum += rows[static_cast<size_t>(y)];
            if (sum >= bandCost || y + 1 == static_cast<int>(rows.size())) {
                parts.push_back(Band{g, from, y + 1});
                if (!groups_[g].reads) ++firstBands;
                from = y + 1;
                sum = 0;
            }
        }
    }
    // A band of a target that reads others draws its draws up to the first that reads; the rest waits
    // until the bands of the targets read are drawn. The band is then put aside, and whichever thread
    // draws the last of those bands, or finishes a band afterwards, draws the rest. A thread that
    // finishes a band once every band is taken gets no other: while the targets read are still drawn it
    // sleeps until they are, and then draws the bands put aside with the others, so that no thread is
    // left to draw them all alone.
    const int count = static_cast<int>(parts.size());
    const bool anyReading = count > firstBands;
    std::atomic<int> firstLeft{firstBands};
    std::atomic<int> taken{0};  // the bands begun
    std::mutex laterMutex;
    bool readable = firstBands == 0;  // guarded by laterMutex
    std::vector<size_t> later;        // guarded by laterMutex
    // Raised to 1 once `readable` is; the threads that wait for it sleep on it.
    std::atomic<uint32_t> ready{readable ? 1u : 0u};
    std::atomic<int> sleepers{0};  // the threads asleep on `ready`
    auto rest = [&](size_t i) {
        const Group& g = groups_[parts[i].group];
        DrawGroupRows(g, g.firstReading, g.draws.size(), parts[i].from, parts[i].to);
    };
    auto drawPutAside = [&] {
        for (;;) {
            size_t next = 0;
            {
                std::lock_guard lock(laterMutex);
                if (!readable || later.empty()) return;
                next = later.back();
                later.pop_back();
            }
            rest(next);
        }
    };
    bands->Run(count, [&](int band) {
        taken.fetch_add(1);
        const size_t i = static_cast<size_t>(band);
        const Group& g = groups_[parts[i].group];
        if (!g.reads) {
            DrawGroupRows(g, 0, g.draws.size(), parts[i].from, parts[i].to);
            if (firstLeft.fetch_sub(1) == 1) {
                {
                    std::lock_guard lock(laterMutex);
                    readable = true;
                }
                ready.store(1);
                if (sleepers.load() > 0) Wake(ready, INT_MAX);
            }
        } else {
            DrawGroupRows(g, 0, g.firstReading, parts[i].from, parts[i].to);
            bool now = false;
            {
                std::lock_guard lock(laterMutex);
                now = readable;
                if (!now) later.push_back(i);
            }
            if (now) rest(i);
        }
        drawPutAside();
        if (!anyReading || taken.load() < count || ready.load() != 0) return;
        sleepers.fetch_add(1);
        while (ready.load() == 0)
            SleepWhile(ready, 0);
        sleepers.fetch_sub(1);
        drawPutAside();
    });
}

}  // namespace kav::d3d
