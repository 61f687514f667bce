#include "config/model/tables/custom_gamma_store.h"

#include <fstream>
#include <string>

#include "platform/win/atomic_file.h"

namespace kav::cfg {

TCustomGammaResult ReadCustomGammaFile(const std::filesystem::path& path) {
    // A folder opens like a file but reads nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return TCustomGammaError{TCustomGammaFault::Unreadable, 0};
    std::ifstream in(path, std::ios::binary);
    if (!in) return TCustomGammaError{TCustomGammaFault::Unreadable, 0};
    // One byte over the limit shows a file that is too large without reading all of it.
    std::string text(kCustomGammaFileLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return TCustomGammaError{TCustomGammaFault::Unreadable, 0};
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseCustomGammaText(text);
}

std::error_code WriteCustomGammaFile(const std::filesystem::path& path, const TCustomGammaCurve& curve) {
    try {
        win::WriteFileAtomically(path, FormatCustomGammaText(curve));
    } catch (const std::system_error& e) {
        return e.code();
    }
    return {};
}

}  // namespace kav::cfg
