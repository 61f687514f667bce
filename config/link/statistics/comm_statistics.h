#pragma once
// Communication statistics: the sending devices and every receiving card count the frames they
// receive; counting is started and stopped through register 3, and the counters are read with
// command 0x85 into one 45-byte record per device or card, handed to the window with data kind 7.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/guard/link_messages.h"
#include "config/link/search/controller_lookup.h"

namespace kav::link {

inline constexpr uint8_t kCmdStatistics = 0x85;
inline constexpr uint32_t kStatisticsSettleMs = 2000;

using TStatisticsRecord = std::array<uint8_t, 45>;

// Offsets of the record.
enum TStatisticsOffset : std::size_t {
    StatKind = 0,         // 0 sending device, 1 receiving card
    StatId = 1,           // reply bytes 1-2
    StatSendCounter = 3,  // sending device: reply bytes 5-20 at 3, 7, 11, 15
    StatDevice = 19,      // receiving card: device, port and card numbers from 1 (16 bits each)
    StatPort = 21,
    StatCard = 23,
    StatCardCounter = 25,  // receiving card: reply bytes 5-20 at 25, 29, 33, 37
    StatLost = 41,         // receiving card: the device's counter minus the card's
};

// Pure record builders over the reply data (status byte first).
TStatisticsRecord SendDeviceStatistics(std::span<const uint8_t> reply);
TStatisticsRecord ReceivingCardStatistics(std::span<const uint8_t> reply);
// Sets the card's place and the difference of the counters (32 bits, wrapping).
void SetCardPlace(TStatisticsRecord& record, uint16_t device, uint16_t port, uint16_t card,
                  uint32_t sendCounter);
uint32_t RecordCounter(const TStatisticsRecord& record, std::size_t offset);

// The requests SendType_Comm_Statistics_Play, _Stop and SendType_ReadComm_Statistics.
bool StartCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text);
bool StopCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text);
bool ReadAllCommStatistics(TCommandCall& call, const TControllerLookup& catalog, const std::string& text);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
bool RunStartStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog);
bool RunStopStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog);
bool RunReadStatisticsRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
