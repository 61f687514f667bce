// Feeds arbitrary bytes to the frame loader, the unescaper, the reply assembler, the raw-Ethernet
// unwrapper and the search-reply parser. Every way of escaping and unescaping the processor has must
// give what the byte-at-a-time way gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "config/link/frame/net_search_reply.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/frame/raw_ethernet_framing.h"
#include "config/link/frame/serial_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::link;
    const std::span<const uint8_t> bytes(data, size);
    TPhy1Packet packet;
    packet.Get_Phy1Packet(bytes);
    UnescapeSerialFrame(bytes, packet);
    const auto unescaped = UnescapeSerialBytes(bytes, DenseWay::kBytes);
    const auto escaped = EscapeSerialFrame(bytes, DenseWay::kBytes);
    for (DenseWay way : {DenseWay::k64Bytes, DenseWay::k32Bytes, DenseWay::k16Bytes}) {
        if (!DenseWayAvailable(way)) continue;
        if (UnescapeSerialBytes(bytes, way) != unescaped || EscapeSerialFrame(bytes, way) != escaped)
            std::abort();
    }
    FrameAssembler assembler;
    assembler.Feed(bytes);
    UnescapeSerialFrame(assembler.Frame(), packet);
    UnwrapPcapFrame(bytes, packet);
    IsPcapReplyFor(bytes, size, kRawEtherTypeLow, kPcAddress);
    tag_Net_SearchInfo info;
    if (packet.Get_Phy1Packet(bytes) == Phy1LoadResult::kOk) ParseNetSearchReply(packet, info);
    // Also as the data of a well-formed frame from a video processor, to reach the field parser.
    TPhy1Packet reply;
    reply.SetController_Class(kVideoProcessorClass);
    if (PackPhy1Frame(reply, bytes) > 0 && reply.Get_Phy1Packet(reply.Frame()) == Phy1LoadResult::kOk) {
        ParseNetSearchReply(reply, info);
    }
    return 0;
}
