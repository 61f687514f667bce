// The capture library loaded as the player loads it, sending over a veth pair between two network
// namespaces that the test makes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "common/pcap/tests/peer_capture.h"

namespace kav::grebix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Init = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, const char*);
using Stream = std::int32_t (*)(std::int32_t, const std::uint8_t*);
using Plain = std::int32_t (*)();

// A bottom-up 24-bit bitmap file image of 3 x 2 pixels whose top row is 1 2 3 / 4 5 6 / 7 8 9 and whose
// bottom row is 10 .. 18 (as R G B).
Bytes SmallBitmap() {
    // Every header value used here is below 256, so setting the low byte of each field is enough
    // and the zero fill supplies the rest.
    Bytes file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    file[10] = 54;
    file[14] = 40;
    file[18] = 3;
    file[22] = 2;
    file[26] = 1;
    file[28] = 24;
    // The positive height means bottom-up storage, so row 1 is written before row 0.
    for (int row : {1, 0}) {
        for (int x = 0; x < 3; ++x) {
            // The first component of a pixel is row * 9 + x * 3 + 1. For row 1, x 2 that is 16,
            // and the pixel goes into the file as 18 17 16, blue first.
            const auto base = static_cast<std::uint8_t>(row * 9 + x * 3 + 1);
            file.insert(file.end(),
                        {static_cast<std::uint8_t>(base + 2), static_cast<std::uint8_t>(base + 1), base});
        }
        file.insert(file.end(), 3, 0);  // rows are padded to four bytes
    }
    return file;
}

TEST(GrebixLibrary, FramesGoOutAsRowPacketsAndEndingBlanksTheScreen) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so each entry point is
    // looked up through the handle.
    void* library = ::dlopen(KAV_GREBIX_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto init = reinterpret_cast<Init>(::dlsym(library, "Capture_start_init"));
    const auto stream = reinterpret_cast<Stream>(::dlsym(library, "Capture_start_stream"));
    const auto reset = reinterpret_cast<Plain>(::dlsym(library, "Capture_start_reset"));
    const auto end = reinterpret_cast<Plain>(::dlsym(library, "Capture_end"));
    const auto start = reinterpret_cast<Plain>(::dlsym(library, "Capture_start"));
    ASSERT_TRUE(init && stream && reset && end && start);

    // A failed init must not spoil the sender that the whole process shares, because the same one
    // is initialised properly further down.
    EXPECT_EQ(init(3, 2, 0, "no-such-adapter"), 0);
    common::testing_support::NamespacePair namespaces;
    ASSERT_TRUE(namespaces.ok());
    common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
    ASSERT_TRUE(capture.ok());

    const Bytes bitmap = SmallBitmap();
    std::int32_t opened = 0;
    // Interface names belong to a network namespace, so the adapter has to be opened inside the
    // sending one. The result leaves the lambda through opened, and the later calls run outside it
    // on the adapter already open.
    ASSERT_TRUE(common::testing_support::InNamespace(
        namespaces.sender(), [&] { opened = init(3, 2, 2, namespaces.senderLink().c_str()); }));
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(reset(), 1);
    EXPECT_EQ(stream(static_cast<std::int32_t>(bitmap.size()), bitmap.data()), 1);
    Bytes wrongSize = bitmap;
    // Byte 18 is the low byte of the width. A width of 2 still decodes, as its rows need 16 of the
    // 24 pixel bytes, so the refusal comes from the mismatch with the 3 x 2 given to init.
    wrongSize[18] = 2;
    EXPECT_EQ(stream(static_cast<std::int32_t>(wrongSize.size()), wrongSize.data()), 0);
    EXPECT_EQ(end(), 1);
    EXPECT_EQ(stream(static_cast<std::int32_t>(bitmap.size()), bitmap.data()), 0) << "sent after the end";

    // Reset, two rows and sync, then the black picture: two rows and sync.
    const auto frames = capture.Drain(8);
    // One reset packet and two pictures of three packets make 1 + 3 + 3 = 7. A packet sent for the
    // wrong size or after the end would upset this count.
    ASSERT_EQ(frames.size(), 7u);
    // Byte 13 tells the kinds of packet apart: 0x14 for reset, 0x12 for a row and 0x13 for sync.
    EXPECT_EQ(frames[0][13], 0x14);
    for (int row = 0; row < 2; ++row) {
        const Bytes& packet = frames[1 + static_cast<std::size_t>(row)];
        EXPECT_EQ(packet[13], 0x12);
        EXPECT_EQ(packet[16], row) << "row number";
        EXPECT_EQ(packet[22], 2) << "screen index";
        // Pixels start at byte 24, and 3 pixels of 3 bytes make 9. Row 0 must carry 1 to 9 and row
        // 1 must carry 10 to 18, which shows both the flip to top first and the change from BGR to
        // RGB.
        const Bytes pixels(packet.begin() + 24, packet.begin() + 24 + 9);
        Bytes expected;
        for (int i = 1; i <= 9; ++i)
            expected.push_back(static_cast<std::uint8_t>(row * 9 + i));
        EXPECT_EQ(pixels, expected) << "row " << row;
    }
    EXPECT_EQ(frames[3][13], 0x13);
    EXPECT_EQ(Bytes(frames[4].begin() + 24, frames[4].begin() + 33), Bytes(9, 0)) << "black after the end";
    EXPECT_EQ(frames[6][13], 0x13);
    ::dlclose(library);
}

}  // namespace
}  // namespace kav::grebix
