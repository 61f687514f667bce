#pragma once
// Identification of a video processor (command 0x82): the model type, firmware identity and feature
// bits of the device at one address, and whether it accepts parameter setting.
#include <cstdint>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

inline constexpr std::uint8_t kQIVIdentifyCommand = 0x82;
// Reply data of command 0x82: the status byte and twelve bytes of identity.
inline constexpr std::size_t kQIVIdentifyReplySize = 13;

// How the version text of an identity is written.
enum class QIVVersionStyle : std::uint8_t {
    DateAndFunction,  // "V" + year, month, day and function byte in hex: V21031581
    Numbered,         // hardware.software.function and the full date: V01.05.81 2021-03-15
};

// Fills the identity fields of `version` from the reply data of command 0x82 (status byte first);
// `century` gives the first two digits of the year in the numbered style. False, with `version`
// unchanged, when the data is too short.
bool DecodeQIVIdentifyReply(std::span<const std::uint8_t> data, QIVVersionStyle style, int century,
                            cfg::tag_QIVVersion& version);

// Whether a device of model `qivType` that reported `firmwareFunction` accepts parameter setting:
// by the "FunCode_Setup" of its catalog entry, or of `current` when the model is not in the catalog.
bool QIVSetupAllowed(pugi::xml_node classList, const tag_QIVRange& current, std::uint16_t qivType,
                     std::uint8_t firmwareFunction);
// The same with the shared state's catalog and current profile.
bool QIVSetupAllowed(const TQIVSharedState& state, std::uint16_t qivType, std::uint8_t firmwareFunction);

// Identifies the device the request frame is addressed to, expecting the reply from `address`. Shows
// `text` (translated by the caller) + ", please wait ..." and, when `report` is set, the text with
// " successfully!" or " failed!". On success fills `version` (its Address is the frame's destination;
// Cascade_Enable is kept) and judges Setup_Enable with the shared state's catalog and, for a model
// outside it, the state's current profile. On failure `version` is unchanged and the link's result
// tells why. The signature is that of the task table's identify block.
bool IdentifyQIVDevice(TQIVCall& call, std::uint16_t address, const std::string& text,
                       cfg::tag_QIVVersion& version, bool report, std::uint16_t retries);
// The same with the numbered version text, for the version and firmware tasks.
bool IdentifyQIVDeviceDated(TQIVCall& call, std::uint16_t address, const std::string& text,
                            cfg::tag_QIVVersion& version, bool report, std::uint16_t retries);

}  // namespace kav::vp
