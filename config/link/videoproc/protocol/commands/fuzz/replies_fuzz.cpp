// Feeds arbitrary bytes to every video-processor reply decoder, as the data of a reply and, stored
// through the register maps, as read-back parameters.
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/protocol/commands/reply_data.h"

// libFuzzer entry point. Decoded values are not compared with anything; a finding is a crash or a
// sanitizer report. All stores go into one para, so later steps run on what earlier ones left
// there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::vp;
    const std::span<const uint8_t> bytes(data, size);
    // The expected values are taken from the input itself, so the checks can match and let the
    // fuzzer reach the decoders behind them.
    const std::uint8_t sub = size > 1 ? data[1] : 0;
    const std::uint8_t first = size > 2 ? data[2] : 0;
    const std::uint8_t count = static_cast<std::uint8_t>(size / 3);
    kav::cfg::TQIV_para para;
    if (auto range = CheckParameterRangeReply(bytes, sub, first, count)) {
        if (auto pairs = DecodeParamTriples(*range)) {
            for (int protocol = 0; protocol <= 3; ++protocol)
                StoreQIVParaItems(protocol, *pairs, para);
        }
    }
    if (auto block = CheckSubBlockReply(bytes, sub)) {
        for (const auto& crop : DecodeCropRecords(*block))
            StoreQIVCropItem(crop, para);
    }
    CheckModeBlockReply(bytes, sub, first);
    CheckParameterListReply(bytes, sub);
    DecodeStatusValue(bytes);
    // The flash check wants length + 1 bytes, so size - 1 is the length that fits this input.
    CheckFlashReadReply(bytes, static_cast<std::uint32_t>(size > 0 ? size - 1 : 0));
    if (auto edid = DecodeEdidFlash(bytes, static_cast<std::uint16_t>(size / 2))) {
        for (const auto& p : *edid)
            StoreQIVEdidItem(p.index, p.value, para);
    }
    DecodeUserModeFlash(bytes);
    DecodeScheduleReply(bytes);
    DecodeBarCode(bytes);
    // A fixed year keeps the run repeatable for the same input.
    if (auto v = DecodePartVersion(bytes)) PartVersionDatedText(*v, 2026);
    // Low byte first: 0x34 and 0x12 give the word 0x1234.
    DecodeExtendedReply(bytes, size > 2 ? static_cast<std::uint16_t>(data[1] | (data[2] << 8)) : 0,
                        size > 3 ? data[3] : 0);
    // Every pair of the input through every map, both ways.
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const std::uint16_t value = static_cast<std::uint16_t>(data[at + 1] | (data[at + 2] << 8));
        StoreQIVParaItemProto0(data[at], value, para);
        StoreQIVParaItemProto12(data[at], value, para);
        StoreQIVParaItemProto3(data[at], value, para);
        // A fresh list each round; the appends read back from para what the stores above may just
        // have written.
        QIVBytes list;
        AppendQIVParaItemProto12(data[at], para, list);
        AppendQIVParaItemProto3(data[at], para, list);
    }
    return 0;
}
