#pragma once
// The Silan routines around the support library: the scan settings, the screen's parameter file, and
// the transfer files ("pm.dat", "dm0.txt" ... "bit.txt") that the controller operations send to the
// receiving cards. All files live in the Config folder.
#include <cstdint>
#include <span>
#include <string>

#include "config/model/screen/rxc_dpara.h"
#include "platform/win/prompt.h"

namespace kav::cfg {

// Sets the scan number; when it changed, sets the unit number (chip code 5, a refusal is shown with
// `prompter`) or the shift length (other chips, a refusal stops silently), then the rate lists, the
// decoder and line settings.
void ApplySilanScanSettings(std::uint32_t FactoryChipID, std::uint32_t FactoryDecode, std::uint32_t ScanNum,
                            kav::win::Prompter& prompter);
// Asks the library for its refresh-rate, high-bits and start-rate lists (the answers are not kept).
void LoadSilanRateLists();
// Writes part 0 of the library's parameter buffer as 16-bit lines into the Config folder under
// `FileName`. An empty name writes nothing.
void SaveSilanParamFile(const std::string& FileName);
// "pm.dat", "dm0.txt", "dm1.txt", "dm2.txt" from the parameter buffer, and the three gamma tables.
// The display parameters must hold a mode-17 model (std::invalid_argument otherwise).
void WriteSilanDataFiles(const TRxc_DPARA& DPara, std::span<const std::uint8_t> buffer);
// The transfer files above and "bit.txt"; the library also writes "p_wsp.dat".
void WriteSilanBitTable(const TRxc_DPARA& DPara);

// The library's whole parameter buffer and the byte lengths of its parts (zero for missing parts).
std::vector<std::uint8_t> SilanParamBuffer(std::array<std::int32_t, 4>& lengths);

}  // namespace kav::cfg
