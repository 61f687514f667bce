#pragma once
// The plain records that the video-processor command layer fills from device replies and hands to
// the console: versions and firmware parts, parameter, EDID, crop and user-mode read-backs, schedules,
// the read-back request, and the entries of the source and mode tables.
#include <cstdint>
#include <string>
#include <vector>

namespace kav::cfg {

// One firmware part, or the identity of a device (command 0x82).
struct tag_QIVVersion {
    std::uint8_t Firmware_Status = 0;
    std::uint8_t QIV_Class = 0;
    std::uint16_t QIV_Type = 0;
    std::string Firmwaredatetime;
    std::uint8_t Hardware_Version = 0;
    std::string Firmware_Version;
    std::uint8_t Firmware_Location = 0;
    std::uint8_t Firmware_Function = 0;  // feature bits, tested by the catalog's function codes
    std::uint8_t Software_Version = 0;
    std::string QIV_Version;
    std::string Firmware_Date;
    std::uint8_t Reserved0 = 0;
    std::uint8_t Reserved1 = 0;
    std::uint16_t Address = 0;  // device address of the reply (the device number once reported)
    bool Cascade_Enable = false;
    bool Setup_Enable = false;  // parameters may be set

    bool operator==(const tag_QIVVersion&) const = default;
};

// The versions of one device: each firmware part with its failure flag, and the bar code.
struct tag_QIVFirmware {
    std::uint16_t Address_No = 0;
    tag_QIVVersion MCU_Version;
    bool MCU_Failed = false;
    tag_QIVVersion DSP1_Version;
    bool DSP1_Failed = false;
    tag_QIVVersion DSP2_Version;
    bool DSP2_Failed = false;
    tag_QIVVersion FPGA1_Version;
    bool FPGA1_Failed = false;
    tag_QIVVersion FPGA2_Version;
    bool FPGA2_Failed = false;
    tag_QIVVersion FPGA3_Version;
    bool FPGA3_Failed = false;
    tag_QIVVersion Txc1_Version;
    bool Txc1_Failed = false;
    tag_QIVVersion Txc2_Version;
    bool Txc2_Failed = false;
    std::string BarCode_Data;
    bool BarCode_Faild = false;

    bool operator==(const tag_QIVFirmware&) const = default;
};

// One (index, value) parameter pair.
struct tag_QIVonePara {
    std::uint8_t ord = 0;
    std::uint16_t data = 0;

    bool operator==(const tag_QIVonePara&) const = default;
};

struct tag_QIVSource {
    bool Sourcestatue = false;
    std::uint8_t Win1_Source = 0;
    std::uint8_t Win2_Source = 0;
    std::uint8_t Win3_Source = 0;
    std::uint8_t Win4_Source = 0;

    bool operator==(const tag_QIVSource&) const = default;
};

// A parameter block as read from one device.
struct tag_QIVParameters {
    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 0;
    bool bRefreshEnable = false;
    std::uint8_t Paranum = 0;
    std::vector<tag_QIVonePara> Para;
    tag_QIVSource Source;

    bool operator==(const tag_QIVParameters&) const = default;
};

// The parameters a user mode holds.
struct tag_UserParameters {
    std::uint16_t QIV_Type = 0;
    std::uint8_t Mode_Num = 0;
    bool Mode_Status = false;  // the mode holds parameters
    std::uint8_t Paranum = 0;
    std::vector<tag_QIVonePara> Para;

    bool operator==(const tag_UserParameters&) const = default;
};

struct tag_QIVEDIDParas {
    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 0;
    std::uint8_t Paranum = 0;
    std::vector<tag_QIVonePara> Para;

    bool operator==(const tag_QIVEDIDParas&) const = default;
};

// The crop rectangle of one input.
struct tag_QIVCropPara {
    std::uint8_t Source = 0;  // 0 DP1, 1 DP2, 2 HDMI1, 3 HDMI2, 4 DVI1, 5 DVI2, 6 VGA
    std::uint16_t Crop_W = 0;
    std::uint16_t Crop_H = 0;
    std::uint16_t Crop_X = 0;
    std::uint16_t Crop_Y = 0;

    bool operator==(const tag_QIVCropPara&) const = default;
};

struct tag_QIVCropParas {
    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 0;
    std::uint8_t Cropnum = 0;
    std::vector<tag_QIVCropPara> Crop;

    bool operator==(const tag_QIVCropParas&) const = default;
};

// One scheduled task as read: its number and its bytes (layout in qiv_schedule.h).
struct tag_QIVOneSchedule {
    std::uint8_t Number = 0;
    std::vector<std::uint8_t> Data;

    bool operator==(const tag_QIVOneSchedule&) const = default;
};

struct tag_QIVSchedule {
    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 0;
    std::uint8_t Task_Count = 0;
    std::vector<tag_QIVOneSchedule> Task_Data;

    bool operator==(const tag_QIVSchedule&) const = default;
};

// The settings of the device's own network port or MAC address (Network_cmd 0 MAC, 1 IP settings).
struct tag_Network_IPConfig {
    std::uint16_t Network_cmd = 0;
    std::string Network_SSID;
    std::string Network_IP;
    std::string Network_Subnet;
    std::string Network_Gateway;
    std::int32_t Network_Port = 0;
    std::string Network_MACAddr;

    bool operator==(const tag_Network_IPConfig&) const = default;
};

// A read-back request of the console.
struct tag_ReadBackStatus {
    bool Enable = false;
    std::uint16_t QIV_Type = 0;
    std::uint8_t Address_No = 0;
    bool CycleType = false;
    bool CheckSignEnable = false;
    std::uint16_t RetryCount = 0;
    std::uint16_t IntervalTime = 0;
    std::string MessageStr;
    bool ApplyAll = false;

    bool operator==(const tag_ReadBackStatus&) const = default;
};

// One entry of a source table.
struct tag_SourceType {
    std::string sourcename;
    std::uint16_t sourceImagenum = 0;  // icon number of the connector kind
    bool sourceEDID = false;           // the source has an EDID
    bool sourceCut = false;            // the source can be cropped

    bool operator==(const tag_SourceType&) const = default;
};

// Kinds of a mode-table entry.
enum TQIVModeKind : std::uint16_t { QIVMode_User = 0, QIVMode_Current = 1, QIVMode_Fixed = 2 };

// One entry of the mode table.
struct tag_ModeType {
    std::uint16_t Modetype = QIVMode_User;
    std::uint16_t ModeNum = 0;
    std::string Modename;
    std::string Modetypename;

    bool operator==(const tag_ModeType&) const = default;
};

}  // namespace kav::cfg
