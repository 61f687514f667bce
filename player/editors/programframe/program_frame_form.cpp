/*
 * Builds the widgets of the program page's settings and ties them to a ProgramFrame, which applies
 * the rules and holds the page. A user's change runs from a widget's signal through Connect's
 * lambdas to a setter of frame_, and ShowView then writes the resulting view back into the
 * widgets. Writing to the widgets fires the same signals, so filling_ is set meanwhile and the
 * handlers return at once. Captions are registered under their untranslated keys, from which
 * Retranslate renews them after a change of language.
 */
#include "player/editors/programframe/program_frame_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "common/datetimebox/date_time_box.h"
#include "common/formgroup/form_group.h"
#include "platform/win/gettext.h"
#include "player/editors/framebase/parts_signals.h"
#include "player/editors/framebase/texture/texture_picker.h"
#include "player/editors/framebase/texture/texture_picker_form.h"
#include "player/editors/framebase/wheel_scrolls_frame.h"

namespace kav::editors::programframe {

using kav::editors::framebase::TextureOpener;
using kav::editors::framebase::TexturePicker;
using kav::editors::framebase::TextureSet;
using kav::editors::framebase::Tfrm_Res;
using kav::formgroup::FormGroup;

namespace {

using kav::win::N_;

// Translates at the time of the call, so the tables below can hold plain keys and be read again by
// Retranslate.
QString T(const std::string& text) {
    return QString::fromStdString(kav::win::_(text.c_str()));
}

// Red is the lowest byte: 0x0080FF gives red 255, green 128 and blue 0, which name() writes the
// other way round as #ff8000.
QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The inverse of FromBgr. The result lies in 0 to 0xFFFFFF, which leaves -1 free to mean a
// cancelled colour dialog.
int32_t ToBgr(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void Paint(QPushButton* button, int32_t bgr) {
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(FromBgr(bgr).name()));
}

// The position in a table is the stored value: item 1 of kPlayModes is play mode 1, and kBackModes
// follows ProgramBackMode. Reordering the items would change what a choice writes into the page.
// In kDays index 0 is day 1, Monday.
constexpr const char* kPlayModes[] = {"Fixed length", "Fixed area", "Play through"};
constexpr const char* kBackModes[] = {"Static texture", "Animated texture", "Gradient", "Picture",
                                      "Single colour"};
constexpr const char* kFits[] = {"Stretch", "Keep aspect", "Cut"};
constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

void FillCombo(QComboBox* combo, std::initializer_list<const char*> items) {
    // Remembers the choice, because clear() sets the index to -1 and the first addItem sets it to
    // 0. Both emit currentIndexChanged, so once Connect has run the caller must set filling_
    // around this call.
    const int at = combo->currentIndex();
    combo->clear();
    for (const char* item : items)
        combo->addItem(T(item));
    combo->setCurrentIndex(at);
}

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QSpinBox* Spin(QWidget* owner, const char* name, int low, int high) {
    auto* s = Named(new QSpinBox(owner), name);
    s->setRange(low, high);
    // With tracking on, typing 600 would store 6, 60 and 600 in turn, with ShowView rewriting the
    // box in between. Now a typed value is reported on Enter or when the box loses focus; the
    // arrows still report at once.
    s->setKeyboardTracking(false);
    return s;
}

template <size_t N>
QComboBox* Combo(QWidget* owner, const char* name, const char* const (&items)[N]) {
    auto* combo = Named(new QComboBox(owner), name);
    for (const char* item : items)
        combo->addItem(T(item));
    return combo;
}

// Fills in just the dialogs the caller left empty. A replacement must keep the same answers for a
// cancelled dialog, since Connect tests for them: an empty list, an empty string, or a negative
// colour.
ProgramFrameDialogs WithDefaults(ProgramFrameDialogs d) {
    if (!d.chooseMusic) {
        d.chooseMusic = [](QWidget* owner) {
            std::vector<std::string> files;
            for (const QString& f : QFileDialog::getOpenFileNames(
                     owner, T("Background music"), QString(),
                     T("Music files") + QStringLiteral(" (*.mp3 *.wav *.wma *.ogg *.flac *.aac *.m4a)")))
                files.push_back(f.toStdString());
            return files;
        };
    }
    if (!d.choosePicture) {
        d.choosePicture = [](QWidget* owner) {
            return QFileDialog::getOpenFileName(owner, T("Background picture"), QString(),
                                                T("Pictures") + QStringLiteral(" (*.bmp *.jpg *.jpeg)"))
                .toStdString();
        };
    }
    if (!d.chooseColour) {
        d.chooseColour = [](QWidget* owner, int32_t bgr) {
            const QColor colour = QColorDialog::getColor(FromBgr(bgr), owner);
            return colour.isValid() ? ToBgr(colour) : -1;
        };
    }
    return d;
}

}  // namespace

// WithDefaults makes the three dialogs callable, so Connect uses them without a check. Build has
// to come before Connect, which needs the widget pointers. ShowView comes last and, with no page
// bound yet, leaves the form disabled.
TFramPlay::TFramPlay(ProgramFrameHost host, ProgramFrameDialogs dialogs, QWidget* parent)
    : QWidget(parent), frame_(std::move(host)), dialogs_(WithDefaults(std::move(dialogs))) {
    setObjectName("TFramPlay");
    Build();
    Connect();
    ShowView();
}

// The body runs while frame_ and the child widgets still exist. The children are deleted later, in
// QWidget's destructor, when frame_ is already gone, so a signal from one of them must no longer
// reach the lambdas of Connect.
TFramPlay::~TFramPlay() {
    kav::editors::framebase::DisconnectPartsFrom(*this);
}

void TFramPlay::Build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);

    lblName = new QLabel(body);
    lblName->setObjectName("lblName");
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    layout->addWidget(lblName);

    BuildPlayGroup(Group(body, layout, N_("Play mode")));
    BuildScheduleGroup(Group(body, layout, N_("Schedule")));
    BuildBackgroundGroup(Group(body, layout, N_("Background")));
    BuildMusicGroup(body, layout);

    layout->addStretch(1);
    kav::editors::framebase::LeaveWheelToScrolling(body);
}

// The lambda makes the caption label of a row: the label shows the translated text while captions_
// gets the key. The title is registered the same way, so Retranslate renews both.
FormGroup TFramPlay::Group(QWidget* body, QVBoxLayout* layout, const char* title) {
    FormGroup group = FormGroup::FormBox(body, layout, T(title), [this](const char* key, QWidget* owner) {
        return captions_.Add(new QLabel(T(key), owner), key);
    });
    captions_.Add(group.box(), title);
    return group;
}

void TFramPlay::BuildPlayGroup(FormGroup group) {
    QWidget* play = group.owner();
    cbPlayMode = group.Row(N_("Mode"), Combo(play, "cbPlayMode", kPlayModes));
    // The spin boxes use the limits ProgramFrame clamps to, so a value entered here is stored
    // unchanged.
    spPlayTime = group.Row(N_("Play time (seconds)"), Spin(play, "spPlayTime", kMinPlayTime, kMaxPlayTime));
    spPlayTimes = group.Row(N_("Play times"), Spin(play, "spPlayTimes", 1, kMaxPasses));
    // Stays empty here, as its items are the areas of the bound page; ShowView fills it.
    cbPlayArea = group.Row(N_("Area"), Named(new QComboBox(play), "cbPlayArea"));
    spAreaTimes = group.Row(N_("Area passes"), Spin(play, "spAreaTimes", 1, kMaxPasses));
}

void TFramPlay::BuildScheduleGroup(FormGroup group) {
    QWidget* schedule = group.owner();
    auto check = [&](const char* name, const char* text) {
        return captions_.Add(Named(new QCheckBox(T(text), schedule), name), text);
    };
    // A pair of edits with "to" between them.
    auto range = [&](QWidget* from, QWidget* to) {
        auto* row = new QHBoxLayout;
        row->addWidget(from);
        row->addWidget(group.Caption(N_("to")));
        row->addWidget(to);
        return row;
    };
    chkDate = check("chkDate", "Date range");
    dtStart = Named(new QDateEdit(schedule), "dtStart");
    dtEnd = Named(new QDateEdit(schedule), "dtEnd");
    for (QDateEdit* edit : {dtStart, dtEnd}) {
        edit->setCalendarPopup(true);
        // Under a right-to-left layout Qt lays a date edit's sections out in reverse (18-12-2026);
        // dates and times read left to right in every language. Set before the format is parsed.
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        kav::common::TakeTypedDigits(edit);
    }
    group.Row(chkDate, range(dtStart, dtEnd));
    chkTime = check("chkTime", "Time range");
    tmStart = Named(new QTimeEdit(schedule), "tmStart");
    tmEnd = Named(new QTimeEdit(schedule), "tmEnd");
    for (QTimeEdit* edit : {tmStart, tmEnd}) {
        edit->setLayoutDirection(Qt::LeftToRight);  // 10:01:36, never 36:01:10
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        kav::common::TakeTypedDigits(edit);
    }
    group.Row(chkTime, range(tmStart, tmEnd));
    chkWeek = check("chkWeek", "Weekdays");
    auto* days = new QHBoxLayout;
    for (size_t d = 0; d < chkDays.size(); ++d) {
        chkDays[d] = new QCheckBox(T(kDays[d]), schedule);
        // chkDay1 is Monday and chkDay7 Sunday, the numbers SetWeekday takes.
        chkDays[d]->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        captions_.Add(chkDays[d], kDays[d]);
        days->addWidget(chkDays[d]);
    }
    group.Row(chkWeek, days);
    // One label serves both ranges; DateChanged and TimeChanged each overwrite its text.
    lblScheduleFault = group.Across(Named(new QLabel(schedule), "lblScheduleFault"));
    lblScheduleFault->setStyleSheet(QStringLiteral("color: red;"));
}

void TFramPlay::BuildBackgroundGroup(FormGroup group) {
    QWidget* back = group.owner();
    chkBackground = group.Across(
        captions_.Add(Named(new QCheckBox(T("Own background"), back), "chkBackground"), "Own background"));
    cbBackMode = group.Row(N_("Kind"), Combo(back, "cbBackMode", kBackModes));
    // ShowView uses the page's backMode as the index into this stack, so the blocks below must
    // stay in the order of ProgramBackMode: the third one is index 2, Gradient. Moving a block
    // would show the settings of another kind.
    backPages = Named(new QStackedWidget(back), "backPages");
    // One page of the stack, in the order of the kinds.
    auto page = [&] {
        auto* w = new QWidget(backPages);
        backPages->addWidget(w);
        FormGroup rows = FormGroup::Form(w, [this](const char* key, QWidget* owner) {
            return captions_.Add(new QLabel(T(key), owner), key);
        });
        w->layout()->setContentsMargins(0, 0, 0, 0);
        return rows;
    };
    auto textureButton = [](QWidget* owner, const char* name) {
        auto* b = Named(new QPushButton(owner), name);
        b->setIconSize(QSize(32, 32));
        return b;
    };
    {
        FormGroup rows = page();
        btnStaticTexture = rows.Row(N_("Texture"), textureButton(rows.owner(), "btnStaticTexture"));
    }
    {
        FormGroup rows = page();
        btnAnimatedTexture = rows.Row(N_("Texture"), textureButton(rows.owner(), "btnAnimatedTexture"));
    }
    {
        FormGroup rows = page();
        QWidget* w = rows.owner();
        btnGradientStyle = rows.Row(N_("Gradient style"), textureButton(w, "btnGradientStyle"));
        auto* colours = new QHBoxLayout;
        for (size_t i = 0; i < btnGradient.size(); ++i) {
            btnGradient[i] = new QPushButton(w);
            btnGradient[i]->setObjectName(QStringLiteral("btnGradient%1").arg(i));
            btnGradient[i]->setFixedWidth(24);
            colours->addWidget(btnGradient[i]);
        }
        colours->addStretch(1);
        rows.Row(N_("Colours"), colours);
    }
    {
        FormGroup rows = page();
        QWidget* w = rows.owner();
        edtPicture = Named(new QLineEdit(w), "edtPicture");
        // The path changes through the file dalog alone, so this field needs no signal of its own
        // in Connect.
        edtPicture->setReadOnly(true);
        btnPicture = Named(new QPushButton(QStringLiteral("..."), w), "btnPicture");
        btnPicture->setFixedWidth(32);
        auto* row = new QHBoxLayout;
        row->addWidget(edtPicture, 1);
        row->addWidget(btnPicture);
        rows.Row(N_("Picture"), row);
        cbPictureFit = rows.Row(N_("Fit"), Combo(w, "cbPictureFit", kFits));
    }
    {
        FormGroup rows = page();
        btnColour = rows.Row(N_("Colour"), Named(new QPushButton(rows.owner()), "btnColour"));
        btnColour->setFixedWidth(48);
    }
    group.Across(backPages);
}

void TFramPlay::BuildMusicGroup(QWidget* body, QVBoxLayout* layout) {
    auto* music = captions_.Add(new QGroupBox(T("Background music"), body), "Background music");
    layout->addWidget(music);
    auto* musicLayout = new QVBoxLayout(music);
    lstMusic = Named(new QListWidget(music), "lstMusic");
    lstMusic->setMinimumHeight(80);
    musicLayout->addWidget(lstMusic);
    auto* buttons = new QHBoxLayout;
    // `into` refers to the member pointer, so one call creates the button, stores it in the form
    // and adds it to the row.
    auto button = [&](QPushButton*& into, const char* name, const char* text) {
        into = captions_.Add(Named(new QPushButton(T(text), music), name), text);
        buttons->addWidget(into);
    };
    button(btnMusicAdd, "btnMusicAdd", N_("Add"));
    button(btnMusicDelete, "btnMusicDelete", N_("Delete"));
    button(btnMusicUp, "btnMusicUp", N_("Up"));
    button(btnMusicDown, "btnMusicDown", N_("Down"));
    buttons->addStretch(1);
    musicLayout->addLayout(buttons);
    auto* volume = new QHBoxLayout;
    volume->addWidget(captions_.Add(new QLabel(T("Volume (%)"), music), "Volume (%)"));
    spMusicVolume = Spin(music, "spMusicVolume", 0, kMusicVolumeMax);
    volume->addWidget(spMusicVolume);
    volume->addStretch(1);
    musicLayout->addLayout(volume);
}

void TFramPlay::Connect() {
    // Wraps the action of a signal: it is skipped while the widgets are being filled, and
    // otherwise followed by ShowView, so a value the setter clamped or refused is corrected on
    // screen. args takes whatever the signal sends, such as an index, a value or the bool of
    // clicked.
    auto guarded = [this](auto&& action) {
        return [this, action](auto&&... args) {
            if (filling_) return;
            action(args...);
            ShowView();
        };
    };
    connect(cbPlayMode, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPlayMode(i); }));
    connect(spPlayTime, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetPlayTime(v); }));
    connect(spPlayTimes, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetPlayTimes(v); }));
    connect(cbPlayArea, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPlayArea(i - 1); }));  // item 0: none
    connect(spAreaTimes, &QSpinBox::valueChanged, this, guarded([this](int v) { frame_.SetAreaTimes(v); }));

    // The date and time handlers aren't wrapped by guarded, because a refused range must not be
    // followed by ShowView. They test filling_ themselves.
    connect(chkDate, &QCheckBox::toggled, this, [this] { DateChanged(); });
    connect(dtStart, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
    connect(dtEnd, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
    connect(chkTime, &QCheckBox::toggled, this, [this] { TimeChanged(); });
    connect(tmStart, &QTimeEdit::timeChanged, this, [this] { TimeChanged(); });
    connect(tmEnd, &QTimeEdit::timeChanged, this, [this] { TimeChanged(); });
    connect(chkWeek, &QCheckBox::toggled, this, guarded([this](bool on) { frame_.SetWeekPeriod(on); }));
    for (size_t d = 0; d < chkDays.size(); ++d)
        connect(chkDays[d], &QCheckBox::toggled, this,
                guarded([this, d](bool on) { frame_.SetWeekday(static_cast<int>(d) + 1, on); }));

    connect(chkBackground, &QCheckBox::toggled, this, guarded([this](bool on) { frame_.SetBackground(on); }));
    connect(cbBackMode, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetBackMode(i); }));
    // Opening the picker changes nothing in the page, so no ShowView follows; the picker's
    // callbacks store the choice and refresh the form.
    connect(btnStaticTexture, &QPushButton::clicked, this, [this] { OpenTexturePicker(TextureSet::Static); });
    connect(btnAnimatedTexture, &QPushButton::clicked, this,
            [this] { OpenTexturePicker(TextureSet::Animated); });
    connect(btnGradientStyle, &QPushButton::clicked, this,
            [this] { OpenTexturePicker(TextureSet::Gradient); });
    for (size_t i = 0; i < btnGradient.size(); ++i) {
        connect(btnGradient[i], &QPushButton::clicked, this, guarded([this, i](bool) {
                    const int32_t bgr = dialogs_.chooseColour(this, frame_.View().gradient[i]);
                    // -1 from a cancelled dialog leaves the page alone, while black is 0 and
                    // passes.
                    if (bgr >= 0) frame_.SetGradientColour(static_cast<int>(i), bgr);
                }));
    }
    connect(btnPicture, &QPushButton::clicked, this, guarded([this](bool) {
                const std::string file = dialogs_.choosePicture(this);
                if (!file.empty()) frame_.SetPicture(file);
            }));
    connect(cbPictureFit, &QComboBox::currentIndexChanged, this,
            guarded([this](int i) { frame_.SetPictureFit(i); }));
    connect(btnColour, &QPushButton::clicked, this, guarded([this](bool) {
                const int32_t bgr = dialogs_.chooseColour(this, frame_.View().singleColour);
                if (bgr >= 0) frame_.SetSingleColour(bgr);
            }));

    connect(btnMusicAdd, &QPushButton::clicked, this,
            guarded([this](bool) { frame_.AddMusic(dialogs_.chooseMusic(this)); }));
    connect(btnMusicDelete, &QPushButton::clicked, this,
            guarded([this](bool) { frame_.RemoveMusic(lstMusic->currentRow()); }));
    connect(btnMusicUp, &QPushButton::clicked, this, [this] {
        // ShowView selects the old row number again, so the moved entry has to be selected
        // afterwards. Pressing Up repeatedly thus carries the same file along. On the first row
        // MoveMusic returns the row it was given.
        const int to = frame_.MoveMusic(lstMusic->currentRow(), -1);
        ShowView();
        lstMusic->setCurrentRow(to);
    });
    connect(btnMusicDown, &QPushButton::clicked, this, [this] {
        const int to = frame_.MoveMusic(lstMusic->currentRow(), 1);
        ShowView();
        lstMusic->setCurrentRow(to);
    });
    connect(spMusicVolume, &QSpinBox::valueChanged, this,
            guarded([this](int v) { frame_.SetMusicVolume(v); }));
}

void TFramPlay::addcontent(kav::model::TPlayD3DBillList* program) {
    frame_.addcontent(program);
    // A fault message belongs to the ranges typed for the page before.
    lblScheduleFault->clear();
    ShowView();
}

// After a refusal the edits keep what was typed, so that the user can go on to the other edit.
// With 10 to 20 May stored, a start of 25 May is refused but stays visible; an end of 30 May then
// makes the range valid and both dates are stored.
void TFramPlay::DateChanged() {
    if (filling_) return;
    const bool ok = frame_.SetDatePeriod(chkDate->isChecked(), dtStart->date(), dtEnd->date());
    lblScheduleFault->setText(ok ? QString() : T("The end lies before the start"));
    if (ok) ShowView();
}

// Follows DateChanged. A refused time stays visible until the next ShowView, which puts the stored
// one back.
void TFramPlay::TimeChanged() {
    if (filling_) return;
    const bool ok = frame_.SetTimePeriod(chkTime->isChecked(), tmStart->time(), tmEnd->time());
    lblScheduleFault->setText(ok ? QString() : T("The end lies before the start"));
    if (ok) ShowView();
}

// Writes the whole view into the widgets with filling_ set from before the first change to after
// the last, so nothing flows back into the page. filling_ is a plain flag and not a counter: this
// method clears it even when its caller had set it.
void TFramPlay::ShowView() {
    const ProgramFrameView& v = frame_.View();
    filling_ = true;
    setEnabled(v.bound);
    lblName->setText(QString::fromStdString(v.name));
    cbPlayMode->setCurrentIndex(v.playMode);
    spPlayTime->setValue(v.playTime);
    spPlayTimes->setValue(v.playTimes);
    // Rebuilt each time, as the areas belong to the page. clear() and addItem move the index to -1
    // and 0, which without filling_ would store "no area" in the page.
    cbPlayArea->clear();
    cbPlayArea->addItem(T("None"));
    for (const std::string& name : v.areaNames)
        cbPlayArea->addItem(QString::fromStdString(name));
    // playArea -1 selects item 0, "None"; area 0 is item 1.
    cbPlayArea->setCurrentIndex(v.playArea + 1);
    spAreaTimes->setValue(v.areaTimes);
    // Only what the chosen mode uses can be edited.
    spPlayTime->setEnabled(v.playMode == 0);
    cbPlayArea->setEnabled(v.playMode == 1);
    spAreaTimes->setEnabled(v.playMode == 1);

    chkDate->setChecked(v.datePeriod);
    // Without a bound page the view's dates and times are invalid, and the edits keep what they
    // hold.
    if (v.startDate.isValid()) dtStart->setDate(v.startDate);
    if (v.endDate.isValid()) dtEnd->setDate(v.endDate);
    dtStart->setEnabled(v.datePeriod);
    dtEnd->setEnabled(v.datePeriod);
    chkTime->setChecked(v.timePeriod);
    if (v.startTime.isValid()) tmStart->setTime(v.startTime);
    if (v.endTime.isValid()) tmEnd->setTime(v.endTime);
    tmStart->setEnabled(v.timePeriod);
    tmEnd->setEnabled(v.timePeriod);
    chkWeek->setChecked(v.weekPeriod);
    for (size_t d = 0; d < chkDays.size(); ++d) {
        // d = 0 tests bit 1, Monday. A mask of 130 = 2 + 128 checks Monday and Sunday.
        chkDays[d]->setChecked((v.weekMask & WeekdayBit(static_cast<int>(d) + 1)) != 0);
        chkDays[d]->setEnabled(v.weekPeriod);
    }

    chkBackground->setChecked(v.background);
    cbBackMode->setCurrentIndex(v.backMode);
    cbBackMode->setEnabled(v.background);
    // A stored kind outside the five pages shows the nearest one; QStackedWidget would ignore such
    // an index and leave the previous page on show.
    backPages->setCurrentIndex(std::clamp(v.backMode, 0, backPages->count() - 1));
    backPages->setEnabled(v.background);
    // Static and animated textures are numbered from 1 but picker entries from 0, hence the - 1;
    // gradient styles already count from 0.
    ShowTextureChoice(TextureSet::Static, btnStaticTexture, v.staticTexture - 1);
    ShowTextureChoice(TextureSet::Animated, btnAnimatedTexture, v.animatedTexture - 1);
    ShowTextureChoice(TextureSet::Gradient, btnGradientStyle, v.gradientStyle);
    for (size_t i = 0; i < btnGradient.size(); ++i)
        Paint(btnGradient[i], v.gradient[i]);
    edtPicture->setText(QString::fromStdString(v.picture));
    cbPictureFit->setCurrentIndex(v.pictureFit);
    Paint(btnColour, v.singleColour);

    // Read before clear(), which drops the selection. After deleting row 2 of three files, min(2,
    // 1) selects the new last row; an empty list gives -1, no selection.
    const int row = lstMusic->currentRow();
    lstMusic->clear();
    for (const std::string& file : v.music)
        lstMusic->addItem(QString::fromStdString(file));
    lstMusic->setCurrentRow(std::min(row, lstMusic->count() - 1));
    spMusicVolume->setValue(v.musicVolume);
    filling_ = false;
}

void TFramPlay::OpenTexturePicker(TextureSet set) {
    // Without a page a choice could not be stored, and while picker_ is set a second picker isn't
    // opened.
    if (!frame_.Program() || picker_) return;
    const ProgramFrameView& v = frame_.View();
    picker_ = new Tfrm_Res(this);
    TexturePicker& picker = picker_->picker();
    // The set, the current entry and the colours are filled in before PopupAtMouse brings the
    // picker up.
    picker.frameid = TextureOpener::Program;
    picker.bkcustom_mode = set;
    picker.bkcustom_index = set == TextureSet::Static     ? v.staticTexture - 1
                            : set == TextureSet::Animated ? v.animatedTexture - 1
                                                          : v.gradientStyle;
    picker.colours = v.gradient;
    // The choice goes into the page, which redraws its background on the canvas; the buttons follow.
    picker.store = [this](TextureSet chosen, int32_t value) {
        // The value goes on as the picker gives it, so textures have to arrive counted from 1 and
        // gradient styles from 0, unlike the entries set in bkcustom_index above.
        switch (chosen) {
            case TextureSet::Static:
                frame_.SetStaticTexture(value);
                break;
            case TextureSet::Animated:
                frame_.SetAnimatedTexture(value);
                break;
            case TextureSet::Gradient:
                frame_.SetGradientStyle(value);
                break;
        }
    };
    picker.backgroundpic = [this] { ShowView(); };
    picker_->PopupAtMouse();
}

void TFramPlay::ShowTextureChoice(TextureSet set, QPushButton* button, int32_t entry) {
    // A local picker used for lookup and not shown. It gets the set and the colours first, because
    // count, caption and picture are then asked of it. An entry outside 0 to Count() - 1 leaves
    // the button without text and icon.
    TexturePicker picker;
    picker.bkcustom_mode = set;
    picker.colours = frame_.View().gradient;
    const bool known = entry >= 0 && entry < picker.Count();
    button->setText(known ? picker.Caption(entry, [](const char* text) { return T(text); }) : QString());
    button->setIcon(known ? QIcon(QPixmap::fromImage(TexturePicker::Thumbnail(
                                picker.Picture(entry), palette().color(QPalette::Button))))
                          : QIcon());
}

void TFramPlay::Retranslate() {
    captions_.Retranslate();
    // FillCombo passes through index -1 and 0; without the flag the play mode, background kind and
    // picture fit of the page would be overwritten with their first choices.
    filling_ = true;
    FillCombo(cbPlayMode, {kPlayModes[0], kPlayModes[1], kPlayModes[2]});
    FillCombo(cbBackMode, {kBackModes[0], kBackModes[1], kBackModes[2], kBackModes[3], kBackModes[4]});
    FillCombo(cbPictureFit, {kFits[0], kFits[1], kFits[2]});
    filling_ = false;
    // Renews the texts that ShowView makes itself, such as "None" and the texture captions.
    ShowView();
}

}  // namespace kav::editors::programframe
