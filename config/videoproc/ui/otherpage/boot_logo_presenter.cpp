/*
 * Keeps the state of the boot-logo panel in step with the device's working copy and queues the
 * upload. LoadFromDevice works out the preview size and prompt from the model's profile, then the
 * type and file from the record. TypeChanged and FileChosen change the record and the view
 * together, while Send reads the record alone. The working copy can be null, and each method
 * checks for that before it touches the record.
 */
#include "config/videoproc/ui/otherpage/boot_logo_presenter.h"

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/util/logo_image.h"
#include "config/model/common/send_type.h"

namespace kav::vp {
namespace {

// The error_code overload answers false where the other would throw; a folder is not a regular
// file and is refused too.
bool ExistingFile(const std::filesystem::path& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only ends here, since the arithmetic below needs a found character. For "
    // a.png " first is 1 and last is 5, giving a length of 5.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

TQIVBootLogoPresenter::TQIVBootLogoPresenter(TQIVPageEnvironment env) : env_(std::move(env)) {}

void TQIVBootLogoPresenter::LoadFromDevice() {
    const tag_QIVRange profile = env_.shared.Profile();
    // A multiple of zero or less would spoil the division, so the logo is then previewed at full
    // size.
    const double scale = profile.LOGO_Multiple > 0 ? profile.LOGO_Multiple : 1.0;
    view_.previewWidth = static_cast<int>(std::lround(profile.LOGO_Image_W / scale));
    view_.previewHeight = static_cast<int>(std::lround(profile.LOGO_Image_H / scale));
    view_.prompt = Tr(profile.LOGO_GrayType == kLogoOneBit ? "Monochrome picture" : "Colour picture") + ": " +
                   std::to_string(profile.LOGO_Image_W) + " x " + std::to_string(profile.LOGO_Image_H);
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr) return;
    // A stored type past the end of the list is shown as the last item, so 7 becomes 2; the record
    // itself is not changed.
    view_.type = std::min<int>(rec->LOGO_Type, static_cast<int>(kQIVBootLogoTypeItems.size()) - 1);
    view_.fileVisible = view_.type == static_cast<int>(TQIVBootLogoType::Custom);
    view_.file = rec->LOGO_File;
}

void TQIVBootLogoPresenter::TypeChanged(int index) {
    cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr || index < 0 || index >= static_cast<int>(kQIVBootLogoTypeItems.size())) return;
    view_.type = index;
    view_.fileVisible = index == static_cast<int>(TQIVBootLogoType::Custom);
    view_.preview = QImage();
    // Cleared before view_.file is copied from the record below, so both forget the path together.
    if (!view_.fileVisible) rec->LOGO_File.clear();
    rec->LOGO_Type = static_cast<std::uint8_t>(index);
    view_.file = rec->LOGO_File;
}

// A missing file returns before anything is changed, so an earlier choice stays. A file that
// exists but is no readable picture replaces the earlier choice with an empty path and a null
// preview.
bool TQIVBootLogoPresenter::FileChosen(const std::filesystem::path& file) {
    cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr) return false;
    if (!ExistingFile(file)) {
        env_.Box(Tr("Unable to open an invalid file, please try again!"), win::PromptIcon::Warning);
        return false;
    }
    const tag_QIVRange profile = env_.shared.Profile();
    // A file Qt cannot read as a picture would only become a black logo.
    const bool picture = QImageReader(QString::fromStdString(file.string())).canRead();
    QImage bitmap;
    if (picture)
        LoadQIVLogoBitmap(bitmap, static_cast<std::int32_t>(profile.LOGO_GrayType), file,
                          static_cast<int>(profile.LOGO_Image_W), static_cast<int>(profile.LOGO_Image_H));
    rec->LOGO_File = picture ? file.string() : std::string();
    view_.file = rec->LOGO_File;
    view_.preview = bitmap;
    return picture;
}

bool TQIVBootLogoPresenter::Send() {
    if (env_.dispatcher.LinkBusy()) return false;
    const cfg::TQIV_para* rec = env_.WorkingCopy();
    if (rec == nullptr) return false;
    // The other types need no picture, so the file is checked for a custom logo alone.
    if (rec->LOGO_Type == static_cast<std::uint8_t>(TQIVBootLogoType::Custom) &&
        !ExistingFile(Trimmed(rec->LOGO_File))) {
        env_.Box(Tr("Please select a valid LOGO picture file."), win::PromptIcon::Warning);
        return false;
    }
    return env_.dispatcher.QueueParameterRecord(cfg::SendType_QIV_LOGO, Tr("Setting boot LOGO command"), *rec,
                                                env_.ApplyAll());
}

}  // namespace kav::vp
