#pragma once
// The small enumerations shared by the configuration model, the link, the windows and the
// video-processor layer. Each is stored in one byte and exchanged by its ordinal.
#include <cstdint>

namespace kav::cfg {

// Firmware file kind: sending card, multi-function card, receiving card, video processor, other.
enum TFirmwareType : uint8_t { Type_Fcg = 0, Type_MFcg = 1, Type_RFcg = 2, Type_QIV = 3, Type_Other = 4 };

// Priority of a request on the shared link; a normal request may interrupt a low-priority one.
enum TPriorityType : uint8_t { ptNone = 0, ptLow = 1, ptNormal = 2 };

// What a multi-function-card relay output drives.
enum TMfcIO_Type : uint8_t { MfcIO_None = 0, MfcIO_Power = 1, MfcIO_Fan = 2, MfcIO_AirConditioner = 3 };

// Multi-function-card sensor kind.
enum TSensor_Mode : uint8_t {
    Sensor_Temperature = 0,
    Sensor_Humidity = 1,
    Sensor_Smoke = 2,
    Sensor_Light = 3
};

// How the PC reaches the controllers: synchronous sending card on a serial port, receiving cards
// through a network card, or a video processor.
enum Tx_Mode : uint8_t { Sync_Mode = 0, Nic_Mode = 1, QIV_Mode = 2 };

// Brightness control: fixed level, timed table, light sensor.
enum TBrightness_Mode : uint8_t { Brightness_Manual = 0, Brightness_Timer = 1, Brightness_Auto = 2 };

// Link to the video processor.
enum QIV_Comm_Mode : uint8_t { Serial_connect = 0, Net_connect = 1, WIFI_connect = 2 };

// WiFi role of the video processor: access point or station.
enum Net_Mode : uint8_t { Net_connect_AP = 0, Net_connect_STA = 1 };

// Receiving-card cabling of a screen: a regular grid of cards, or complex.
enum Rxc_Connect : uint8_t { Standard_Connect = 0, Complex_Connect = 1 };

// Data route direction of a module.
enum RouteSeq_Mode : uint8_t {
    RouteSeq_LeftToRight = 0,
    RouteSeq_RightToLeft = 1,
    RouteSeq_TopToBottom = 2,
    RouteSeq_BottomToTop = 3,
};

// Cabling order of a screen's card grid: custom, or a fixed pattern named by start side (R right,
// L left), start edge (B bottom, T top) and run shape (Z, N, ZF).
enum Rxc_Sort : uint8_t {
    Custom = 0,
    R_B_Z = 1,
    L_B_Z = 2,
    R_T_Z = 3,
    L_T_Z = 4,
    R_B_N = 5,
    R_T_N = 6,
    L_B_N = 7,
    L_T_N = 8,
    R_L_ZF = 9,
    L_R_ZF = 10,
};

// Display mode of normal driver chips.
enum TRxc_DisplayMode : uint8_t { Display_Video = 0, Display_Recommended = 1, Display_Text = 2 };

// Priority of the high-refresh display.
enum TRxc_DisplayMode_HR : uint8_t {
    Display_RefreshRate_HR = 0,
    Display_Brightness_HR = 1,
    Display_Gray_HR = 2,
    Display_Balance_HR = 3,
    Display_PWM_HR = 4,
};

// High-refresh brightness mode.
enum TRxc_BrightMode_HR : uint8_t { BrightMode_Low = 0, BrightMode_Normal = 1, BrightMode_High = 2 };

// How the minimum OE width is chosen.
enum TRxc_OEMin_Mode : uint8_t { OEMin_Recommended = 0, OEMin_Refresh = 1, OEMin_Brightness = 2 };

enum TGamma_Mode : uint8_t { Gamma_Reduction = 0, Gamma_Balanced = 1 };

enum TGamma_Quality : uint8_t { Quality_Soft = 0, Quality_Enhanced = 1 };

enum TGamma_Type : uint8_t { GammaType_Normal = 0, GammaType_Advanced = 1 };

// Advanced gamma: a custom table or one of four presets.
enum TGamma_Ad_Type : uint8_t {
    GammaAd_Custom = 0,
    GammaAd_PresetA = 1,
    GammaAd_PresetB = 2,
    GammaAd_PresetC = 3,
    GammaAd_PresetD = 4,
};

enum TSmoke_Status : uint8_t { Smoke_Status_Normal = 0, Smoke_Status_Alarm = 1 };

// Light sensor fitted to a multi-function card.
enum TBRI_Type : uint8_t { BRI_Type_None = 0, BRI_Type_BH1750 = 1 };

}  // namespace kav::cfg
