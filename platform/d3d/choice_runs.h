#pragma once
// A row of a choice transition as runs of one picture each, found from the places along the row where
// its test can change. The transition's geometry tells those places (an edge for a wipe, two a blind,
// two for a circle); the exact test then runs only near them, a few pixels either side, to put each
// edge on the very pixel the pixel-by-pixel test puts it, and once for each run between them. So a
// row costs a few tests whatever its length, and every pixel shows what the test shows for it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kav::d3d {

// Columns up to `x1` (from the end of the run before) show the incoming picture, or the outgoing one.
struct ChoiceRun {
    int x1 = 0;
    bool incoming = false;
};

// The row the places are worked out for: the pixel at column x has the coordinates (u(x), v) with
// u(x) = ua + ub x rising along the row (ub > 0), for the columns x0 .. x1.
struct ChoiceLine {
    double ua = 0;
    double ub = 1;
    float v = 0;
    int x0 = 0;
    int x1 = 0;
    double UFirst() const { return ua + ub * x0; }
    double ULast() const { return ua + ub * x1; }
    double Column(double u) const { return (u - ua) / ub; }
};

// The places along a row where a test can change, as stretches of columns. Each stretch holds one
// change at most, where a quantity that only rises (or only falls) along the stretch crosses a
// threshold, or none; between the stretches the test holds. A place worked out in doubles may lie a
// little off where the test's floats turn: each stretch reaches kMargin columns past it either side.
class ChoiceEdges {
  public:
    static constexpr double kMargin = 2;

    void Reset(const ChoiceLine& line) {
        line_ = line;
        stretches_.clear();
    }
    const ChoiceLine& line() const { return line_; }

    // A change may lie where the row reaches u.
    void At(double u) { Within(u, u); }
    // A change may lie anywhere the row's u is between `from` and `to` (from <= to).
    void Within(double from, double to) {
        stretches_.push_back({line_.Column(from) - kMargin, line_.Column(to) + kMargin});
    }
    // Whether `count` more places are worth finding, against testing every pixel of the row.
    bool Room(double count) const {
        return count * kTestsPerPlace + static_cast<double>(stretches_.size()) * kTestsPerPlace <=
               static_cast<double>(line_.x1 - line_.x0 + 1);
    }

    struct Stretch {
        double from;
        double to;
    };
    const std::vector<Stretch>& stretches() const { return stretches_; }

  private:
    // About what finding one place costs, in tests.
    static constexpr double kTestsPerPlace = 4;

    ChoiceLine line_;
    std::vector<Stretch> stretches_;
};

// The runs of one row, and the room to find them in; owned by the thread that draws the row.
class ChoiceRuns {
  public:
    const std::vector<ChoiceRun>& runs() const { return runs_; }
    ChoiceEdges& edges() { return edges_; }
    // Room for a row tested pixel by pixel (1 where the incoming picture shows).
    uint8_t* Pixels(int count) {
        pixels_.resize(static_cast<size_t>(count));
        return pixels_.data();
    }

    // The runs from the pixels tested one by one, for the columns x0 .. x1.
    void FromPixels(int x0, int x1) {
        runs_.clear();
        for (int x = x0; x <= x1; ++x)
            Add(x, pixels_[static_cast<size_t>(x - x0)] != 0);
    }

    // The runs of columns x0 .. x1 from the stretches in edges(), `test(x)` telling the pixel at
    // column x; false, with the runs undefined, where a stretch is not a number.
    template <class Test>
    bool FromEdges(int x0, int x1, Test&& test) {
        runs_.clear();
        // The stretches as whole columns within the row, in column order, overlapping ones joined
        // (a joined window may hold more than one change, and is tested pixel by pixel).
        windows_.clear();
        for (const ChoiceEdges::Stretch& s : edges_.stretches()) {
            if (!std::isfinite(s.from) || !std::isfinite(s.to)) return false;
            if (s.to < x0 || s.from > x1) continue;
            const int a = static_cast<int>(std::ceil(std::max(s.from, double(x0))));
            const int b = static_cast<int>(std::floor(std::min(s.to, double(x1))));
            if (a <= b) windows_.push_back(Window{a, b, true});
        }
        std::sort(windows_.begin(), windows_.end(),
                  [](const Window& l, const Window& r) { return l.a < r.a; });
        size_t joined = 0;
        for (const Window& w : windows_) {
            if (joined > 0 && w.a <= windows_[joined - 1].b + 1) {
                Window& last = windows_[joined - 1];
                last.b = std::max(last.b, w.b);
                last.single = false;
            } else {
                windows_[joined++] = w;
            }
        }
        windows_.resize(joined);

        // Between the windows the test holds: once for each gap, at its middle.
        const auto gapState = [&](int a, int b) { return test((a + b) / 2); };
        int next = x0;  // the first column not yet in a run
        bool before = false;
        bool haveBefore = false;
        if (windows_.empty() || windows_[0].a > x0) {
            const int end = windows_.empty() ? x1 : windows_[0].a - 1;
            before = gapState(x0, end);
            haveBefore = true;
            Add(end, before);
            next = end + 1;
        }
        for (size_t i = 0; i < windows_.size(); ++i) {
            const Window& w = windows_[i];
            const int gapEnd = i + 1 < windows_.size() ? windows_[i + 1].a - 1 : x1;
            const bool haveAfter = w.b < gapEnd;
            const bool after = haveAfter && gapState(w.b + 1, gapEnd);
            if (w.single && haveBefore && haveAfter) {
                if (before == after) {
                    Add(w.b, before);
                } else {
                    // One change in the window: the first column showing `after`.
                    int lo = w.a, hi = w.b + 1;
                    while (lo < hi) {
                        const int mid = lo + (hi - lo) / 2;
                        if (test(mid) == after) {
                            hi = mid;
                        } else {
                            lo = mid + 1;
                        }
                    }
                    if (lo > w.a) Add(lo - 1, before);
                    Add(w.b, after);
                }
            } else {
                for (int x = w.a; x <= w.b; ++x)
                    Add(x, test(x));
            }
            next = w.b + 1;
            if (haveAfter) {
                Add(gapEnd, after);
                next = gapEnd + 1;
            }
            before = after;
            haveBefore = haveAfter;
        }
        return next == x1 + 1;
    }

  private:
    struct Window {
        int a;
        int b;
        bool single;  // holds one stretch: one change at most
    };

    void Add(int x1, bool incoming) {
        if (!runs_.empty() && runs_.back().incoming == incoming) {
            runs_.back().x1 = x1;
        } else {
            runs_.push_back(ChoiceRun{x1, incoming});
        }
    }

    std::vector<ChoiceRun> runs_;
    ChoiceEdges edges_;
    std::vector<Window> windows_;
    std::vector<uint8_t> pixels_;
};

}  // namespace kav::d3d
