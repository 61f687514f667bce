#pragma once
// Which parameter index carries which field of the parameter record, per protocol generation, in
// both directions: storing a read-back (index, value) pair and taking the value to write.
#include <cstdint>
#include <optional>
#include <span>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/model/qiv/qiv_para.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// The register maps that work both ways. Generation 0 is read-back only (StoreQIVParaItemProto0).
enum class QIVRegisterMap : std::uint8_t {
    kGeneration12,  // protocols 1 and 2
    kGeneration3,
};

enum class QIVRegisterAccess : std::uint8_t { kReadWrite, kReadOnly, kWriteOnly };

// How a register's wire value relates to its field.
enum class QIVRegisterCoding : std::uint8_t {
    kWord,      // the 16-bit field as it is
    kSigned,    // a signed 16-bit field, its two's complement on the wire
    kFlag,      // Boolean: stored only for 0 or 1, written as 0 or 1
    kLowByte,   // stored as it is, written as the field's low byte
    kHotSpare,  // stored 255 -> 0 else v + 1; written 0 -> 255 else value - 1
    kOneShot,   // a command without a field: written as 1
};

struct QIVRegister {
    std::uint8_t index = 0;
    QIVRegisterAccess access = QIVRegisterAccess::kReadWrite;
    QIVRegisterCoding coding = QIVRegisterCoding::kWord;
    std::uint16_t cfg::TQIV_para::*word = nullptr;
    std::int16_t cfg::TQIV_para::*signedWord = nullptr;
    bool cfg::TQIV_para::*flag = nullptr;
};

// The map of a protocol generation (0..3); none for generation 0 and unknown ones.
std::optional<QIVRegisterMap> QIVRegisterMapFor(int protocol);
// The register of an index, or none when the index is not in the map.
const QIVRegister* FindQIVRegister(QIVRegisterMap map, std::uint8_t index);

// Stores a read-back pair into its field; false (nothing changed) when the index is not in the map,
// is write only, or a flag's value is neither 0 nor 1.
bool StoreQIVRegister(QIVRegisterMap map, std::uint8_t index, std::uint16_t value, cfg::TQIV_para& para);
// The wire value of an index taken from the record; none when the index is not in the map or is
// read only.
std::optional<std::uint16_t> QIVRegisterWriteValue(QIVRegisterMap map, std::uint8_t index,
                                                   const cfg::TQIV_para& para);

void StoreQIVParaItemProto0(std::uint8_t index, std::uint16_t value, cfg::TQIV_para& para);
void StoreQIVParaItemProto12(std::uint8_t index, std::uint16_t value, cfg::TQIV_para& para);
void StoreQIVParaItemProto3(std::uint8_t index, std::uint16_t value, cfg::TQIV_para& para);
// Append the triple of an index, its value taken from the record; nothing for an index not in the
// map or read only.
void AppendQIVParaItemProto12(std::uint8_t index, const cfg::TQIV_para& para, QIVBytes& list);
void AppendQIVParaItemProto3(std::uint8_t index, const cfg::TQIV_para& para, QIVBytes& list);
// Stores every pair by the generation's map (0, 1-2 or 3); other generations store nothing.
void StoreQIVParaItems(int protocol, std::span<const QIVParamPair> pairs, cfg::TQIV_para& para);

// EDID read-back of generations 1 and 2: block index 4-6 DP1, 7-9 DP2, 10-12 HDMI1, 13-15 HDMI2,
// 16-18 DVI1, 19-21 DVI2 (W, H, rate each); other indexes are ignored.
void StoreQIVEdidItem(std::uint8_t index, std::uint16_t value, cfg::TQIV_para& para);

// Sets the crop fields of the record's source; sources above 6 are ignored.
void StoreQIVCropItem(const cfg::tag_QIVCropPara& crop, cfg::TQIV_para& para);

}  // namespace kav::vp
