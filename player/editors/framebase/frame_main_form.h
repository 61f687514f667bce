#pragma once
// TframMain: the base property frame. It shows the area's name, border, colour, position, size and
// transparency at the top; each kind's frame puts its own controls into Body(). The logic is
// FrameMain's; this widget only shows its view and forwards the operator's edits.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "platform/win/messages.h"
#include "player/editors/framebase/frame_main.h"
#include "player/editors/framebase/gauge_bar.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kav::editors::framebase {

class TframMain : public QWidget {
  public:
    explicit TframMain(FrameMainHost host, QWidget* parent = nullptr);

    // Binds the area and refills the base controls (the main window calls it on every selection).
    void addcontent(kav::model::TElementContainer* area, std::string elementType, std::string parentPlay,
                    int32_t childIndex, int32_t index);
    // Switches the language and re-translates the base texts.
    void translate(int32_t n);

    FrameMain& frame() { return frame_; }
    // The kind's controls go here, under the base controls.
    QVBoxLayout* Body() const { return body_; }
    // The frame's window: the transparency popup reports to it.
    kav::win::WindowHandle Handle() const { return window_.handle(); }
    // Background transparency (popup style 1) goes to the kind's frame.
    std::function<void(int32_t)> onBackgroundAlpha;

    // Opens the transparency popup of `style` under `control` starting at `position`; nothing while
    // one is open.
    void OpenGauge(GaugeStyle style, const QWidget& control, int32_t position);
    TfrmGaugebar* Gauge() const { return gauge_; }

    QLineEdit* NameText = nullptr;
    QComboBox* cbBorder = nullptr;
    QPushButton* sbSelColor = nullptr;
    QLineEdit* edt_alphaarea = nullptr;
    QToolButton* spbtn_alphaarea = nullptr;
    QLineEdit* SpeStartX = nullptr;
    QLineEdit* SpeStartY = nullptr;
    QLineEdit* SpeWidth = nullptr;
    QLineEdit* SpeHeight = nullptr;
    QComboBox* Cbrotate = nullptr;
    QCheckBox* ckbLock = nullptr;
    QPushButton* btnSetTime = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowView();
    void Retranslate();
    void SetText(QLineEdit* edit, const QString& text);
    // Shows a position edit's text after a change and tells why, when the typed value was not kept.
    void ShowPosition(QLineEdit* edit, const QString& text);

    // --- UI thread only
    kav::win::Prompter* prompter_ = nullptr;  // borrowed from the host
    FrameMain frame_;
    kav::win::MessageWindow window_;
    QPointer<TfrmGaugebar> gauge_;
    QVBoxLayout* body_ = nullptr;
    std::vector<std::pair<QWidget*, const char*>> labels_;  // retranslated on a language switch
    bool showing_ = false;
};

}  // namespace kav::editors::framebase
