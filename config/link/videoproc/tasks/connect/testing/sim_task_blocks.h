/*
 * Lets the task code run in tests by sending real commands through ExchangeQIVCommand and decoding
 * the raw replies. SimTaskBlocks fills a TQIVTaskBlocks with lambdas; those that talk to a device
 * go through SimExchange, check the reply length and then pick out values with Le16. Catalog and
 * profile facts come from a settings object the test owns, which the blocks hold by reference. A
 * read whose exchange fails or whose reply has the wrong size returns false before it changes its
 * output record.
 */
#pragma once
// Task building blocks for tests: plain exchanges with the simulator that decode the replies of
// identification (0x82), parameter range (0xB0/0x36), crop (0xB0/0x33), EDID flash (0x72) and schedule
// (0x89) reads; the model's catalog facts and the current profile's facts are the test's own. No
// progress texts. Header only.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp::testing {

struct SimTaskBlocksSettings {
    // In order: found, type 21586, protocol 1 (172 parameters), no cascade, at most one device,
    // schedule enabled. A cascade test has to change both the flag and the maximum.
    TQIVModelFacts model{true, 21586, 1, false, 1, true};  // the one model of the catalog
    TQIVProfileFacts profile{1, true};
    // Bit 7 turns the check on and the low three bits select the function bit: 128 asks for bit 0,
    // 130 for bit 2, and a value with bit 7 clear allows setting for any function byte.
    std::uint16_t funCodeSetup = 128;  // setting needs function bit 0
};

// `ok` needs both a completed exchange and a zero status from the device; look at it before using
// the bytes. The data is copied out because the reply packet is local.
inline std::vector<std::uint8_t> SimExchange(TQIVCall& call, std::uint16_t address, std::uint8_t command,
                                             std::vector<std::uint8_t> data, bool& ok,
                                             std::uint16_t retries = 1) {
    call.packet.SetDst_addr(address);
    link::TPhy1Packet reply;
    std::uint8_t status = 0;
    TQIVExchangeOptions o;
    o.expectedSource = address;
    o.retries = retries;
    ok = ExchangeQIVCommand(call, command, data, reply, status, o) == cfg::seOK && status == 0;
    return {reply.Data().begin(), reply.Data().end()};
}

// Low byte first: 52 54 (hexadecimal) gives 0x5452, which is 21586. There is no range check, so
// the caller must have made sure that at + 1 lies inside the data.
inline std::uint16_t Le16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

// `settings` is read when a block runs, so a test may change it between runs.
inline TQIVTaskBlocks SimTaskBlocks(const SimTaskBlocksSettings& settings) {
    // The lambdas keep a reference to `settings`, so that object must outlive the returned blocks;
    // a temporary would leave them dangling.
    TQIVTaskBlocks b;
    b.identify = [&settings](TQIVCall& call, std::uint16_t address, const std::string&,
                             cfg::tag_QIVVersion& v, bool, std::uint16_t retries) {
        bool ok = false;
        const auto d = SimExchange(call, address, 0x82, {}, ok, retries);
        // The length check comes first because the code below reads up to index 6 directly.
        if (!ok || d.size() < 13) return false;
        v.QIV_Type = Le16(d, 3);
        v.Firmware_Function = d[6];
        v.Address = address;
        const std::uint16_t code = settings.funCodeSetup;
        v.Setup_Enable = (code & 0x80) == 0 || (v.Firmware_Function >> (code & 7) & 1) != 0;
        return true;
    };
    b.lookUpModel = [&settings](std::uint16_t type) {
        TQIVModelFacts facts = settings.model;
        // Another type keeps the remaining facts but is marked as not found, which leads the
        // connection task into its unknown-model failure.
        facts.found = settings.model.found && type == settings.model.type;
        return facts;
    };
    b.currentProfile = [&settings] { return settings.profile; };
    b.queryParameters = [](TQIVCall& call, std::uint16_t address, std::uint8_t first, std::uint8_t count,
                           cfg::tag_QIVParameters& out) {
        bool ok = false;
        const auto d = SimExchange(call, address, 0xB0, {0x36, first, count, 0}, ok);
        // Two leading bytes, then a number and a 16-bit value for each parameter: 172 parameters
        // need exactly 518 bytes. A shorter or longer reply is refused as a whole.
        if (!ok || d.size() != count * 3u + 2) return false;
        out.Para.clear();
        for (std::size_t at = 2; at + 3 <= d.size(); at += 3)
            out.Para.push_back({d[at], Le16(d, at + 1)});
        out.Paranum = static_cast<std::uint8_t>(out.Para.size());
        return true;
    };
    b.queryEdid = [](TQIVCall& call, std::uint16_t address, cfg::tag_QIVEDIDParas& out) {
        bool ok = false;
        // The first bytes are the flash address 0xAA000, low byte first, and 52 is the length of
        // 26 words. The reply has one byte in front, hence 53, and its first word must be AA AA.
        const auto d = SimExchange(call, address, 0x72, {0x00, 0xA0, 0x0A, 0, 52, 0, 0, 0}, ok);
        if (!ok || d.size() != 53 || d[1] != 0xAA || d[2] != 0xAA) return false;
        out.Para.clear();
        for (std::uint8_t k = 0; k < 25; ++k)
            out.Para.push_back({static_cast<std::uint8_t>(k + 1), Le16(d, 3 + 2 * k)});
        out.Paranum = 25;
        return true;
    };
    b.queryCrop = [](TQIVCall& call, std::uint16_t address, cfg::tag_QIVCropParas& out) {
        bool ok = false;
        const auto d = SimExchange(call, address, 0xB0, {0x33}, ok);
        if (!ok || d.size() < 2) return false;
        out.Crop.clear();
        // Each record takes 8 bytes from index 2 on, so an 18-byte reply holds two, numbered 0 and
        // 1. Its second pair of words is stored ahead of the first, and an incomplete record at
        // the end is ignored.
        for (std::size_t at = 2, k = 0; at + 8 <= d.size(); at += 8, ++k)
            out.Crop.push_back({static_cast<std::uint8_t>(k), Le16(d, at + 4), Le16(d, at + 6), Le16(d, at),
                                Le16(d, at + 2)});
        out.Cropnum = static_cast<std::uint8_t>(out.Crop.size());
        return true;
    };
    b.readSchedule = [](TQIVCall& call, std::uint16_t address, const std::string&,
                        cfg::tag_QIVSchedule& out) {
        bool ok = false;
        const auto d = SimExchange(call, address, 0x89, {}, ok);
        if (!ok || d.size() < 2) return false;
        out.Task_Count = d[1];
        out.Task_Data.clear();
        // Four-byte heads follow the count, each with one byte for the task, the data length and a
        // 16-bit offset. The loop also stops where the reply ends, even if the count promises
        // more.
        for (std::size_t j = 0; j < d[1] && 2 + 4 * j + 4 <= d.size(); ++j) {
            const std::size_t at = 2 + 4 * j;
            // The offset does not count the first reply byte, hence the added 1: with a single
            // task the head fills bytes 2 to 5, and offset 5 points to its data at byte 6.
            const std::size_t from = Le16(d, at + 2) + 1u;
            cfg::tag_QIVOneSchedule task{d[at], {}};
            // A task whose data would run past the reply stays in the list with empty data, so
            // later tasks keep their positions.
            if (from + d[at + 1] <= d.size())
                task.Data.assign(d.begin() + from, d.begin() + from + d[at + 1]);
            out.Task_Data.push_back(task);
        }
        return true;
    };
    return b;
}

}  // namespace kav::vp::testing
