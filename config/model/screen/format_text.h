#pragma once
// Fills the %s and %d placeholders of a (translated) message text in order, without handing the text
// to printf, so a translation with other placeholders can never read missing arguments.
#include <initializer_list>
#include <string>
#include <string_view>

namespace kav::cfg {

inline std::string FormatText(std::string_view format, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace kav::cfg
