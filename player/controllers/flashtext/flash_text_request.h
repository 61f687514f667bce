#pragma once
// The text request a flash-text element hands to its effect movie: the list file's text wrapped into
// lines of the stage width, the 25 '`'-separated fields of "addText" and the call wrapped as an
// ExternalInterface request. User text is escaped so that a '`' or '^' in it cannot move a field or
// split a line, and the request is XML-escaped.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/flashtext/flash_text_file.h"

namespace kav::controllers {

// Font values of the request: fh the character height in pixels, half the extra advance per
// character, l the line-gap term.
struct FlashFontValues {
    int32_t fh = 0;
    int32_t half = 0;
    int32_t l = 0;
};
FlashFontValues FlashFontValuesOf(int32_t fh, int32_t pointSize);

// '%' -> "%25", '`' -> "%60", '^' -> "%5E"; and back (an unknown escape stays as written).
std::string EscapeFlashField(std::string_view text);
std::string UnescapeFlashField(std::string_view text);
// Text for an XML attribute or element: & < > " ' as entities.
std::string XmlEscape(std::string_view text);

// The integer value of the "TextFontspace" text; 0 when it does not read.
int32_t FlashFontSpace(const std::string& text);

// The wrapped lines of `text` (UTF-8) for measured character widths (one per UTF-16 unit).
std::vector<std::string> WrapFlashLines(const std::string& text, std::span<const int> charWidths,
                                        int32_t extraAdvance, int32_t areaw);

struct FlashTextRequest {
    std::vector<std::string> lines;  // as wrapped, unescaped
    std::string argument;            // the 25 fields
    std::string requestXml;          // <invoke name="addText" ...>
};

// The argument of "addText": `speed` is the element's speed + 1, `interval` its hold in seconds.
std::string BuildFlashAddTextArgument(const kav::model::FlashTextFile& file,
                                      const std::vector<std::string>& lines, int32_t areaw, int32_t areah,
                                      const FlashFontValues& font, int32_t speed, int32_t interval);

// <invoke name="NAME" returntype=""><arguments><string>TEXT</string></arguments></invoke>, with
// the name and the text XML-escaped.
std::string BuildFlashRequestXml(std::string_view function, std::string_view argument);

struct FlashRequest {
    std::string function;
    std::string argument;  // XML-unescaped; the fields still escaped
};
// Reads a request made by BuildFlashRequestXml; nothing for another shape.
std::optional<FlashRequest> ParseFlashRequestXml(std::string_view xml);

// The whole request for measured character widths and the font's pixel height.
FlashTextRequest PrepareFlashTextRequest(const kav::model::FlashTextFile& file,
                                         std::span<const int> charWidths, int32_t fh, int32_t areaw,
                                         int32_t areah, int32_t speed, int32_t interval);
// The same measured with the file's font (the 96-dots-per-inch work canvas).
FlashTextRequest PrepareFlashTextRequest(const kav::model::FlashTextFile& file, int32_t areaw, int32_t areah,
                                         int32_t speed, int32_t interval);

}  // namespace kav::controllers
