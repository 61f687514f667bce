/*
 * Shows a screen's display parameters as editors and passes what the user does to a presenter that
 * holds the values. Filling a page goes in a fixed order: the presenter takes the screen, the
 * editors are built from its rows, and a refresh writes the values into them. From then on an edit
 * goes to the presenter first and the refresh afterwards redraws the page from the presenter's
 * state, so the widgets hold no values of their own. The flag filling_ keeps that redraw from
 * being taken for an edit. An outer page keeps the variants in a stack, makes each one when a
 * screen first needs it, and forwards send reports and the question of leaving to the one in
 * front.
 */
#include "config/windows/displaypages/display_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/windows/displaypages/gamma_curve_view.h"
#include "config/windows/screensend/send_save_controls.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

constexpr int kValueColumns = 2;  // pairs of caption and editor side by side
constexpr int kRegisterColumns = 2;
constexpr const char* kRefusedStyle = "QLineEdit { background: #ffd0d0; }";

// The texts are only marked for translation here; Fill translates them with Tr. Normal and None
// share the default title.
const char* TitleOf(TDisplayPageVariant variant) {
    switch (variant) {
        case TDisplayPageVariant::HighRefresh:
            return win::N_("Display parameters (high refresh)");
        case TDisplayPageVariant::Silan:
            return win::N_("Display parameters (high refresh, Silan)");
        default:
            return win::N_("Display parameters");
    }
}

// takeAt removes the item from the layout, so the loop ends when nothing is left. Deleting a
// layout item does not delete its widget, hence the two deletes. The widgets go at once, so this
// must not run inside a signal of one of them; BuildEditors is reached only through Fill.
void ClearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Makes only the fixed frame of the page. The value and register grids stay empty until Fill,
// because their rows depend on the screen.
TDisplayParameterPageBase::TDisplayParameterPageBase(TDisplayPageVariant variant,
                                                     const TConfigPageContext& context, QWidget* parent)
    : QWidget(parent), variant_(variant), context_(context), presenter_(context.state, variant) {
    lbl_Title = MakeBoldLabel(this);
    grid_Values = new QGridLayout;
    grid_Values->setHorizontalSpacing(12);
    auto* derivedBox = new QGroupBox(Tr("Derived values"), this);
    form_Derived = new QFormLayout(derivedBox);
    grp_Registers = new QGroupBox(
        variant == TDisplayPageVariant::Silan ? Tr("Silan driver chip") : Tr("Driver chip registers"), this);
    auto* registersLayout = new QVBoxLayout(grp_Registers);
    grid_Registers = new QGridLayout;
    registersLayout->addLayout(grid_Registers);
    btn_ChipDefaults = new QPushButton(Tr("Chip defaults"), grp_Registers);
    btn_ChipDefaults->setToolTip(
        Tr("Loads the driver chip's factory parameters for the screen's decoder in place of the screen's "
           "own, and the chip's gamma-table mode and shift clock."));
    btn_ChipDefaults->setVisible(variant == TDisplayPageVariant::Silan);
    connect(btn_ChipDefaults, &QPushButton::clicked, this, [this] { LoadChipDefaults(); });
    registersLayout->addWidget(btn_ChipDefaults, 0, Qt::AlignLeft);
    grp_CustomGamma = new QGroupBox(Tr("Custom gamma curve"), this);
    view_CustomGamma = new TGammaCurveView(grp_CustomGamma);
    lbl_CustomGammaFile = new QLabel(grp_CustomGamma);
    lbl_CustomGammaFile->setWordWrap(true);
    btn_LoadGamma = new QPushButton(Tr("Load curve..."), grp_CustomGamma);
    btn_LoadGamma->setToolTip(
        Tr("A text file of 256 lines, one for each input level: one value 0-65535, or three values "
           "\"r,g,b\"."));
    connect(btn_LoadGamma, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Tr("Load custom gamma curve"), QString(),
                                                          Tr("Gamma curves (*.txt);;All files (*)"));
        // An empty path means the dialog was cancelled, and nothing is loaded.
        if (!path.isEmpty()) LoadCustomGammaFile(path);
    });
    btn_SaveGamma = new QPushButton(Tr("Save curve..."), grp_CustomGamma);
    btn_SaveGamma->setToolTip(Tr("Writes the curve to a text file that \"Load curve...\" reads back."));
    connect(btn_SaveGamma, &QPushButton::clicked, this, [this] {
        // A dialog object is used instead of the static getSaveFileName because the default suffix
        // can be set on it: a typed name "curve" becomes "curve.txt".
        QFileDialog dialog(this, Tr("Save custom gamma curve"), QString(),
                           Tr("Gamma curves (*.txt);;All files (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("txt");
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            SaveCustomGammaFile(dialog.selectedFiles().front());
    });
    auto* gammaLayout = new QVBoxLayout(grp_CustomGamma);
    gammaLayout->addWidget(view_CustomGamma);
    gammaLayout->addWidget(lbl_CustomGammaFile);
    auto* gammaButtons = new QHBoxLayout;
    gammaButtons->addWidget(btn_LoadGamma);
    gammaButtons->addWidget(btn_SaveGamma);
    gammaButtons->addStretch(1);
    gammaLayout->addLayout(gammaButtons);
    lbl_Changes = new QLabel(this);
    // A widget's palette is read as a copy, so the changed one has to be set back.
    QPalette changes = lbl_Changes->palette();
    changes.setColor(QPalette::WindowText, Qt::darkRed);
    lbl_Changes->setPalette(changes);
    QHBoxLayout* buttons =
        MakeSendSaveControls(this, btn_Send, btn_Save, lbl_Status, [this](bool save) { OnSend(save); });

    // Everything is stacked under the values, so the page fits the width of the window's page area
    // and only grows downwards (the window scrolls it).
    auto* values = new QHBoxLayout;
    values->addLayout(grid_Values);
    values->addStretch(1);
    auto* below = new QHBoxLayout;
    below->addWidget(derivedBox, 0, Qt::AlignTop);
    below->addWidget(grp_CustomGamma, 0, Qt::AlignTop);
    below->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Title);
    layout->addLayout(values);
    layout->addLayout(below);
    layout->addWidget(grp_Registers);
    // Takes the spare height, so the changes line, the buttons and the status line stay at the
    // bottom of a page taller than its content.
    layout->addStretch(1);
    layout->addWidget(lbl_Changes);
    layout->addLayout(buttons);
    layout->addWidget(lbl_Status);
}

// Null for a key without an editor; Refresh skips such rows.
QWidget* TDisplayParameterPageBase::Editor(const std::string& key) const {
    const auto it = editors_.find(key);
    return it != editors_.end() ? it->second : nullptr;
}

// The status line is written after Refresh, which may put a row's error there, so the outcome of
// the load is what remains visible. Success passes an empty text.
void TDisplayParameterPageBase::LoadCustomGammaFile(const QString& path) {
    const auto refusal = presenter_.LoadCustomGamma(path.toStdString());
    Refresh(nullptr);
    ShowStatusLine(lbl_Status, refusal ? Q(*refusal) : QString());
}

void TDisplayParameterPageBase::SaveCustomGammaFile(const QString& path) {
    const auto error = presenter_.SaveCustomGamma(path.toStdString());
    Refresh(nullptr);
    ShowStatusLine(lbl_Status, error ? Q(*error) : Tr("The gamma curve was saved to %1.").arg(path));
}

// A declined question leaves the page and its status line untouched. Every other result, failures
// included, redraws the page and shows the presenter's message.
void TDisplayParameterPageBase::LoadChipDefaults() {
    const TChipDefaultsOutcome outcome =
        presenter_.LoadChipDefaults(context_.state.environment.prompter.get());
    if (outcome.result == TChipDefaultsResult::Declined) return;
    Refresh(nullptr);
    ShowStatusLine(lbl_Status, Q(outcome.message));
}

// Replaces all editors by new ones for the presenter's current rows. They are made without their
// values, so a Refresh has to follow. The map is emptied together with the grids because its
// pointers would otherwise lead to deleted widgets.
void TDisplayParameterPageBase::BuildEditors() {
    ClearLayout(grid_Values);
    ClearLayout(grid_Registers);
    editors_.clear();
    int values = 0;
    int registers = 0;
    for (const TEditRow& row : presenter_.Rows()) {
        const bool isRegister = row.key.starts_with(kRegisterKeyPrefix);
        QWidget* owner = isRegister ? static_cast<QWidget*>(grp_Registers) : this;
        QWidget* editor = nullptr;
        // The handlers below capture this copy: they outlive the loop, and the presenter's rows
        // are refreshed on edits, so a reference to the row could dangle.
        const std::string key = row.key;
        switch (row.kind) {
            case TFieldKind::Number: {
                auto* edit = new QLineEdit(owner);
                edit->setMaximumWidth(110);
                // textEdited comes from the user's typing and not from setText. The field itself
                // is passed to Refresh so that its text is left alone while the user types.
                connect(edit, &QLineEdit::textEdited, this, [this, key, edit](const QString& text) {
                    if (filling_) return;
                    presenter_.Edit(key, text.toStdString());
                    Refresh(edit);
                });
                // Once the entry has ended the field may be rewritten too: it then shows the row's
                // text, which for a refused value is still what was typed.
                connect(edit, &QLineEdit::editingFinished, this, [this] { Refresh(nullptr); });
                editor = edit;
                break;
            }
            case TFieldKind::Choice: {
                auto* combo = new QComboBox(owner);
                // The entries are added before the signal is connected. The first addItem moves
                // the current index from -1 to 0, and a connected handler would store that as the
                // user's choice, since filling_ is not set while editors are built.
                for (const std::string& caption : row.choiceCaptions)
                    combo->addItem(Q(caption));
                // Turns a position into the value it stands for: with choice values 4 and 8,
                // picking the second entry gives index 1 and sends 8 to the presenter.
                const std::vector<std::int64_t> values = row.choiceValues;
                connect(combo, &QComboBox::currentIndexChanged, this, [this, key, values](int index) {
                    if (filling_ || index < 0 || index >= static_cast<int>(values.size())) return;
                    presenter_.EditValue(key, values[static_cast<std::size_t>(index)]);
                    Refresh(nullptr);
                });
                editor = combo;
                break;
            }
            case TFieldKind::Flag: {
                auto* check = new QCheckBox(owner);
                connect(check, &QCheckBox::toggled, this, [this, key](bool on) {
                    if (filling_) return;
                    // A flag travels as 1 or 0, matching the text "1" that Refresh tests to set
                    // the check mark.
                    presenter_.EditValue(key, on ? 1 : 0);
                    Refresh(nullptr);
                });
                editor = check;
                break;
            }
            // A text row is display only, so it has no signal to connect.
            case TFieldKind::Text:
                editor = new QLabel(owner);
                break;
        }
        auto* caption = new QLabel(Q(row.caption), owner);
        if (isRegister) {
            // Each row takes two grid columns, caption then editor. Register number 3, counted
            // from 0, lands in grid row 3 / 2 = 1, with its caption in column 2 and its editor in
            // column 3. Values are placed the same way with a counter of their own.
            grid_Registers->addWidget(caption, registers / kRegisterColumns,
                                      (registers % kRegisterColumns) * 2);
            grid_Registers->addWidget(editor, registers / kRegisterColumns,
                                      (registers % kRegisterColumns) * 2 + 1);
            ++registers;
        } else {
            grid_Values->addWidget(caption, values / kValueColumns, (values % kValueColumns) * 2);
            grid_Values->addWidget(editor, values / kValueColumns, (values % kValueColumns) * 2 + 1);
            ++values;
        }
        editors_[key] = editor;
    }
    // Without register rows the whole group disappears, and the chip defaults button inside it as
    // well.
    grp_Registers->setVisible(registers > 0);
}

// Writes the presenter's state into every widget. `typing` is the field the user is typing in, or
// null: its text is not set, because setText would move the cursor to the end, but its colour and
// tooltip still follow each keystroke. There must be no early return, or filling_ would stay set
// and later edits would be ignored.
void TDisplayParameterPageBase::Refresh(const QWidget* typing) {
    filling_ = true;
    std::string firstError;
    for (const TEditRow& row : presenter_.Rows()) {
        QWidget* editor = Editor(row.key);
        if (editor == nullptr) continue;
        // Needed besides filling_: the editingFinished handler does not test that flag, so without
        // the blocker a field that ends its entry during this loop would start a second refresh
        // inside this one.
        const QSignalBlocker block(editor);
        editor->setEnabled(row.enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (edit != typing) edit->setText(Q(row.text));
            edit->setStyleSheet(row.error.empty() ? QString() : QString(kRefusedStyle));
            edit->setToolTip(row.error.empty() ? Tr("Range: %1 - %2").arg(row.min).arg(row.max)
                                               : Q(row.error));
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A choice of -1 leaves the box with nothing selected.
            combo->setCurrentIndex(row.choice);
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(row.text == "1");
        } else if (auto* label = qobject_cast<QLabel*>(editor)) {
            label->setText(Q(row.text));
        }
        // With several refused rows, the first in row order supplies the status text.
        if (firstError.empty()) firstError = row.error;
    }
    ShowDerived(presenter_.Derived());
    const TCustomGammaView gamma = presenter_.CustomGamma();
    grp_CustomGamma->setVisible(gamma.active);
    view_CustomGamma->SetCurve(gamma.curve);
    lbl_CustomGammaFile->setText(gamma.file.empty() ? Tr("No curve loaded")
                                                    : Tr("From %1").arg(Q(gamma.file)));
    lbl_Changes->setText(Q(presenter_.ChangeStateText()));
    // A refusal stays on the status line until it is mended. It is not scrolled to: the refused field
    // is marked where the operator types, and a send refused shows the line.
    if (!firstError.empty()) {
        lbl_Status->setText(Q(firstError));
    } else if (!shownError_.empty() && lbl_Status->text() == Q(shownError_)) {
        lbl_Status->clear();
    }
    // Remembered so that the next refresh clears the status line only if it still shows this
    // error. A message that another method has put there since, such as a send report, is left
    // standing.
    shownError_ = firstError;
    // Screen indexes count from 0; a negative one means the page has no screen, and nothing can be
    // sent.
    const bool screen = presenter_.Screen() >= 0;
    btn_Send->setEnabled(screen);
    btn_Save->setEnabled(screen);
    btn_ChipDefaults->setEnabled(presenter_.HasChipDefaults());
    filling_ = false;
}

void TDisplayParameterPageBase::ShowDerived(const std::vector<std::pair<std::string, std::string>>& derived) {
    // The labels are written anew where the rows are the same, and others made only when the rows
    // change. A refresh runs inside a click (the field being typed in ends its entry when the click
    // takes the focus), and a label deleted then was the click's own target: the program crashed.
    const int rows = static_cast<int>(derived.size());
    // Only the number of rows is compared: with the same number, changed captions and values are
    // simply written into the existing labels.
    if (form_Derived->rowCount() != rows) {
        while (form_Derived->rowCount() > 0) {
            // takeRow hands the items over to the caller, so they are deleted here, while their
            // widgets are still children of the page. Hiding them takes them off the screen at
            // once; deleteLater waits until control is back in the event loop, after the click has
            // been handled.
            const QFormLayout::TakeRowResult row = form_Derived->takeRow(0);
            for (QLayoutItem* item : {row.labelItem, row.fieldItem}) {
                if (item == nullptr) continue;
                if (QWidget* widget = item->widget()) {
                    widget->hide();
                    widget->deleteLater();
                }
                delete item;
            }
        }
        for (int i = 0; i < rows; ++i)
            form_Derived->addRow(new QLabel(this), new QLabel(this));
    }
    for (int i = 0; i < rows; ++i) {
        const auto& [caption, value] = derived[static_cast<std::size_t>(i)];
        // The pairs hold pointers to the two strings, which avoids copying them. Each row was made
        // of two labels, so there is an item for both roles.
        for (const auto& [role, text] :
             {std::pair{QFormLayout::LabelRole, &caption}, std::pair{QFormLayout::FieldRole, &value}}) {
            if (auto* label = qobject_cast<QLabel*>(form_Derived->itemAt(i, role)->widget()))
                label->setText(Q(*text));
        }
    }
}

// The title counts screens from 1, so index 0 reads "Screen 1". The presenter is filled before the
// editors are built from its rows, and the status line is cleared before Refresh so that an error
// found there stays visible.
void TDisplayParameterPageBase::Fill(int screenIndex) {
    lbl_Title->setText(Tr(TitleOf(variant_)) + " - " +
                       Q(win::_("Screen %d")).replace("%d", QString::number(screenIndex + 1)));
    presenter_.Fill(screenIndex);
    BuildEditors();
    lbl_Status->clear();
    Refresh(nullptr);
}

// Only a refusal writes the status line directly; the progress of a queued send arrives later
// through OnSendStatus. The refresh then updates the changes line, and if a row still holds an
// error, that error takes the status line.
void TDisplayParameterPageBase::OnSend(bool save) {
    const TSendOutcome outcome = presenter_.Send(context_.host.ReportWindow(), save);
    if (outcome.result == TSendResult::Refused) ShowStatusLine(lbl_Status, Q(outcome.message));
    Refresh(nullptr);
}

// A report of another request gives no text and leaves the status line alone. There is no full
// Refresh here: a report can arrive while the user is typing, and rewriting the field would move
// the cursor.
void TDisplayParameterPageBase::OnSendStatus(win::LParam id) {
    if (const auto text = presenter_.TakeStatus(id)) ShowStatusLine(lbl_Status, Q(*text));
    lbl_Changes->setText(Q(presenter_.ChangeStateText()));
}

// The question can end in a send, which alters the change state, so the page is redrawn before the
// answer is returned.
bool TDisplayParameterPageBase::CanLeave() {
    const bool leave =
        presenter_.CanLeave(context_.host.ReportWindow(), context_.state.environment.prompter.get());
    Refresh(nullptr);
    return leave;
}

TDisplayParameterPages::TDisplayParameterPages(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent), context_(context) {
    stack_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
}

// Null until the first page has been made. The cast relies on ShowPage being the one place that
// adds widgets to the stack.
TDisplayParameterPageBase* TDisplayParameterPages::Shown() const {
    return stack_->count() > 0 ? static_cast<TDisplayParameterPageBase*>(stack_->currentWidget()) : nullptr;
}

namespace {

// `page` is a reference to the caller's member, so the first call stores the new page there and
// later calls reuse it. The stack is its Qt parent and deletes it. The concrete type is returned
// because the Silan page is filled through a differently named method.
template <class Page>
Page* ShowPage(Page*& page, QStackedWidget* stack, const TConfigPageContext& context) {
    if (page == nullptr) {
        page = new Page(context, stack);
        stack->addWidget(page);
    }
    stack->setCurrentWidget(page);
    return page;
}

}  // namespace

// The variant is chosen anew on each call, since two screens of one configuration can need
// different pages. context_.state.tx must not be null here.
void TDisplayParameterPages::InitFrameInfo(int screenIndex) {
    switch (DisplayPageVariant(*context_.state.tx, screenIndex)) {
        case TDisplayPageVariant::Normal:
            ShowPage(frm_Display_Parameter, stack_, context_)->InitFrameInfo(screenIndex);
            break;
        case TDisplayPageVariant::HighRefresh:
            ShowPage(frm_Display_Parameter_HR, stack_, context_)->InitFrameInfo(screenIndex);
            break;
        case TDisplayPageVariant::Silan:
            ShowPage(frm_Display_Parameter_Silan, stack_, context_)->InitFrameInfo_Silan(screenIndex);
            break;
        case TDisplayPageVariant::None:
            break;
    }
}

// The report goes to the page in front; before a first page exists it is dropped.
void TDisplayParameterPages::OnSendStatus(win::LParam id) {
    if (TDisplayParameterPageBase* shown = Shown()) shown->OnSendStatus(id);
}

// With no page there are no edits to lose, so leaving is allowed.
bool TDisplayParameterPages::CanLeave() {
    TDisplayParameterPageBase* shown = Shown();
    return shown == nullptr || shown->CanLeave();
}

// The returned pointer owns the page even though it may have a Qt parent. It has to be destroyed
// before that parent, which would otherwise delete the page as well.
std::unique_ptr<TConfigPage> MakeDisplayParameterPage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<TDisplayParameterPages>(context, parent);
}

}  // namespace kav::cfgwin
