/*
 * Decodes a loaded reply in two stages: the header and length checks all run first, and info is
 * written only after they pass. The fields after the bar code have no fixed offset, as they start
 * where its length byte says it ends.
 */
#include "config/link/frame/net_search_reply.h"

#include <cstdio>

#include "config/link/frame/little_endian.h"

namespace kav::link {
namespace {

std::string DottedQuad(const uint8_t* p) {
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
           std::to_string(p[3]);
}

std::string MacText(const uint8_t* p) {
    char text[18];
    // Six pairs and five dashes make 17 characters, and the terminating null fills the 18th.
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", p[0], p[1], p[2], p[3], p[4], p[5]);
    return text;
}

}  // namespace

bool ParseNetSearchReply(const TPhy1Packet& reply, tag_Net_SearchInfo& info) {
    const auto data = reply.Data();
    if (reply.Controller_Class() != kVideoProcessorClass) return false;
    if (data.size() < 5 || data[0] != 0 || data[1] != 3) return false;
    const std::size_t following = static_cast<std::size_t>(GetLe16(data, 2));
    if (data.size() < following + 4) return false;
    const std::size_t barCodeLength = data[4];
    const std::size_t fields = 5 + barCodeLength;
    // 20 is MAC 6, three addresses of 4 and port 2.
    if (data.size() < fields + 20) return false;

    info.ReadPHY1Header = reply;
    // A longer bar code is cut to 16 characters and a shorter one dropped, but the offsets still
    // use its full length.
    info.szRead_BarCode =
        barCodeLength >= 16 ? std::string(reinterpret_cast<const char*>(data.data() + 5), 16) : std::string();
    info.szRead_Network_Mac = MacText(data.data() + fields);
    info.szRead_Network_IP = DottedQuad(data.data() + fields + 6);
    info.szRead_Network_Subnet = DottedQuad(data.data() + fields + 10);
    info.szRead_Network_Gateway = DottedQuad(data.data() + fields + 14);
    info.nRead_Network_Port = GetLe16(data, fields + 18);
    return true;
}

}  // namespace kav::link
