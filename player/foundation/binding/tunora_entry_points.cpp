/*
 * Fills a table of typed function pointers from a loaded shared library and looks its entries up
 * by name. One list, ForEachExport, pairs every export name with its slot, and binding, look-up
 * and name listing all walk it, so the three agree on names and order. A new export needs a field
 * in the struct and a line in that list.
 */
#include "player/foundation/binding/tunora_entry_points.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace kav::foundation {
namespace {

// `f` is called with a different pointer type for nearly every slot, so callers pass generic
// lambdas. `Api` is deduced as const or non-const, which lets the const look-up share the list
// with the binder.
template <class Api, class F>
void ForEachExport(Api& api, F&& f) {
    f("SyncApp", api.SyncApp);
    f("InitResource", api.InitResource);
    f("Led_Config", api.Led_Config);
    f("QIV_Control", api.QIV_Control);
    f("Send_SwitchStatus", api.Send_SwitchStatus);
    f("Send_ScreenLock", api.Send_ScreenLock);
    f("Send_SearchController", api.Send_SearchController);
    f("GetTxcInfo", api.GetTxcInfo);
    f("GetScreen_Parameters_ModifyStatus", api.GetScreen_Parameters_ModifyStatus);
    f("SetScreen_Parameters_Flash", api.SetScreen_Parameters_Flash);
    f("Send_Nic_SearchController", api.Send_Nic_SearchController);
    f("Send_Txc_SearchController", api.Send_Txc_SearchController);
    f("SetTxcOutputOffset", api.SetTxcOutputOffset);
    f("Led_MFCMonitor", api.Led_MFCMonitor);
    f("CloseMFCMonitor", api.CloseMFCMonitor);
    f("Show_Temperature", api.Show_Temperature);
    f("Show_Humidity", api.Show_Humidity);
    f("Add_TimerSwitch", api.Add_TimerSwitch);
    f("Clear_TimerSwitch", api.Clear_TimerSwitch);
    f("Get_TimerSwitch_Count", api.Get_TimerSwitch_Count);
    f("Get_SelectTimerSwitch", api.Get_SelectTimerSwitch);
    f("Send_TimerSwitch", api.Send_TimerSwitch);
    f("Set_BrightMode", api.Set_BrightMode);
    f("Get_BrightMode", api.Get_BrightMode);
    f("Set_Manual_BrightLevel", api.Set_Manual_BrightLevel);
    f("Get_Manual_BrightLevel", api.Get_Manual_BrightLevel);
    f("Set_Auto_BrightLevels", api.Set_Auto_BrightLevels);
    f("Get_Auto_BrightLevels", api.Get_Auto_BrightLevels);
    f("Add_TimerBright", api.Add_TimerBright);
    f("Clear_TimerBright", api.Clear_TimerBright);
    f("Get_TimerBright_Count", api.Get_TimerBright_Count);
    f("Get_SelectTimerBright", api.Get_SelectTimerBright);
    f("Send_Brightness", api.Send_Brightness);
    f("Send_CurrentTime", api.Send_CurrentTime);
    f("Send_Current_BrightLevel", api.Send_Current_BrightLevel);
    f("Send_Current_BlackStatus", api.Send_Current_BlackStatus);
}

}  // namespace

// Walks the whole list without stopping early; the names are distinct, so at most one matches. An
// unknown name and a slot that is still null give the same result.
const void* TunoraEntryPoints::Find(std::string_view name) const {
    const void* found = nullptr;
    ForEachExport(*this, [&](std::string_view entry, auto slot) {
        if (entry == name) found = reinterpret_cast<const void*>(slot);
    });
    return found;
}

// The views point at string literals, so they stay valid after `probe` is gone.
std::vector<std::string_view> TunoraEntryPointNames() {
    std::vector<std::string_view> names;
    TunoraEntryPoints probe;
    ForEachExport(probe, [&](std::string_view entry, auto&) { names.push_back(entry); });
    return names;
}

TunoraEntryPoints BindTunoraEntryPoints(void* library) {
    TunoraEntryPoints api;
    if (library == nullptr) return api;
    ForEachExport(api, [&](std::string_view entry, auto& slot) {
        using Pointer = std::remove_reference_t<decltype(slot)>;
        // dlsym needs a terminated C string, which a string_view does not promise, hence the
        // temporary std::string. A symbol that is not found yields null, so callers must test a
        // slot before calling through it.
        slot = reinterpret_cast<Pointer>(::dlsym(library, std::string(entry).c_str()));
    });
    return api;
}

}  // namespace kav::foundation
