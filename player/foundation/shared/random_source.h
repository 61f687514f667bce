#pragma once
// Where random choices come from, so that tests can fix them.
#include <memory>

namespace kav::foundation {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A number from `from` to `to` - 1; `from` when `to` <= `from`.
    virtual int RandomRange(int from, int to) = 0;
};

// Draws from a generator seeded afresh from the system's entropy on every call.
class ReseededRandomSource final : public RandomSource {
  public:
    int RandomRange(int from, int to) override;
};

}  // namespace kav::foundation
