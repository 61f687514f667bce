#pragma once
// The building blocks the connection and parameter reading tasks use: identification, the model's
// catalog facts, the current profile's facts, and the parameter, EDID, crop and schedule reads. The
// tasks are given them as one set, so that they run on the library's blocks and, in their tests, on
// blocks over the simulator. Each read sends its own progress and failure texts and leaves the
// exchange's result in the link.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// What the connection task reads of a model's catalog entry.
struct TQIVModelFacts {
    bool found = false;
    std::uint16_t type = 0;      // "QIV_Type"
    std::uint16_t protocol = 1;  // "QIV_Protocol"
    bool cascadeEnable = false;  // "Cascade_Enable"
    std::uint32_t cascadeMaxNum = 1;
    bool enableSchedule = false;  // "Enable_Schedule"
};

// What the parameter reading task takes from the current device profile.
struct TQIVProfileFacts {
    std::uint16_t protocol = 1;
    bool enableSchedule = false;
};

struct TQIVTaskBlocks {
    // Command 0x82 to `address`, with `retries` further attempts; `report`: the result texts.
    std::function<bool(TQIVCall& call, std::uint16_t address, const std::string& text,
                       cfg::tag_QIVVersion& version, bool report, std::uint16_t retries)>
        identify;
    // The catalog entry of a model type; `found` false when the model is not in the catalog.
    std::function<TQIVModelFacts(std::uint16_t type)> lookUpModel;
    std::function<TQIVProfileFacts()> currentProfile;
    // `count` parameters from index `first`.
    std::function<bool(TQIVCall& call, std::uint16_t address, std::uint8_t first, std::uint8_t count,
                       cfg::tag_QIVParameters& out)>
        queryParameters;
    // The EDID settings (26 words of flash at 0xAA000).
    std::function<bool(TQIVCall& call, std::uint16_t address, cfg::tag_QIVEDIDParas& out)> queryEdid;
    std::function<bool(TQIVCall& call, std::uint16_t address, cfg::tag_QIVCropParas& out)> queryCrop;
    // The schedule (command 0x89), shown with `prefix`.
    std::function<bool(TQIVCall& call, std::uint16_t address, const std::string& prefix,
                       cfg::tag_QIVSchedule& out)>
        readSchedule;
};

}  // namespace kav::vp
