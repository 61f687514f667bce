#pragma once
// The Silan parameter files and transfer files: text, one hexadecimal value a line, lines ending CR LF.
// Parameter files come in two forms, told apart by the length of the first line: the 16-bit form
// ("ABCD,", five characters) and the 32-bit form ("0123ABCD" with or without a trailing comma).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kav::cfg {

// The lines of a file without their line ends; empty when the file does not exist.
std::vector<std::string> ReadSilanParamLines(const std::filesystem::path& path);

// The parameter buffer a file holds: each line cut to its first 4 (16-bit form) or 8 (32-bit form)
// characters, read as hexadecimal, stored low byte first. A missing or empty file gives no bytes.
// Throws std::invalid_argument naming the file and line when a value is not hexadecimal.
std::vector<std::uint8_t> ReadSilanParamBuffer(const std::filesystem::path& path);

// Upper-case hexadecimal with at least `digits` digits.
std::string UpperHex(std::uint32_t value, int digits);
// "ABCD,\r\n": upper-case hexadecimal with at least four digits, a comma, CR LF.
std::string Hex4Line(std::uint32_t value);
// The same with at least eight digits.
std::string Hex8Line(std::uint32_t value);

// The buffer read as 16-bit or 32-bit little-endian words (a short tail is dropped).
std::vector<std::uint32_t> Words16(std::span<const std::uint8_t> buffer);
std::vector<std::uint32_t> Words32(std::span<const std::uint8_t> buffer);

// Replaces the file with `text` through a temporary file. When the file cannot be created the call
// returns false and nothing is written; a failure while writing throws std::system_error.
bool WriteSilanTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace kav::cfg
