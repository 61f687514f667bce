#pragma once
// Display parameters of a screen ("DPARA") and its driver-chip register settings ("Pwm_HR").
#include <cstdint>

#include "config/model/screen/screen.h"
#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/screen_list_env.h"

namespace kav::cfg {

// Appends the one "DPARA" object of `screen` to `array`; "Pwm_HR" holds the register object when
// the chip's catalog entry has "Pwm_Register" 1.
void BuildDParaJson(ConfigJson& array, const TScreen& screen, const TScreenListEnv& env);
// Reads the first element into the screen's display parameters and creates its register model
// from the chip catalog. A missing element leaves the defaults. Reports 1.
int ReadDParaJson(const ConfigJson& array, TScreen& screen, const TScreenListEnv& env);

// The register object of a model by its mode; an empty object for a mode without members.
ConfigJson BuildPwmRegistersJson(const TPersistent& model);
// Reads `object` into the model by its mode. Reports 1.
int ReadPwmRegistersJson(const ConfigJson& object, TPersistent& model);

}  // namespace kav::cfg
