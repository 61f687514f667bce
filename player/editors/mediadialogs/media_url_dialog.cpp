/*
 * Takes a streaming item from typed address to message: the scheme is checked first, then the
 * probe opens the address on a worker thread, and a success fills a record and sends it to the
 * caller's window. A refusal or failed probe sends nothing and leaves its reason in message_.
 */
#include "player/editors/mediadialogs/media_url_dialog.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/gettext.h"
#include "player/editors/mediadialogs/media_messages.h"
#include "player/editors/mediadialogs/stream_address.h"
#include "player/foundation/shared/duration_text.h"

namespace kav::editors::mediadialogs {

using kav::win::N_;

namespace {
constexpr std::chrono::milliseconds kWaitPeriod{30};
}  // namespace

StreamProbe DefaultStreamProbe() {
    return [](const std::string& address, kav::foundation::Out_mediaInfo& info) {
        return kav::foundation::GetStreamMediaInfo(address, info);
    };
}

MediaUrlDialog::MediaUrlDialog(StreamProbe probe) : probe_(std::move(probe)) {}

MediaUrlDialog::Outcome MediaUrlDialog::Button2Click(const std::string& name, const std::string& url,
                                                     const std::function<void()>& wait) {
    message_.clear();
    if (!IsStreamAddress(url)) {
        message_ = N_("Only network stream addresses (http, https, rtsp, rtmp, udp, tcp, hls) can be added!");
        return Outcome::Refused;
    }
    kav::foundation::Out_mediaInfo info;
    bool opened = false;
    {
        // The flag is declared before the worker so that it outlives it. The end of this block
        // joins the thread, so `opened` and `info` are read after the worker has finished with
        // them.
        std::atomic<bool> done{false};
        std::jthread worker([&] {
            opened = probe_ && probe_(url, info);
            done = true;
        });
        while (!done) {
            if (wait) wait();
            std::this_thread::sleep_for(kWaitPeriod);
        }
    }
    if (!opened) {
        // Clears sizes left by an earlier successful try.
        urlFileWidth = 0;
        urlFileHeight = 0;
        urlFileDuartion = -1;
        urlFileHasaudio = false;
        message_ = N_("Streaming media address connection failure!");
        return Outcome::Failed;
    }
    urlFileWidth = info.width;
    urlFileHeight = info.height;
    urlFileDuartion = info.duration;
    urlFileHasaudio = info.hasAudio;
    ed_send = true;
    TMediaUrlRec rec;
    rec.editMode = ed_editmode;
    rec.width = urlFileWidth;
    rec.height = urlFileHeight;
    // A negative duration means the stream gave none, so the item's own text is kept; 95,000,000
    // microseconds becomes "00:01:35".
    if (urlFileDuartion < 0) {
        SetRecText(rec.duration, ed_length);
        rec.durationFromStream = 0;
    } else {
        SetRecText(rec.duration, kav::foundation::FormatDurationHms(urlFileDuartion));
        rec.durationFromStream = 1;
    }
    SetRecText(rec.name, name);
    SetRecText(rec.url, url);
    // The record lives on this stack frame, which is enough because the send is synchronous.
    kav::win::SendMessage(ed_apphn, kMsgMediaUrlResult, 0, reinterpret_cast<kav::win::LParam>(&rec));
    return Outcome::Sent;
}

void MediaUrlDialog::Button3Click() {
    kav::win::SendMessage(ed_apphn, kMsgMediaUrlResult, 1, ed_editmode == 1 ? 1 : 0);
}

}  // namespace kav::editors::mediadialogs
