#pragma once
// One key list for both directions of a project object. A kind names its keys and fields once, in a
// function template over the field visitor: given a JsonObjectWriter it writes them in that order,
// given a JsonFieldReader it reads them back (a missing key as 0, false or the empty text). The reader
// keeps a reference to the parsed object, which must outlive it.
#include <cstdint>
#include <string>
#include <string_view>

#include "player/model/core/json_text.h"

namespace kav::model {

class JsonFieldReader {
  public:
    explicit JsonFieldReader(const Json& object) : object_(object) {}

    JsonFieldReader& Int(std::string_view key, int32_t& field) {
        field = ReadInt(object_, key);
        return *this;
    }
    JsonFieldReader& Int(std::string_view key, int64_t& field) {
        field = ReadInt64(object_, key);
        return *this;
    }
    JsonFieldReader& Truth(std::string_view key, bool& field) {
        field = ReadTruth(object_, key);
        return *this;
    }
    JsonFieldReader& Text(std::string_view key, std::string& field) {
        field = ReadText(object_, key);
        return *this;
    }
    // A text the writer puts down unescaped (JsonObjectWriter::RawText); it reads as any text.
    JsonFieldReader& RawText(std::string_view key, std::string& field) { return Text(key, field); }

  private:
    const Json& object_;
};

// The six font keys "<prefix>_Color", "_Name", "_Size", "_Bold", "_Italic", "_Underline" of any font
// with those members; the name written unescaped when `rawName`.
template <class Io, class Font>
void FontFields(Io& io, const std::string& prefix, Font& font, bool rawName = false) {
    io.Int(prefix + "_Color", font.color);
    if (rawName)
        io.RawText(prefix + "_Name", font.name);
    else
        io.Text(prefix + "_Name", font.name);
    io.Int(prefix + "_Size", font.size)
        .Truth(prefix + "_Bold", font.bold)
        .Truth(prefix + "_Italic", font.italic)
        .Truth(prefix + "_Underline", font.underline);
}

}  // namespace kav::model
