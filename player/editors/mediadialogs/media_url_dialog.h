#pragma once
// TFrm_editmeidaurl's logic: the name and address of a streaming item, checked by opening the address
// with the media decoder (network protocols only, with a read time-out), and the result sent to the
// caller's window as message 4034. The form (media_url_dialog_form.h) shows it modally.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/messages.h"
#include "player/foundation/media/media_info.h"

namespace kav::editors::mediadialogs {

// Opens an address; false when it cannot be opened.
using StreamProbe = std::function<bool(const std::string&, kav::foundation::Out_mediaInfo&)>;
StreamProbe DefaultStreamProbe();

class MediaUrlDialog {
  public:
    enum class Outcome { Refused, Failed, Sent };

    explicit MediaUrlDialog(StreamProbe probe = DefaultStreamProbe());

    // The caller's inputs.
    kav::win::WindowHandle ed_apphn = 0;
    int32_t ed_editmode = 0;  // 0 add, 1 edit
    int32_t ed_language_id = 0;
    int32_t ed_element_index = 0;
    std::string ed_Name;
    std::string ed_urlName;
    std::string ed_length;
    // The probe's result.
    int32_t urlFileWidth = 0;
    int32_t urlFileHeight = 0;
    int64_t urlFileDuartion = -1;
    bool urlFileHasaudio = false;
    bool ed_send = false;

    // What the form shows when it opens.
    std::string NameText() const { return ed_Name; }
    std::string UrlText() const { return ed_editmode == 1 ? ed_urlName : std::string(); }
    std::string ButtonCaption() const { return ed_editmode == 1 ? "Modify" : "Add"; }

    // "Add" or "Modify". `wait` runs while the probe is at work (the form keeps its window alive).
    // Sent: the result went to the caller and the dialog closes. Refused or Failed: Message() says
    // why and the dialog stays open.
    Outcome Button2Click(const std::string& name, const std::string& url,
                         const std::function<void()>& wait = {});
    // "Cancel": tells the caller, which removes a new item.
    void Button3Click();
    const std::string& Message() const { return message_; }

  private:
    StreamProbe probe_;
    std::string message_;
};

}  // namespace kav::editors::mediadialogs
