#pragma once
// What a card keeps about its firmware and how its firmware loader is driven: the ROM parameter
// record, the firmware list (0xB0), the loader commands 0xB1, 0xB2, 0xB4 and the loader data write
// 0xB3 with its chunked form. The caller sets the frame's destination; `expectedSrc` names the card
// whose reply is taken.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint8_t kCmdFirmwareList = 0xB0;
inline constexpr uint8_t kCmdLoaderOpen = 0xB1;
inline constexpr uint8_t kCmdLoaderErase = 0xB2;
inline constexpr uint8_t kCmdLoaderData = 0xB3;
inline constexpr uint8_t kCmdLoaderBoot = 0xB4;

inline constexpr uint8_t kLoaderPhaseOpen = 0;
inline constexpr uint8_t kLoaderPhaseData = 1;
inline constexpr uint8_t kLoaderPhaseClose = 15;
inline constexpr uint32_t kRomParamsDefaultAddress = 0xF0000000;
inline constexpr uint16_t kRomParamsLength = 128;

// Pure decoders and encoders.
// The ROM record of a 128-byte area; false without the 0xAA 0x55 signature or of another length.
bool DecodeRomParams(std::span<const uint8_t> area, cfg::tag_RxcROMInfo& rom);
// The entries of a firmware-list reply (status, count, 16-byte entries); false unless the reply data
// has exactly 16 x count + 2 bytes.
bool DecodeFirmwareList(std::span<const uint8_t> reply, std::vector<cfg::tag_FirmwareInfo>& list);
std::vector<uint8_t> LoaderDataFrame(uint8_t a, uint8_t b, uint8_t c, uint16_t d, uint8_t phase,
                                     uint32_t offset, std::span<const uint8_t> data);

// Exchanges (3 tries each; true when the reply is clean and its status byte 0).
bool ReadRomParams(TCommandCall& call, uint16_t expectedSrc, uint16_t attempts, bool countResends,
                   cfg::tag_RxcROMInfo& rom, pugi::xml_node controller);
// The same at the address the controller's "ROMParas_Addr" gives.
bool ReadRomParams(TCommandCall& call, uint16_t expectedSrc, uint16_t attempts, bool countResends,
                   cfg::tag_RxcROMInfo& rom, uint32_t address);
// Posts label + ",please wait ..."; a failure posts label + " failed!". The list is filled only when
// the reply has the right length.
bool ReadFirmwareList(TCommandCall& call, uint16_t expectedSrc, std::vector<cfg::tag_FirmwareInfo>& list,
                      const std::string& label);
bool SendFirmwareCmdB1(TCommandCall& call, uint16_t expectedSrc, uint8_t v);
bool SendFirmwareCmdB2(TCommandCall& call, uint16_t expectedSrc, uint8_t a, uint8_t b, uint8_t c, uint16_t w);
bool SendFirmwareCmdB4(TCommandCall& call, uint16_t expectedSrc, uint8_t a, uint8_t b, uint16_t w);
bool SendFirmwareDataB3(TCommandCall& call, uint16_t expectedSrc, std::span<const uint8_t> data,
                        uint32_t offset, uint8_t phase, uint16_t d, uint8_t c, uint8_t b, uint8_t a);

// The opening frame with `openingWaitMs` as reply wait (the link's wait restored afterwards), then the
// data in pieces of at most 512 bytes with progress, and always the closing frame once the opening
// was acknowledged. False when the opening or any piece failed, else the closing frame's result.
bool WriteFirmwareChunks(TCommandCall& call, uint16_t expectedSrc, std::span<const uint8_t> data, uint16_t d,
                         uint8_t c, uint32_t openingWaitMs, uint8_t b, uint8_t a, const std::string& label);

}  // namespace kav::link
