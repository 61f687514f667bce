// Encoding a controller frame with its serial escaping and decoding it back, for a full 4 KB frame and
// a 16-byte one, against the byte-by-byte escaping measured in the same iteration.
// BM_EncodeShare / BM_DecodeShare: the whole encode (packing, check byte, escaping) and the whole
// decode (unescaping, checking, loading) of full frames whose data has the given percentage of bytes
// that need escaping (0 to 100), against the same with the byte loop; each fails when the wire differs
// from the byte loop's or does not decode back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "bench/reference_ratio.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/frame/serial_framing.h"

namespace kav::link {
namespace {

// The reference: one byte at a time, one push_back per byte.
std::vector<uint8_t> EscapeByteByByte(std::span<const uint8_t> frame) {
    std::vector<uint8_t> out;
    out.reserve(frame.size() * 2 + kLeadInLength + 1);
    out.insert(out.end(), kLeadInLength, kFrameStart);
    for (uint8_t b : frame) {
        if (b == kFrameStart || b == kEscapeA) {
            out.push_back(kEscapeA);
            out.push_back(b == kFrameStart ? 0x02 : 0x01);
        } else if (b == kFrameEnd || b == kEscapeB) {
            out.push_back(kEscapeB);
            out.push_back(b == kFrameEnd ? 0x02 : 0x01);
        } else {
            out.push_back(b);
        }
    }
    out.push_back(kFrameEnd);
    return out;
}

std::vector<uint8_t> UnescapeByteByByte(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b == kFrameStart || b == kFrameEnd) continue;
        if (b != kEscapeA && b != kEscapeB) {
            out.push_back(b);
            continue;
        }
        if (i + 1 == bytes.size()) {
            out.push_back(b);
            break;
        }
        const uint8_t next = bytes[++i];
        if (next == 0x02) {
            out.push_back(b == kEscapeA ? kFrameStart : kFrameEnd);
        } else if (next == 0x01) {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<uint8_t> RandomData(std::size_t size) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> data(size);
    for (auto& b : data)
        b = static_cast<uint8_t>(byte(rng));
    return data;
}

// Frames are repeated in each timed step so that reading the thread's CPU clock (a system call) is
// a small part of the step.
int Repeats(const benchmark::State& state) {
    return state.range(0) < 1024 ? 256 : 16;
}

// Argument: the frame's data length.
void BM_EncodeFrame(benchmark::State& state) {
    const auto data = RandomData(static_cast<std::size_t>(state.range(0)));
    const int repeats = Repeats(state);
    TPhy1Packet packet;
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu,
        [&] {
            for (int i = 0; i < repeats; ++i) {
                PackPhy1Frame(packet, data);
                benchmark::DoNotOptimize(EscapeByteByByte(packet.Frame()));
            }
        },
        [&] {
            for (int i = 0; i < repeats; ++i) {
                PackPhy1Frame(packet, data);
                benchmark::DoNotOptimize(EscapeSerialFrame(packet.Frame()));
            }
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * repeats * state.range(0));
}
BENCHMARK(BM_EncodeFrame)->Arg(16)->Arg(static_cast<int64_t>(kPhy1MaxDataLen))->UseManualTime();

void BM_DecodeFrame(benchmark::State& state) {
    TPhy1Packet sent;
    PackPhy1Frame(sent, RandomData(static_cast<std::size_t>(state.range(0))));
    const auto wire = EscapeSerialFrame(sent.Frame());
    const int repeats = Repeats(state);
    TPhy1Packet reply;
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu,
        [&] {
            for (int i = 0; i < repeats; ++i)
                benchmark::DoNotOptimize(UnpackPhy1Frame(reply, UnescapeByteByByte(wire)));
        },
        [&] {
            for (int i = 0; i < repeats; ++i)
                benchmark::DoNotOptimize(UnescapeSerialFrame(wire, reply));
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * repeats * state.range(0));
}
BENCHMARK(BM_DecodeFrame)->Arg(16)->Arg(static_cast<int64_t>(kPhy1MaxDataLen))->UseManualTime();

// A frame's data with `share` percent framing bytes among other bytes.
std::vector<uint8_t> DataWithShare(std::size_t size, int share) {
    constexpr uint8_t kFraming[] = {kFrameStart, kEscapeA, kFrameEnd, kEscapeB};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> percent(0, 99), which(0, 3), plain(0x00, 0x3F);
    std::vector<uint8_t> data(size);
    for (auto& b : data)
        b = percent(rng) < share ? kFraming[which(rng)] : static_cast<uint8_t>(plain(rng));
    return data;
}

// The whole encode of a full frame whose data has `share` percent framing bytes: the data put into the
// packet, the frame built with its check byte, and the frame escaped for the wire; against the same
// packing and the byte loop's escaping.
void BM_EncodeShare(benchmark::State& state) {
    const auto data = DataWithShare(kPhy1MaxDataLen, static_cast<int>(state.range(0)));
    TPhy1Packet packet;
    const int repeats = 16;
    std::vector<uint8_t> wire;  // the last one the timed encode made
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu,
        [&] {
            for (int i = 0; i < repeats; ++i) {
                PackPhy1Frame(packet, data);
                benchmark::DoNotOptimize(EscapeByteByByte(packet.Frame()));
            }
        },
        [&] {
            for (int i = 0; i < repeats; ++i) {
                PackPhy1Frame(packet, data);
                wire = EscapeSerialFrame(packet.Frame());
                benchmark::DoNotOptimize(wire.data());
            }
        });
    TPhy1Packet expected;
    PackPhy1Frame(expected, data);
    if (wire != EscapeByteByByte(expected.Frame()))
        state.SkipWithError("the wire differs from the byte loop's");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * repeats *
                            static_cast<int64_t>(packet.Frame().size()));
}
BENCHMARK(BM_EncodeShare)->DenseRange(0, 100, 10)->Arg(1)->Arg(2)->Arg(5)->Arg(12)->Arg(25)->UseManualTime();

// The whole decode of such a frame from the wire: unescaped, its length and check byte verified, and
// loaded into the reply packet; against the byte loop's unescaping and the same loading.
void BM_DecodeShare(benchmark::State& state) {
    const auto data = DataWithShare(kPhy1MaxDataLen, static_cast<int>(state.range(0)));
    TPhy1Packet sent;
    sent.SetCommand(0x21);
    PackPhy1Frame(sent, data);
    const auto wire = EscapeSerialFrame(sent.Frame());
    const int repeats = 16;
    TPhy1Packet reply;
    TPhy1Packet referenceReply;
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu,
        [&] {
            for (int i = 0; i < repeats; ++i)
                benchmark::DoNotOptimize(UnpackPhy1Frame(referenceReply, UnescapeByteByByte(wire)));
        },
        [&] {
            for (int i = 0; i < repeats; ++i)
                benchmark::DoNotOptimize(UnescapeSerialFrame(wire, reply));
        });
    // The reply the timed decode loaded last.
    if (reply.Frame().size() != sent.Frame().size() ||
        !std::equal(reply.Data().begin(), reply.Data().end(), data.begin(), data.end()) ||
        reply.Command() != sent.Command())
        state.SkipWithError("the wire does not decode back to the frame");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * repeats *
                            static_cast<int64_t>(sent.Frame().size()));
}
BENCHMARK(BM_DecodeShare)->DenseRange(0, 100, 10)->Arg(1)->Arg(2)->Arg(5)->Arg(12)->Arg(25)->UseManualTime();

}  // namespace
}  // namespace kav::link
