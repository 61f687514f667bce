#pragma once
// Screens ("Screens") of the screen configuration file with their receiving cards, doors, channel
// mapping, data-offset tables and sending-card areas.
#include "config/model/screen/tx.h"
#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/screen_list_env.h"

namespace kav::cfg {

void BuildScreensJson(ConfigJson& array, const TTx& tx, const TScreenListEnv& env);
void BuildRxcsJson(ConfigJson& array, const TScreen& screen);
void BuildTxcInfosJson(ConfigJson& array, const TScreen& screen);

// Appends one screen per element; the sending cards must be read first. Reports 1.
int ReadScreensJson(const ConfigJson& array, TTx& tx, const TScreenListEnv& env);
int ReadRxcsJson(const ConfigJson& array, TScreen& screen, const TTx& tx);
int ReadTxcInfosJson(const ConfigJson& array, TScreen& screen);

}  // namespace kav::cfg
