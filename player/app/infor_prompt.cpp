/*
 * Builds a small fixed-size dialog whose texts, buttons and countdown depend on fmode. The
 * constructor only lays out the widgets and wires their signals; the mode is applied in FormShow,
 * which showEvent calls, so fmode must be set before the dialog is shown. Each button and the
 * timeout end in close(), and only Button1 in mode 0 runs the force-close action first.
 */
#include "player/app/infor_prompt.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/win/gettext.h"
#include "player/app/force_close.h"

namespace kav::app {
namespace {

QString Tr(const char* key) {
    return QString::fromStdString(win::_(key));
}

constexpr int kClientWidth = 293;
constexpr int kClientHeight = 112;

}  // namespace

TFrmInforPrompt::TFrmInforPrompt(QWidget* parent, std::chrono::milliseconds closeInterval,
                                 std::function<void()> forceClose)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), forceClose_(std::move(forceClose)) {
    // An empty function means the real action; a caller can pass its own to keep processes from
    // being ended.
    if (!forceClose_) forceClose_ = ForceCloseRunningPrograms;
    setObjectName("FrmInforPrompt");
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(2, 4, 289, 76);
    Label1->setWordWrap(true);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(29, 85, 104, 25);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(165, 85, 104, 25);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Only the interval is set here. The countdown starts in FormShow, so time before the prompt
    // is shown does not count.
    Timer1->setInterval(closeInterval);
    Timer1->setSingleShot(false);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FormCreate();
}

void TFrmInforPrompt::FormCreate() {
    setWindowTitle(Tr("Prompt"));
    Button1->setText(Tr("OK"));
    Button2->setText(Tr("Cancel"));
}

void TFrmInforPrompt::FormShow() {
    setWindowTitle(Tr("Prompt"));
    if (fmode == 0) {
        Label1->setText(Tr("Already have a software running."));
        Button1->setText(Tr("Force close"));
        Button2->setText(Tr("Cancel"));
        Button2->show();
        Timer1->start();
        return;
    }
    Label1->setText(Tr("Display driver is not installed or abnormal, please reinstall the graphics driver"));
    Button1->setText(Tr("OK"));
    // Alone in mode 1, the button is centred: (293 - 104) / 2 puts it at x = 94, with its height
    // kept.
    Button1->move((width() - Button1->width()) / 2, Button1->y());
    Button2->hide();
    Timer1->stop();
}

void TFrmInforPrompt::Button1Click() {
    if (fmode == 0) {
        // The countdown ends before the action, so no timeout can close the prompt while the
        // action runs.
        Timer1->stop();
        forceClose_();
    }
    close();
}

void TFrmInforPrompt::Button2Click() {
    close();
}

void TFrmInforPrompt::Timer1Timer() {
    // The timer repeats, so it has to be stopped to fire just once for each showing.
    Timer1->stop();
    close();
}

void TFrmInforPrompt::showEvent(QShowEvent* event) {
    FormShow();
    if (const QScreen* screen = this->screen()) {
        const QRect desktop = screen->availableGeometry();
        // Both centres are subtracted because move() takes the top-left corner;
        // availableGeometry() leaves out panels and docks.
        move(desktop.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void ShowInforPrompt(int32_t mode, std::chrono::milliseconds closeInterval) {
    TFrmInforPrompt prompt(nullptr, closeInterval);
    // Must come before exec(), which shows the dialog and so reads fmode.
    prompt.fmode = mode;
    prompt.exec();
}

}  // namespace kav::app
