/*
 * Converts between the hexadecimal text files and the byte buffers of the support library. Reading
 * splits a file into lines, settles the word width from the first one, and stores each value low
 * byte first. For writing, Words16 or Words32 regroup a buffer into values, Hex4Line or Hex8Line
 * format them, and WriteSilanTextFile puts the finished text on disk.
 */
#include "config/model/regulon/silan_param_file.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

std::vector<std::string> ReadSilanParamLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    // Binary mode leaves the CR in place on Windows; it is removed by hand below, so files with
    // bare LF read the same.
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // A final line end leaves no further line.
    return lines;
}

std::vector<std::uint8_t> ReadSilanParamBuffer(const std::filesystem::path& path) {
    const std::vector<std::string> lines = ReadSilanParamLines(path);
    std::vector<std::uint8_t> bytes;
    if (lines.empty()) return bytes;
    // 8 or 9 characters: the 32-bit form; anything shorter the 16-bit form.
    const bool wide = lines.front().size() >= 8;
    // The first line sets the width for the whole file; later lines are not measured again.
    const std::size_t digits = wide ? 8 : 4;
    const std::size_t width = wide ? 4 : 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Cutting to the digit count also drops the trailing comma.
        const std::string text = lines[i].substr(0, digits);
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        // The end check refuses partly valid text such as "12G4", where from_chars stops after
        // "12". An empty line is refused too, even at the end of the file.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
            throw std::invalid_argument("'" + lines[i] + "' in line " + std::to_string(i + 1) + " of " +
                                        path.string() + " is not a hexadecimal value");
        }
        // "ABCD," gives 0xCD, 0xAB; "0123ABCD" gives 0xCD, 0xAB, 0x23, 0x01.
        for (std::size_t b = 0; b < width; ++b)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    }
    return bytes;
}

std::string UpperHex(std::uint32_t value, int digits) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string hex(buf, end);
    for (char& ch : hex)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Pads but never cuts: 0x1F with four digits is "001F", while 0x12345 stays "12345".
    if (static_cast<int>(hex.size()) < digits)
        hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
    return hex;
}

std::string Hex4Line(std::uint32_t value) {
    return UpperHex(value, 4) + ",\r\n";
}

std::string Hex8Line(std::uint32_t value) {
    return UpperHex(value, 8) + ",\r\n";
}

std::vector<std::uint32_t> Words16(std::span<const std::uint8_t> buffer) {
    std::vector<std::uint32_t> words;
    // Adding to i instead of subtracting from size() avoids unsigned wrap-around on an empty
    // buffer.
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2)
        words.push_back(static_cast<std::uint32_t>(buffer[i] | (buffer[i + 1] << 8)));
    return words;
}

std::vector<std::uint32_t> Words32(std::span<const std::uint8_t> buffer) {
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i + 3 < buffer.size(); i += 4) {
        // Each byte is widened to unsigned first, so the shift by 24 cannot reach a sign bit.
        words.push_back(static_cast<std::uint32_t>(buffer[i]) |
                        (static_cast<std::uint32_t>(buffer[i + 1]) << 8) |
                        (static_cast<std::uint32_t>(buffer[i + 2]) << 16) |
                        (static_cast<std::uint32_t>(buffer[i + 3]) << 24));
    }
    return words;
}

bool WriteSilanTextFile(const std::filesystem::path& path, const std::string& text) {
    // The optional lets construction alone sit inside the try, so only a failed creation returns
    // false and errors from Write or Commit reach the caller.
    std::optional<kav::win::AtomicFileWriter> writer;
    try {
        writer.emplace(path);
    } catch (const std::system_error&) {
        return false;
    }
    writer->Write(text);
    writer->Commit();
    return true;
}

}  // namespace kav::cfg
