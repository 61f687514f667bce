/*
 * Supplies gamma tables from a formula or from the catalog, and counts or scales the entries of a
 * finished table. GetGammaTable chooses the source: it computes on request, and otherwise searches
 * the catalog and computes only when that brings no curve, so the table is filled either way.
 */
#include "config/model/tables/gamma_table.h"

#include <cmath>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/enums.h"
#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"

namespace kav::cfg {

void CalcGammaTable(std::uint8_t Gamma, std::uint8_t Mode, TGAM_TABLE& Table) {
    const long double g = Gamma / 10.0L;
    TGAM_TABLE t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The first half samples the middle of an input level. The half taken off at the end is
        // given back by the rounding, so the smallest results become 0 and not negative. With
        // Gamma 20 the entry is i x i + i: 0, 2, 6, 12 and so on.
        const long double x = 65536.0L * std::pow((i + 0.5L) / 256.0L, g) - 0.5L;
        t[i] = static_cast<std::uint16_t>(RoundHalfUp(static_cast<double>(x)));
    }
    if (Mode == Gamma_Balanced) {
        std::size_t first = 0;
        // Finds the first entry above the line; only the run before it is replaced. With Gamma 20,
        // entry 15 is 240 and equals 16 x 15, while entry 16 is 272 and exceeds 256, so entries 0
        // to 15 are set to the line.
        while (first < t.size() && t[first] <= 16 * first)
            ++first;
        for (std::size_t j = 0; j < first; ++j)
            t[j] = static_cast<std::uint16_t>(16 * j);
    }
    Table = t;
}

bool FindCatalogGammaTable(pugi::xml_node root, std::uint8_t Gamma, std::uint8_t GrayScale, std::uint8_t Mode,
                           std::uint8_t Quality, TGAM_TABLE& Table) {
    for (pugi::xml_node gray : root.children()) {
        // An element without the attribute counts as gray depth 12; further down the defaults are
        // mode 0, quality 0 and gamma value 28. A match with no fitting child does not end the
        // search, and later siblings are still tried.
        if (gray.type() != pugi::node_element || ReadXmlIntAttr(gray, "Gray_Scale", 12) != GrayScale)
            continue;
        for (pugi::xml_node mode : gray.children()) {
            if (mode.type() != pugi::node_element || ReadXmlIntAttr(mode, "Mode_Value", 0) != Mode) continue;
            for (pugi::xml_node quality : mode.children()) {
                if (quality.type() != pugi::node_element ||
                    ReadXmlIntAttr(quality, "Quality_Value", 0) != Quality)
                    continue;
                for (pugi::xml_node curve : quality.children()) {
                    if (curve.type() != pugi::node_element ||
                        ReadXmlIntAttr(curve, "Gamma_Value", 28) != Gamma)
                        continue;
                    std::string info = ReadXmlTextAttr(curve, "Info", "");
                    const std::size_t hash = info.rfind('#');
                    // Whatever stands before the last '#' is dropped, so that only the
                    // comma-separated values are split.
                    if (hash != std::string::npos) info.erase(0, hash + 1);
                    SplitToWords(info, ',', Table);
                    return true;
                }
            }
        }
    }
    return false;
}

bool GetGammaTable(std::uint8_t Gamma, std::uint8_t GrayScale, std::uint8_t Mode, std::uint8_t Quality,
                   bool Compute, TGAM_TABLE& Table) {
    if (Compute) {
        CalcGammaTable(Gamma, Mode, Table);
        return true;
    }
    try {
        const TCatalog catalog = LoadGammaList();
        if (FindCatalogGammaTable(catalog.list, Gamma, GrayScale, Mode, Quality, Table)) return true;
    } catch (const TCatalogError&) {
        // An unreadable catalog offers no curve; the computed one is taken below.
    }
    CalcGammaTable(Gamma, Mode, Table);
    return false;
}

int CountLowGammaEntries(const TGAM_TABLE& Table) {
    int count = 0;
    for (std::uint16_t e : Table) {
        // This tests four bits and not the size of the entry: 0x1200 is counted, 0x0010 is not.
        if ((e & 0xF0) == 0) ++count;
    }
    return count;
}

// At 50 percent an entry of 101 becomes 50.5 and is rounded to 51. Each result depends on its own
// source entry alone, which is why scaling in place works.
void ScaleGammaTable(const TGAM_TABLE& Source, std::uint32_t Percent, TGAM_TABLE& Destination) {
    const double factor = Percent / 100.0;
    for (std::size_t i = 0; i < Source.size(); ++i)
        Destination[i] = static_cast<std::uint16_t>(RoundHalfUp(Source[i] * factor));
}

}  // namespace kav::cfg
