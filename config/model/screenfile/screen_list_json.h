#pragma once
// The whole screen configuration as one JSON object: link settings, sending cards, screens,
// schedules and the video processors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/model/linksettings/link_settings.h"
#include "config/model/qiv/qiv.h"
#include "config/model/screen/tx.h"
#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/screen_list_env.h"

namespace kav::cfg {

// Windows adapter prefix of older files; removed wherever it occurs in a stored adapter.
inline constexpr std::string_view kAdapterPrefix = "\\Decive\\NPF_";

// A dotted IPv4 address: exactly three dots, accepted by the system's IPv4 parser.
bool IsDottedIPv4(const std::string& text);

// The device path of serial port `number` (1 = first of the sorted list); empty for 0 or a number
// past the list.
std::string SerialPortName(std::uint32_t number, const std::vector<std::string>& ports);

struct TSerialPortChoice {
    std::uint32_t number = 0;
    std::string name;  // device path
};
// Fits a stored port to the ports present: a stored device path that is present gives its number
// again; otherwise the number names the port, and a device path that is gone is kept so that the
// adapter is found when it is plugged in again.
TSerialPortChoice FitSerialPort(std::uint32_t number, const std::string& storedPath,
                                const std::vector<std::string>& ports);

struct TScreenListModel {
    std::unique_ptr<TTx> tx;
    std::unique_ptr<Tqiv> qiv;
    std::unique_ptr<kav::link::TCommunication> communication;
};

// New model objects filled from `object`, or the default configuration when it is null or not an
// object. Always reports 1.
int ReadScreenListJson(const ConfigJson* object, const TScreenListEnv& env, TScreenListModel& out);

// The configuration object of the three model objects. Always reports 1.
int BuildScreenListJson(ConfigJson& object, const TTx& tx, const Tqiv& qiv,
                        const kav::link::TCommunication& communication, const TScreenListEnv& env);

}  // namespace kav::cfg
