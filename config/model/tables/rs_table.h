#pragma once
// The RS tables and row orders of a screen's display parameters, normal and high refresh, the
// high-refresh display mode that follows the chip type, and the duty and refresh of a normal table.
#include <cstdint>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {

// A PWM chip (RSTable_Enabled not 1) forces high refresh and the PWM display mode; an RS-table chip
// leaves the PWM display mode for the refresh-rate mode when high refresh is on.
void ApplyChipRSTableMode(std::uint8_t RSTable_Enabled, TTx& Tx, TRxc_DPARA& DPara);
// The same for the high-refresh display mode alone.
void ApplyRSTableDisplayMode(std::uint8_t RSTable_Enabled, TRxc_DPARA& DPara);

// Rebuilds the normal RS table and row order for `Scan` rows. With `ReverseCheck` the scan's row
// order is reversed when the screen at `ScreenIndex` runs against the scan's direction. Throws
// std::out_of_range when the table would exceed 512 rows.
void BuildRSTable(const TTx& Tx, int ScreenIndex, int Scan, TRxc_DPARA& DPara, const ScanJson& ScanDesc,
                  bool ReverseCheck);
// Rebuilds the high-refresh RS table and row order: one row entry per scan row in the PWM display
// mode, otherwise the 640 bytes of the high-refresh parameter block and of its twin.
void BuildRSTableHR(const TTx& Tx, int ScreenIndex, int Scan, TRxc_DPARA& DPara, const ScanJson& ScanDesc,
                    bool ReverseCheck);

// The position of a RouteSeq value among the route options (1, 0, 2, 3); 0 when absent.
int RouteSeqToIndex(std::uint8_t RouteSeq);

// The largest OE slot of the normal RS table; 0 when empty.
std::uint8_t MaxRSTableOE(const TRxc_DPARA& DPara);

// Duty ratio (percent) and refresh rate of the normal RS table for a load width and minimum OE.
void CalcDutyAndRefresh(std::uint32_t MaxWidth, const ScanJson& ScanDesc, const TRxc_DPARA& DPara, int OE_Min,
                        int& Refresh, double& Duty);

}  // namespace kav::cfg
