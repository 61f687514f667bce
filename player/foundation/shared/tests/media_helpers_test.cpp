/*
 * Checks three independent media helpers: the balance conversion, the packing of four bytes into a
 * code, and the release of an owned object. The last uses a type whose destructor looks back at
 * its owner.
 */
#include "player/foundation/shared/media_helpers.h"

#include <gtest/gtest.h>

namespace kav::foundation {
namespace {

TEST(LinearToDirectShowBalance, MapsTheLinearRangeOntoTheLogarithmicOne) {
    // The sign is reversed, and the size matches 10000 * log10(1 + |x|) / log10(10001): for 100
    // that is 10000 * 2.0043 / 4.0000, or 5011.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {10000, -10000}, {-10000, 10000}, {1, -753}, {-1, 753}, {100, -5011}, {-5000, 9248},
    };
    for (auto [x, expected] : cases)
        EXPECT_EQ(LinearToDirectShowBalance(x), expected) << x;
}

TEST(MakeFourCC, PutsTheFirstByteLowest) {
    EXPECT_EQ(MakeFourCC(89, 86, 49, 50), 0x32315659u);
    EXPECT_EQ(MakeFourCC('I', '4', '2', '0'), 0x30323449u);
    // A last byte of 0x80 sets the top bit, so the result has to be unsigned.
    EXPECT_EQ(MakeFourCC(0xFF, 0, 0, 0x80), 0x800000FFu);
}

// Reports what its owner's reference held while it was being destroyed.
struct Watcher {
    std::unique_ptr<Watcher>* owner = nullptr;
    bool* sawEmpty = nullptr;
    // Reads through both pointers, so they must be set before the object is destroyed, and the
    // owner must outlive it.
    ~Watcher() { *sawEmpty = owner->get() == nullptr; }
};

TEST(FreeAndNilObj, ClearsTheReferenceBeforeTheObjectGoes) {
    bool sawEmpty = false;
    std::unique_ptr<Watcher> ref = std::make_unique<Watcher>();
    ref->owner = &ref;
    ref->sawEmpty = &sawEmpty;
    FreeAndNilObj(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(sawEmpty);

    std::unique_ptr<Watcher> none;
    FreeAndNilObj(none);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace kav::foundation
