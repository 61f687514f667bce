#pragma once
// The notification window ("Notification management"): the banner text, its size and how often it
// runs, and the screen it runs on (`ComboBox1`, filled by the main window with the screen names).
// Play checks the entries, saves [Notification] and starts the banner on the chosen screen; Stop
// stops it. Not modal.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/prompt.h"
#include "player/foundation/settings/settings_store.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::dialogs {

// The reason the banner settings cannot be used, or nothing.
std::optional<std::string> CheckNotification(const foundation::tnotification_msg& message);

class TfrmInfo : public QWidget {
  public:
    TfrmInfo(foundation::KavrinovaSettings& settings, std::filesystem::path file, win::Prompter& prompter,
             QWidget* parent = nullptr);

    // Start and stop the banner on screen `index`.
    std::function<void(int32_t index)> playOn;
    std::function<void(int32_t index)> stopOn;

    // Sets every caption again in the language shown now; what the operator typed stays. The window
    // is not modal, so it may be open across a language switch.
    void Retranslate();

    // The settings as the widgets hold them now.
    foundation::tnotification_msg Current() const;
    void btnPlayClick();
    void btnStopClick();

    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edtText = nullptr;
    QSpinBox* spnFontSize = nullptr;
    QCheckBox* chkLoop = nullptr;
    QSpinBox* spnLoopTimes = nullptr;
    QPushButton* btnPlay = nullptr;
    QPushButton* btnStop = nullptr;

  private:
    QFormLayout* form_ = nullptr;  // owned by the window
    foundation::KavrinovaSettings& settings_;
    std::filesystem::path file_;
    win::Prompter& prompter_;
    // --- UI thread only: the untouched banner words as shown in the interface language, or empty
    QString defaultText_;
};

}  // namespace kav::dialogs
