/*
 * Pins the numeric value of the enumerators, so that inserting, removing or reordering one shows
 * up as a failure. Two long lists hold the request kinds and the send results, and each serves two
 * tests: one compares the enumerators with their written numbers, the other compares IsSendType or
 * IsSendResult with the set of those numbers. The smaller enums share a single table, and a last
 * test checks the storage size of four of the types.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "config/model/common/enums.h"
#include "config/model/common/send_result.h"
#include "config/model/common/send_type.h"

namespace kav::cfg {
namespace {

// One enumerator beside the number it must have. The enumerators convert to int implicitly, so one
// list can mix values of different enums.
struct Ordinal {
    int actual;
    // Written out by hand and not derived from the enum, since a derived number would move along
    // with the enumerator and hide the change.
    int expected;
};

// Every request kind with the ordinal the worker, the windows and the files exchange.
const std::vector<Ordinal> kSendTypes = {
    {SendType_Txc_Version, 0},
    {SendType_Rxc_Scan, 1},
    {SendType_Rxc_DPARAS, 2},
    {SendType_Rxc_DAReverse, 3},
    {SendType_Rxc_OEReverse, 4},
    {SendType_Rxc_RSTable, 5},
    {SendType_Rxc_SPARA, 6},
    {SendType_Txc_Firmware, 7},
    {SendType_Rxc_Firmware, 8},
    {SendType_Txc_SetArea, 9},
    {SendType_RamToFlash, 10},
    {SendType_Scan_RamToFlash, 11},
    {SendType_DPARA_RamToFlash, 12},
    {SendType_Rxc_Version, 13},
    {SendType_TxcRxc_Version, 14},
    {SendType_Default_Parameters, 15},
    {SendType_Rxc_RGBMux, 16},
    {SendType_Rxc_AloneParas, 17},
    {SendType_FlashToRam, 18},
    {SendType_ReConfig, 19},
    {SendType_Txc_GetNetStatus, 20},
    {SendType_Txc_GetArea, 21},
    {SendType_Rxc_ChMux, 22},
    {SendType_Rxc_STable, 23},
    {SendType_Rxc_Gamma, 24},
    {SendType_Txc_EDID, 25},
    {SendType_Txc_ResetEDID, 26},
    {SendType_SmartScan0, 27},
    {SendType_SmartScan1, 28},
    {SendType_SmartScan2, 29},
    {SendType_SmartScan3, 30},
    {SendType_SmartScan4, 31},
    {SendType_SmartScan5, 32},
    {SendType_SmartScan6, 33},
    {SendType_SmartScan7, 34},
    {SendType_SmartScan8, 35},
    {SendType_PWM_RamToFlash, 36},
    {SendType_Mfc_RAM, 37},
    {SendType_Mfc_ReadRAM2, 38},
    {SendType_Mfc_IOStatus, 39},
    {SendType_Mfc_REadRAM0, 40},
    {SendType_Mfc_Version, 41},
    {SendType_Mfc_Firmware, 42},
    {SendType_Txc_RxcMode, 43},
    {SendType_Mfc_DefaultParas, 44},
    {SendType_ReadBack, 48},
    {SendType_Txc_3D, 49},
    {SendType_Comm_Statistics_Play, 50},
    {SendType_Comm_Statistics_Stop, 51},
    {SendType_ReadComm_Statistics, 52},
    {SendType_RxcFirmwareList, 53},
    {SendType_Debug, 54},
    {SendType_QIV_Connecting, 55},
    {SendType_QIV_IPConfig, 56},
    {SendType_QIV_Netsearch, 57},
    {SendType_QIV_WIFIConfig, 58},
    {SendType_WiFi_Update, 59},
    {SendType_QIV_ReadVersion, 60},
    {SendType_QIV_UpdateFirmware, 61},
    {SendType_QIV_ReadParas, 62},
    {SendType_QIV_SetupParas, 63},
    {SendType_QIV_WriteComPara, 64},
    {SendType_QIV_VGADDC, 65},
    {SendType_QIV_ReadModeUser, 66},
    {SendType_QIV_Timing, 67},
    {SendType_QIV_WriteSchedule, 68},
    {SendType_QIV_ReadSchedule, 69},
    {SendType_QIV_LOGO, 70},
    {SendType_VPH_LEDscreen, 71},
    {SendType_VPH_Windowparas, 72},
    {SendType_VPH_Cropparas, 73},
    {SendType_VPH_Testpattern, 74},
    {SendType_VPH_EDIDparas, 75},
    {SendType_VPM_SaveMode, 76},
    {SendType_VPM_Clearmode, 77},
    {SendType_VPM_Setupmode, 78},
};

// The send results with their fixed numbers. 20 has no name, so from
// SeRxcVersionHighRefreshUnCompatbile on, a result's number is one more than its position in this
// list.
const std::vector<Ordinal> kSendResults = {
    {seOK, 0},
    {seOpenCommError, 1},
    {seSocketError, 2},
    {seSendError, 3},
    {SeNoAnswer, 4},
    {seAnswerError, 5},
    {seSrcAddrError, 6},
    {seDstAddrError, 7},
    {seVersionError, 8},
    {seSequenceNumberError, 9},
    {seCommandGroupError, 10},
    {seCommandError, 11},
    {seNoneSerialProt, 12},
    {seUnCompatbile, 13},
    {seNoRxc, 14},
    {seNoMuli, 15},
    {seSearchError, 16},
    {seBusy, 17},
    {seNoFirmware, 18},
    {SeNoScreen, 19},
    {SeRxcVersionHighRefreshUnCompatbile, 21},
    {SeUnknowntype, 22},
    {seNoSupport, 23},
    {seOnlyPC, 24},
    {seReSendCount_overflow, 25},
    {seFPGA_Manual_Restart, 26},
    {seqivRefresheErr, 27},
    {seqivSetupErr, 28},
    {seqivBusyErr, 29},
    {seUnableSetup, 30},
    {seQIVTypeErr, 31},
    {seQIVReadErr, 32},
    {seNoFindCascade, 33},
    {seQIVCountErr, 34},
};

// Checks the numbers one by one. The message gives the position in the list, which is not the
// ordinal once the gap at 45 to 47 is passed: entry 45 is SendType_ReadBack, with ordinal 48.
TEST(SendTypeTest, OrdinalsAreFixed) {
    for (size_t i = 0; i < kSendTypes.size(); ++i) {
        EXPECT_EQ(kSendTypes[i].actual, kSendTypes[i].expected) << "entry " << i;
    }
}

// Ties IsSendType to the list above. A new request kind needs an enumerator, acceptance by
// IsSendType and a row in the list; if just one of the last two is done, this test fails.
TEST(SendTypeTest, GapsAreExactlyTheUnnamedOrdinals) {
    std::set<int> named;
    for (const auto& entry : kSendTypes)
        named.insert(entry.expected);
    // A set drops duplicates, so a number typed twice makes it smaller than the list. Without this
    // check such a slip could leave another ordinal out unnoticed.
    EXPECT_EQ(named.size(), kSendTypes.size());  // no ordinal listed twice
    // The range covers every value a byte can hold and one step beyond at both ends. -1 and 256
    // must be refused; cut to a byte, 256 would become 0 and pass as SendType_Txc_Version.
    for (int value = -1; value <= 256; ++value) {
        EXPECT_EQ(IsSendType(value), named.contains(value)) << value;
    }
}

// Same check as for the request kinds. Entry 20 in a message means the result numbered 21, because
// of the gap at 20.
TEST(SendResultTest, OrdinalsAreFixed) {
    for (size_t i = 0; i < kSendResults.size(); ++i) {
        EXPECT_EQ(kSendResults[i].actual, kSendResults[i].expected) << "entry " << i;
    }
}

// IsSendResult must refuse 20, which lies between two named results, as well as everything below 0
// and above 34. A plain comparison with the highest result would therefore not be enough.
TEST(SendResultTest, GapsAreExactlyTheUnnamedOrdinals) {
    std::set<int> named;
    for (const auto& entry : kSendResults)
        named.insert(entry.expected);
    // Guards against a number listed twice, which the set would swallow.
    EXPECT_EQ(named.size(), kSendResults.size());
    for (int value = -1; value <= 256; ++value) {
        EXPECT_EQ(IsSendResult(value), named.contains(value)) << value;
    }
}

// The enums stand one after another in the table, and the numbers start again at 0 with each of
// them. Positions in failure messages count through the whole table: entry 5 is ptNone, the first
// value of the second enum. Append a new enumerator to its own group with its explicit number.
TEST(SmallEnumsTest, OrdinalsAreFixed) {
    const std::vector<Ordinal> table = {
        {Type_Fcg, 0},
        {Type_MFcg, 1},
        {Type_RFcg, 2},
        {Type_QIV, 3},
        {Type_Other, 4},
        {ptNone, 0},
        {ptLow, 1},
        {ptNormal, 2},
        {MfcIO_None, 0},
        {MfcIO_Power, 1},
        {MfcIO_Fan, 2},
        {MfcIO_AirConditioner, 3},
        {Sensor_Temperature, 0},
        {Sensor_Humidity, 1},
        {Sensor_Smoke, 2},
        {Sensor_Light, 3},
        {Sync_Mode, 0},
        {Nic_Mode, 1},
        {QIV_Mode, 2},
        {Brightness_Manual, 0},
        {Brightness_Timer, 1},
        {Brightness_Auto, 2},
        {Serial_connect, 0},
        {Net_connect, 1},
        {WIFI_connect, 2},
        {Net_connect_AP, 0},
        {Net_connect_STA, 1},
        {Standard_Connect, 0},
        {Complex_Connect, 1},
        {RouteSeq_LeftToRight, 0},
        {RouteSeq_RightToLeft, 1},
        {RouteSeq_TopToBottom, 2},
        {RouteSeq_BottomToTop, 3},
        {Custom, 0},
        {R_B_Z, 1},
        {L_B_Z, 2},
        {R_T_Z, 3},
        {L_T_Z, 4},
        {R_B_N, 5},
        {R_T_N, 6},
        {L_B_N, 7},
        {L_T_N, 8},
        {R_L_ZF, 9},
        {L_R_ZF, 10},
        {Display_Video, 0},
        {Display_Recommended, 1},
        {Display_Text, 2},
        {Display_RefreshRate_HR, 0},
        {Display_Brightness_HR, 1},
        {Display_Gray_HR, 2},
        {Display_Balance_HR, 3},
        {Display_PWM_HR, 4},
        {BrightMode_Low, 0},
        {BrightMode_Normal, 1},
        {BrightMode_High, 2},
        {OEMin_Recommended, 0},
        {OEMin_Refresh, 1},
        {OEMin_Brightness, 2},
        {Gamma_Reduction, 0},
        {Gamma_Balanced, 1},
        {Quality_Soft, 0},
        {Quality_Enhanced, 1},
        {GammaType_Normal, 0},
        {GammaType_Advanced, 1},
        {GammaAd_Custom, 0},
        {GammaAd_PresetA, 1},
        {GammaAd_PresetB, 2},
        {GammaAd_PresetC, 3},
        {GammaAd_PresetD, 4},
        {Smoke_Status_Normal, 0},
        {Smoke_Status_Alarm, 1},
        {BRI_Type_None, 0},
        {BRI_Type_BH1750, 1},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].actual, table[i].expected) << "entry " << i;
    }
}

// The ordinal tests would still pass if one of these enums grew to the size of an int, since the
// values stay the same. The size is checked separately for that reason; one byte leaves room for
// ordinals up to 255.
TEST(SmallEnumsTest, StoredInOneByte) {
    EXPECT_EQ(sizeof(TSendType), 1u);
    EXPECT_EQ(sizeof(TSendResult), 1u);
    EXPECT_EQ(sizeof(Rxc_Sort), 1u);
    EXPECT_EQ(sizeof(TMfcIO_Type), 1u);
}

}  // namespace
}  // namespace kav::cfg
