/*
 * Puts a Qt window around the widget-free editor logic: changes in the controls go to editor_,
 * which renders, and the movie's frame is then painted into the preview label. State comes back
 * through ShowAttributes, with filling_ raised so that the controls' change signals are not taken
 * for user input. A render pumps the event loop while it waits, so handlers can run nested and the
 * window can close before the render returns; closed_ records that. The opener must set the
 * editor's inputs before showing the window, because the first show event opens the list.
 */
#include "player/editors/flashtext/flash_text_editor_form.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/foundation/shared/flash_text_types.h"

namespace kav::editors::flashtext {

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::ToBgr;
using kav::win::_;

namespace {

// Serves both as the clock's interval and as the time the movie is advanced per tick, so the
// preview runs at about real speed: 1000 / 40 gives 25 steps a second.
constexpr auto kPreviewStep = std::chrono::milliseconds(40);

// The hint is the untranslated message key; its translation becomes both the caption and the
// tooltip. The parent owns the button, so callers keep a plain pointer.
QToolButton* Tool(QWidget* parent, QLayout* row, const char* name, const char* hint, bool checkable) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(Q(_(hint)));
    button->setToolTip(Q(_(hint)));
    button->setCheckable(checkable);
    row->addWidget(button);
    return button;
}

}  // namespace

// Runs in the constructor's initialiser list, before the controls exist. That works because the
// lambdas merely capture this here; pause touches the controls later, when a render asks for it.
FlashTextEditorHost TFrm_FlashTextEdit::EditorHost() {
    FlashTextEditorHost host;
    host.fontInstalled = [](const std::string& family) {
        // Case is ignored, so a list that names "tahoma" still matches an installed "Tahoma".
        return QFontDatabase::families().contains(QString::fromStdString(family), Qt::CaseInsensitive);
    };
    // The controls show the state being rendered before the user interface goes on meanwhile.
    host.pause = [this](std::chrono::milliseconds wait) {
        ShowAttributes();
        ShowFrame();
        QElapsedTimer clock;
        clock.start();
        // Handles events in slices of up to 10 ms until the wait is over. Other handlers of this
        // form, done() among them, can run in here, so code after a render must not assume that
        // the window is still open.
        while (clock.elapsed() < wait.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    return host;
}

TFrm_FlashTextEdit::TFrm_FlashTextEdit(QWidget* parent) : QDialog(parent), editor_(EditorHost()) {
    setObjectName("Frm_FlashTextEdit");
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    btnBold = Tool(this, tools, "btnBold", "Bold", true);
    btnItalic = Tool(this, tools, "btnItalic", "Italic", true);
    btnLeft = Tool(this, tools, "btnLeft", "Alignment Left", false);
    btnCenter = Tool(this, tools, "btnCenter", "Alignment Center", false);
    btnRight = Tool(this, tools, "btnRight", "Alignment Right", false);
    ToolB_CharSpacing = Tool(this, tools, "ToolB_CharSpacing", "Char Spacing", false);
    ColorBtn_text = new QPushButton(this);
    ColorBtn_text->setObjectName("ColorBtn_text");
    ColorBtn_text->setToolTip(Q(_("Text Color")));
    tools->addWidget(ColorBtn_text);
    ColorBtn_textback = new QPushButton(this);
    ColorBtn_textback->setObjectName("ColorBtn_textback");
    ColorBtn_textback->setToolTip(Q(_("Text Background Color")));
    tools->addWidget(ColorBtn_textback);
    // Enter in the size box applies the size; it opens no colour chooser.
    ColorBtn_text->setAutoDefault(false);
    ColorBtn_textback->setAutoDefault(false);
    cmbFont = new QComboBox(this);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setToolTip(Q(_("Font Name")));
    tools->addWidget(cmbFont);
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setToolTip(Q(_("Font Size")));
    cmbFontSize->setEditable(true);
    for (const char* size : {"8",  "9",  "10", "11", "12", "14", "16",  "18",  "20",  "22",  "24",
                             "26", "28", "36", "48", "72", "78", "100", "110", "120", "128", "200"})
        cmbFontSize->addItem(QString::fromLatin1(size));
    tools->addWidget(cmbFontSize);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto* play = new QHBoxLayout;
    cmb_stunt = new QComboBox(this);
    cmb_stunt->setObjectName("cmb_stunt");
    cmb_stunt->setToolTip(Q(_("Display stunts")));
    // An item's position is the effect number, both in SetStunt and in ShowAttributes, so the
    // names must stay in the order of those numbers.
    for (std::string_view name : kav::foundation::FlashEffectNames())
        cmb_stunt->addItem(Q(_(std::string(name).c_str())));
    play->addWidget(cmb_stunt);
    cmb_speed = new QComboBox(this);
    cmb_speed->setObjectName("cmb_speed");
    cmb_speed->setToolTip(Q(_("Run Speed")));
    // Positions count from 0 while the names count from 1: speed 0 shows as "1(Fastest)" and speed
    // 31 as "32(Slowest)".
    for (const std::string& name : FlashSpeedNames())
        cmb_speed->addItem(Q(name));
    play->addWidget(cmb_speed);
    SpEdtDelay = new QSpinBox(this);
    SpEdtDelay->setObjectName("SpEdtDelay");
    SpEdtDelay->setToolTip(Q(_("Hold time(0.5s)")));
    // Counted in half seconds: 1 is 0.5 s and 255 is 127.5 s. A hold of 0 cannot be entered.
    SpEdtDelay->setRange(1, kMaxHold);
    play->addWidget(SpEdtDelay);
    play->addStretch(1);
    layout->addLayout(play);

    Pnl_flash = new QScrollArea(this);
    Pnl_flash->setObjectName("Pnl_flash");
    flashView = new QLabel;
    flashView->setObjectName("flashView");
    flashView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    flashView->setStyleSheet(QStringLiteral("background: black"));
    // The scroll area takes ownership of the label, which was made without a parent.
    Pnl_flash->setWidget(flashView);
    layout->addWidget(Pnl_flash, 1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    layout->addWidget(Memo1, 1);

    timer = new QTimer(this);
    timer->setInterval(static_cast<int>(kDebounceTick.count()));
    previewClock_ = new QTimer(this);
    previewClock_->setInterval(static_cast<int>(kPreviewStep.count()));

    // setChecked in ShowAttributes can emit toggled too; without the filling_ test, showing the
    // state could start another render inside the one in progress.
    connect(btnBold, &QToolButton::toggled, this, [this](bool on) {
        if (!filling_) Render([&] { editor_.SetBold(on); });
    });
    connect(btnItalic, &QToolButton::toggled, this, [this](bool on) {
        if (!filling_) Render([&] { editor_.SetItalic(on); });
    });
    connect(btnLeft, &QToolButton::clicked, this, [this] { Render([&] { editor_.SetAlignment(0); }); });
    connect(btnCenter, &QToolButton::clicked, this, [this] { Render([&] { editor_.SetAlignment(1); }); });
    connect(btnRight, &QToolButton::clicked, this, [this] { Render([&] { editor_.SetAlignment(2); }); });
    connect(ToolB_CharSpacing, &QToolButton::clicked, this, [this] {
        // spacing_ is a QPointer and clears itself when the popup is destroyed, so no second popup
        // is made while the first one exists.
        if (spacing_) return;
        spacing_ = new kav::editors::textedit::TfrmProgress(this);
        spacing_->style = kav::editors::textedit::SpacingKind::Character;
        // The popup reports to this message window, not to the dialog: its values arrive as
        // WM_SPACING_VALUE in the handler bound below.
        spacing_->edithandle = window_.handle();
        spacing_->PopupAtControl(*ToolB_CharSpacing, editor_.ftextfontspace);
        spacing_->update = true;
    });
    window_.Bind(kav::editors::textedit::WM_SPACING_VALUE, [this](kav::win::WParam, kav::win::LParam value) {
        Render([&] { editor_.OnSpacingValue(static_cast<int32_t>(value)); });
        return kav::win::LResult{0};
    });
    connect(ColorBtn_text, &QPushButton::clicked, this, [this] {
        // Colours are held as BGR integers and converted both ways for Qt. Cancelling the chooser
        // yields an invalid colour, which keeps the current one and skips the render.
        const QColor colour = QColorDialog::getColor(FromBgr(editor_.ftextfontcolor), this);
        if (colour.isValid()) Render([&] { editor_.SetTextColor(ToBgr(colour)); });
    });
    connect(ColorBtn_textback, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(FromBgr(editor_.ftextbackcolor), this);
        if (colour.isValid()) Render([&] { editor_.SetBackColor(ToBgr(colour)); });
    });
    connect(cmbFont, &QComboBox::textActivated, this, [this](const QString& family) {
        if (!filling_) Render([&] { editor_.SetFontName(family.toStdString()); });
    });
    connect(cmbFontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        if (filling_) return;
        // The logic has the last word on the size: its answer is written over what was typed or
        // picked.
        Render([&] { cmbFontSize->setEditText(Q(editor_.FontSizeChosen(text.trimmed().toStdString()))); });
    });
    // currentIndexChanged fires for changes made in code as well as by the user, hence the
    // filling_ test; index -1 means that nothing is selected.
    connect(cmb_stunt, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) Render([&] { editor_.SetStunt(index); });
    });
    connect(cmb_speed, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) Render([&] { editor_.SetSpeed(index); });
    });
    connect(SpEdtDelay, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_) editor_.SetHold(value);
    });
    // Hands over the whole text without rendering; a later tick of timer does that, so fast typing
    // does not cost a render per key.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) editor_.TextChanged(Memo1->toPlainText().toStdString());
    });
    connect(timer, &QTimer::timeout, this, [this] {
        // Held off during the tick: a render pumps events, and a running timer could fire again
        // inside the tick that is still working.
        timer->stop();
        if (editor_.TimerTick()) {
            ShowAttributes();
            ShowFrame();
        }
        timer->start();
    });
    connect(previewClock_, &QTimer::timeout, this, [this] {
        if (auto* player = editor_.FlashP()) {
            player->Advance(kPreviewStep);
            ShowFrame();
        }
    });
}

TFrm_FlashTextEdit::~TFrm_FlashTextEdit() = default;

void TFrm_FlashTextEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window gets another show event when it is hidden and shown again, but the list must be
    // opened just once.
    if (shown_) return;
    shown_ = true;
    // After the modal loop has started, so that closing during the first render's pause ends it.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFrm_FlashTextEdit::FormShow() {
    flashView->setFixedSize(editor_.ed_showwidth, editor_.ed_showheight);
    // Large shows scroll inside a panel of limited minimum size: 128 x 32 asks for 132 x 36, while
    // 1920 x 1080 asks for 644 x 484.
    Pnl_flash->setMinimumSize(std::min(editor_.ed_showwidth, 640) + 4,
                              std::min(editor_.ed_showheight, 480) + 4);
    // The fonts go in before the editor opens, because the first render's pause already calls
    // ShowAttributes, which looks up the current family in this box.
    filling_ = true;
    cmbFont->clear();
    cmbFont->addItems(QFontDatabase::families());
    filling_ = false;
    try {
        editor_.FormShow();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, Q(_("Prompt")), QString::fromStdString(error.what()));
    }
    setWindowTitle(Q(editor_.ed_CaptionName));
    // Going on would restart the timers that done() has already stopped.
    if (closed_) return;  // closed during the first render's pause
    ShowAttributes();
    ShowFrame();
    timer->start();
    previewClock_->start();
}

void TFrm_FlashTextEdit::ShowAttributes() {
    filling_ = true;
    cmb_stunt->setCurrentIndex(editor_.fstunt);
    cmb_speed->setCurrentIndex(editor_.fspeed);
    SpEdtDelay->setValue(editor_.fstaytime);
    const QString family = Q(editor_.ftextfontname);
    // MatchFixedString ignores case. A family that the box lacks is added, so that the lookup
    // below finds an entry to select.
    if (cmbFont->findText(family, Qt::MatchFixedString) < 0) cmbFont->addItem(family);
    cmbFont->setCurrentIndex(cmbFont->findText(family, Qt::MatchFixedString));
    cmbFontSize->setEditText(QString::number(editor_.ftextfontsize));
    btnBold->setChecked(editor_.ftextfontbold);
    btnItalic->setChecked(editor_.ftextfontitalic);
    PaintBgr(ColorBtn_text, editor_.ftextfontcolor);
    PaintBgr(ColorBtn_textback, editor_.ftextbackcolor);
    const QString text = Q(editor_.Text());
    // setPlainText puts the cursor back at the start and drops the undo history, so equal text is
    // left alone while the user types.
    if (Memo1->toPlainText() != text) Memo1->setPlainText(text);
    filling_ = false;
}

// Without a player or a frame, the label keeps its last picture.
void TFrm_FlashTextEdit::ShowFrame() {
    auto* player = editor_.FlashP();
    if (!player) return;
    if (const std::optional<QImage> frame = player->CreateFrameBitmap())
        flashView->setPixmap(QPixmap::fromImage(*frame));
}

// The change runs to its end in here, pause included, so handlers may pass lambdas that capture by
// reference. If the window closed during the pause, the player is gone and ShowFrame does nothing.
void TFrm_FlashTextEdit::Render(const std::function<void()>& change) {
    change();
    ShowFrame();
}

// Accepting, rejecting and the window's close button all end here. closed_ is set before anything
// else, so a second call that arrives while the error box is open returns at once, and the timers
// stop before the editor frees the player they use.
void TFrm_FlashTextEdit::done(int result) {
    if (closed_) return;
    closed_ = true;
    timer->stop();
    previewClock_->stop();
    // Just forgets the popup; as a child of this dialog, it is destroyed with it at the latest.
    spacing_ = nullptr;
    try {
        editor_.Close();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, Q(_("Prompt")), QString::fromStdString(error.what()));
    }
    QDialog::done(result);
}

}  // namespace kav::editors::flashtext
