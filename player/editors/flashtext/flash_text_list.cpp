/*
 * Creates, reads and writes flash-text lists as JSON objects. Reading turns an unopenable, too
 * deeply nested, malformed or non-object file into a std::runtime_error, so callers get an object
 * or an exception.
 */
#include "player/editors/flashtext/flash_text_list.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/jsontext/nesting_depth.h"
#include "platform/win/atomic_file.h"

namespace kav::editors::flashtext {

using kav::model::Json;

Json NewFlashTextList() {
    Json list = Json::object();
    list["ProgramVersion"] = "1.0";
    list["FileStyle"] = "FLASHTEXT";
    list["TextList"] = kav::win::_(kNewListText) + "\r\n";
    list["TextFontname"] = "tahoma";
    list["TextFontsize"] = 16;
    list["TextFontalign"] = 1;
    list["TextFontbold"] = false;
    list["TextFontitalic"] = false;
    // Red sits in the low byte: 255 is 0x0000FF.
    list["TextFontcolor"] = 255;
    list["TextBackcolor"] = 0;
    list["TextFontspace"] = 0;
    return list;
}

Json ReadFlashTextList(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (!kav::common::JsonDepthWithin(text)) throw std::runtime_error("nested too deeply: " + path.string());
    // With exceptions off, bad syntax yields a discarded value, which is not an object; it fails
    // the next check just as a valid "[1]" does.
    Json list = Json::parse(text, nullptr, false);
    if (!list.is_object()) throw std::runtime_error("no flash-text list: " + path.string());
    return list;
}

std::string FlashTextListText(const Json& list) {
    // Invalid UTF-8 is written as U+FFFD instead of making dump() throw.
    return list.dump(2, ' ', true, Json::error_handler_t::replace);
}

void WriteFlashTextList(const std::filesystem::path& path, const Json& list) {
    // A bare file name has no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    kav::win::WriteFileAtomically(path, FlashTextListText(list));
}

}  // namespace kav::editors::flashtext
