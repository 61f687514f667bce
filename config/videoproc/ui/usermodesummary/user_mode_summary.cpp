/*
 * Turns the parameter block of a stored user mode into readable lines. QIVUserModeSummary first
 * writes the numbered items into a scratch record, using the mapping of the device's protocol, and
 * then lets Summary print that record section by section. Protocol 0 has its own layout with at
 * most two images and a single crop; the other protocols share one with up to four images, crops
 * by source, and audio. The order of the Line calls is the order of the output.
 */
#include "config/videoproc/ui/usermodesummary/user_mode_summary.h"

#include <array>

#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/model/qiv/qiv_helpers.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

// Both bits belong to a window's type word, whose low four bits hold the rotation kind. 0x0901
// therefore means open, black screen and "H Mirror".
constexpr unsigned kBlackScreenBit = 8;
constexpr unsigned kOpenBit = 11;
constexpr std::array<const char*, 4> kRotationNames = {"Normal", "H Mirror", "V Mirror", "H+V Mirror"};
constexpr std::array<const char*, 4> kImageNames = {"Image 1", "Image 2", "Image 3", "Image 4"};

// Callers pass source codes read from the block as bit numbers. Shifting a 32-bit value by 32 or
// more is undefined, so such a bit counts as not set.
bool Bit(unsigned word, unsigned bit) {
    return bit < 32 && ((word >> bit) & 1U) != 0;
}

// One image's fields of the scratch record.
struct ImageFields {
    std::uint16_t type, source, w, h, x, y, hotSpare;
    std::uint16_t sourceMask, hotSpareMask, rotation;
};

// Gathers the fields of image n (0 to 3) so that the printing code needs no branch per window. The
// initialisers are positional and all of one type, so a swapped pair would still compile; keep
// them in the order of ImageFields. Anything other than 0 to 2 gives window 4.
ImageFields Image(const cfg::TQIV_para& r, const tag_QIVRange& p, int n) {
    switch (n) {
        case 0:
            return {r.Win1_Type,
                    r.Win1_Source,
                    r.Win1_W,
                    r.Win1_H,
                    r.Win1_X,
                    r.Win1_Y,
                    r.Win1_HotSpare,
                    p.Range_Win1_Source,
                    p.Range_Hotspare1_Source,
                    p.Range_Win1_Rotation};
        case 1:
            return {r.Win2_Type,
                    r.Win2_Source,
                    r.Win2_W,
                    r.Win2_H,
                    r.Win2_X,
                    r.Win2_Y,
                    r.Win2_HotSpare,
                    p.Range_Win2_Source,
                    p.Range_Hotspare2_Source,
                    p.Range_Win2_Rotation};
        case 2:
            return {r.Win3_Type,
                    r.Win3_Source,
                    r.Win3_W,
                    r.Win3_H,
                    r.Win3_X,
                    r.Win3_Y,
                    r.Win3_HotSpare,
                    p.Range_Win3_Source,
                    p.Range_Hotspare3_Source,
                    p.Range_Win3_Rotation};
        default:
            return {r.Win4_Type,
                    r.Win4_Source,
                    r.Win4_W,
                    r.Win4_H,
                    r.Win4_X,
                    r.Win4_Y,
                    r.Win4_HotSpare,
                    p.Range_Win4_Source,
                    p.Range_Hotspare4_Source,
                    p.Range_Win4_Rotation};
    }
}

// Holds references to the record and the profile, so both must outlive it. Its methods append to
// lines_, and Take moves the list out, so it belongs at the end.
class Summary {
  public:
    Summary(const cfg::TQIV_para& r, const tag_QIVRange& p) : r_(r), p_(p) {}

    // Called without a text it adds the blank line that separates sections.
    void Line(std::string text = {}) { lines_.push_back(std::move(text)); }
    std::vector<std::string> Take() { return std::move(lines_); }

    // Looks the code up among the sources the mask admits. A failed search, or a slot without an
    // entry in the name list, gives "Unknown", so a bad code cannot index past the names.
    std::string Name(std::uint16_t code, std::uint16_t mask) const {
        std::int32_t before = 0, slot = 0;
        if (cfg::FindQIVSourceSlot(code, mask, p_.Source_Array, before, slot) && slot >= 0 &&
            static_cast<std::size_t>(slot) < p_.Source_NameArray.size()) {
            return p_.Source_NameArray[static_cast<std::size_t>(slot)];
        }
        return Tr("Unknown");
    }
    std::string Open(bool open) const { return Tr(open ? "Open" : "Close"); }
    std::string Status(bool open) const { return Tr("Status") + Tr(": ") + Open(open); }

    void Geometry(const ImageFields& f) {
        Line(Tr("Signal source: ") + Name(f.source, f.sourceMask));
        Line(Tr("Width: ") + std::to_string(f.w));
        Line(Tr("Height: ") + std::to_string(f.h));
        Line(Tr("Horizontal start: ") + std::to_string(f.x));
        Line(Tr("Vertical start: ") + std::to_string(f.y));
    }
    void OutputStatus(const ImageFields& f) {
        Line(Tr("Output status: ") + Tr(Bit(f.type, kBlackScreenBit) ? "Black screen" : "Display signal"));
    }
    // Prints what follows the geometry: rotation, hot spare and crop. The rotation line appears
    // only if the profile has a rotation range for this window; a kind above 3 leaves its value
    // blank.
    void Tail(const ImageFields& f, int n) {
        if (f.rotation != 0) {
            const unsigned kind = f.type & 0x0F;
            Line(Tr("Rotation type: ") +
                 (kind < kRotationNames.size() ? Tr(kRotationNames[kind]) : std::string()));
        }
        // 0 means no hot spare, and other values are the source code plus one: 3 is looked up as
        // source 2, against the hot spare mask and not the window's source mask.
        Line(Tr("Hotspare: ") + (f.hotSpare == 0
                                     ? Tr("None")
                                     : Name(static_cast<std::uint16_t>(f.hotSpare - 1), f.hotSpareMask)));
        Line();
        // The crop switch has one bit for each source, not for each window: an image on source 2
        // is cropped when bit 2 (value 4) is set, and two images on the same source show the same
        // state.
        if (Bit(r_.Cut_Switch, f.source)) {
            Line(Tr("Crop: ") + Open(true));
            // Gives no lines except on protocol 3, so on protocols 1 and 2 "Crop: Open" stands
            // alone.
            for (std::string& line : QIVUserModeCropLines(r_, n, p_.QIV_Protocol))
                Line(std::move(line));
        } else {
            Line(Tr("Crop: ") + Open(false));
        }
    }

    // Image 1 has no open flag here and is printed as open. The crop switch and the type of window
    // 2 are compared with 1 as whole values, unlike the bit tests of the later protocols.
    void Protocol0() {
        const ImageFields image1 = Image(r_, p_, 0);
        Line();
        Line(Tr("Image 1"));
        Line(Status(true));
        Geometry(image1);
        Line();
        if (r_.Cut_Switch == 1) {
            Line(Tr("Crop: ") + Open(true));
            Line(Tr("Width: ") + std::to_string(r_.Cut_W));
            Line(Tr("Height: ") + std::to_string(r_.Cut_H));
            Line(Tr("Horizontal start: ") + std::to_string(r_.Cut_X));
            Line(Tr("Vertical start: ") + std::to_string(r_.Cut_Y));
        } else {
            Line(Tr("Crop: ") + Open(false));
        }
        if (p_.Range_WinCount > 1) {
            Line();
            Line(Tr("Image 2"));
            if (r_.Win2_Type == 1) {
                Line(Status(true));
                Geometry(Image(r_, p_, 1));
            } else {
                Line(Status(false));
            }
        }
        Picture(false);
    }

    void Protocol123() {
        const ImageFields image1 = Image(r_, p_, 0);
        Line();
        Line(Tr("Image 1"));
        Line(Status(true));
        Geometry(image1);
        // Image 1 gets this line only on models with several windows, whereas the loop below
        // prints it for each further open image.
        if (p_.Range_WinCount > 1) OutputStatus(image1);
        Tail(image1, 0);
        // The bound of 4 matches kImageNames and the windows Image knows, so a profile with a
        // larger window count still prints four images.
        for (int n = 1; n < 4 && n < p_.Range_WinCount; ++n) {
            const ImageFields f = Image(r_, p_, n);
            Line();
            Line(Tr(kImageNames[static_cast<std::size_t>(n)]));
            // A closed image ends after its status line; its geometry and crop are left out.
            if (!Bit(f.type, kOpenBit)) {
                Line(Status(false));
                continue;
            }
            Line(Status(true));
            Geometry(f);
            OutputStatus(f);
            Tail(f, n);
        }
        Picture(true);
        Line();
        if (r_.Audio_Status) {
            Line(Tr("Audio: ") + Open(true));
            Line(Tr("Volume") + Tr(": ") + std::to_string(r_.Audio_Volume));
        } else {
            Line(Tr("Audio: ") + Open(false));
        }
    }

    // Ends the protocol 0 summary and comes before the audio section in the others. The flag is
    // false for protocol 0, which leaves out the sharpness line.
    void Picture(bool sharpness) {
        const auto value = [this](const char* name, std::uint16_t v) {
            Line(Tr(name) + Tr(": ") + std::to_string(v));
        };
        Line();
        Line(Tr("Image quality"));
        value("Brightness", r_.Brightness);
        if (sharpness) value("Sharpness", r_.Sharpness);
        value("Contrast", r_.Contrast);
        value("Saturation", r_.Saturation);
        value(win::N_("Dynamic contrast"), r_.Dycontrast);
        const std::uint16_t type = r_.ColorTemp_Type;
        // The type indexes the name table, so a value beyond it ends the section without a colour
        // temperature line.
        if (type >= QIVColorTempNames.size()) return;
        Line(Tr("Color temperature") + Tr(": ") + Tr(std::string(QIVColorTempNames[type]).c_str()));
        // Type 0 is the custom temperature, the only one for which the three colour values are
        // listed.
        if (type == 0) {
            value("Red", r_.ColorTemp_R);
            value("Green", r_.ColorTemp_G);
            value("Blue", r_.ColorTemp_B);
        }
    }

  private:
    const cfg::TQIV_para& r_;
    const tag_QIVRange& p_;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> QIVUserModeSummary(const cfg::tag_UserParameters& block,
                                            const tag_QIVRange& profile) {
    // Mode numbers count from 0 in the block and from 1 in the title. The number is put in after
    // translation, so %d may stand anywhere in the translated text.
    std::string title = Tr("User mode %d");
    if (const auto at = title.find("%d"); at != std::string::npos)
        title.replace(at, 2, std::to_string(block.Mode_Num + 1));
    if (!block.Mode_Status) return {title, Tr("No parameters!")};

    // Fields that no item sets keep the defaults of TQIV_para and are printed like values that
    // were read.
    cfg::TQIV_para scratch;
    const std::uint16_t protocol = profile.QIV_Protocol;
    // The same item number can mean different fields on different protocols, so the mapping must
    // follow the profile. Any protocol other than 0, 1 or 2 takes the mapping of protocol 3.
    for (const cfg::tag_QIVonePara& item : block.Para) {
        if (protocol == 0) {
            StoreQIVParaItemProto0(item.ord, item.data, scratch);
        } else if (protocol == 1 || protocol == 2) {
            StoreQIVParaItemProto12(item.ord, item.data, scratch);
        } else {
            StoreQIVParaItemProto3(item.ord, item.data, scratch);
        }
    }
    Summary summary(scratch, profile);
    summary.Line(std::move(title));
    if (protocol == 0) {
        summary.Protocol0();
    } else {
        summary.Protocol123();
    }
    return summary.Take();
}

// Finds the crop through the image's source: image 1 on source 2 gives the HDMI1 values. Returns
// an empty list for other protocols, for an image outside 0 to 3 and for a source above 6.
std::vector<std::string> QIVUserModeCropLines(const cfg::TQIV_para& r, int image, std::uint16_t protocol) {
    if (protocol != 3) return {};
    const std::uint16_t sources[4] = {r.Win1_Source, r.Win2_Source, r.Win3_Source, r.Win4_Source};
    if (image < 0 || image > 3) return {};
    struct Crop {
        std::uint16_t w, h, x, y;
    };
    // The row number is the source code, from 0 for DP1 to 6 for VGA, so the rows must not be
    // reordered.
    const Crop crops[7] = {
        {r.DP1_Cut_W, r.DP1_Cut_H, r.DP1_Cut_X, r.DP1_Cut_Y},
        {r.DP2_Cut_W, r.DP2_Cut_H, r.DP2_Cut_X, r.DP2_Cut_Y},
        {r.HDMI1_Cut_W, r.HDMI1_Cut_H, r.HDMI1_Cut_X, r.HDMI1_Cut_Y},
        {r.HDMI2_Cut_W, r.HDMI2_Cut_H, r.HDMI2_Cut_X, r.HDMI2_Cut_Y},
        {r.DVI1_Cut_W, r.DVI1_Cut_H, r.DVI1_Cut_X, r.DVI1_Cut_Y},
        {r.DVI2_Cut_W, r.DVI2_Cut_H, r.DVI2_Cut_X, r.DVI2_Cut_Y},
        {r.VGA_Cut_W, r.VGA_Cut_H, r.VGA_Cut_X, r.VGA_Cut_Y},
    };
    const std::uint16_t s = sources[image];
    if (s > 6) return {};
    const Crop& c = crops[s];
    return {Tr("Width: ") + std::to_string(c.w), Tr("Height: ") + std::to_string(c.h),
            Tr("Horizontal start: ") + std::to_string(c.x), Tr("Vertical start: ") + std::to_string(c.y)};
}

}  // namespace kav::vp
