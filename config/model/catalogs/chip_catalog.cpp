/*
 * Answers questions about the driver-chip catalog by walking its series and their chips in
 * document order. WalkChips carries the traversal: the look-ups pass it a visitor that can end the
 * walk early, while the name listing lets it run to the end. GetChipFirmwareInfo works inside a
 * single chip instead, choosing one of its firmware rows or building a translated reason for
 * refusal. Nothing is kept between calls, and the returned nodes point into the caller's document,
 * so they are usable only while that document lives.
 */
#include "config/model/catalogs/chip_catalog.h"

#include <cstdio>
#include <functional>

#include "config/model/catalogs/catalog_tables.h"
#include "config/model/catalogs/xml_attr.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

namespace {

// Calls `visit` for every chip in document order until it returns true; returns the last match.
TChipMatch WalkChips(pugi::xml_node seriesList, const std::function<bool(const TChipMatch&)>& visit) {
    // Only elements are counted, so XML comments do not shift the indexes. With series of 3 and 2
    // chips, the last chip has index 4, indexInSeries 1 and seriesIndex 1.
    TChipMatch current;
    int overall = 0;
    int seriesIndex = 0;
    for (pugi::xml_node series : seriesList.children()) {
        if (series.type() != pugi::node_element) continue;
        int inSeries = 0;
        for (pugi::xml_node chip : series.children()) {
            if (chip.type() != pugi::node_element) continue;
            current = {chip, overall, inSeries, seriesIndex};
            if (visit(current)) return current;
            ++overall;
            ++inSeries;
        }
        ++seriesIndex;
    }
    // A walk that no visitor stopped yields a null chip, not the last one visited; this is how the
    // look-ups report "not found".
    return {};
}

std::vector<pugi::xml_node> ElementChildren(pugi::xml_node node) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) children.push_back(child);
    }
    return children;
}

// Formats a translated pattern holding one "%s" with a translated argument.
std::string FormatOne(const char* pattern, const std::string& argument) {
    // The pattern is translated before the argument goes in, since the text catalog knows only the
    // form with "%s". "Driver chip <%s> " with "General chip" becomes "Driver chip <General chip>
    // ". A translation without "%s" is returned as it is, without the argument.
    std::string translated = win::_(pattern);
    size_t at = translated.find("%s");
    if (at == std::string::npos) return translated;
    return translated.substr(0, at) + argument + translated.substr(at + 2);
}

std::string Translated(std::string_view text) {
    return win::_(std::string(text).c_str());
}

}  // namespace

// All three numbers must agree; a missing attribute counts as 0, so a chip without "Chip_ID_Ord"
// is found with ord 0.
TChipMatch FindChipType(pugi::xml_node seriesList, int64_t id, int64_t sub, int64_t ord) {
    return WalkChips(seriesList, [&](const TChipMatch& m) {
        return ReadXmlIntAttr(m.chip, "Chip_ID", 0) == id &&
               ReadXmlIntAttr(m.chip, "Chip_ID_Sub", 0) == sub &&
               ReadXmlIntAttr(m.chip, "Chip_ID_Ord", 0) == ord;
    });
}

TChipMatch GetChipTypeByIndex(pugi::xml_node seriesList, int index) {
    if (index < 0) return {};
    return WalkChips(seriesList, [index](const TChipMatch& m) { return m.index == index; });
}

void ListChipNames(pugi::xml_node seriesList, std::vector<std::string>& names) {
    names.clear();
    WalkChips(seriesList, [&names](const TChipMatch& m) {
        names.push_back(Translated(ReadXmlTextAttr(m.chip, "Chip_Name", "")));
        // Returning false keeps the walk going, so position i in `names` belongs to the chip that
        // GetChipTypeByIndex finds for index i.
        return false;
    });
}

bool GetChipFirmwareInfo(pugi::xml_node chip, int64_t mode, int64_t moduleType, int64_t routeSeq,
                         TChipFirmwareInfo& info, std::string& errorText) {
    const bool rowScanChip = ReadXmlIntAttr(chip, "RSTable_Enabled", 1) == 1;
    pugi::xml_node firmware = chip.child("Firmware");
    auto module = FindModuleType(moduleType);
    std::string moduleName = module ? std::string(module->name) : std::string();

    // These flags record how far the best row got through the checks on module, mode and
    // direction, in that order. The error text depends on them, so the order of the checks in the
    // loop must match the order of the messages below.
    bool moduleSupported = false;
    bool modeSupported = false;
    int64_t lastMode = 0;
    for (pugi::xml_node row : ElementChildren(firmware)) {
        int64_t rowModule = ReadXmlIntAttr(row, "ModuleType", 2);
        int64_t rowRoute = ReadXmlIntAttr(row, "RouteSeq", 1);
        int64_t location = ReadXmlIntAttr(row, "Firmware_Location", 0);
        int64_t function = ReadXmlIntAttr(row, "Function_Code", 511);
        int64_t location2 = ReadXmlIntAttr(row, "Firmware_Loc2nd", 0);
        int64_t function2 = ReadXmlIntAttr(row, "Function_Code2nd", 65535);
        if (rowModule != moduleType) continue;
        moduleSupported = true;
        // PWM chips run only on high-refresh firmware; their rows are not asked for a mode.
        int64_t rowMode = rowScanChip ? ReadXmlIntAttr(row, "HighRefresh", 1) : 1;
        // Remembered before the mode is compared, so that a refusal can name a mode the chip does
        // have for this module type. If mode 0 is asked for and the only matching row has
        // HighRefresh 1, the message names the high refresh mode.
        lastMode = rowMode;
        if (rowMode != mode) continue;
        modeSupported = true;
        if (rowRoute != routeSeq) continue;
        // The first row that passes all three checks wins. `info` is written only here, so a
        // failed call leaves the caller's previous values in place.
        info.Firmware_Location = static_cast<uint16_t>(location);
        info.Function_Code = static_cast<uint16_t>(function);
        info.Firmware_Loc2nd = static_cast<uint16_t>(location2);
        info.Function_Code2nd = static_cast<uint16_t>(function2);
        info.NoCompInfo = Translated(ReadXmlTextAttr(row, "NoCompInfo", ""));
        errorText.clear();
        return true;
    }

    errorText = FormatOne(win::N_("Driver chip <%s> "), Translated(ReadXmlTextAttr(chip, "Chip_Name", "")));
    if (!moduleSupported) {
        errorText += FormatOne(win::N_("does not support <%s> type module. "), Translated(moduleName));
    } else if (!modeSupported) {
        errorText += win::_(
            "does not support the current software display mode, please upgrade the receiver card firmware "
            "or "
            "check the receiver card firmware. ");
        errorText +=
            FormatOne(win::N_("The current software switch to the < %s >. "),
                      win::_(lastMode == 1 ? "High refresh rate display mode" : "Normal display mode"));
    } else {
        errorText += FormatOne(win::N_("does not support the <%s> cascade direction. "),
                               Translated(RouteSeqText(routeSeq)));
    }
    return false;
}

TChipByFunctionCode FindChipByFunctionCode(pugi::xml_node seriesList, uint16_t code) {
    pugi::xml_node recordedChip;
    pugi::xml_node recordedRow;
    int64_t recordedRoute = 1;
    // The visitor records matches in the variables above instead of using the walk's result,
    // because a match may still be replaced by a later one, even from another chip.
    WalkChips(seriesList, [&](const TChipMatch& m) {
        for (pugi::xml_node row : ElementChildren(m.chip.child("Firmware"))) {
            int64_t route = ReadXmlIntAttr(row, "RouteSeq", 1);
            auto function = static_cast<uint16_t>(ReadXmlIntAttr(row, "Function_Code", 0));
            auto function2 = static_cast<uint16_t>(ReadXmlIntAttr(row, "Function_Code2nd", 65535));
            if (function != code && function2 != code) continue;
            // A null recordedRow means nothing has matched yet, so only the first match can end
            // the search through RouteSeq 1.
            if (!recordedRow) {
                recordedChip = m.chip;
                recordedRow = row;
                recordedRoute = route;
                if (route == 1) return true;
            } else if (route == 2 && recordedRoute != 2) {
                // Matches with directions 0, 3, 2, 2 end with the third row: the 2 replaces the 0,
                // and the second 2 finds a 2 already recorded. A 1 that follows a 0 is passed
                // over.
                recordedChip = m.chip;
                recordedRow = row;
                recordedRoute = route;
            }
        }
        return false;
    });

    TChipByFunctionCode result;
    // Without a match the result keeps its defaults, so callers must test `chip` before using the
    // numbers.
    if (!recordedChip) return result;
    result.chip = recordedChip;
    result.Chip_ID = static_cast<uint16_t>(ReadXmlIntAttr(recordedChip, "Chip_ID", 0));
    result.Chip_ID_Sub = static_cast<uint16_t>(ReadXmlIntAttr(recordedChip, "Chip_ID_Sub", 0));
    result.Chip_ID_Ord = static_cast<uint16_t>(ReadXmlIntAttr(recordedChip, "Chip_ID_Ord", 0));
    result.RouteSeq = static_cast<uint8_t>(recordedRoute);
    result.HighRefresh = static_cast<uint8_t>(ReadXmlIntAttr(recordedRow, "HighRefresh", 1));
    result.ModuleType = static_cast<uint8_t>(ReadXmlIntAttr(recordedRow, "ModuleType", 0));
    result.Firmware_Location = static_cast<uint16_t>(ReadXmlIntAttr(recordedRow, "Firmware_Location", 0));
    result.Firmware_Loc2nd = static_cast<uint16_t>(ReadXmlIntAttr(recordedRow, "Firmware_Loc2nd", 0));
    return result;
}

}  // namespace kav::cfg
