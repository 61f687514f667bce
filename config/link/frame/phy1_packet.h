#pragma once
// The controller frame: a 10-byte little-endian header, the command data and an XOR check byte.
// Every request to a sending card, receiving card, multi-function card or video processor is built
// in a TPhy1Packet, and every reply is loaded into one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kav::link {

inline constexpr std::size_t kPhy1BufferSize = 4096;
inline constexpr std::size_t kPhy1HeaderSize = 10;
// Header, data and check byte must fit the frame buffer.
inline constexpr std::size_t kPhy1MaxDataLen = kPhy1BufferSize - kPhy1HeaderSize - 1;
// The shortest frame that carries data: header, one status byte, check byte.
inline constexpr std::size_t kPhy1MinFrameLen = kPhy1HeaderSize + 1;

inline constexpr uint8_t kPhy1Version = 0x10;
inline constexpr uint16_t kPcAddress = 0xF010;
inline constexpr uint16_t kSendDeviceAddress = 0xF000;
inline constexpr uint16_t kVideoProcessorAddress = 0xF100;

// What loading a received frame found. Only kOk loads the header and data.
enum class Phy1LoadResult {
    kOk,
    kTooShort,  // fewer than header + check byte
    kTooLong,   // more than the frame buffer holds
    kBadCheck,  // the check byte is not the XOR of the bytes before it
};

class TPhy1Packet {
  public:
    TPhy1Packet();

    uint16_t Dst_addr() const { return FDst_addr; }
    uint16_t Src_addr() const { return FSrc_addr; }
    uint8_t Version() const { return FVersion; }
    uint8_t Seq_Num() const { return FSeq_Num; }
    uint8_t Controller_Class() const { return FController_Class; }
    uint8_t Reserved0() const { return FReserved0; }
    uint8_t Reserved1() const { return FReserved1; }
    uint8_t Command() const { return FCommand; }

    // Each setter stores the field and its frame bytes together.
    void SetDst_addr(uint16_t value);
    void SetSrc_addr(uint16_t value);
    void SetVersion(uint8_t value);
    void SetSeq_Num(uint8_t value);
    void SetController_Class(uint8_t value);
    void SetReserved0(uint8_t value);
    void SetReserved1(uint8_t value);
    void SetCommand(uint8_t value);

    // The used parts of the two buffers.
    std::span<const uint8_t> Frame() const { return {FFrame.data(), FFrameLen}; }
    std::span<const uint8_t> Data() const { return {FData.data(), FDataLen}; }
    uint16_t FrameLen() const { return FFrameLen; }
    uint16_t DataLen() const { return FDataLen; }
    uint8_t Crc() const { return FCrc; }
    // The first data byte of a reply: the controller's status (0 = accepted); 0 without data.
    uint8_t StatusByte() const { return FDataLen > 0 ? FData[0] : 0; }

    // Replaces the data part; false (and nothing changed) when it exceeds kPhy1MaxDataLen.
    bool SetData(std::span<const uint8_t> data);

    // Builds the frame: header, data, check byte. FrameLen becomes DataLen + 11.
    void Create_Frame();
    // SetData and Create_Frame in one pass over the data; false (and nothing changed) when it exceeds
    // kPhy1MaxDataLen.
    bool SetDataAndCreateFrame(std::span<const uint8_t> data);
    // Crc := XOR of frame bytes 0 .. FrameLen-1; returns it.
    uint8_t Get_Crc();
    // Loads a received, unescaped frame. The length and the check byte are verified before any
    // field is read; on any failure the packet is left without data (DataLen 0, FrameLen 0) and
    // its header fields keep their values.
    Phy1LoadResult Get_Phy1Packet(std::span<const uint8_t> bytes);

  private:
    uint16_t FDst_addr = 0;
    uint16_t FSrc_addr = 0;
    uint8_t FVersion = 0;
    uint8_t FSeq_Num = 0;
    uint8_t FController_Class = 0;
    uint8_t FReserved0 = 0;
    uint8_t FReserved1 = 0;
    uint8_t FCommand = 0;
    std::array<uint8_t, kPhy1BufferSize> FFrame{};
    uint16_t FFrameLen = 0;
    uint16_t FDataLen = 0;
    uint8_t FCrc = 0;
    // Not a whole number of pages after the frame: the frame's data part and FData are written
    // together, and stores a page apart would wait for one another.
    alignas(64) std::array<uint8_t, kPhy1BufferSize> FData{};
};

// XOR of all bytes; 0 for none.
uint8_t XorBytes(std::span<const uint8_t> bytes);
// Copies the bytes to `first` and to `second` (neither overlapping them) and returns their XOR, in one
// pass.
uint8_t CopyTwiceWithXor(std::span<const uint8_t> bytes, uint8_t* first, uint8_t* second);

// Puts the data into the packet and builds the frame; returns FrameLen (data length + 11), or 0 when
// the data does not fit a frame (the packet is then unchanged).
uint16_t PackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> data);
// Loads a received frame into the packet.
Phy1LoadResult UnpackPhy1Frame(TPhy1Packet& packet, std::span<const uint8_t> bytes);

}  // namespace kav::link
