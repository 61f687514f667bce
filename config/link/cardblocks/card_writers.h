#pragma once
// Writers of the receiving card's display-parameter and table blocks. Each turns the model into the
// block's bytes and writes them with the memory write (command 0x60) to the card the request packet
// addresses; replies are expected from `expectedSrc` (the card, or the port's last card after a
// broadcast). True when every write of the call was acknowledged; a failed write ends the writer.
#include <cstdint>

#include "config/link/cardblocks/dpara_bytes.h"
#include "config/link/commands/command_primitives.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/screen.h"

namespace kav::link {

// One named block to one address; the bytes also go to the (empty) debug-copy hook.
bool WriteNamedBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address,
                     std::span<const uint8_t> bytes, const char* name);

// The driver chip's register block at 960: 21 zero bytes for a chip without PWM registers, else the
// register model's block. A Silan (mode 17) model sends nothing here and succeeds.
bool WritePwmBlock(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_DPARA& d,
                   const cfg::ScanJson& scan);
// DPARA_0, then DPARA_1 .. DPARA_4 of the set the device runs (`rxcHighRefresh`); only DPARA_0 for a
// set that is neither normal nor high refresh.
bool WriteDparaBlocks(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, uint32_t frameRate,
                      const cfg::TRxc_DPARA& d);
// "HighRefresh_Para0_0", and "HighRefresh_Para0_1" unless the display mode is PWM.
bool WriteHighRefreshPara(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_DPARA& d);
bool WriteBrightBlock(TCommandCall& call, uint16_t expectedSrc, uint8_t second, uint8_t brightness);
// Red, then green, then blue, each when chosen.
bool WriteGammaTables(TCommandCall& call, uint16_t expectedSrc, const cfg::TGAM_TABLE& tableB,
                      const cfg::TGAM_TABLE& tableG, const cfg::TGAM_TABLE& tableR, bool sendB, bool sendG,
                      bool sendR);
// The 16-byte position block and then the low byte of its word C at 95.
bool WriteSparaBlock(TCommandCall& call, uint16_t expectedSrc, const TSparaValues& values);
bool WriteNoSignalByte(TCommandCall& call, uint16_t expectedSrc, uint8_t value,
                       const char* name = "NoSignal");

bool WriteScanYQTable(TCommandCall& call, uint16_t expectedSrc, bool pad1024, int rowsLimit, int rows,
                      int cols, bool varLength, const cfg::ScanJson& scan);
bool WriteRSTableLen(TCommandCall& call, uint16_t expectedSrc, uint16_t count);
// The RS table and then its item count; false (nothing sent) for a set that is neither normal nor high
// refresh.
bool WriteRSTable(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, bool pad1024,
                  const cfg::TRxc_DPARA& d);
bool WriteRowOrder(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, bool pad1024,
                   const cfg::TRxc_DPARA& d);
bool WriteETable(TCommandCall& call, uint16_t expectedSrc, const cfg::ScanJson& scan);
bool WriteChMux(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_ChMux& mux);
bool WriteDataOffsetTable(TCommandCall& call, uint16_t expectedSrc, bool dataOffsetCh,
                          const cfg::TDATA_OFFSET& offsets);
// Both door blocks; the second is written even when the first failed, and the call succeeds only when
// both were acknowledged.
bool WriteDoors(TCommandCall& call, uint16_t expectedSrc, const cfg::TScreen& screen, uint16_t cardExtent,
                const cfg::TRxc& card);

}  // namespace kav::link
