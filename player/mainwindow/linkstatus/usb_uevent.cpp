/*
 * Reads the text of one device event into an add or remove record with the serial port path and
 * normalised USB ids, and names the adapter from those ids. The parser first collects the
 * properties in a map, then rejects events of other actions or subsystems, and only then fills the
 * record. Ids end up as lower-case hex padded to four digits when they come from PRODUCT, which is
 * what the comparisons in AdapterTypeOf rely on.
 */
#include "player/mainwindow/linkstatus/usb_uevent.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kav::mainwindow {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::optional<UsbSerialEvent> ParseUsbUevent(std::string_view text) {
    // emplace keeps the first value when a key occurs twice. std::less<> lets get look up a
    // string_view without building a string.
    std::map<std::string, std::string, std::less<>> properties;
    std::size_t start = 0;
    while (start < text.size()) {
        // The length 2 is needed: without it the literal would end at its leading NUL and the
        // search set would be empty.
        std::size_t end = text.find_first_of(std::string_view("\0\n", 2), start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Only the first '=' splits, so a value may contain more of them. A line without one, such
        // as the "add@/devices/..." header, is dropped.
        if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
            properties.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        start = end + 1;
    }
    auto get = [&](std::string_view key) -> std::string {
        auto it = properties.find(key);
        return it == properties.end() ? std::string() : it->second;
    };
    const std::string action = get("ACTION");
    if (action != "add" && action != "remove") return std::nullopt;
    const std::string subsystem = get("SUBSYSTEM");
    if (subsystem != "tty" && subsystem != "usb") return std::nullopt;

    UsbSerialEvent event;
    event.added = action == "add";
    if (subsystem == "tty") {
        std::string name = get("DEVNAME");
        // The kernel gives a bare name and udev a full path: "ttyUSB0" becomes "/dev/ttyUSB0",
        // while a name that already starts with '/' stays as it is.
        if (!name.empty() && name.front() != '/') name = "/dev/" + name;
        event.devicePath = name;
    }
    event.vendorId = Lower(get("ID_VENDOR_ID"));
    event.productId = Lower(get("ID_MODEL_ID"));
    if (event.vendorId.empty()) {
        // A USB device's own uevent carries PRODUCT=vendor/product/revision in hex without padding.
        const std::string product = get("PRODUCT");
        const std::size_t slash = product.find('/');
        // Without a first slash, slash + 1 wraps to 0 and this search finds nothing either; the
        // check below then leaves both ids empty.
        const std::size_t slash2 = product.find('/', slash + 1);
        if (slash != std::string::npos && slash2 != std::string::npos) {
            auto pad = [](std::string hex) {
                return std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
            };
            // "67b/2303/300" gives "67b", padded to "067b", and "2303", which AdapterTypeOf
            // recognises as PL2303.
            event.vendorId = Lower(pad(product.substr(0, slash)));
            event.productId = Lower(pad(product.substr(slash + 1, slash2 - slash - 1)));
        }
    }
    return event;
}

std::string AdapterTypeOf(const UsbSerialEvent& event) {
    if (event.vendorId == "067b" && event.productId == "2303") return "PL2303";
    if (event.vendorId == "10c4" && event.productId == "ea60") return "CP210X";
    return {};
}

}  // namespace kav::mainwindow
