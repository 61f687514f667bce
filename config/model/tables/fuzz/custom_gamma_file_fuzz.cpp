// Feeds arbitrary bytes to the custom gamma curve reader; a curve it takes must come back from its
// own text unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/model/tables/custom_gamma_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::cfg;
    const TCustomGammaResult result =
        ParseCustomGammaText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* curve = std::get_if<TCustomGammaCurve>(&result)) {
        const TCustomGammaResult again = ParseCustomGammaText(FormatCustomGammaText(*curve));
        const auto* back = std::get_if<TCustomGammaCurve>(&again);
        if (back == nullptr || back->red != curve->red || back->green != curve->green ||
            back->blue != curve->blue)
            std::abort();
    }
    return 0;
}
