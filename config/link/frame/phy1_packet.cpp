/*
 * Builds controller frames for sending and loads received ones, keeping each header field both as
 * a member and as bytes in FFrame. To build, the header setters run first, then the data is stored
 * and the frame is closed with the XOR of all bytes before it. To load, length and check byte are
 * verified before the members are refreshed from the bytes. XorBytes and CopyTwiceWithXor do the
 * byte work in steps of shrinking width, each resuming at the index where the wider one stopped.
 */
#include "config/link/frame/phy1_packet.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/link/frame/little_endian.h"

namespace kav::link {

TPhy1Packet::TPhy1Packet() {
    SetVersion(kPhy1Version);
}

// Like the other setters, this leaves the check byte alone, so a frame already built must be built
// again after a field changes.
void TPhy1Packet::SetDst_addr(uint16_t value) {
    FDst_addr = value;
    PutLe16(FFrame, 0, value);
}

void TPhy1Packet::SetSrc_addr(uint16_t value) {
    FSrc_addr = value;
    PutLe16(FFrame, 2, value);
}

void TPhy1Packet::SetVersion(uint8_t value) {
    FVersion = value;
    FFrame[4] = value;
}

void TPhy1Packet::SetSeq_Num(uint8_t value) {
    FSeq_Num = value;
    FFrame[5] = value;
}

void TPhy1Packet::SetController_Class(uint8_t value) {
    FController_Class = value;
    FFrame[6] = value;
}

void TPhy1Packet::SetReserved0(uint8_t value) {
    FReserved0 = value;
    FFrame[7] = value;
}

void TPhy1Packet::SetReserved1(uint8_t value) {
    FReserved1 = value;
    FFrame[8] = value;
}

void TPhy1Packet::SetCommand(uint8_t value) {
    FCommand = value;
    FFrame[9] = value;
}

bool TPhy1Packet::SetData(std::span<const uint8_t> data) {
    if (data.size() > kPhy1MaxDataLen) return false;
    // Only FData changes; the frame keeps its earlier data part and length until Create_Frame
    // runs.
    std::copy(data.begin(), data.end(), FData.begin());
    FDataLen = static_cast<uint16_t>(data.size());
    return true;
}

bool TPhy1Packet::SetDataAndCreateFrame(std::span<const uint8_t> data) {
    if (data.size() > kPhy1MaxDataLen) return false;
    FDataLen = static_cast<uint16_t>(data.size());
    const uint8_t dataXor = CopyTwiceWithXor(data, FData.data(), FFrame.data() + kPhy1HeaderSize);
    FFrameLen = static_cast<uint16_t>(FDataLen + kPhy1HeaderSize);
    // The header bytes are already in FFrame from the setters. XOR can be taken in parts, so a
    // header part of 0x3C and a data part of 0x0F give the check byte 0x33.
    FCrc = static_cast<uint8_t>(XorBytes(std::span(FFrame).first(kPhy1HeaderSize)) ^ dataXor);
    FFrame[FFrameLen] = FCrc;
    ++FFrameLen;
    return true;
}

void TPhy1Packet::Create_Frame() {
    std::copy_n(FData.begin(), FDataLen, FFrame.begin() + kPhy1HeaderSize);
    FFrameLen = static_cast<uint16_t>(FDataLen + kPhy1HeaderSize);
    // FFrameLen must still exclude the check byte here, because Get_Crc covers all of Frame().
    // Over a finished frame the check byte cancels the rest and the result is 0.
    Get_Crc();
    FFrame[FFrameLen] = FCrc;
    ++FFrameLen;
}

uint8_t TPhy1Packet::Get_Crc() {
    FCrc = XorBytes(Frame());
    return FCrc;
}

Phy1LoadResult TPhy1Packet::Get_Phy1Packet(std::span<const uint8_t> bytes) {
    const auto fail = [this](Phy1LoadResult result) {
        // Zero lengths are enough to make Frame() and Data() empty; the old buffer bytes stay
        // behind them.
        FFrameLen = 0;
        FDataLen = 0;
        return result;
    };
    if (bytes.size() < kPhy1MinFrameLen) return fail(Phy1LoadResult::kTooShort);
    if (bytes.size() > kPhy1BufferSize) return fail(Phy1LoadResult::kTooLong);
    // The minimum of 11 is exactly header plus check byte, so an 11-byte frame loads with no data.
    const std::size_t dataLen = bytes.size() - kPhy1MinFrameLen;
    const auto* from = bytes.data();
    // CopyTwiceWithXor needs a source that overlaps neither target, while a caller may pass this
    // packet's own Frame(), so both buffers are tested.
    const bool apart = (from + bytes.size() <= FFrame.data() || from >= FFrame.data() + FFrame.size()) &&
                       (from + bytes.size() <= FData.data() || from >= FData.data() + FData.size());
    if (apart) {
        // The frame and its data part written in one pass over the bytes, which also gives the check:
        // on a wrong check byte the packet is left without data as before, its fields untouched.
        std::copy_n(from, kPhy1HeaderSize, FFrame.begin());
        const uint8_t check = XorBytes(bytes.first(kPhy1HeaderSize)) ^
                              CopyTwiceWithXor(bytes.subspan(kPhy1HeaderSize, dataLen),
                                               FFrame.data() + kPhy1HeaderSize, FData.data());
        if (check != bytes.back()) return fail(Phy1LoadResult::kBadCheck);
        // The copies above cover header and data only, so the check byte is stored separately.
        FFrame[bytes.size() - 1] = bytes.back();
    } else {
        // The bytes may be this packet's own frame: checked first, then moved, not copied.
        if (XorBytes(bytes.first(bytes.size() - 1)) != bytes.back()) return fail(Phy1LoadResult::kBadCheck);
        std::memmove(FFrame.data(), from, bytes.size());
        // Read from FFrame, not from the input, which the move may have overwritten.
        std::copy_n(FFrame.begin() + kPhy1HeaderSize, dataLen, FData.begin());
    }
    FFrameLen = static_cast<uint16_t>(bytes.size());
    FDataLen = static_cast<uint16_t>(dataLen);
    FCrc = FFrame[FFrameLen - 1];
    // The members are assigned only past the last failure return, which is how a rejected frame
    // leaves them as they were.
    FDst_addr = GetLe16(FFrame, 0);
    FSrc_addr = GetLe16(FFrame, 2);
    FVersion = FFrame[4];
    FSeq_Num = FFrame[5];
    FController_Class = FFrame[6];
    FReserved0 = FFrame[7];
    FReserved1 = FFrame[8];
    FCommand = FFrame[9];
    return Phy1LoadResult::kOk;
}

uint8_t XorBytes(std::span<const uint8_t> bytes) {
    // Folded at the end: XOR does not care about byte order.
    uint64_t wide = 0;
    // Shared by the loops below: with SSE2, 100 bytes go as one block of 64, four words of 8 and 4
    // single bytes.
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixty-four bytes at a time into four registers, which do not wait for one another.
    if (bytes.size() >= 64) {
        __m128i a = _mm_setzero_si128(), b = a, c = a, d = a;
        for (; i + 64 <= bytes.size(); i += 64) {
            const auto* at = reinterpret_cast<const __m128i*>(bytes.data() + i);
            a = _mm_xor_si128(a, _mm_loadu_si128(at));
            b = _mm_xor_si128(b, _mm_loadu_si128(at + 1));
            c = _mm_xor_si128(c, _mm_loadu_si128(at + 2));
            d = _mm_xor_si128(d, _mm_loadu_si128(at + 3));
        }
        const __m128i all = _mm_xor_si128(_mm_xor_si128(a, b), _mm_xor_si128(c, d));
        // Folds the 16-byte sum into 8 bytes, the width the word loop continues with.
        wide = static_cast<uint64_t>(_mm_cvtsi128_si64(all)) ^
               static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(all, all)));
    }
#endif
    // Eight bytes at a time.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        wide ^= word;
    }
    // Each shift folds the upper half onto the lower, until the low byte holds the XOR of all
    // eight: in the last step 0x0102 becomes 0x0103, so x is 0x03.
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    auto x = static_cast<uint8_t>(wide);
    for (; i < bytes.size(); ++i)
        x ^= bytes[i];
    return x;
}

namespace {

#if defined(__x86_64__)
// Thirty-two bytes at a time, stored by the loop itself: the library's copy of a few kilobytes takes a
// slow path for a destination off its alignment. Returns the XOR of the bytes it copied; `done` tells
// how many.
__attribute__((target("avx2"))) uint8_t CopyTwiceWide(const uint8_t* p, std::size_t n, uint8_t* first,
                                                      uint8_t* second, std::size_t& done) {
    __m256i wide = _mm256_setzero_si256();
    std::size_t i = 0;
    // Whole blocks only; up to 31 bytes are left for the caller to copy.
    for (; i + 32 <= n; i += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first + i), block);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(second + i), block);
        wide = _mm256_xor_si256(wide, block);
    }
    alignas(32) uint8_t lanes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), wide);
    // Must follow the store above, since it erases the upper half of the sum. It spares the SSE
    // code that runs next the cost of mixing with dirty AVX registers.
    _mm256_zeroupper();
    done = i;
    return XorBytes(lanes);
}
#endif

}  // namespace

uint8_t CopyTwiceWithXor(std::span<const uint8_t> bytes, uint8_t* first, uint8_t* second) {
    const uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    uint8_t x = 0;
#if defined(__x86_64__)
    // The processor is asked once, on the first call. CopyTwiceWide holds AVX2 instructions, which
    // would fault on a processor without them.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    // Sets i to the bytes already done: of 100, 96 are copied here and the last 4 by the byte
    // loop.
    if (wide) x = CopyTwiceWide(p, n, first, second, i);
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time, for the same reason.
    __m128i narrow = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(first + i), block);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(second + i), block);
        narrow = _mm_xor_si128(narrow, block);
    }
    alignas(16) uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), narrow);
    // Combined with the wide part's XOR, not assigned over it; if no 16-byte block ran, the lanes
    // are zero and change nothing.
    x ^= XorBytes(lanes);
#endif
    for (; i < n; ++i) {
        first[i] = second[i] = p[i];
        x ^= p[i];
    }
    return x;
}

uint16_t PackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> data) {
    // 0 cannot be mistaken for a length, as a built frame has at least 11 bytes.
    if (!packet.SetDataAndCreateFrame(data)) return 0;
    return packet.FrameLen();
}

Phy1LoadResult UnpackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> bytes) {
    return packet.Get_Phy1Packet(bytes);
}

}  // namespace kav::link
