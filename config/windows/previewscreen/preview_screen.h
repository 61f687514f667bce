#pragma once
// The connection preview window: a borderless window on the desktop over the LED screen's area that
// shows the connection diagram. On a gigabit network card it also sends its picture through the
// network card, so that the LED screen shows it.
#include <memory>
#include <string>

#include <QImage>
#include <QWidget>

#include "config/model/common/enums.h"
#include "config/windows/previewscreen/preview_frame_sender.h"

class QLabel;

namespace kav::cfgwin {

class Tfm_PreviewScreen : public QWidget {
  public:
    // `adapterId`: the packet-capture adapter of the link (m_tagPcap); `mode` the link's Tx_Mode.
    Tfm_PreviewScreen(cfg::Tx_Mode mode, std::string adapterId,
                      TPreviewOutputOpener opener = SystemPreviewOutput());
    ~Tfm_PreviewScreen() override;

    // Moves and sizes the window to a desktop rectangle; the sent area follows.
    void ChangeCoordinate(int x, int y, int width, int height);
    // The picture shown (and sent); the window's size.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_Bmp; }
    bool Sending() const { return sender_ != nullptr; }
    const TPreviewFrameSender* Sender() const { return sender_.get(); }

    QLabel* img_PreviewScreen = nullptr;

  private:
    // All owned by the UI thread.
    cfg::Tx_Mode m_tx_Mode;
    std::string m_tagPcap;  // the adapter's device name
    QImage m_Bmp;
    std::unique_ptr<TPreviewFrameSender> sender_;  // gigabit network card only
};

}  // namespace kav::cfgwin
