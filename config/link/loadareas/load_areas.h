#pragma once
// The load areas of the sending devices: from the receiving-card areas of the screens (or from port
// areas set by hand) the picture rectangle and the four port rectangles every sending device must
// carry, stored in its record, and the controller's limits they must keep. Nothing is sent.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "config/model/screen/tx.h"

namespace kav::link {

// What the controller catalog says of a device's load limits.
struct TLoadLimits {
    bool FixLcdOrigin = false;  // the device's rectangle starts at 0, 0
    int64_t MaxArea = 2073600;
    int64_t MaxWidth = 2048;
    int64_t MaxHeight = 1024;
    int64_t PortCount = 4;
};

// The limits of a controller type; nothing when the catalog does not know the type.
using TLoadLimitsLookup = std::function<std::optional<TLoadLimits>(uint16_t controlType)>;

// Reads the limits from a catalog's "Class_List" node under the catalog's lock.
TLoadLimitsLookup CatalogLoadLimits(pugi::xml_node classList, std::mutex& mutex);
// The library's controller catalog.
TLoadLimitsLookup LibraryLoadLimits();

inline constexpr int64_t kPortPixelRateLimit = 39321600;
inline constexpr int64_t kTallPortPixelRateLimit = 39164313;  // ports taller than wide
inline constexpr int64_t kGigabitWarnArea = 655360;           // "1024 * 640"
inline constexpr int64_t kGigabitMaxArea = 983040;            // "1280 * 768"

// True when a port of this size at this frame rate is over its pixel rate.
bool PortOverPixelRate(int64_t width, int64_t height, int64_t frameRate);

// Computes the device and port rectangles of every sending device from the screens' card areas and
// checks them against the catalog. False with the refusal text in `message` at the first device that
// fails (or without a text when its controller is not in the catalog); what was stored before stays.
bool CheckTxcLoadAreas(cfg::TTx& tx, const TLoadLimitsLookup& limits, std::string& message);

// The device rectangles from port areas set by hand, with the ports' pixel-rate check.
bool CheckPortLoadAreas(cfg::TTx& tx, const TLoadLimitsLookup& limits, std::string& message);

enum class TGigabitArea { Fine = 0, Warning = 1, Refused = 2 };

struct TAreaRect {
    int64_t X = 3840, Y = 3840, Right = 0, Bottom = 0;
};

// The union of the screens' card areas in gigabit mode and how it stands against the gigabit limits;
// `message` is empty when fine.
TGigabitArea CheckGigabitArea(const cfg::TTx& tx, TAreaRect& area, std::string& message);

}  // namespace kav::link
