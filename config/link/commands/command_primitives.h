#pragma once
// The command primitives from which every controller operation is built. Each builds the data of one
// command, sends it through the guard and looks at the reply: true when it was acknowledged (status
// byte 0). They never throw; after a failure the link's SendResult holds what the guard set. Block
// transfers go in pieces of at most 512 bytes and report progress to the window.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "config/link/commands/command_codes.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/guard/link_guard.h"
#include "config/model/common/records.h"
#include "config/model/linksettings/link_settings.h"
#include "platform/win/messages.h"

namespace kav::link {

// What every primitive is given: the guard and link, the request packet (destination, source and
// class set), the status record of the reports and the window that receives them.
struct TCommandCall {
    TLinkGuard& guard;
    TCommunication& link;
    TPhy1Packet& packet;
    cfg::tag_SendStatus& status;
    win::WindowHandle wnd = 0;
};

bool WriteControlRegister(TCommandCall& call, uint16_t expectedSrc, uint8_t reg, uint8_t mask, uint8_t flag,
                          uint8_t value, bool interruptible = true, bool staleRetry = false);
// Value := the register's value when the reply carries exactly it (set to 0 first).
bool ReadStatusRegister(TCommandCall& call, uint16_t expectedSrc, uint8_t reg, uint8_t& value,
                        uint16_t attempts = 3, bool staleRetry = false);

// Data := the bytes read when the reply has exactly `length` of them, else unchanged.
bool ReadMemory(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint16_t length,
                std::vector<uint8_t>& data, uint16_t attempts = 3, bool countResends = true);
// Appends the bytes piece by piece; false at the first failed or short piece.
bool ReadMemoryBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint32_t length,
                     std::vector<uint8_t>& data);
bool WriteMemoryBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address,
                      std::span<const uint8_t> data, bool staleRetry = false);

bool ReadFlash(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint16_t length,
               std::vector<uint8_t>& data, bool staleRetry = false);
bool ReadFlashBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint32_t length,
                    std::vector<uint8_t>& data, bool showProgress);
bool EraseFlash(TCommandCall& call, uint16_t expectedSrc, uint32_t address, uint8_t sizeCode,
                bool staleRetry = false);

// One step of erasing a range: the size code and the number of 4 KB sectors it erases.
struct EraseStep {
    uint32_t address = 0;
    uint8_t sizeCode = 0;
    uint32_t sectors = 0;
    bool operator==(const EraseStep&) const = default;
};
// The steps that erase `sectorCount` sectors from `startAddress`: 64 KB or 32 KB blocks where the
// address is aligned to them and enough sectors remain, single sectors elsewhere.
std::vector<EraseStep> PlanEraseSteps(uint32_t startAddress, uint32_t sectorCount);

// `text` is the step text of the status message.
bool EraseFlashRange(TCommandCall& call, uint16_t expectedSrc, const std::string& text, uint32_t startAddress,
                     uint32_t sectorCount, bool showProgress);
bool EraseWriteFlashEx(TCommandCall& call, uint16_t expectedSrc, const std::string& eraseText,
                       const std::string& writeText, uint32_t eraseAddress, uint32_t sectorCount,
                       uint32_t writeAddress, std::span<const uint8_t> data, bool showProgress,
                       uint32_t writeWaitMs, bool staleRetry);
bool EraseWriteFlash(TCommandCall& call, uint16_t expectedSrc, const std::string& eraseText,
                     const std::string& writeText, uint32_t address, uint32_t sectorCount,
                     std::span<const uint8_t> data, bool showProgress);

// Register 1, bits 0-5 from the six flags (only set, never cleared).
bool SetControlBits(TCommandCall& call, uint16_t expectedSrc, const std::array<bool, 6>& flags);
// The route bit of the sending device (0xF000): set, or cleared with `clear`.
bool SetRouteBit(TCommandCall& call, bool clear, bool interruptible);
bool SetRegister0Bit4(TCommandCall& call, bool clear, bool interruptible);
// Selects which sending device of a chain the following frames reach (destination 0xF000, the read
// wait becomes 200 ms and stays so).
bool SelectTxcRoute(TCommandCall& call, uint8_t index, bool cascade);
bool WriteRegister3Bits(TCommandCall& call, uint16_t expectedSrc, bool doPulse, bool doBit0, bool bit1,
                        uint8_t bit0Value);

// The eleven parameter-block flags in the order MPARA, SPARA, DPARA, USER, GAM_R, GAM_G, GAM_B, STable,
// ETable, RSTable, RowOrder.
using TBlockFlags = std::array<bool, 11>;
int CountTrueFlags(const TBlockFlags& flags);
// The block codes chosen by the flags, in send order (eleven flags, or fifteen with four more blocks).
std::vector<uint8_t> ChosenBlockCodes(std::span<const bool> flags);

// `all` sends one frame for every block; else one per chosen block. Stops at the first failure.
bool ReloadBlocksFromFlash(TCommandCall& call, uint16_t expectedSrc, const TBlockFlags& flags, bool all);
bool ReloadBlock0FromFlash(TCommandCall& call, uint16_t expectedSrc);
// Fifteen flags: the eleven blocks and blocks 11-14. Progress continues from progressStart.
bool SaveBlocksToFlash(TCommandCall& call, uint16_t expectedSrc, const std::array<bool, 15>& flags,
                       bool showProgress, uint32_t progressStart, uint32_t progressTotal);
bool SaveBlock0ToFlash(TCommandCall& call, uint16_t expectedSrc);

// Searches the receiving cards again after a restart on the gigabit network card; set by the device
// search, true when it found them. A restart on that card with a wait and no search fails.
using ReceiverSearch = std::function<bool(TCommandCall&)>;

// Restart command 0x84: no data, or one byte (3 alternative, 2 normal) when dataKind is 1. With
// clearRoute (serial modes, console closed) the route bit is cleared around the wait and set again.
bool RestartController(TCommandCall& call, uint16_t expectedSrc, int dataKind, bool alternative,
                       uint32_t waitMs, uint16_t routeAddress, bool clearRoute,
                       const ReceiverSearch& searchReceivers = {});

}  // namespace kav::link
