/*
 * Builds the table of callables that the video-processor tasks run on, binding each entry to a
 * library command function or to the shared state. The lambdas put the arguments into the order
 * the command functions take and supply the constants a task does not choose, such as the EDID
 * flash address and the schedule command. The catalog and profile entries hold a reference to the
 * state and read it when called, so a catalog or profile set after the table was built still takes
 * effect.
 */
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"

#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/identify/qiv_identify.h"

namespace kav::vp {
namespace {

constexpr std::int64_t kDefaultModelType = 21586;
constexpr std::uint8_t kReadScheduleCommand = 0x89;
constexpr std::uint16_t kEdidWords = 26;
constexpr std::uint32_t kEdidFlashAddress = 0xAA000;

}  // namespace

TQIVModelFacts ReadQIVModelFacts(pugi::xml_node classList, std::uint16_t type) {
    TQIVModelFacts facts;
    const TQIVModelMatch match = FindQIVModelNode(classList, type);
    // A type without a catalog entry gives the default facts, with found still false; callers must
    // test it before using the rest.
    if (!match) return facts;
    facts.found = true;
    // Taken from the entry, not from the argument, so the two can differ: an entry without
    // attributes is found as 20562 and reports 21586.
    facts.type = static_cast<std::uint16_t>(QIVAttrInt(match.model, "QIV_Type", kDefaultModelType));
    facts.protocol = static_cast<std::uint16_t>(QIVAttrInt(match.model, "QIV_Protocol", 1));
    facts.cascadeEnable = QIVAttrBool(match.model, "Cascade_Enable", false);
    const std::int64_t maxNum = QIVAttrInt(match.model, "Cascade_MaxNum", 1);
    // Clamped before the cast, since -1 would otherwise turn into 4294967295 as an unsigned count.
    facts.cascadeMaxNum = maxNum < 0 ? 0 : static_cast<std::uint32_t>(maxNum);
    facts.enableSchedule = QIVAttrBool(match.model, "Enable_Schedule", false);
    return facts;
}

TQIVTaskBlocks QIVLibraryBlocks(const TQIVSharedState& state) {
    TQIVTaskBlocks blocks;
    blocks.identify = &IdentifyQIVDevice;
    blocks.queryParameters = [](TQIVCall& call, std::uint16_t address, std::uint8_t first, std::uint8_t count,
                                cfg::tag_QIVParameters& out) {
        return QueryQIVParameters(call, address, first, count, out);
    };
    blocks.queryEdid = [](TQIVCall& call, std::uint16_t address, cfg::tag_QIVEDIDParas& out) {
        return QueryQIVEdidFlash(call, out, kEdidWords, kEdidFlashAddress, address);
    };
    blocks.queryCrop = [](TQIVCall& call, std::uint16_t address, cfg::tag_QIVCropParas& out) {
        return QueryQIVCrop(call, address, out);
    };
    blocks.readSchedule = [](TQIVCall& call, std::uint16_t address, const std::string& prefix,
                             cfg::tag_QIVSchedule& out) {
        return ReadQIVSchedule(call, address, prefix, out, kReadScheduleCommand);
    };
    blocks.lookUpModel = [&state](std::uint16_t type) {
        return ReadQIVModelFacts(state.QIVCatalogClassList, type);
    };
    blocks.currentProfile = [&state] {
        const tag_QIVRange profile = state.Profile();
        return TQIVProfileFacts{profile.QIV_Protocol, profile.Enable_Schedule};
    };
    return blocks;
}

}  // namespace kav::vp
