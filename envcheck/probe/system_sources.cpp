/*
 * Gives the environment checks their access to files, folders and network interfaces, along with
 * the small text helpers that take the contents apart. File access goes through Path, which places
 * the name under the root; ReadBytes and ReadLine build on ReadText, and FieldValue on SplitLines
 * and Trim. Failures come back as nullopt, false or an empty result, not as an error message.
 * SplitLines and Trim return views into the caller's text, which must outlive them.
 */
#include "envcheck/probe/system_sources.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kav::envcheck {
namespace {

std::vector<InterfaceAddress> KernelInterfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    // On failure there is no list to free, and the caller sees a machine without addresses.
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test must come before the
        // family is read.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        out.push_back({a->ifa_name, text, (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_LOOPBACK) != 0});
    }
    ::freeifaddrs(list);
    return out;
}

}  // namespace

SystemSources SystemSources::Local() {
    SystemSources s;
    // Stores the function, not its result: each call asks the kernel again and sees address
    // changes.
    s.interfaceAddresses = KernelInterfaceAddresses;
    utsname name{};
    if (::uname(&name) == 0) s.machine = name.machine;
    return s;
}

std::filesystem::path SystemSources::Path(std::string_view absolute) const {
    // Without this the leading slash would make the operand absolute, and operator/ would then
    // drop the root: "/proc/meminfo" must become "proc/meminfo" to land inside a test folder.
    while (!absolute.empty() && absolute.front() == '/')
        absolute.remove_prefix(1);
    return root / std::filesystem::path(absolute);
}

std::optional<std::string> SystemSources::ReadText(std::string_view absolute) const {
    std::ifstream in(Path(absolute), std::ios::binary);
    if (!in) return std::nullopt;
    // Reads until the end of the stream instead of asking for the size first, since files in /proc
    // report a size of 0.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

std::optional<std::vector<uint8_t>> SystemSources::ReadBytes(std::string_view absolute) const {
    auto text = ReadText(absolute);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::string SystemSources::ReadLine(std::string_view absolute) const {
    auto text = ReadText(absolute);
    if (!text) return {};
    const auto lines = SplitLines(*text);
    // The lines are views into text, so the result is copied into a string before text goes away.
    return lines.empty() ? std::string() : std::string(Trim(lines.front()));
}

bool SystemSources::Exists(std::string_view absolute) const {
    std::error_code ec;
    return std::filesystem::exists(Path(absolute), ec);
}

std::vector<std::string> SystemSources::List(std::string_view absolute) const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing; an error midway ends the loop and
    // keeps the names found so far.
    for (std::filesystem::directory_iterator it(Path(absolute), ec), end; !ec && it != end;
         it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // The system returns entries in no fixed order; sorting makes "the first card" the same one on
    // each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A final line end adds no empty line, but blank lines inside the text are kept: "a\n\nb\n"
    // gives "a", "" and "b".
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<std::string> FieldValue(std::string_view text, std::string_view key, char separator) {
    for (std::string_view line : SplitLines(text)) {
        // Splits at the first separator only, so the value may contain more of them. A key with
        // nothing after it gives an empty string, which differs from the nullopt for a missing
        // key.
        const auto at = line.find(separator);
        if (at == std::string_view::npos) continue;
        if (Trim(line.substr(0, at)) == key) return std::string(Trim(line.substr(at + 1)));
    }
    return std::nullopt;
}

std::string FormatTwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace kav::envcheck
