#pragma once
// The receiving cards' 256-entry gamma tables: computed from a gamma value (held as gamma x 10) or
// taken from the gamma catalog, and scaled for white balance.
#include <cstdint>

#include <pugixml.hpp>

#include "config/model/common/records.h"

namespace kav::cfg {

// The curve 65536 x ((i + 0.5) / 256)^(Gamma / 10); in the balanced mode (Gamma_Balanced) the dark
// entries below the line 16 x i are raised to it.
void CalcGammaTable(std::uint8_t Gamma, std::uint8_t Mode, TGAM_TABLE& Table);

// The first curve of the catalog under `root` for the gray depth, mode, quality and gamma value, read
// into `Table`. False (table unchanged) when none matches.
bool FindCatalogGammaTable(pugi::xml_node root, std::uint8_t Gamma, std::uint8_t GrayScale, std::uint8_t Mode,
                           std::uint8_t Quality, TGAM_TABLE& Table);

// With `Compute` the computed curve (true). Otherwise the built-in gamma catalog's curve (true), or the
// computed curve when the catalog has none (false).
bool GetGammaTable(std::uint8_t Gamma, std::uint8_t GrayScale, std::uint8_t Mode, std::uint8_t Quality,
                   bool Compute, TGAM_TABLE& Table);

// The number of entries whose bits 7-4 are all zero.
int CountLowGammaEntries(const TGAM_TABLE& Table);

// Destination[i] := round(Source[i] x Percent / 100); source and destination may be the same table.
void ScaleGammaTable(const TGAM_TABLE& Source, std::uint32_t Percent, TGAM_TABLE& Destination);

}  // namespace kav::cfg
