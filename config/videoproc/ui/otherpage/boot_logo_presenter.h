#pragma once
// The state half of the boot-logo panel of the "Other setting" page: the logo type, the picture file
// of a custom logo with its preview converted to the device's logo size and pixel format, and "Send",
// which hands the working copy to the logo upload. No widgets (the preview is a QImage).
#include <QImage>

#include <array>
#include <filesystem>
#include <string>

#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

namespace kav::vp {

// cbb_Other_LOGOType (item index = the working copy's LOGO_Type).
enum class TQIVBootLogoType : std::uint8_t { Default = 0, Custom = 1, NoLogo = 2 };
inline constexpr std::array<const char*, 3> kQIVBootLogoTypeItems = {"Default", "Custom", "No LOGO"};

struct TQIVBootLogoView {
    int type = 0;
    bool fileVisible = false;  // the file panel and "Open file" (a custom logo)
    std::string file;          // the picture of a custom logo
    QImage preview;            // the converted picture; null: black
    int previewWidth = 0;      // the model's logo at its preview scale
    int previewHeight = 0;
    std::string prompt;  // lbl_Other_LOGO_Prompt: the pixel format and size of the model's logo
};

class TQIVBootLogoPresenter {
  public:
    explicit TQIVBootLogoPresenter(TQIVPageEnvironment env);

    // The model's logo size and the type and file of the current device's working copy.
    void LoadFromDevice();
    // The type list changed: stored, nothing sent; a type other than "Custom" forgets the file.
    void TypeChanged(int index);
    // A picture chosen in the open dialog: converted to the logo of the connected model; a file that
    // cannot be converted is not kept. False (after a box for a missing file) when not kept.
    bool FileChosen(const std::filesystem::path& file);
    // "Send": the logo upload of the working copy; a custom logo needs an existing picture.
    bool Send();

    const TQIVBootLogoView& view() const { return view_; }

  private:
    // User-interface thread.
    TQIVPageEnvironment env_;
    TQIVBootLogoView view_;
};

}  // namespace kav::vp
