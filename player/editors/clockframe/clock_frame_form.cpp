/*
 * Builds the clock element's property form in Qt and keeps its widgets and the element in step.
 * Input runs from a widget signal into a frame_ call, and ShowView carries the element's state
 * back out to the widgets. While that copy runs, showing_ is raised so that index and value
 * signals caused by the form itself are not taken for user edits. The three page builders must run
 * before FillFormatCombos and ShowView, because both dereference widgets the builders create.
 * Binding another element goes through addcontent, which passes it to the base form first and to
 * frame_ second.
 */
#include "player/editors/clockframe/clock_frame_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/clock/datetime_element.h"

namespace kav::editors::clockframe {

using kav::dialogs::Q;
using kav::editors::framebase::PaintBgr;
using kav::win::_;
using kav::win::N_;
namespace elementframe = kav::editors::elementframe;

namespace {

// Items go in exactly as given, without the caption keys that KeyedCombo takes, so this suits
// numbers and literal text. An empty list is allowed: the date, week and time format combos start
// that way and get their entries from FillFormatCombos.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

// Both ends are included, so Numbers(0, 8) gives nine entries, "0" to "8". Starting at 0 makes the
// combo index equal to the number shown, which lets the handlers pass currentIndex() as the size
// itself. If from is greater than to, the list is empty.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}

// The range also binds values set from code: QSpinBox clamps them, so a stored font size of 120
// shows as 100 in a 0 to 100 box.
QSpinBox* Spin(QWidget* parent, const char* name, int from, int to) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(from, to);
    return spin;
}

// The caption is handed over as an untranslated key. Callers wrap it in N_, which by gettext
// convention marks a string for extraction without translating it on the spot.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* box = elementframe::Keyed(new QCheckBox(parent), caption);
    box->setObjectName(name);
    return box;
}

// The limit counts UTF-16 units, and QLineEdit applies it to setText as well as to typing. A
// longer stored text is therefore cut in the field, but the element keeps its full text until the
// user edits, because setText does not emit textEdited.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// Being checkable, the button flips its state before clicked is emitted, so a handler that reads
// isChecked() already sees the new state.
QToolButton* Toggle(QWidget* parent, QLayout* row, const char* name, const char* caption) {
    auto* button = kav::editors::framebase::ToolButton(parent, row, name, caption);
    button->setCheckable(true);
    return button;
}

// The order bold, italic, underline is a contract: ShowFont and the FontStyleChange handlers
// address the buttons by position. Braced initialisation runs left to right, so creation follows
// the same order.
std::array<QToolButton*, 3> StyleButtons(QWidget* parent, QLayout* row, const char* bold, const char* italic,
                                         const char* underline) {
    return {Toggle(parent, row, bold, N_("Bold")), Toggle(parent, row, italic, N_("Italic")),
            Toggle(parent, row, underline, N_("Underline"))};
}

// Positions 0, 1 and 2 stand for left, centre and right, and the position itself is sent to the
// frame as the alignment value. The buttons are not in an exclusive group; ShowView is what leaves
// a single one pressed.
std::array<QToolButton*, 3> AlignButtons(QWidget* parent, QLayout* row, const char* left, const char* centre,
                                         const char* right) {
    return {Toggle(parent, row, left, N_("Alignment Left")),
            Toggle(parent, row, centre, N_("Alignment Center")),
            Toggle(parent, row, right, N_("Alignment Right"))};
}

// The layout is returned without a parent, and the form layout it is added to takes it over. The
// stretch closes the row and keeps the widgets packed to the left; an item appended to the
// returned row later comes after that stretch.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

}  // namespace

// frame_ is built in the initialiser list, before the body assigns base_. Its update callback
// reads base_ at call time, so it must not be invoked until base_ has been created below.
TUFramTimeN::TUFramTimeN(kav::editors::framebase::FrameMainHost base, elementframe::DatetimePlay preview,
                         QWidget* parent)
    : QWidget(parent),
      frame_(elementframe::FormHost(
          this,
          [this](bool changebk, bool changefile) { base_->frame().updateareaproper(changebk, changefile); },
          std::move(preview), "Clock")) {
    // This comes first in the body because the layout, the body container and the background group
    // all need base_. The host is moved in, so the base parameter must not be used after this
    // line.
    base_ = new kav::editors::framebase::TframMain(std::move(base), this);
    setObjectName("UFramTimeN");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    auto* body = base_->Body();
    auto* general = new QFormLayout;
    // The entry index is the display mode, so this order has to match the order in which the pages
    // are added to the stack: 0 dial, 1 lunar, 2 date and time.
    cmbtimestyle = elementframe::KeyedCombo(this, "cmbtimestyle", {"Analog Clock", "Lunar", "Date Time"});
    general->addRow(elementframe::Caption(this, "Time Type"), cmbtimestyle);
    // The sign is kept apart from the amount, which is why both spin boxes start at 0. An offset
    // of minus 5:30 is entered as Negative (index 1), 5 and 30.
    tntcomb_AreaClockDef_TimeDiffer =
        elementframe::KeyedCombo(this, "tntcomb_AreaClockDef_TimeDiffer", {"Positive", "Negative"});
    SpinEdit1 = Spin(this, "SpinEdit1", 0, 23);
    SpinEdit2 = Spin(this, "SpinEdit2", 0, 59);
    general->addRow(elementframe::Caption(this, "Time difference"),
                    Row({tntcomb_AreaClockDef_TimeDiffer, elementframe::Keyed(new QLabel(this), "Hour"),
                         SpinEdit1, elementframe::Keyed(new QLabel(this), "Minute"), SpinEdit2}));
    body->addLayout(general);
    // Page positions must follow the display mode values, since ShowView uses FDisplayMode
    // directly as the page index. The stack takes ownership of the widgets the builders return.
    RzPageControl1 = new QStackedWidget(this);
    RzPageControl1->addWidget(BuildDialPage());
    RzPageControl1->addWidget(BuildLunarPage());
    RzPageControl1->addWidget(BuildTimePage());
    body->addWidget(RzPageControl1);
    bg_ = new elementframe::BackgroundGroupForm(
        frame_.Background(), *base_, kav::editors::framebase::TextureOpener::DateTime,
        [this]() -> kav::model::ElementBackground* {
            // The background is looked up again on each call instead of being stored, because
            // addcontent can bind a different element. With no element the group receives null.
            return frame_.Element() ? &frame_.Element()->FBackground : nullptr;
        },
        [this] { frame_.backgroundpic(); }, true, this);
    bg_->chk_bksetup->setObjectName("chk_timebksetup");
    body->addWidget(bg_);
    body->addStretch(1);

    // Wires a combo whose change can affect other parts of the form, so a full ShowView follows
    // the handler. Without the showing_ test, ShowView's own setCurrentIndex calls would be
    // written back as edits and would start ShowView again. A negative index means the combo has
    // no selection, and it is dropped so that -1 does not reach the frame.
    auto onIndex = [this](QComboBox* combo, std::function<void(int)> handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            if (showing_ || index < 0) return;
            handler(index);
            ShowView();
        });
    };
    onIndex(cmbtimestyle, [this](int i) { frame_.DisplayModeChange(i); });
    onIndex(tntcomb_AreaClockDef_TimeDiffer, [this](int i) { frame_.OffsetModeChange(i); });
    // valueChanged also fires for setValue, so this needs the showing_ test too. No ShowView
    // follows, as the box already shows the number just entered.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) frame_.HourOffsetChange(v);
    });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) frame_.MinuteOffsetChange(v);
    });
    // The lists must exist before ShowView selects entries in them, because setting an index on an
    // empty combo leaves nothing selected.
    FillFormatCombos();
    ShowView();
}

// Runs the handler synchronously with benter raised on the frame, which is why callers may capture
// their arguments by reference. The flag is set to false afterwards, not restored to its earlier
// value, so an Entered inside another would lower it too soon for the outer handler.
void TUFramTimeN::Entered(const std::function<void()>& handler) {
    frame_.benter = true;
    handler();
    frame_.benter = false;
}

// Shared path for the colour buttons. Colorenter stays raised while a colour is picked and stored.
// If PickColour yields no colour, nothing is stored or painted, but the flag is still lowered. The
// closing ShowView repaints from the element, so the button ends up with the colour the element
// really holds.
void TUFramTimeN::PickInto(QPushButton* button, int32_t current, const std::function<void(int32_t)>& store) {
    frame_.Colorenter = true;
    if (const auto bgr = elementframe::PickColour(this, current)) {
        store(*bgr);
        PaintBgr(button, *bgr);
    }
    frame_.Colorenter = false;
    ShowView();
}

// Widgets are created first and connected afterwards. The handlers capture this and read the
// member pointers when a signal arrives, so those members must stay valid as long as the page
// does.
QWidget* TUFramTimeN::BuildDialPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // The index is handed to UnitChange and later restored from the frame's view.unit cast to int,
    // so this list must keep the same order as that enum.
    tntcomb_AreaClock_unitstyle = elementframe::KeyedCombo(page, "tntcomb_AreaClock_unitstyle",
                                                           {"Static text", "Y/M/D", "Week", "Analog Clock"});
    form->addRow(tntcomb_AreaClock_unitstyle);
    comb_AreaClockFont = elementframe::FontNameCombo(page, "comb_AreaClockFont");
    form->addRow(elementframe::Caption(this, "Font Name"), comb_AreaClockFont);
    SpinEdit7 = Spin(page, "SpinEdit7", 0, 100);
    ColorPB_Clock_SelColor = elementframe::ColourButton(page, "ColorPB_Clock_SelColor");
    auto* styleRow =
        Row({SpinEdit7, elementframe::Keyed(new QLabel(page), "Font Color"), ColorPB_Clock_SelColor});
    const auto styles = StyleButtons(page, styleRow, "sbtnBold", "sbtnI", "sbtnU");
    sbtnBold = styles[0], sbtnI = styles[1], sbtnU = styles[2];
    form->addRow(elementframe::Caption(this, "Font Size"), styleRow);
    tntchk_AreaClock_txt = Check(page, "tntchk_AreaClock_txt", N_("Static text"));
    tntedt_AreaColor_Inputtxt = Edit(page, "tntedt_AreaColor_Inputtxt", 20);
    form->addRow(tntchk_AreaClock_txt, tntedt_AreaColor_Inputtxt);
    tntchk_AreaClock_YMD = Check(page, "tntchk_AreaClock_YMD", N_("Date"));
    // Created empty, as the date names come from the frame's view and are put in by
    // FillFormatCombos once all pages exist.
    tntcomb_AreaClock_Ymdstyle = Combo(page, "tntcomb_AreaClock_Ymdstyle", {});
    form->addRow(tntchk_AreaClock_YMD, tntcomb_AreaClock_Ymdstyle);
    tntchk_AreaClock_WEEK = Check(page, "tntchk_AreaClock_WEEK", N_("Week"));
    tntcomb_AreaClock_Weekstyle = Combo(page, "tntcomb_AreaClock_Weekstyle", {});
    form->addRow(tntchk_AreaClock_WEEK, tntcomb_AreaClock_Weekstyle);
    auto* moves = new QHBoxLayout;
    SpedBtn_up = kav::editors::framebase::ToolButton(page, moves, "SpedBtn_up", "Move up");
    SpedBtn_down = kav::editors::framebase::ToolButton(page, moves, "SpedBtn_down", "Move down");
    SpedBtn_left = kav::editors::framebase::ToolButton(page, moves, "SpedBtn_left", "Move Left");
    SpedBtn_right = kav::editors::framebase::ToolButton(page, moves, "SpedBtn_right", "Move Right");
    tntspnbtn_AreaColock_Reset =
        kav::editors::framebase::ToolButton(page, moves, "tntspnbtn_AreaColock_Reset", "Restore Default");
    form->addRow(moves);
    const std::vector<const char*> fiveStyles{N_("Line"), N_("Circle"), N_("Square"), N_("Figure"),
                                              N_("Roman")};
    // Row order matters: the index i is later cast to MarkRow, and ShowView's marks table lists
    // its rows in the same sequence.
    const char* markNames[3][3] = {
        {"tntcomb_AreaClock_369hrstyle", "tntcomb_AreaClock_369hrlength", "ColorPB_Clock_369hrColor"},
        {"tntcomb_AreaClock_hrstyle", "tntcomb_AreaClock_hrlength", "ColorPB_Clock_hrColor"},
        {"tntcomb_AreaClock_minstyle", "tntcomb_AreaClock_minlength", "ColorPB_Clock_minColor"}};
    const char* markCaptions[3] = {N_("3/6/9 Hour Point"), N_("Hour Point"), N_("Minute Point")};
    for (size_t i = 0; i < 3; ++i) {
        // Rows 0 and 1 offer all five styles, while the minute row (i = 2) gets the first three:
        // Line, Circle and Square. Taking a prefix keeps the indexes equal across the rows, so
        // style 1 is Circle in each of them.
        markStyle[i] = elementframe::KeyedCombo(
            page, markNames[i][0],
            i < 2 ? fiveStyles : std::vector<const char*>(fiveStyles.begin(), fiveStyles.begin() + 3));
        markLength[i] = Combo(page, markNames[i][1], Numbers(0, 8));
        markColour[i] = elementframe::ColourButton(page, markNames[i][2]);
        form->addRow(elementframe::Caption(this, markCaptions[i]),
                     Row({markStyle[i], markLength[i], markColour[i]}));
    }
    tntcomb_AreaClock_Handstyle =
        elementframe::KeyedCombo(page, "tntcomb_AreaClock_Handstyle", {"Line", "Diamond"});
    const char* handNames[3][2] = {{"tntcomb_AreaClock_hrhandlength", "ColorPB_Clock_hrhandColor"},
                                   {"tntcomb_AreaClock_minhandlength", "ColorPB_Clock_minhandColor"},
                                   {"tntcomb_AreaClock_sechandlength", "ColorPB_Clock_sechandColor"}};
    for (size_t i = 0; i < 3; ++i) {
        handLength[i] = Combo(page, handNames[i][0], Numbers(0, 8));
        // The length combos are in no layout and stay hidden, but HandChange takes the style and
        // all three lengths in one call. ShowView loads the element's widths here, so a width from
        // 0 to 8 comes back unchanged when the user alters just the style.
        handLength[i]->setVisible(false);
        handColour[i] = elementframe::ColourButton(page, handNames[i][1]);
    }
    form->addRow(elementframe::Caption(this, "Pointer"),
                 Row({tntcomb_AreaClock_Handstyle, handColour[0], handColour[1], handColour[2]}));
    tntcomb_AreaClock_Centerstyle =
        Combo(page, "tntcomb_AreaClock_Centerstyle", {QStringLiteral("圆形"), QStringLiteral("方形")});
    tntcomb_AreaClock_Centersize = Combo(page, "tntcomb_AreaClock_Centersize", Numbers(0, 8));
    ColorPB_Clock_CenterColor = elementframe::ColourButton(page, "ColorPB_Clock_CenterColor");
    // These three are children of the page but belong to no layout. Left visible, they would be
    // drawn over the page's top left corner; an explicit hide also survives the later showing of
    // the page.
    for (QWidget* hidden : {static_cast<QWidget*>(tntcomb_AreaClock_Centerstyle),
                            static_cast<QWidget*>(tntcomb_AreaClock_Centersize),
                            static_cast<QWidget*>(ColorPB_Clock_CenterColor)})
        hidden->setVisible(false);

    // Handlers.
    auto onIndex = [this](QComboBox* combo, std::function<void(int)> handler) {
        // currentIndexChanged fires for changes made by code as well as by the user, hence the
        // showing_ test. The handlers below that use activated, clicked or textEdited respond to
        // user action, so they go without it.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            if (showing_ || index < 0) return;
            handler(index);
            ShowView();
        });
    };
    onIndex(tntcomb_AreaClock_unitstyle, [this](int i) { frame_.UnitChange(i); });
    connect(comb_AreaClockFont, &QComboBox::activated, this, [this](int) {
        frame_.FontNameChange(FontSlot::Dial, comb_AreaClockFont->currentText().toStdString());
    });
    // FontSizeChange returns the size to display, which may differ from the one typed, and it is
    // written back into the box. setValue does not emit editingFinished, so this cannot loop.
    connect(SpinEdit7, &QSpinBox::editingFinished, this, [this] {
        Entered([this] { SpinEdit7->setValue(frame_.FontSizeChange(FontSlot::Dial, SpinEdit7->value())); });
    });
    for (QToolButton* button : {sbtnBold, sbtnI, sbtnU})
        connect(button, &QToolButton::clicked, this, [this] {
            // All three states go together, so one click resends the two styles that did not
            // change.
            frame_.FontStyleChange(FontSlot::Dial, sbtnBold->isChecked(), sbtnI->isChecked(),
                                   sbtnU->isChecked());
        });
    // The font is fetched at click time, and without one no colour is asked for. Its present
    // colour is the starting value.
    connect(ColorPB_Clock_SelColor, &QPushButton::clicked, this, [this] {
        if (auto* font = frame_.Font(FontSlot::Dial))
            PickInto(ColorPB_Clock_SelColor, font->color,
                     [this](int32_t c) { frame_.DialFontColourChange(c); });
    });
    // The ShowView after the frame call reads the flag back from the element and enables or
    // disables the text field to match.
    connect(tntchk_AreaClock_txt, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.DialConstCheck(on); });
        ShowView();
    });
    // textEdited is emitted for typing but not for setText, so ShowView can refill the field
    // without causing a write. The field already shows the new text, so no refresh follows.
    connect(tntedt_AreaColor_Inputtxt, &QLineEdit::textEdited, this, [this](const QString& text) {
        Entered([this, &text] { frame_.DialConstText(text.toStdString()); });
    });
    connect(tntchk_AreaClock_YMD, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.DialDateCheck(on); });
        ShowView();
    });
    // activated fires even when the user picks the entry that is already current, so the style is
    // sent again in that case.
    connect(tntcomb_AreaClock_Ymdstyle, &QComboBox::activated, this,
            [this](int i) { Entered([this, i] { frame_.DialDateStyle(i); }); });
    connect(tntchk_AreaClock_WEEK, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.DialWeekCheck(on); });
        ShowView();
    });
    connect(tntcomb_AreaClock_Weekstyle, &QComboBox::activated, this,
            [this](int i) { Entered([this, i] { frame_.DialWeekStyle(i); }); });
    const std::pair<QToolButton*, MoveDirection> moveButtons[] = {{SpedBtn_up, MoveDirection::Up},
                                                                  {SpedBtn_down, MoveDirection::Down},
                                                                  {SpedBtn_left, MoveDirection::Left},
                                                                  {SpedBtn_right, MoveDirection::Right}};
    // The direction is copied into the lambda, because the table and the loop variable are gone by
    // the time a click arrives.
    for (const auto& [button, direction] : moveButtons)
        connect(button, &QToolButton::clicked, this, [this, d = direction] { frame_.Move(d); });
    connect(tntspnbtn_AreaColock_Reset, &QToolButton::clicked, this, [this] { frame_.RestoreDefault(); });
    for (size_t i = 0; i < 3; ++i) {
        // The cast relies on MarkRow numbering its values in the order of the rows above: 3/6/9
        // hours, hours, minutes.
        const auto row = static_cast<MarkRow>(i);
        // The index passed by the signal is ignored. Style and length are both read from their
        // combos, so one handler serves either of them and the frame gets a complete pair.
        auto mark = [this, i, row](int) {
            frame_.MarkChange(row, markStyle[i]->currentIndex(), markLength[i]->currentIndex());
        };
        onIndex(markStyle[i], mark);
        onIndex(markLength[i], mark);
        connect(markColour[i], &QPushButton::clicked, this, [this, i, row] {
            auto* e = frame_.Element();
            if (!e) return;
            // The starting colour is read from the element at click time, so it follows edits made
            // since the form was built. The choice must agree with the colour column of ShowView's
            // marks table.
            const int32_t current = row == MarkRow::ThreeSixNine ? e->Fmhrdotcolor
                                    : row == MarkRow::Hour       ? e->Fhrdotcolor
                                                                 : e->Fmindotcolor;
            PickInto(markColour[i], current, [this, row](int32_t c) { frame_.MarkColourChange(row, c); });
        });
    }
    // One handler serves the style combo and the three length combos, so it reads all four and
    // does not care which one fired.
    auto hands = [this](int) {
        Entered([this] {
            frame_.HandChange(tntcomb_AreaClock_Handstyle->currentIndex(), handLength[0]->currentIndex(),
                              handLength[1]->currentIndex(), handLength[2]->currentIndex());
        });
    };
    connect(tntcomb_AreaClock_Handstyle, &QComboBox::activated, this, hands);
    for (QComboBox* length : handLength)
        connect(length, &QComboBox::activated, this, hands);
    // Same order as handColour and ShowView's hands table: hour, minute, second. Moving an entry
    // in one of them would send a colour to the wrong hand.
    const DialColour handColours[3] = {DialColour::HourHand, DialColour::MinuteHand, DialColour::SecondHand};
    for (size_t i = 0; i < 3; ++i)
        connect(handColour[i], &QPushButton::clicked, this, [this, i, which = handColours[i]] {
            auto* e = frame_.Element();
            if (!e) return;
            const int32_t current = i == 0   ? e->FHourHandColor
                                    : i == 1 ? e->FMinuteHandColor
                                             : e->FSecondHandColor;
            PickInto(handColour[i], current, [this, which](int32_t c) { frame_.DialColourChange(which, c); });
        });
    auto centre = [this](int) {
        frame_.CenterChange(tntcomb_AreaClock_Centerstyle->currentIndex(),
                            tntcomb_AreaClock_Centersize->currentIndex());
    };
    onIndex(tntcomb_AreaClock_Centerstyle, centre);
    onIndex(tntcomb_AreaClock_Centersize, centre);
    connect(ColorPB_Clock_CenterColor, &QPushButton::clicked, this, [this] {
        if (auto* e = frame_.Element())
            PickInto(ColorPB_Clock_CenterColor, e->FCenterColor,
                     [this](int32_t c) { frame_.DialColourChange(DialColour::Center, c); });
    });
    return page;
}

// Same build pattern as the dial page, with one difference: every text item here has its own
// colour button beside a font shared by the page.
QWidget* TUFramTimeN::BuildLunarPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // Qt makes radio buttons with the same parent exclusive. Both have this page as parent, so
    // they switch each other off without touching the single/multi-line pair on the time page.
    RadBtnlunarsingle = elementframe::Keyed(new QRadioButton(page), "Single Line");
    RadBtnlunarsingle->setObjectName("RadBtnlunarsingle");
    RadBtnlunarmutil = elementframe::Keyed(new QRadioButton(page), "Multi-line");
    RadBtnlunarmutil->setObjectName("RadBtnlunarmutil");
    form->addRow(Row({RadBtnlunarsingle, RadBtnlunarmutil}));
    comb_AreaLunarFont = elementframe::FontNameCombo(page, "comb_AreaLunarFont");
    form->addRow(elementframe::Caption(this, "Font Name"), comb_AreaLunarFont);
    SpinEdit3 = Spin(page, "SpinEdit3", 0, 100);
    auto* styleRow = Row({SpinEdit3});
    lunarStyle = StyleButtons(page, styleRow, "Lunar_sbtnBold", "Lunar_sbtnI", "Lunar_sbtnU");
    lunarAlign = AlignButtons(page, styleRow, "Lunar_btnleft", "Lunar_btnCenter", "Lunar_btnRight");
    form->addRow(elementframe::Caption(this, "Font Size"), styleRow);
    tntchk_AreaLunar_txt = Check(page, "tntchk_AreaLunar_txt", N_("Static text"));
    tnted_AreaLunar_txt = Edit(page, "tnted_AreaLunar_txt", 20);
    ColorPB_Lunar_TxtColor = elementframe::ColourButton(page, "ColorPB_Lunar_TxtColor");
    form->addRow(tntchk_AreaLunar_txt, Row({tnted_AreaLunar_txt, ColorPB_Lunar_TxtColor}));
    // The row index is cast to LunarItem and also selects the colour field, so the order year,
    // month, solar must hold in the handlers, in ShowView and in the enum.
    const char* names[3][3] = {{"tntchk_AreaLunar_Year", N_("Heavenly Stems"), "ColorPB_Lunar_YearColor"},
                               {"tntchk_AreaLunar_Month", N_("Lunar Calendar"), "ColorPB_Lunar_MonthColor"},
                               {"tntchk_AreaLunar_Solar", N_("Solar Terms"), "ColorPB_Lunar_SolarColor"}};
    for (size_t i = 0; i < 3; ++i) {
        lunarItem[i] = Check(page, names[i][0], names[i][1]);
        lunarItemColour[i] = elementframe::ColourButton(page, names[i][2]);
        form->addRow(lunarItem[i], lunarItemColour[i]);
    }

    connect(RadBtnlunarsingle, &QRadioButton::clicked, this, [this] { frame_.LunarLinesChange(true); });
    connect(RadBtnlunarmutil, &QRadioButton::clicked, this, [this] { frame_.LunarLinesChange(false); });
    connect(comb_AreaLunarFont, &QComboBox::activated, this, [this](int) {
        frame_.FontNameChange(FontSlot::Lunar, comb_AreaLunarFont->currentText().toStdString());
    });
    connect(SpinEdit3, &QSpinBox::editingFinished, this, [this] {
        Entered([this] { SpinEdit3->setValue(frame_.FontSizeChange(FontSlot::Lunar, SpinEdit3->value())); });
    });
    for (QToolButton* button : lunarStyle)
        connect(button, &QToolButton::clicked, this, [this] {
            frame_.FontStyleChange(FontSlot::Lunar, lunarStyle[0]->isChecked(), lunarStyle[1]->isChecked(),
                                   lunarStyle[2]->isChecked());
        });
    for (size_t i = 0; i < 3; ++i) {
        connect(lunarAlign[i], &QToolButton::clicked, this, [this, i] {
            // The button index is the alignment value, for example 1 for centre. ShowView then
            // sets all three buttons from FLunarAlign, which releases the previous one and presses
            // again a button that a second click had released.
            frame_.LunarAlignChange(static_cast<int>(i));
            ShowView();
        });
        connect(lunarItem[i], &QCheckBox::clicked, this, [this, i](bool on) {
            Entered([this, i, on] { frame_.LunarItemCheck(static_cast<LunarItem>(i), on); });
            ShowView();
        });
        connect(lunarItemColour[i], &QPushButton::clicked, this, [this, i] {
            auto* e = frame_.Element();
            if (!e) return;
            // Must pick the same field that ShowView paints on button i; otherwise the picker
            // would start from another item's colour.
            const int32_t current = i == 0   ? e->FLunarYearColor
                                    : i == 1 ? e->FLunarMonthColor
                                             : e->FLunarSolarColor;
            PickInto(lunarItemColour[i], current,
                     [this, i](int32_t c) { frame_.LunarItemColour(static_cast<LunarItem>(i), c); });
        });
    }
    connect(tntchk_AreaLunar_txt, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.LunarTextCheck(on); });
        ShowView();
    });
    connect(tnted_AreaLunar_txt, &QLineEdit::textEdited, this, [this](const QString& text) {
        Entered([this, &text] { frame_.LunarText(text.toStdString()); });
    });
    connect(ColorPB_Lunar_TxtColor, &QPushButton::clicked, this, [this] {
        // Without an element the click does nothing, as there is neither a starting colour nor a
        // place to store the result.
        if (auto* e = frame_.Element())
            PickInto(ColorPB_Lunar_TxtColor, e->FLunarTxtColor,
                     [this](int32_t c) { frame_.LunarTextColour(c); });
    });
    return page;
}

// Differs from the lunar page in that each of its three items carries a format combo as well as a
// colour, so an item is described by a check state, a format index and a colour.
QWidget* TUFramTimeN::BuildTimePage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Radbtntimesingle = elementframe::Keyed(new QRadioButton(page), "Single Line");
    Radbtntimesingle->setObjectName("Radbtntimesingle");
    Radbtntimemutil = elementframe::Keyed(new QRadioButton(page), "Multi-line");
    Radbtntimemutil->setObjectName("Radbtntimemutil");
    form->addRow(Row({Radbtntimesingle, Radbtntimemutil}));
    comb_AreaTimeFont = elementframe::FontNameCombo(page, "comb_AreaTimeFont");
    form->addRow(elementframe::Caption(this, "Font Name"), comb_AreaTimeFont);
    SpinEdit4 = Spin(page, "SpinEdit4", 0, 100);
    auto* styleRow = Row({SpinEdit4});
    timeStyle = StyleButtons(page, styleRow, "Time_sbtnBold", "Time_sbtnI", "Time_sbtnU");
    timeAlign = AlignButtons(page, styleRow, "Time_btnleft", "Time_btnCenter", "Time_btnRight");
    form->addRow(elementframe::Caption(this, "Font Size"), styleRow);
    tntchk_AreaTime_txt = Check(page, "tntchk_AreaTime_txt", N_("Static text"));
    tnted_AreaTime_txt = Edit(page, "tnted_AreaTime_txt", 20);
    ColorPB_Time_TxtColor = elementframe::ColourButton(page, "ColorPB_Time_TxtColor");
    form->addRow(tntchk_AreaTime_txt, Row({tnted_AreaTime_txt, ColorPB_Time_TxtColor}));
    // The order date, week, time is shared by the DigitalItem cast, the lists loaded in
    // FillFormatCombos and ShowView's digital table. All four have to change together.
    const char* names[3][4] = {
        {"tntchk_AreaTime_YMD", N_("Date"), "tntcomb_AreaTime_YMD", "ColorPB_Time_YMDColor"},
        {"tntchk_AreaTime_WEEK", N_("Week"), "tntcomb_AreaTime_Week", "ColorPB_Time_WeekColor"},
        {"tntchk_AreaTime_HNS", N_("Time"), "tntcomb_AreaTime_HNS", "ColorPB_Time_HNSColor"}};
    for (size_t i = 0; i < 3; ++i) {
        timeItem[i] = Check(page, names[i][0], names[i][1]);
        timeFormat[i] = Combo(page, names[i][2], {});
        timeItemColour[i] = elementframe::ColourButton(page, names[i][3]);
        form->addRow(timeItem[i], Row({timeFormat[i], timeItemColour[i]}));
    }

    connect(Radbtntimesingle, &QRadioButton::clicked, this, [this] { frame_.TimeLinesChange(true); });
    connect(Radbtntimemutil, &QRadioButton::clicked, this, [this] { frame_.TimeLinesChange(false); });
    connect(comb_AreaTimeFont, &QComboBox::activated, this, [this](int) {
        frame_.FontNameChange(FontSlot::Time, comb_AreaTimeFont->currentText().toStdString());
    });
    connect(SpinEdit4, &QSpinBox::editingFinished, this, [this] {
        Entered([this] { SpinEdit4->setValue(frame_.FontSizeChange(FontSlot::Time, SpinEdit4->value())); });
    });
    for (QToolButton* button : timeStyle)
        connect(button, &QToolButton::clicked, this, [this] {
            frame_.FontStyleChange(FontSlot::Time, timeStyle[0]->isChecked(), timeStyle[1]->isChecked(),
                                   timeStyle[2]->isChecked());
        });
    for (size_t i = 0; i < 3; ++i) {
        const auto item = static_cast<DigitalItem>(i);
        // As on the lunar page, the refresh is what makes the three alignment toggles behave as a
        // single choice.
        connect(timeAlign[i], &QToolButton::clicked, this, [this, i] {
            frame_.TimeAlignChange(static_cast<int>(i));
            ShowView();
        });
        connect(timeItem[i], &QCheckBox::clicked, this, [this, item](bool on) {
            Entered([this, item, on] { frame_.DigitalItemCheck(item, on); });
            ShowView();
        });
        connect(timeFormat[i], &QComboBox::activated, this,
                [this, item](int index) { frame_.DigitalFormat(item, index); });
        connect(timeItemColour[i], &QPushButton::clicked, this, [this, i, item] {
            auto* e = frame_.Element();
            if (!e) return;
            // Read on each click, so the picker starts from the item's present colour; the order
            // date, week, time matches the buttons.
            const int32_t current = i == 0 ? e->FYMDColor : i == 1 ? e->FWeekColor : e->FHNSColor;
            PickInto(timeItemColour[i], current,
                     [this, item](int32_t c) { frame_.DigitalItemColour(item, c); });
        });
    }
    connect(tntchk_AreaTime_txt, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.TimeTextCheck(on); });
        ShowView();
    });
    connect(tnted_AreaTime_txt, &QLineEdit::textEdited, this,
            [this](const QString& text) { Entered([this, &text] { frame_.TimeText(text.toStdString()); }); });
    connect(ColorPB_Time_TxtColor, &QPushButton::clicked, this, [this] {
        if (auto* e = frame_.Element())
            PickInto(ColorPB_Time_TxtColor, e->FConstTxtColor,
                     [this](int32_t c) { frame_.TimeTextColour(c); });
    });
    return page;
}

// Replaces the format lists with the names in the frame's view; the date and week names each serve
// a dial combo and a digital one. Clearing a combo loses its selection, and the first added entry
// then becomes current, so ShowView must follow to select the element's own style. Both callers do
// this. It lowers showing_ on exit and so must not be called from inside ShowView.
void TUFramTimeN::FillFormatCombos() {
    showing_ = true;
    const auto& v = frame_.View();
    auto fill = [](QComboBox* combo, const std::vector<std::string>& names) {
        combo->clear();
        for (const std::string& name : names)
            combo->addItem(Q(name));
    };
    fill(tntcomb_AreaClock_Ymdstyle, v.ymdNames);
    fill(timeFormat[0], v.ymdNames);
    fill(tntcomb_AreaClock_Weekstyle, v.weekNames);
    fill(timeFormat[1], v.weekNames);
    fill(timeFormat[2], v.hnsNames);
    showing_ = false;
}

void TUFramTimeN::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                             int32_t index) {
    // The image change flag is copied across before the base form binds the element, so that the
    // base form's frame already has it during that call.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kClockAreaType), std::move(parentPlay), childIndex,
                      index);
    // Sampled before frame_.addcontent, so a change to the flag during that call has no effect on
    // the decision. The lists are refilled when the flag was down on entry and kept when it was
    // already up.
    const bool listed = frame_.addstunt;
    frame_.addcontent(area, index);
    if (!listed) FillFormatCombos();
    ShowView();
}

// The base form is translated first, then the keyed captions below this widget. ShowView comes
// last so that selections are set from the element again after the captions have been replaced.
void TUFramTimeN::translate(int32_t n) {
    base_->translate(n);
    elementframe::RetranslateKeys(this);
    ShowView();
}

// Shows one font slot in the widgets of one page. With no font for the slot, the widgets keep what
// they showed before. The style array must be in bold, italic, underline order. The user handlers
// on the size box and toggles listen to editingFinished and clicked, which these setters do not
// emit.
void TUFramTimeN::ShowFont(FontSlot slot, QComboBox* name, QSpinBox* size,
                           const std::array<QToolButton*, 3>& style) {
    const kav::model::ElementFont* font = frame_.Font(slot);
    if (!font) return;
    elementframe::SelectFont(name, font->name);
    size->setValue(font->size);
    style[0]->setChecked(font->bold);
    style[1]->setChecked(font->italic);
    style[2]->setChecked(font->underline);
}

// The one place where the element's state is copied into the widgets. With no element the form is
// disabled and keeps its last values, though the background group is still refreshed. That early
// return comes before showing_ is raised, so the flag cannot be left up by it.
void TUFramTimeN::ShowView() {
    const kav::model::TMDateTimeN* e = frame_.Element();
    setEnabled(e != nullptr);
    bg_->ShowView();
    if (!e) return;
    showing_ = true;
    cmbtimestyle->setCurrentIndex(e->FDisplayMode);
    // A mode of 5 shows page 2 and a mode of -1 shows page 0. QStackedWidget ignores an index it
    // does not have, so without the clamp the page from the previous refresh would stay visible.
    RzPageControl1->setCurrentIndex(std::clamp(e->FDisplayMode, 0, 2));
    tntcomb_AreaClockDef_TimeDiffer->setCurrentIndex(e->FOffsetMode);
    SpinEdit1->setValue(e->FHourOffset);
    SpinEdit2->setValue(e->FMinuteOffset);
    // Dial.
    tntcomb_AreaClock_unitstyle->setCurrentIndex(static_cast<int>(frame_.View().unit));
    ShowFont(FontSlot::Dial, comb_AreaClockFont, SpinEdit7, {sbtnBold, sbtnI, sbtnU});
    if (const auto* font = frame_.Font(FontSlot::Dial)) PaintBgr(ColorPB_Clock_SelColor, font->color);
    tntchk_AreaClock_txt->setChecked(e->FBShowConst);
    tntedt_AreaColor_Inputtxt->setEnabled(e->FBShowConst);
    // setText moves the cursor to the end and clears the undo history, so the field is left alone
    // when its text already matches.
    if (tntedt_AreaColor_Inputtxt->text() != Q(e->FClockConstTxt))
        tntedt_AreaColor_Inputtxt->setText(Q(e->FClockConstTxt));
    tntchk_AreaClock_YMD->setChecked(e->FBShowDate);
    tntcomb_AreaClock_Ymdstyle->setEnabled(e->FBShowDate);
    tntcomb_AreaClock_Ymdstyle->setCurrentIndex(e->FBDateStyle);
    tntchk_AreaClock_WEEK->setChecked(e->FBShowWeek);
    tntcomb_AreaClock_Weekstyle->setEnabled(e->FBShowWeek);
    tntcomb_AreaClock_Weekstyle->setCurrentIndex(e->FBWeekStyle);
    // Rows follow MarkRow, and the columns are style, size and colour. The size doubles as a combo
    // index because the length lists start at 0.
    const int marks[3][3] = {{e->Fmhrdotstyle, e->Fmhrdotsize, e->Fmhrdotcolor},
                             {e->Fhrdotstyle, e->Fhrdotsize, e->Fhrdotcolor},
                             {e->Fmindotstyle, e->Fmindotsize, e->Fmindotcolor}};
    for (size_t i = 0; i < 3; ++i) {
        markStyle[i]->setCurrentIndex(marks[i][0]);
        markLength[i]->setCurrentIndex(marks[i][1]);
        PaintBgr(markColour[i], marks[i][2]);
    }
    tntcomb_AreaClock_Handstyle->setCurrentIndex(e->FHandStyle);
    // Rows are hour, minute, second. The widths go into the hidden length combos, from which the
    // hand handler later reads them back.
    const int hands[3][2] = {{e->FHourHandWidth, e->FHourHandColor},
                             {e->FMinuteHandWidth, e->FMinuteHandColor},
                             {e->FSecondhandWidth, e->FSecondHandColor}};
    for (size_t i = 0; i < 3; ++i) {
        handLength[i]->setCurrentIndex(hands[i][0]);
        PaintBgr(handColour[i], hands[i][1]);
    }
    tntcomb_AreaClock_Centerstyle->setCurrentIndex(e->FCenterStyle);
    tntcomb_AreaClock_Centersize->setCurrentIndex(e->FCenterSize);
    PaintBgr(ColorPB_Clock_CenterColor, e->FCenterColor);
    // Lunar.
    (e->FLunarSingal ? RadBtnlunarsingle : RadBtnlunarmutil)->setChecked(true);
    ShowFont(FontSlot::Lunar, comb_AreaLunarFont, SpinEdit3, lunarStyle);
    // The toggles are not exclusive, so all three are set. An alignment of 2 presses the right
    // button and releases the other two.
    for (size_t i = 0; i < 3; ++i)
        lunarAlign[i]->setChecked(static_cast<int>(i) == e->FLunarAlign);
    tntchk_AreaLunar_txt->setChecked(e->FLunarShowTxt);
    tnted_AreaLunar_txt->setEnabled(e->FLunarShowTxt);
    ColorPB_Lunar_TxtColor->setEnabled(e->FLunarShowTxt);
    if (tnted_AreaLunar_txt->text() != Q(e->FLunarTxt)) tnted_AreaLunar_txt->setText(Q(e->FLunarTxt));
    PaintBgr(ColorPB_Lunar_TxtColor, e->FLunarTxtColor);
    const std::pair<bool, int32_t> lunar[3] = {{e->FLunarShowYear, e->FLunarYearColor},
                                               {e->FLunarShowMonth, e->FLunarMonthColor},
                                               {e->FLunarShowSolar, e->FLunarSolarColor}};
    // The show flag of an item also controls its colour button, so a colour can be changed just
    // while the item is shown. The button is still painted when disabled.
    for (size_t i = 0; i < 3; ++i) {
        lunarItem[i]->setChecked(lunar[i].first);
        lunarItemColour[i]->setEnabled(lunar[i].first);
        PaintBgr(lunarItemColour[i], lunar[i].second);
    }
    // Digital.
    (e->FTimeSingal ? Radbtntimesingle : Radbtntimemutil)->setChecked(true);
    ShowFont(FontSlot::Time, comb_AreaTimeFont, SpinEdit4, timeStyle);
    for (size_t i = 0; i < 3; ++i)
        timeAlign[i]->setChecked(static_cast<int>(i) == e->FTimeAlign);
    tntchk_AreaTime_txt->setChecked(e->FShowConstTxt);
    tnted_AreaTime_txt->setEnabled(e->FShowConstTxt);
    ColorPB_Time_TxtColor->setEnabled(e->FShowConstTxt);
    if (tnted_AreaTime_txt->text() != Q(e->FTimeTxt)) tnted_AreaTime_txt->setText(Q(e->FTimeTxt));
    PaintBgr(ColorPB_Time_TxtColor, e->FConstTxtColor);
    // Each row is show flag, format index and colour, in DigitalItem order. The format index
    // refers to the lists loaded by FillFormatCombos, which must already be in place.
    const std::tuple<bool, int, int32_t> digital[3] = {{e->FShowYMD, e->FYMDStyle, e->FYMDColor},
                                                       {e->FShowWeek, e->FWeekStyle, e->FWeekColor},
                                                       {e->FShowHNS, e->FHNSStyle, e->FHNSColor}};
    // An item that is not shown has its format and colour controls disabled but still filled in,
    // so the stored choices are visible and return to use when the item is switched on.
    for (size_t i = 0; i < 3; ++i) {
        const auto& [shown, style, colour] = digital[i];
        timeItem[i]->setChecked(shown);
        timeFormat[i]->setEnabled(shown);
        timeFormat[i]->setCurrentIndex(style);
        timeItemColour[i]->setEnabled(shown);
        PaintBgr(timeItemColour[i], colour);
    }
    // Lowered last, since a widget set after this point would have its signal handled as a user
    // edit.
    showing_ = false;
}

}  // namespace kav::editors::clockframe
