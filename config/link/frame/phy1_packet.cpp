#include "config/link/frame/phy1_packet.h"

#include <algorithm>
#include <cstring>

#include "config/link/frame/little_endian.h"

namespace kav::link {

TPhy1Packet::TPhy1Packet() {
    SetVersion(kPhy1Version);
}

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
    std::copy(data.begin(), data.end(), FData.begin());
    FDataLen = static_cast<uint16_t>(data.size());
    return true;
}

void TPhy1Packet::Create_Frame() {
    std::copy_n(FData.begin(), FDataLen, FFrame.begin() + kPhy1HeaderSize);
    FFrameLen = static_cast<uint16_t>(FDataLen + kPhy1HeaderSize);
    Get_Crc();
    FFrame[FFrameLen] = FCrc;
    ++FFrameLen;
}

uint8_t TPhy1Packet::Get_Crc() {
    FCrc = XorBytes(Frame());
    return FCrc;
}

Phy1LoadResult TPhy1Packet::Get_Phy1Packet(std::span<const uint8_t> bytes) {
    Phy1LoadResult result = Phy1LoadResult::kOk;
    if (bytes.size() < kPhy1MinFrameLen) {
        result = Phy1LoadResult::kTooShort;
    } else if (bytes.size() > kPhy1BufferSize) {
        result = Phy1LoadResult::kTooLong;
    } else if (XorBytes(bytes.first(bytes.size() - 1)) != bytes.back()) {
        result = Phy1LoadResult::kBadCheck;
    }
    if (result != Phy1LoadResult::kOk) {
        FFrameLen = 0;
        FDataLen = 0;
        return result;
    }
    // The bytes may be this packet's own frame: move, do not copy.
    std::memmove(FFrame.data(), bytes.data(), bytes.size());
    FFrameLen = static_cast<uint16_t>(bytes.size());
    FDataLen = static_cast<uint16_t>(bytes.size() - kPhy1MinFrameLen);
    std::copy_n(FFrame.begin() + kPhy1HeaderSize, FDataLen, FData.begin());
    FCrc = FFrame[FFrameLen - 1];
    FDst_addr = GetLe16(FFrame, 0);
    FSrc_addr = GetLe16(FFrame, 2);
    FVersion = FFrame[4];
    FSeq_Num = FFrame[5];
    FController_Class = FFrame[6];
    FReserved0 = FFrame[7];
    FReserved1 = FFrame[8];
    FCommand = FFrame[9];
    return result;
}

uint8_t XorBytes(std::span<const uint8_t> bytes) {
    // Eight bytes at a time, folded at the end: XOR does not care about byte order.
    uint64_t wide = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        wide ^= word;
    }
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    auto x = static_cast<uint8_t>(wide);
    for (; i < bytes.size(); ++i)
        x ^= bytes[i];
    return x;
}

uint16_t PackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> data) {
    if (!packet.SetData(data)) return 0;
    packet.Create_Frame();
    return packet.FrameLen();
}

Phy1LoadResult UnpackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> bytes) {
    return packet.Get_Phy1Packet(bytes);
}

}  // namespace kav::link
