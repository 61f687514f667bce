/*
 * Checks the images named by a package's XML against the catalogs and the files in a folder,
 * either as a plain pass or while gathering them into a list. Both public walks apply the same
 * name filter, read the whole file and pass it to one shared check. That check returns one of
 * three verdicts, which decides whether the walk goes on, goes on with the bad-entry flag set, or
 * ends with false. Display modes are compared as translated text, so the caller's mode text must
 * come from the same translation.
 */
#include "config/model/firmware/firmware_list_check.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/files.h"
#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"
#include "config/model/firmware/firmware_formats.h"
#include "platform/win/gettext.h"

namespace kav::cfg {
namespace {

// Bad marks only its own entry and the walk goes on; Fail ends the whole call with false.
enum class Verdict { Good, Bad, Fail };

// The class is read while the catalog mutex is held and returned by value, so the caller needs no
// lock.
int64_t ControllerClassOf(uint16_t type) {
    auto& catalogs = LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    return FindControllerByType(catalogs.controllers.list, type).controllerClass;
}

bool IsImageName(const std::string& name) {
    // Joining a folder with an absolute path drops the folder, and ".." parts climb out of it.
    // Refusing separators and colons keeps a name such as "..\a.fcg" or "C:a.fcg" from being
    // joined at all.
    if (name.find_first_of("/\\:") != std::string::npos || name == "..") return false;
    std::string ext = std::filesystem::path(name).extension().string();
    // Upper-casing makes "a.fcg" and "A.Fcg" pass alike. The unsigned char parameter matters
    // because toupper is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext == ".FCG" || ext == ".ACG";
}

// Steps shared by the check and the collection; `data` is the whole file.
Verdict CheckImage(pugi::xml_node entry, const std::vector<uint8_t>& data, const std::string& modeText,
                   TFcgHeader& header) {
    // An unknown kind is tested first and gives Bad; other header errors, such as a wrong data
    // sum, give Fail.
    if (!ReadFcgHeader(data, true, header)) return header.unknownType ? Verdict::Bad : Verdict::Fail;
    const auto type = static_cast<uint16_t>(ReadXmlIntAttr(entry, "ControllerType", 0));
    const int64_t location = ReadXmlIntAttr(entry, "Firmware_Location", 0);
    const std::string md5 = ReadXmlTextAttr(entry, "Firmware_MD5", "");
    // The comparison is exact, and the computed digest is in upper-case hex, so lower-case digits
    // in the XML do not match. An entry without a digest fails too.
    if (md5.empty() || md5 != FirmwareMD5Text(data)) return Verdict::Fail;
    if (header.controllerType != type || header.controllerClass != ControllerClassOf(type))
        return Verdict::Fail;
    // Agreement alone is not enough: location 2 in both the entry and the header still fails.
    if (header.location != location || header.location > 1) return Verdict::Fail;
    // "V00000001" has code 1, so the caller's text must be the high refresh name. "V10010002" has
    // code 2, which has no name, and the mode is then not compared.
    const std::string mode = FirmwareModeName(FirmwareModeCode(header.versionText));
    if (!mode.empty() && mode != modeText) return Verdict::Fail;
    return Verdict::Good;
}

}  // namespace

// CheckImage takes the empty text for other codes as "no mode to compare", so naming a further
// code also makes the check stricter.
std::string FirmwareModeName(int code) {
    switch (code) {
        case 0:
            return win::_("Normal mode");
        case 1:
            return win::_("High refresh");
        default:
            return {};
    }
}

bool CheckRxcFirmwareList(pugi::xml_node entries, const std::string& modeText,
                          const std::filesystem::path& folder, bool& badEntry) {
    // Reset on entry, so a caller that combines several calls has to merge the flags itself.
    badEntry = false;
    for (pugi::xml_node entry : entries.children()) {
        const std::string name = ReadXmlTextAttr(entry, "Firmware_Name", "");
        if (!IsImageName(name)) {
            badEntry = true;
            continue;
        }
        const auto data = ReadFileBytes(folder / name);
        if (!data) return false;
        TFcgHeader header;
        const Verdict v = CheckImage(entry, *data, modeText, header);
        if (v == Verdict::Fail) return false;
        if (v == Verdict::Bad) badEntry = true;
    }
    return true;
}

bool CollectRxcFirmwareFiles(pugi::xml_node modeNode, const std::string& modeText,
                             const std::string& directionText, const std::filesystem::path& folder,
                             std::vector<tag_RFCGInfo>& list, bool& badEntry, bool rightToLeft) {
    badEntry = false;
    for (pugi::xml_node direction : modeNode.children()) {
        const auto bits = static_cast<uint32_t>(ReadXmlIntAttr(direction, "DisplayType", 0));
        // Either condition is enough. An empty `directionText` is found in every text, so it takes
        // all directions.
        const bool taken = (rightToLeft && (bits & 0x02) != 0) ||
                           RouteDirectionText(bits).find(directionText) != std::string::npos;
        if (!taken) continue;
        // Entries sit two levels below the direction; the element in between is walked whatever
        // its name.
        for (pugi::xml_node container : direction.children()) {
            for (pugi::xml_node entry : container.children()) {
                tag_RFCGInfo info;
                info.Fcg_controllertype = static_cast<uint16_t>(ReadXmlIntAttr(entry, "ControllerType", 0));
                info.fcg_direction = static_cast<uint8_t>(bits);
                info.fcg_filename = ReadXmlTextAttr(entry, "Firmware_Name", "");
                info.Fcg_Location = static_cast<uint8_t>(ReadXmlIntAttr(entry, "Firmware_Location", 0));
                info.Fcg_functioncode = static_cast<uint16_t>(ReadXmlIntAttr(entry, "Function_Type", 0));
                info.Fcg_highrefresh = modeText;
                if (!IsImageName(info.fcg_filename)) {
                    badEntry = true;
                    continue;
                }
                auto data = ReadFileBytes(folder / info.fcg_filename);
                if (!data) return false;
                TFcgHeader header;
                const Verdict v = CheckImage(entry, *data, modeText, header);
                // Entries added before the failure stay in `list`, so on false its content is only
                // partial.
                if (v == Verdict::Fail) return false;
                if (v == Verdict::Bad) {
                    badEntry = true;
                    continue;
                }
                // The version comes from the image header, not from the XML, and must be set
                // before the comparison below.
                info.Fcg_Version = header.versionText;
                // The size has to be read before the next line moves the bytes away.
                info.Fcg_Length = static_cast<uint32_t>(data->size());
                info.Fcg_Data = std::move(*data);
                // The newest file per controller type and location stays; the first of equals.
                bool kept = false;
                // `list` is not cleared, so entries from earlier calls compete too. With a stored
                // version of 5, a new 7 erases it and is appended, while a new 5 or 4 is dropped.
                for (auto it = list.begin(); it != list.end();) {
                    if (it->Fcg_controllertype == info.Fcg_controllertype &&
                        it->Fcg_Location == info.Fcg_Location) {
                        if (VersionTextToInt(it->Fcg_Version) >= VersionTextToInt(info.Fcg_Version)) {
                            kept = true;
                            break;
                        }
                        // erase returns the following element, so the iterator must not be
                        // advanced again here.
                        it = list.erase(it);
                    } else {
                        ++it;
                    }
                }
                if (!kept) list.push_back(std::move(info));
            }
        }
    }
    return true;
}

}  // namespace kav::cfg
