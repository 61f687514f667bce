/*
 * Turns a parsed JSON value into indented text by one recursive walk that appends to a single
 * string. AppendValue chooses the layout by type and calls itself one level deeper for members and
 * elements, while names and strings go out through the caller's writer. The recursion goes as deep
 * as the value nests, so callers must bound the depth of outside text beforehand.
 */
#include "common/jsontext/indented_json.h"

namespace kav::common {
namespace {

using Json = nlohmann::ordered_json;

void NewLine(std::string& out, int level) {
    out += "\r\n";
    out.append(static_cast<std::size_t>(level), ' ');
}

void AppendValue(std::string& out, const Json& value, int level, const JsonStringWriter& writeString) {
    switch (value.type()) {
        case Json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                NewLine(out, level + 1);
                writeString(out, key);
                out += ": ";
                AppendValue(out, member, level + 1, writeString);
            }
            NewLine(out, level);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            // Only the first element starts a new line; the rest follow their comma directly. At
            // level 0, [1,2] becomes "[", CR LF, one blank, then "1,2]".
            NewLine(out, level + 1);
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                AppendValue(out, element, level + 1, writeString);
            }
            out += ']';
            return;
        }
        case Json::value_t::string:
            writeString(out, value.get_ref<const std::string&>());
            return;
        default:
            // Numbers, truth values and null have ASCII text of their own.
            out += value.dump();
            return;
    }
}

}  // namespace

std::string WriteIndentedJson(const Json& value, const JsonStringWriter& writeString) {
    std::string out;
    AppendValue(out, value, 0, writeString);
    return out;
}

}  // namespace kav::common
