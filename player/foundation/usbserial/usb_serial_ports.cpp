/*
 * Finds a serial port by walking from tty names to the USB devices behind them.
 * FindUsbSerialComPort lists class/tty, sorts the names with NaturalLess and asks UsbHardwareId
 * for the identifier of each until one contains the wanted text. UsbHardwareId follows the tty's
 * link into the device tree and climbs until a folder has both ids. Failures to read sysfs end as
 * empty results, so the caller sees them as no port found.
 */
#include "player/foundation/usbserial/usb_serial_ports.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace kav::foundation {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Reads the first line and strips trailing white space. A missing or empty file gives nullopt, but
// a blank first line gives an empty string.
std::optional<std::string> ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string value;
    if (!in || !std::getline(in, value)) return std::nullopt;
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    return value;
}

// Orders names by their text with runs of digits compared as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            const std::string na = a.substr(i, ei - i);
            const std::string nb = b.substr(j, ej - j);
            // Leading zeros are dropped so that length can stand for size. A run of zeros alone
            // becomes an empty string, as min turns npos into the run's length.
            const std::string ta = na.substr(std::min(na.find_first_not_of('0'), na.size()));
            const std::string tb = nb.substr(std::min(nb.find_first_not_of('0'), nb.size()));
            // More digits mean a larger number: "2" is shorter than "10", so ttyUSB2 comes first.
            // Comparing digits as text also keeps long runs from overflowing an integer.
            if (ta.size() != tb.size()) return ta.size() < tb.size();
            if (ta != tb) return ta < tb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // With all compared parts equal, the name with less text left comes first, such as "ttyS"
    // before "ttyS0".
    return a.size() - i < b.size() - j;
}

// The hardware identifier of the USB device a tty belongs to: the nearest folder above the tty's
// device folder that has vendor and product ids. Empty when the tty is not on USB.
std::string UsbHardwareId(const fs::path& ttyDevice, const fs::path& sysfsRoot) {
    std::error_code error;
    // Resolves the class/tty link to the real folder; the parents of the link itself would lead to
    // class, not to the USB device.
    fs::path folder = fs::canonical(ttyDevice, error);
    if (error) return {};
    // Resolved as well, so that the comparison that ends the climb still holds when the root is
    // given through a link.
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error) return {};
    // The test against the file system's root also ends the loop, since the parent of "/" is "/"
    // again.
    for (; folder != folder.root_path() && folder != root; folder = folder.parent_path()) {
        const std::optional<std::string> vendor = ReadAttribute(folder / "idVendor");
        const std::optional<std::string> product = ReadAttribute(folder / "idProduct");
        if (!vendor || !product) continue;
        std::string id = "USB\\VID_" + Upper(*vendor) + "&PID_" + Upper(*product);
        // The revision is optional; without it the identifier ends after the product id.
        if (const std::optional<std::string> revision = ReadAttribute(folder / "bcdDevice")) {
            id += "&REV_" + Upper(*revision);
        }
        return id;
    }
    return {};
}

}  // namespace

std::string FindUsbSerialComPort(std::string_view hardwareId, const std::filesystem::path& sysfsRoot) {
    const fs::path ttyClass = sysfsRoot / "class" / "tty";
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(ttyClass, error)) {
        names.push_back(entry.path().filename().string());
    }
    // A failed listing yields an empty loop rather than an exception, and is told apart here.
    if (error) return {};
    std::sort(names.begin(), names.end(), NaturalLess);

    const std::string wanted = Upper(std::string(hardwareId));
    // An empty text is found in every string and would match the first USB port.
    if (wanted.empty()) return {};
    for (const std::string& name : names) {
        const std::string id = UsbHardwareId(ttyClass / name, sysfsRoot);
        if (!id.empty() && id.find(wanted) != std::string::npos) return "/dev/" + name;
    }
    return {};
}

}  // namespace kav::foundation
