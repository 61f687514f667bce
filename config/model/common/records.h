#pragma once
// Plain records and array types shared by the configuration model, the link, the worker thread and
// the windows. Texts are UTF-8 std::string; "ANSI" texts are 8-bit std::string; date-times are the
// floating day count since 1899-12-30 (fraction = time of day).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/model/common/enums.h"

namespace kav::cfg {

using TDateTime = double;

using TCardinalArray = std::vector<uint32_t>;
using TAnsiCharArray = std::vector<uint8_t>;  // raw frame and file bytes
using TAnsiCharArrays = std::vector<TAnsiCharArray>;
using TByteArray = std::vector<uint8_t>;
using TWordArray = std::vector<uint16_t>;
using TWordTwoArray = std::vector<TWordArray>;
using TWordThrdArray = std::vector<TWordTwoArray>;
using TStringArray = std::vector<std::string>;

// The library's own settings.
struct tag_SysParameter {
    int32_t nLanguageID = 0;  // index into LanguageCodes
    std::string szDefFont;
    int32_t nColorID = 0;
};

// Scan-table records.
struct tag_ScanRowRange {
    uint32_t nRow = 0;
    uint32_t nRowOrd = 0;
    bool bCycle = false;
    uint32_t nRowBegin = 0;
    uint32_t nRowEnd = 0;
};

struct tag_ScanRowOrd {
    uint32_t nRowOrd = 0;
    uint32_t nScanOrd = 0;
};

struct tag_InvalidScanPos {
    uint16_t nRealScanPos = 0;
};

struct tag_ScanPos {
    uint16_t nScanPos = 0;
    uint16_t nRealScanPos = 0;
};

struct tag_ScanTableRow {
    uint8_t abcde = 0;  // row address lines
    uint8_t bit = 0;
    uint8_t oe = 0;
};

struct tag_ConnectionLine {
    int32_t nOrd = 0;  // order number
    int32_t nRow = 0;  // grid row
    int32_t nCol = 0;  // grid column
};

// One RGB order option: the source channel (0-2) of each colour.
struct tag_RGBMux {
    uint32_t Red_Mux = 0;
    uint32_t Green_Mux = 0;
    uint32_t Blue_Mux = 0;
    std::string Caption;
};

// One sending-card port found by the controller search.
struct tag_PortCardInfo {
    uint16_t TxcOrd = 0;
    uint16_t PortOrd = 0;
    uint16_t StartAddr = 0;  // address of the first card on the port
    bool CardExists = false;
    uint16_t RxcCount = 0;
    uint16_t MfcCount = 0;
};

// One sending card or video processor found by the controller search.
struct tag_TxcInfo {
    uint16_t Addr = 0;
    uint16_t Control_Type = 0;  // controller type code
    uint8_t QIV_Addr = 0;
    uint16_t QIV_Type = 0;
    bool QIV_Cascade = false;
    int32_t VSM_Support = 0;
    uint8_t Version_Sub = 0;  // low four bits select the card's maximum pixel clock
    uint8_t Firmware_Location = 0;
    uint32_t DVI_W_Input = 0;
    uint32_t DVI_H_Input = 0;
    uint32_t DVI_FrameTime_Input = 0;
    TDateTime cur_DateTime = 0;  // controller clock
    std::string MCU_Version;
    bool FindedRxc = false;
    bool FindedMfc = false;
    std::vector<tag_PortCardInfo> ary_tagPortCardInfo;
};

// One network adapter usable for raw Ethernet.
struct tag_AdapterInfo {
    std::string AdapterID;    // the adapter's packet-capture device name
    std::string AdapterName;  // the name the user sees
};

// Progress and result report sent to a window with message 1124 (its address travels in the second
// message parameter; when bReadData is true the first parameter points to data read back).
struct tag_SendStatus {
    uint32_t nPercentValue = 0;
    bool bShowProgress = false;
    bool bMessageExist = false;
    std::string szMessagestr;
    bool bPercentEnable = false;
    std::string szPercentstr;
    uint32_t nController_Addr = 0;
    bool bReadData = false;
    bool bShowString = false;
};

// A controller's version reply.
struct tag_ReadVersion {
    uint8_t Firmware_Status = 0;
    uint8_t Controller_Class = 0;
    uint16_t Controller_Type = 0;
    uint8_t VSM_Support = 0;
    uint8_t Protocol_Series = 0;
    uint8_t Function_Series = 0;
    uint8_t SupportROM = 0;
    uint8_t Lattice_ECP5U = 0;
    uint8_t Hardware_Version = 0;
    std::string Firmware_Version;
    uint8_t Version_Byte0_Bit0 = 0;
    uint8_t Version_Byte0_Bit1 = 0;
    uint8_t Version_Sub = 0;
    uint8_t Firmware_Location = 0;
    uint8_t Chip_Type = 0;
    uint16_t Address = 0;
    uint16_t Txc_Locationnum = 0;
    uint16_t Port_Locationnum = 0;
    uint16_t Rxc_Locationnum = 0;
    uint16_t Function_Code = 0;
    uint8_t Mcu_Ver = 0;
    TDateTime cur_DateTime = 0;
    std::string MCU_Version;
    uint32_t MCU_VersionOrd = 0;
    uint8_t Flash_Protection = 0;
    uint32_t DVI_W_Input = 0;
    uint32_t DVI_H_Input = 0;
    uint32_t DVI_FrameTime_Input = 0;
    uint8_t RouteSeq = 0;
    uint8_t Link_Frm_Config = 0;
    uint8_t cur_BrightLevel = 0;
    uint8_t cur_SwitchStatus = 0;
};

struct tag_BootVersion {
    uint8_t Sec_flag = 0;
    TAnsiCharArray Boot_Version;
    uint8_t App_num = 0;
    uint16_t Controller_Type = 0;
    uint8_t PCB_Version = 0;
    TAnsiCharArray Reserve;
    bool Checked = false;
};

// ".fcg" sending-card firmware.
struct tag_FcgInfo {
    uint16_t Fcg_controllertype = 0;
    std::string Fcg_Version;
    uint8_t Fcg_Location = 0;
    uint16_t Fcg_functioncode = 0;
    bool Fcg_highrefresh = false;
    uint32_t Fcg_Length = 0;
    TAnsiCharArray Fcg_Data;
    bool Fcg_Enable = false;
};

// ".acg" firmware package; one entry per part in the four parallel arrays.
struct tag_AcgInfo {
    uint8_t Acg_Filetype = 0;
    uint8_t Acg_FileVersion = 0;
    uint16_t Acg_controllertype = 0;
    uint8_t Acg_controllerclass = 0;
    std::string Acg_Version;
    uint8_t Acg_FirmwareLocation = 0;
    uint16_t Acg_FunctionCode = 0;
    uint16_t Acg_f_Count = 0;
    std::vector<uint8_t> Acg_f_type;
    std::vector<uint32_t> Acg_f_Len;
    std::vector<uint32_t> Acg_f_Destination;
    TAnsiCharArrays Acg_f_data;
};

// ".rfcg" receiving-card firmware.
struct tag_RFCGInfo {
    uint16_t Fcg_controllertype = 0;
    std::string fcg_filename;
    std::string Fcg_Version;
    uint8_t Fcg_Location = 0;
    std::string Fcg_highrefresh;
    uint16_t Fcg_functioncode = 0;
    uint8_t fcg_direction = 0;
    uint32_t Fcg_Length = 0;
    TAnsiCharArray Fcg_Data;
};

struct tag_FirmwareInfo {
    uint32_t Firmware_Type = 0;
    uint32_t Firmware_Location = 0;
    uint32_t Function_Code = 0;
    uint32_t Firmware_Address = 0;
    std::string Firmware_Version;
    uint32_t Reserved = 0;
};

struct tag_RxcROMInfo {
    uint32_t Function_Code = 0;
    std::string MCU_Version;
    uint32_t MCU_VersionOrd = 0;
    uint8_t RouteSeq = 0;
    uint8_t Link_Frm_Config = 0;
};

// The multi-function-card settings kept in "SysSetup.ini".
struct tag_MfcConfig {
    uint8_t TP_Type = 0;  // temperature sensor type code
    uint16_t TP_Inner_Fan_Value0 = 0;
    uint16_t TP_Inner_Fan_Value1 = 0;
    uint16_t TP_Inner_Air_Value0 = 0;
    uint16_t TP_Inner_Air_Value1 = 0;
    uint8_t TP_Unit = 0;   // temperature unit code
    uint8_t HUM_Type = 0;  // humidity sensor type code
    bool SM_Enabled = false;
    TMfcIO_Type SM_Alarm_Power = MfcIO_None;  // output switched on smoke alarm
    bool No_Signal_Check = false;
    uint16_t No_Signal_Time = 0;
    bool BRI_Enabled = false;
    TBRI_Type BRI_TYPE = BRI_Type_None;
    bool BRI_Auto = false;
    uint16_t BRI_Value0 = 0;
    uint16_t BRI_Value1 = 0;
    uint16_t BRI_Value2 = 0;
    uint16_t BRI_Value3 = 0;
    uint16_t BRI_Value4 = 0;
    uint16_t BRI_Value5 = 0;
    uint16_t BRI_Value6 = 0;
    uint16_t BRI_Value7 = 0;
    uint16_t BRI_Value8 = 0;
    uint16_t BRI_Value9 = 0;
    uint16_t BRI_Value10 = 0;
    uint16_t BRI_Value11 = 0;
    uint16_t BRI_Value12 = 0;
    uint16_t BRI_Value13 = 0;
    uint16_t BRI_Value14 = 0;
    uint16_t BRI_Value15 = 0;
    bool Mfc_IO1_Enabled = false;
    TMfcIO_Type Mfc_IO1_Status = MfcIO_None;
    bool Mfc_IO2_Enabled = false;
    TMfcIO_Type Mfc_IO2_Status = MfcIO_None;
    bool Mfc_IO3_Enabled = false;
    TMfcIO_Type Mfc_IO3_Status = MfcIO_None;
    bool Mfc_IO4_Enabled = false;
    TMfcIO_Type Mfc_IO4_Status = MfcIO_None;
    bool Mfc_IO5_Enabled = false;
    TMfcIO_Type Mfc_IO5_Status = MfcIO_None;
    bool Mfc_IO6_Enabled = false;
    TMfcIO_Type Mfc_IO6_Status = MfcIO_None;
    bool Mfc_IO7_Enabled = false;
    TMfcIO_Type Mfc_IO7_Status = MfcIO_None;
    bool Mfc_IO8_Enabled = false;
    TMfcIO_Type Mfc_IO8_Status = MfcIO_None;
    bool Mfc_IO_PowOnSet = false;
    uint32_t Mfc_IO_DelayTime = 0;
    uint32_t Mfc_IO_Status = 0;  // output states as a bit set
    bool Mfc_IO_Custom = false;
    uint16_t AUDIO_MCLK = 0;
    uint16_t AUDIO_FPS = 0;

    bool operator==(const tag_MfcConfig&) const = default;
};

// One route option of a module.
struct tag_RouteSeq_Info {
    RouteSeq_Mode Mode_Num = RouteSeq_LeftToRight;
    std::string Mode_Name;
};

using TArray_tag_ScanTableRow = std::vector<tag_ScanTableRow>;
using TCol_tag_ScanPos = std::vector<tag_ScanPos>;
using TRowCol_tag_ScanPos = std::vector<TCol_tag_ScanPos>;
using TArray_tag_TxcInfo = std::vector<tag_TxcInfo>;
using Ttag_adapterInfos = std::vector<tag_AdapterInfo>;
using TArray_tag_FirmwareInfo = std::vector<tag_FirmwareInfo>;

using TGAM_TABLE = std::array<uint16_t, 256>;        // one custom gamma table
using TTeam_DATA_OFFSET = std::array<uint16_t, 32>;  // per-group data offsets of a receiving card
using TDATA_OFFSET = std::array<uint16_t, 1024>;     // per-column data offsets of a receiving card

// Card grids hold references to receiving cards owned by their screen, never owners.
class TRxc;
using TCol_Rxc = std::vector<TRxc*>;
using TRowCol_Rxc = std::vector<TCol_Rxc>;

}  // namespace kav::cfg
