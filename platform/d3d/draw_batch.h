#pragma once
// Draws that the device took on a scene's thread and draws later all together, in one run of the band
// threads, when their pixels are needed: waking the band threads costs about as much as drawing a
// small draw, and a frame of a few large draws would wake them once for each.
//
// A band of rows of one target draws every draw of the batch into that target, clipped to its rows, in
// the order of the calls. The draws into one target may read other targets of the batch (an area's
// picture drawn into its own texture, then that texture into the frame): the bands of the targets read
// are handed out first, and a band of a reading target draws its draws from the first that reads only
// once they are all drawn. A draw that would read a target that reads, or write a surface already read,
// does not join the batch (the device draws the batch first).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/d3d/band_pool.h"
#include "platform/d3d/primitive_draw.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

class DrawBatch {
  public:
    bool empty() const { return draws_.empty(); }
    // Whether `draw` (which does not read its own target) may join the batch.
    bool Accepts(const PrimitiveDraw& draw) const;
    void Add(std::unique_ptr<PrimitiveDraw> draw);
    // Whether a draw of the batch writes or reads `surface`.
    bool Uses(const Surface& surface) const;
    // Every surface that a draw of the batch writes or reads.
    std::vector<Surface*> Surfaces() const;

    // Draws the batch with every surface of it locked: each draw readied in the order of the calls
    // (`straight` as PrimitiveDraw::Prepare takes it), then the bands on `bands` (null: on the calling
    // thread alone).
    void Draw(BandPool* bands, bool straight);

  private:
    struct Entry {
        std::unique_ptr<PrimitiveDraw> draw;
        size_t group = 0;
        // Set by Draw once the draw is readied: whether the pixels it copies may be written past the
        // caches (a large draw into a target that no other draw of the batch reads), except on rows
        // laidFrom .. laidTo - 1, where a later draw of its target lays something over them.
        bool streamable = false;
        int laidFrom = 0;
        int laidTo = 0;
    };
    // The draws into one target, in the order of the calls.
    struct Group {
        Surface* target = nullptr;
        std::vector<size_t> draws;
        bool reads = false;       // a draw of it reads another target of the batch
        size_t firstReading = 0;  // the first such draw, in `draws`
    };

    const Group* GroupOf(const Surface& target) const;
    // Sets each readied draw's `streamable` and the rows laid over it.
    void FindStreamedRows();
    // Draws draws first .. last - 1 of group `g`, rows from .. to - 1.
    void DrawGroupRows(const Group& g, size_t first, size_t last, int from, int to) const;

    // All owned by the thread that holds the batch (the device's lock while it records).
    std::vector<Entry> draws_;
    std::vector<Group> groups_;
    std::vector<Surface*> reads_;  // every surface a draw reads
};

}  // namespace kav::d3d
