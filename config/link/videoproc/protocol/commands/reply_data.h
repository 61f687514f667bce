#pragma once
// The checks and decoders of video-processor replies: pure functions over a reply's data part,
// whose byte 0 is the device's status byte.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"

namespace kav::vp {

using QIVReply = std::span<const std::uint8_t>;

// A parameter range read: the reply must hold count x 3 + 2 bytes with byte 1 = sub and byte 2 =
// first; gives the bytes from byte 2 on.
std::optional<QIVBytes> CheckParameterRangeReply(QIVReply reply, std::uint8_t sub, std::uint8_t first,
                                                 std::uint8_t count);
// A sub-block read: when byte 1 equals sub, the bytes from byte 2 on; none otherwise.
std::optional<QIVBytes> CheckSubBlockReply(QIVReply reply, std::uint8_t sub);
// A mode block read: when bytes 1, 2, 3 are sub, mode and 1, the bytes from byte 4 on.
std::optional<QIVBytes> CheckModeBlockReply(QIVReply reply, std::uint8_t sub, std::uint8_t mode);

// The answer of a parameter-list write.
struct QIVListWriteReply {
    bool accepted = false;
    std::uint8_t statusByte = 0;
    std::vector<QIVParamPair> params;  // the triples after byte 1, when the reply carries any
};
// Accepted when the status byte is 0, byte 1 echoes sub (when present) and the bytes after it are
// whole triples.
QIVListWriteReply CheckParameterListReply(QIVReply reply, std::uint8_t sub);

// Crop read-back: 8-byte records X, Y, W, H, one per source in source order; a partial record at
// the end is dropped.
std::vector<cfg::tag_QIVCropPara> DecodeCropRecords(std::span<const std::uint8_t> bytes);

// Status query: byte 1 when the reply holds exactly two bytes, else 0.
std::uint16_t DecodeStatusValue(QIVReply reply);
// Flash read: the bytes from byte 1 when the reply holds length + 1 bytes.
std::optional<QIVBytes> CheckFlashReadReply(QIVReply reply, std::uint32_t length);

// EDID settings kept in flash: `words` 16-bit words whose first is the 0xAA 0xAA mark; gives the
// pairs (k + 1, word k + 1) for k = 0 .. words - 2.
std::optional<std::vector<QIVParamPair>> DecodeEdidFlash(std::span<const std::uint8_t> bytes,
                                                         std::uint16_t words);

// A user mode kept in flash (generation 0).
enum class QIVUserModeFlashResult : std::uint8_t { kEmpty, kHoldsParameters, kMalformed };
struct QIVUserModeFlash {
    QIVUserModeFlashResult result = QIVUserModeFlashResult::kEmpty;
    std::vector<QIVParamPair> params;  // (k, first two bytes of 4-byte record k)
};
QIVUserModeFlash DecodeUserModeFlash(std::span<const std::uint8_t> bytes);

// Schedule read-back: the task count at byte 1, then per task a 4-byte directory entry (number,
// length, 16-bit offset counted from byte 1).
struct QIVScheduleEntry {
    std::uint8_t number = 0;
    QIVBytes data;  // empty when the entry points beyond the reply
};
struct QIVScheduleReply {
    std::uint8_t taskCount = 0;
    std::vector<QIVScheduleEntry> tasks;
};
QIVScheduleReply DecodeScheduleReply(QIVReply reply);

// Bar code: byte 1 = 0x1F and bytes 2-3 = 16; the 16 bytes from byte 4 as text.
std::optional<std::string> DecodeBarCode(QIVReply reply);

// Version of one firmware part: byte 1 = 0x38, then year, month, day, software, hardware, function.
struct QIVPartVersion {
    std::uint8_t year = 0, month = 0, day = 0;
    std::uint8_t software = 0, hardware = 0, function = 0;
};
std::optional<QIVPartVersion> DecodePartVersion(QIVReply reply);
// "yy-mm-dd" of two-digit decimals.
std::string PartVersionDate(const QIVPartVersion& v);
// "V" + yymmdd.
std::string PartVersionShortText(const QIVPartVersion& v);
// "V" + hh.ss.FF + " " + the first two digits of the PC's year + the date.
std::string PartVersionDatedText(const QIVPartVersion& v, int pcYear);

// The extended command's answer: error 0 and the payload, or the error code.
enum class QIVExtendedError : std::uint8_t { kNone = 0, kRefused = 1, kWordMismatch = 2, kByteMismatch = 3 };
struct QIVExtendedReply {
    QIVExtendedError error = QIVExtendedError::kNone;
    QIVBytes bytes;
};
// For an accepted exchange; a reply too short for its header counts as refused, and a payload
// length beyond the reply is cut to what arrived.
QIVExtendedReply DecodeExtendedReply(QIVReply reply, std::uint16_t word, std::uint8_t b4);

}  // namespace kav::vp
