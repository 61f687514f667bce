/*
 * Checks raw reply bytes against what was asked and turns them into values, lists or text. The
 * check functions compare the echoed bytes or the length, then hand back the remaining payload as
 * an owned copy. The decoders read fixed positions or step through fixed-size records, testing the
 * size before they read. A refusal shows as an empty optional, or as a flag, result or error code
 * in the returned struct. Only the list-write check and the extended decoder test the status in
 * byte 0; the others skip it. No state is kept between calls.
 */
#include "config/link/videoproc/protocol/commands/reply_data.h"

#include <algorithm>
#include <cstdio>

namespace kav::vp {

namespace {

// Copies the tail, so the result does not depend on the reply's buffer. An offset at or past the
// end gives an empty vector, since an iterator beyond the end must not be formed.
QIVBytes From(QIVReply reply, std::size_t at) {
    if (at >= reply.size()) return {};
    return QIVBytes(reply.begin() + static_cast<std::ptrdiff_t>(at), reply.end());
}

// Pads but does not cut: 7 gives "07", 123 gives "123".
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string TwoHex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

}  // namespace

std::optional<QIVBytes> CheckParameterRangeReply(QIVReply reply, std::uint8_t sub, std::uint8_t first,
                                                 std::uint8_t count) {
    // For count 2 this asks for 2 x 3 + 2 = 8 bytes: status, sub and two triples. The result keeps
    // the first index byte, so it begins on a triple boundary.
    if (reply.size() != static_cast<std::size_t>(count) * 3 + 2) return std::nullopt;
    // With count 0 the reply has no byte 2 to echo the first index.
    if (reply.size() < 3 || reply[1] != sub || reply[2] != first) return std::nullopt;
    return From(reply, 2);
}

std::optional<QIVBytes> CheckSubBlockReply(QIVReply reply, std::uint8_t sub) {
    if (reply.size() < 2 || reply[1] != sub) return std::nullopt;
    return From(reply, 2);
}

std::optional<QIVBytes> CheckModeBlockReply(QIVReply reply, std::uint8_t sub, std::uint8_t mode) {
    if (reply.size() < 4 || reply[1] != sub || reply[2] != mode || reply[3] != 1) return std::nullopt;
    return From(reply, 4);
}

// The status is stored before any test, so a refused write still reports its code. Status 0 with
// accepted false means a wrong echo or broken triples. An empty reply counts as status 0, and a
// reply of one or two bytes can be accepted with no params.
QIVListWriteReply CheckParameterListReply(QIVReply reply, std::uint8_t sub) {
    QIVListWriteReply out;
    out.statusByte = reply.empty() ? 0 : reply[0];
    if (out.statusByte != 0) return out;
    if (reply.size() >= 2 && reply[1] != sub) return out;
    if (reply.size() > 2) {
        auto pairs = DecodeParamTriples(reply.subspan(2));
        if (!pairs) return out;
        out.params = std::move(*pairs);
    }
    out.accepted = true;
    return out;
}

std::vector<cfg::tag_QIVCropPara> DecodeCropRecords(std::span<const std::uint8_t> bytes) {
    std::vector<cfg::tag_QIVCropPara> crops;
    // Steps only over whole records: 20 bytes give records at 0 and 8, and the last 4 bytes are
    // left out.
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        cfg::tag_QIVCropPara c;
        // The records carry no source number; their position supplies it, from 0.
        c.Source = static_cast<std::uint8_t>(crops.size());
        c.Crop_X = ReadLe16(bytes, at);
        c.Crop_Y = ReadLe16(bytes, at + 2);
        c.Crop_W = ReadLe16(bytes, at + 4);
        c.Crop_H = ReadLe16(bytes, at + 6);
        crops.push_back(c);
    }
    return crops;
}

// A result of 0 can be the device's value or a reply of another length; the caller cannot tell
// them apart.
std::uint16_t DecodeStatusValue(QIVReply reply) {
    return reply.size() == 2 ? reply[1] : 0;
}

std::optional<QIVBytes> CheckFlashReadReply(QIVReply reply, std::uint32_t length) {
    if (reply.size() != static_cast<std::size_t>(length) + 1) return std::nullopt;
    return From(reply, 1);
}

std::optional<std::vector<QIVParamPair>> DecodeEdidFlash(std::span<const std::uint8_t> bytes,
                                                         std::uint16_t words) {
    // This size test covers every word read below. With words = 1 there is only the mark, and the
    // list comes back empty.
    if (words < 1 || bytes.size() < static_cast<std::size_t>(words) * 2) return std::nullopt;
    if (bytes[0] != 0xAA || bytes[1] != 0xAA) return std::nullopt;
    std::vector<QIVParamPair> pairs;
    // With words = 4 the pairs are 1 from bytes 2-3, 2 from bytes 4-5 and 3 from bytes 6-7.
    for (std::uint16_t k = 0; k + 1 < words; ++k) {
        pairs.push_back(
            {static_cast<std::uint8_t>(k + 1), ReadLe16(bytes, 2 + 2 * static_cast<std::size_t>(k))});
    }
    return pairs;
}

QIVUserModeFlash DecodeUserModeFlash(std::span<const std::uint8_t> bytes) {
    QIVUserModeFlash out;
    // Without the mark the default result kEmpty stands, so an unmarked block is not an error.
    if (bytes.empty() || bytes[0] != 0xAA) return out;
    const auto records = bytes.subspan(1);
    if (records.size() % 4 != 0) {
        out.result = QIVUserModeFlashResult::kMalformed;
        return out;
    }
    for (std::size_t at = 0; at < records.size(); at += 4) {
        // Bytes 2 and 3 of each record are not used; the record's position gives the index.
        out.params.push_back({static_cast<std::uint8_t>(at / 4), ReadLe16(records, at)});
    }
    out.result = QIVUserModeFlashResult::kHoldsParameters;
    return out;
}

QIVScheduleReply DecodeScheduleReply(QIVReply reply) {
    QIVScheduleReply out;
    if (reply.size() < 2) return out;
    out.taskCount = reply[1];
    for (std::size_t j = 0; j < out.taskCount; ++j) {
        const std::size_t dir = 2 + 4 * j;
        // A directory cut short ends the loop, so tasks can hold fewer entries than taskCount
        // says.
        if (dir + 4 > reply.size()) break;
        QIVScheduleEntry entry;
        entry.number = reply[dir];
        const std::size_t length = reply[dir + 1];
        // The offset counts from byte 1, hence the + 1. With two tasks the directory fills bytes 2
        // to 9, so data right behind it has offset 9 and starts at byte 10.
        const std::size_t start = static_cast<std::size_t>(ReadLe16(reply, dir + 2)) + 1;
        if (start + length <= reply.size()) {
            entry.data.assign(reply.begin() + static_cast<std::ptrdiff_t>(start),
                              reply.begin() + static_cast<std::ptrdiff_t>(start + length));
        }
        out.tasks.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::string> DecodeBarCode(QIVReply reply) {
    // 20 bytes are the 4-byte header and the 16 characters; further bytes are ignored.
    if (reply.size() < 20 || reply[1] != 0x1F || ReadLe16(reply, 2) != 16) return std::nullopt;
    return std::string(reply.begin() + 4, reply.begin() + 20);
}

std::optional<QIVPartVersion> DecodePartVersion(QIVReply reply) {
    if (reply.size() < 8 || reply[1] != 0x38) return std::nullopt;
    return QIVPartVersion{reply[2], reply[3], reply[4], reply[5], reply[6], reply[7]};
}

std::string PartVersionDate(const QIVPartVersion& v) {
    return TwoDigits(v.year) + "-" + TwoDigits(v.month) + "-" + TwoDigits(v.day);
}

std::string PartVersionShortText(const QIVPartVersion& v) {
    return "V" + TwoDigits(v.year) + TwoDigits(v.month) + TwoDigits(v.day);
}

std::string PartVersionDatedText(const QIVPartVersion& v, int pcYear) {
    // Hardware 1, software 2, function 0x1A, date 24, 5, 3 and pcYear 2024 give "V01.02.1A
    // 2024-05-03". Only the century comes from the PC.
    return "V" + TwoDigits(v.hardware) + "." + TwoDigits(v.software) + "." + TwoHex(v.function) + " " +
           TwoDigits((pcYear / 100) % 100) + PartVersionDate(v);
}

QIVExtendedReply DecodeExtendedReply(QIVReply reply, std::uint16_t word, std::uint8_t b4) {
    QIVExtendedReply out;
    // The header takes 6 bytes: status, word (2), b4 and payload length (2). This test must come
    // first, as the reads below rely on it.
    if (reply.size() < 6 || reply[0] != 0) {
        out.error = QIVExtendedError::kRefused;
        return out;
    }
    if (ReadLe16(reply, 1) != word) {
        out.error = QIVExtendedError::kWordMismatch;
        return out;
    }
    if (reply[3] != b4) {
        out.error = QIVExtendedError::kByteMismatch;
        return out;
    }
    const std::size_t n = ReadLe16(reply, 4);
    const std::size_t available = reply.size() - 6;
    out.bytes.assign(reply.begin() + 6,
                     reply.begin() + 6 + static_cast<std::ptrdiff_t>(std::min(n, available)));
    return out;
}

}  // namespace kav::vp
