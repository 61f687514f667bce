#pragma once
// Steps the write tasks share: reading values by index, stamping and reporting read-back blocks,
// the protocol-3 list write and the read-back tail.
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

inline constexpr std::uint8_t kQIVBlockCount12 = 172;
inline constexpr std::uint8_t kQIVBlockCount3 = 192;
inline constexpr std::uint8_t kQIVBlockCount0 = 69;

// The whole parameter block of a protocol: 69, 172 or 192 parameters from index 0.
std::uint8_t QIVBlockCount(std::uint16_t protocol);

// `count` parameters of device n from `first` (prefix "Query %s parameters").
bool ReadQIVValues(TQIVCall& call, std::uint8_t device, std::uint8_t first, std::uint8_t count,
                   cfg::tag_QIVParameters& out);
// The value of `index` in a read block; 0 when absent.
std::uint16_t QIVValueOf(const cfg::tag_QIVParameters& block, std::uint8_t index);
// Stamps the block with the model type and the device number and sends data report 12.
void ReportQIVBlock(TQIVCall& call, cfg::tag_QIVParameters& block, std::uint16_t type, std::uint8_t device);
// Reads the whole block of device n and, when read, reports it; true when read.
bool ReadBackQIVBlock(TQIVCall& call, std::uint16_t protocol, std::uint8_t device, std::uint16_t type);
// The parameter-list write with sub-command 0x31 and both flag bits set.
bool WriteQIVTriples(TQIVCall& call, std::uint8_t device, const std::string& prefix, const QIVBytes& list);

}  // namespace kav::vp
