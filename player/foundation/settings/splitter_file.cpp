/*
 * Loads and saves the table that says how each play window's picture is cut up, with one ini
 * section per table entry, matched by position in the table and not by screen id. Loading first
 * sizes every entry from its window, then lets a stored section override that or writes a new
 * section. The writers open the file again and set just their own keys, so the mode and the areas
 * can be saved independently. Changes gather in the IniFile object and reach the disk in the
 * closing UpdateFile call.
 */
#include "player/foundation/settings/splitter_file.h"

#include <algorithm>
#include <string>

#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "player/foundation/settings/display_caps.h"

namespace kav::foundation {
namespace {

// More split areas than this in one section are taken as damage.
constexpr int32_t kMaxSplitAreas = 1024;

std::string Section(size_t i) {
    return "Spl_WndRect" + std::to_string(i);
}
// Area 2 with suffix "sx" gives the key "2_Spl_Area_sx"; areas are numbered from 0 within their
// section.
std::string AreaKey(int n, const char* suffix) {
    return std::to_string(n) + "_Spl_Area_" + suffix;
}

// The file holds position and size while WinRect holds edges, so x=100 and w=50 become left 100
// and right 150. A missing key counts as 0.
WinRect ReadRect(const kav::win::IniFile& ini, const std::string& section, int n, const char* x,
                 const char* y, const char* w, const char* h) {
    const int32_t left = ini.ReadInteger(section, AreaKey(n, x), 0);
    const int32_t top = ini.ReadInteger(section, AreaKey(n, y), 0);
    return {left, top, left + ini.ReadInteger(section, AreaKey(n, w), 0),
            top + ini.ReadInteger(section, AreaKey(n, h), 0)};
}

// The inverse of ReadRect: edges go back to position and size, so the suffixes must be passed in
// the same order in both.
void WriteRect(kav::win::IniFile& ini, const std::string& section, int n, const WinRect& r, const char* x,
               const char* y, const char* w, const char* h) {
    ini.WriteInteger(section, AreaKey(n, x), r.left);
    ini.WriteInteger(section, AreaKey(n, y), r.top);
    ini.WriteInteger(section, AreaKey(n, w), r.width());
    ini.WriteInteger(section, AreaKey(n, h), r.height());
}

}  // namespace

std::filesystem::path SplitterFilePath() {
    return kav::win::ProgramFolder() / "LEDSplitterConfig.ini";
}

// Assigning fresh entries also drops the areas, mode and active flag of an earlier load, so a
// reload never appends to old areas.
void ResetSplitTable(std::vector<TScreenSplitShow>& table, const std::vector<screenlist>& screens) {
    table.assign(screens.size(), TScreenSplitShow{});
    for (size_t i = 0; i < screens.size(); ++i) {
        table[i].screenw = screens[i].iwidth;
        table[i].screenh = screens[i].iheight;
    }
}

void LoadSplitterSettings(std::vector<TScreenSplitShow>& table, const std::vector<screenlist>& screens,
                          const std::filesystem::path& file) {
    ResetSplitTable(table, screens);
    kav::win::IniFile ini(file);
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string section = Section(i);
        TScreenSplitShow& e = table[i];
        if (!ini.SectionExists(section)) {
            ini.WriteInteger(section, "Height", e.screenh);
            ini.WriteInteger(section, "Width", e.screenw);
            ini.WriteInteger(section, "Spl_Count", 0);
            ini.WriteInteger(section, "Spl_Mode", 0);
            ini.WriteBool(section, "Spl_Active", false);
            // The entry already holds these same values from ResetSplitTable, so there is nothing
            // to read back.
            continue;
        }
        // A negative count becomes 0 and a count of 5000 becomes 1024, which bounds the loop below
        // whatever the file says.
        const int32_t count = std::clamp(ini.ReadInteger(section, "Spl_Count", 0), 0, kMaxSplitAreas);
        const int32_t width = ini.ReadInteger(section, "Width", 256);
        const int32_t height = ini.ReadInteger(section, "Height", 256);
        // A size no play window may have keeps the screen's own.
        if (width > 0 && height > 0 &&
            ScreenSizeFits(width, height, kDeviceMaxTextureSize, kDeviceMaxTextureSize)) {
            e.screenw = width;
            e.screenh = height;
        }
        e.splitmode = ini.ReadInteger(section, "Spl_Mode", 0);
        e.splitactive = ini.ReadBool(section, "Spl_Active", false);
        // Each split window is drawn whole: together they may have as many pixels as a play window,
        // and the areas past that are left out.
        int64_t pixels = 0;
        for (int n = 0; n < count; ++n) {
            const TSplitsize area{ReadRect(ini, section, n, "sx", "sy", "sw", "sh"),
                                  ReadRect(ini, section, n, "dx", "dy", "dw", "dh")};
            // A negative side counts as 0, so it cannot lower the running total. The product is
            // taken in 64 bits because 65536 x 65536 no longer fits in 32.
            const int64_t shown =
                int64_t{std::max(area.dest_rect.width(), 0)} * std::max(area.dest_rect.height(), 0);
            // The first area that does not fit ends the list, even if a later one would fit, so
            // the kept areas stay numbered without gaps from 0.
            if (!ScreenSizeFits(area.source_rect.width(), area.source_rect.height(), kDeviceMaxTextureSize,
                                kDeviceMaxTextureSize) ||
                pixels + shown > kMaxScreenPixels)
                break;
            pixels += shown;
            e.splitarea.push_back(area);
        }
        // Counts the areas that were kept, which can be fewer than Spl_Count in the file.
        e.splitcount = static_cast<int32_t>(e.splitarea.size());
    }
    ini.UpdateFile();
}

void SaveSplitterSettings(const std::vector<TScreenSplitShow>& table, const std::filesystem::path& file) {
    kav::win::IniFile ini(file);
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string section = Section(i);
        const TScreenSplitShow& e = table[i];
        // Taking the smaller number keeps the loop inside splitarea when splitcount is larger than
        // the list.
        const int count = std::min<int>(e.splitcount, static_cast<int>(e.splitarea.size()));
        ini.WriteInteger(section, "Height", e.screenh);
        ini.WriteInteger(section, "Width", e.screenw);
        ini.WriteInteger(section, "Spl_Count", count);
        ini.WriteBool(section, "Spl_Active", e.splitactive);
        for (int n = 0; n < count; ++n) {
            WriteRect(ini, section, n, e.splitarea[static_cast<size_t>(n)].source_rect, "sx", "sy", "sw",
                      "sh");
            WriteRect(ini, section, n, e.splitarea[static_cast<size_t>(n)].dest_rect, "dx", "dy", "dw", "dh");
        }
    }
    ini.UpdateFile();
}

void SaveSplitterMode(size_t index, int32_t mode, const std::filesystem::path& file) {
    kav::win::IniFile ini(file);
    ini.WriteInteger(Section(index), "Spl_Mode", mode);
    ini.UpdateFile();
}

}  // namespace kav::foundation
