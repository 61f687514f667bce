#pragma once
// The name tables of the video-processor layer. The texts are English; they pass through the
// translation lookup where they are shown.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/model/qiv/qiv_records.h"
#include "platform/win/gettext.h"

namespace kav::vp {

// Splicing (device) modes.
inline constexpr std::array<std::string_view, 4> QIVSpliceModeNames = {
    win::N_("Cross splicing"), win::N_("Vertical splicing"), win::N_("Horizontal splicing"),
    win::N_("Copy output")};

// Index = Task_RepeatCycle.
inline constexpr std::array<std::string_view, 4> QIVScheduleCycleNames = {"Single", "Per day", "Per week",
                                                                          "Per month"};

// Index = Task_Mode.
inline constexpr std::array<std::string_view, 3> QIVTaskModeNames = {"Mode switch", "Output control",
                                                                     "Source switch"};

// Index = ColorTemp_Type.
inline constexpr std::array<std::string_view, 4> QIVColorTempNames = {"Custom", "Warm", "Nature", "Cool"};

// The output and input resolution presets, numbered from 1 (ResoOut_Ord, ResoIn_DVI_Ord,
// ResoIn_HDMI_Ord hold these numbers); number 1 "Custom" takes the record's own values.
inline constexpr std::array<std::string_view, 17> QIVOutputResolutions = {"Custom",
                                                                          "800*600@60Hz",
                                                                          "1024*768@60Hz",
                                                                          "1280*1024@60Hz",
                                                                          "1366*768@60Hz",
                                                                          "1440*900@60Hz",
                                                                          "1600*1200@60Hz",
                                                                          "1920*1080@60Hz",
                                                                          "1920*1200@60Hz",
                                                                          "2048*1152@60Hz",
                                                                          "2304*1024@60Hz",
                                                                          "2560*816@60Hz",
                                                                          "3840*630@60Hz",
                                                                          "1080*1920@60Hz",
                                                                          "1200*1600@60Hz",
                                                                          "1536*1536@60Hz",
                                                                          "DVI"};

// The text of preset `number` (1..17); empty for any other number.
std::string_view QIVOutputResolutionText(std::int32_t number);

// User modes 1-8, the current mode, fixed modes 1-4, in this order.
std::span<const cfg::tag_ModeType> QIVModeTable();

}  // namespace kav::vp
