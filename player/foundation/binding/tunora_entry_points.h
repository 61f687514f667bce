#pragma once
// The configuration library's exports as the player binds them: null until bound, and null for an
// export the library does not have.
#include <string_view>
#include <vector>

#include "config/api/include/tunora.h"

namespace kav::foundation {

struct TunoraEntryPoints {
    decltype(&::SyncApp) SyncApp = nullptr;
    decltype(&::InitResource) InitResource = nullptr;
    decltype(&::Led_Config) Led_Config = nullptr;
    decltype(&::QIV_Control) QIV_Control = nullptr;
    decltype(&::Send_SwitchStatus) Send_SwitchStatus = nullptr;
    decltype(&::Send_ScreenLock) Send_ScreenLock = nullptr;
    decltype(&::Send_SearchController) Send_SearchController = nullptr;
    decltype(&::GetTxcInfo) GetTxcInfo = nullptr;
    decltype(&::GetScreen_Parameters_ModifyStatus) GetScreen_Parameters_ModifyStatus = nullptr;
    decltype(&::SetScreen_Parameters_Flash) SetScreen_Parameters_Flash = nullptr;
    decltype(&::Send_Nic_SearchController) Send_Nic_SearchController = nullptr;
    decltype(&::Send_Txc_SearchController) Send_Txc_SearchController = nullptr;
    decltype(&::SetTxcOutputOffset) SetTxcOutputOffset = nullptr;
    decltype(&::Led_MFCMonitor) Led_MFCMonitor = nullptr;
    decltype(&::CloseMFCMonitor) CloseMFCMonitor = nullptr;
    decltype(&::Show_Temperature) Show_Temperature = nullptr;
    decltype(&::Show_Humidity) Show_Humidity = nullptr;
    decltype(&::Add_TimerSwitch) Add_TimerSwitch = nullptr;
    decltype(&::Clear_TimerSwitch) Clear_TimerSwitch = nullptr;
    decltype(&::Get_TimerSwitch_Count) Get_TimerSwitch_Count = nullptr;
    decltype(&::Get_SelectTimerSwitch) Get_SelectTimerSwitch = nullptr;
    decltype(&::Send_TimerSwitch) Send_TimerSwitch = nullptr;
    decltype(&::Set_BrightMode) Set_BrightMode = nullptr;
    decltype(&::Get_BrightMode) Get_BrightMode = nullptr;
    decltype(&::Set_Manual_BrightLevel) Set_Manual_BrightLevel = nullptr;
    decltype(&::Get_Manual_BrightLevel) Get_Manual_BrightLevel = nullptr;
    decltype(&::Set_Auto_BrightLevels) Set_Auto_BrightLevels = nullptr;
    decltype(&::Get_Auto_BrightLevels) Get_Auto_BrightLevels = nullptr;
    decltype(&::Add_TimerBright) Add_TimerBright = nullptr;
    decltype(&::Clear_TimerBright) Clear_TimerBright = nullptr;
    decltype(&::Get_TimerBright_Count) Get_TimerBright_Count = nullptr;
    decltype(&::Get_SelectTimerBright) Get_SelectTimerBright = nullptr;
    decltype(&::Send_Brightness) Send_Brightness = nullptr;
    decltype(&::Send_CurrentTime) Send_CurrentTime = nullptr;
    decltype(&::Send_Current_BrightLevel) Send_Current_BrightLevel = nullptr;
    decltype(&::Send_Current_BlackStatus) Send_Current_BlackStatus = nullptr;

    // The bound address of an export by name; null when unbound or not one of the 36.
    const void* Find(std::string_view name) const;
};

// The 36 export names, in binding order.
std::vector<std::string_view> TunoraEntryPointNames();

// Binds every export of the loaded library `library` (a dlopen handle).
TunoraEntryPoints BindTunoraEntryPoints(void* library);

}  // namespace kav::foundation
