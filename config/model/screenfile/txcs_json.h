#pragma once
// Sending cards ("Txcs") and the two daily schedules ("TimerSwitchs", "TimerBrights") of the screen
// configuration file.
#include "config/model/screen/tx.h"
#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/screen_list_env.h"

namespace kav::cfg {

void BuildTxcsJson(ConfigJson& array, const TTx& tx);
void BuildTimerSwitchsJson(ConfigJson& array, const TTx& tx);
void BuildTimerBrightsJson(ConfigJson& array, const TTx& tx);

// Replaces the sending cards; each is completed from the controller catalog and its EDID clock.
// In Nic_Mode the first card's frame rate goes to env.frameRate.
int ReadTxcsJson(const ConfigJson& array, TTx& tx, const TScreenListEnv& env);
int ReadTimerSwitchsJson(const ConfigJson& array, TTx& tx);
int ReadTimerBrightsJson(const ConfigJson& array, TTx& tx);

}  // namespace kav::cfg
