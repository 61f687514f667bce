/*
 * Shows one picture in a label that fills the window and, when a sender exists, hands the same
 * picture on as tightly packed R G B bytes. The constructor decides once whether there is a
 * sender; SetPicture then feeds both on each call.
 */
#include "config/windows/previewscreen/preview_screen.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kav::cfgwin {

Tfm_PreviewScreen::Tfm_PreviewScreen(cfg::Tx_Mode mode, std::string adapterId, TPreviewOutputOpener opener)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_tx_Mode(mode),
      m_tagPcap(std::move(adapterId)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    img_PreviewScreen = new QLabel(this);
    img_PreviewScreen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img_PreviewScreen);
    setStyleSheet("background: black");
    // Without a sender no thread starts and the opener is not called.
    if (m_tx_Mode == cfg::Nic_Mode && !m_tagPcap.empty())
        sender_ = std::make_unique<TPreviewFrameSender>(m_tagPcap, std::move(opener));
}

Tfm_PreviewScreen::~Tfm_PreviewScreen() = default;

void Tfm_PreviewScreen::ChangeCoordinate(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
}

void Tfm_PreviewScreen::SetPicture(const QImage& picture) {
    m_Bmp = picture;
    img_PreviewScreen->setPixmap(QPixmap::fromImage(m_Bmp));
    if (!sender_) return;
    const QImage rgb = m_Bmp.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
    // Copied line by line because QImage aligns its lines to four bytes: at 2 pixels, 6 bytes of
    // colour sit in a line of 8, and the padding must not reach the sender.
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = rgb.constScanLine(y);
        std::copy(line, line + rgb.width() * 3,
                  bytes.begin() + static_cast<std::ptrdiff_t>(y) * rgb.width() * 3);
    }
    sender_->Offer(rgb.width(), rgb.height(), std::move(bytes));
}

}  // namespace kav::cfgwin
