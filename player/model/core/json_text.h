#pragma once
// Object texts of the project file: values written as the project format fixes them (integers and
// colours in decimal, truth values as -1 and 0, texts escaped to plain ASCII), and typed readers
// that give 0, false or the empty text for a missing key.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::model {

using Json = nlohmann::ordered_json;

// Escapes `text` (UTF-8) as the body of a JSON string: quotation mark and backslash get a backslash,
// control characters their escape sequences, and every character above code 126 becomes \uXXXX with
// upper-case hexadecimal digits (characters beyond the basic plane as a surrogate pair). Bytes that are
// not valid UTF-8 are written as \uFFFD.
std::string EscapeJsonText(std::string_view text);

// A whole JSON string value (quotes included) with its UTF-8 written as it is: only the quotation
// mark, the backslash and control characters are escaped. For the few texts that element objects
// carry unescaped.
std::string RawJsonText(std::string_view text);

// Builds one object text with no white space: {"key":value,...}.
class JsonObjectWriter {
  public:
    JsonObjectWriter& Int(std::string_view key, int64_t value);
    JsonObjectWriter& Truth(std::string_view key, bool value);
    JsonObjectWriter& Text(std::string_view key, std::string_view value);
    // A value that is already JSON text (an array or object built elsewhere).
    JsonObjectWriter& Raw(std::string_view key, std::string_view jsonValue);
    // A text with its UTF-8 as it is (RawJsonText).
    JsonObjectWriter& RawText(std::string_view key, std::string_view value) {
        return Raw(key, RawJsonText(value));
    }

    // The finished object text.
    std::string Finish() const { return text_ + "}"; }

  private:
    void Key(std::string_view key);

    std::string text_ = "{";
    bool first_ = true;
};

// Readers of a parsed object. A missing key, or a value of another type, reads as 0, false or "".
int32_t ReadInt(const Json& object, std::string_view key, int32_t missing = 0);
// A 64-bit integer; a fractional number is cut to its integer part, any other value reads as 0.
int64_t ReadInt64(const Json& object, std::string_view key);
// A truth value is true for any non-zero number and for JSON true.
bool ReadTruth(const Json& object, std::string_view key, bool missing = false);
std::string ReadText(const Json& object, std::string_view key, std::string_view missing = {});
bool HasKey(const Json& object, std::string_view key);

}  // namespace kav::model
