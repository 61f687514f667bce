#pragma once
// TframMain's logic: what every element property frame edits of its area (name, border, colour,
// position and size kept inside the play window, rotation, lock, transparency) and the messages that
// report each accepted change to the area's owner window. The form (frame_main_form.h) shows View()
// and forwards the edits' texts; the kinds' frames build on it.
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/messages.h"

namespace kav::win {
class Prompter;
}  // namespace kav::win

namespace kav::model {
class TElementContainer;
}  // namespace kav::model

namespace kav::editors::framebase {

struct FrameMainHost {
    // Size of the play window of the screen being edited (PW, PH).
    std::function<QSize()> playSize;
    // The owner window of the bound area; messages go there (0: none sent).
    std::function<kav::win::WindowHandle()> ownerWindow;
    // Gives the selected node of the program tree the area's new name.
    std::function<void(const std::string&)> renameNode;
    // Tells the operator why a typed position was changed (null: the form says nothing).
    kav::win::Prompter* prompter = nullptr;
};

// What the base controls show.
struct FrameMainView {
    QString name;
    int border = 1;  // "None", "Single", "Double", "Three"
    bool colorEnabled = true;
    int32_t borderColor = 0;  // 0x00BBGGRR
    int rotate = 0;
    QString x = QStringLiteral("0");
    QString y = QStringLiteral("0");
    QString width = QStringLiteral("16");
    QString height = QStringLiteral("16");
    QString alpha = QStringLiteral("0");
    bool locked = false;
};

inline constexpr int32_t kMinAreaSize = 16;
inline constexpr int32_t kMaxAreaSize = 65536;
// Room for the names the program gives new areas in every language (the Russian vertical subtitle's
// "Вертикальная бегущая строка-1" has 29 characters).
inline constexpr int kNameMaxLength = 32;

class FrameMain {
  public:
    explicit FrameMain(FrameMainHost host);

    // Binds `area` with its tree data and fills the controls without sending anything.
    void CreateIt(kav::model::TElementContainer* area, std::string elementType, std::string parentPlay,
                  int32_t childIndex, int32_t index);
    // Refills the controls from the bound area (the owner rebinds FElementContainer first).
    void addcontent();
    // Switches the translation to language id `n` (0-16); the form re-translates its texts.
    static void translate(int32_t n);

    const FrameMainView& View() const { return view_; }
    kav::model::TElementContainer* Area() const { return FElementContainer; }

    // --- change handlers; each does nothing while bInit is set or without an area
    void NameTextChange(const QString& text);
    void cbBorderChange(int index);
    void sbSelColorChange(int32_t bgr);
    // Typing in the position edits; returns the text the edit shows afterwards. A position whose
    // area would reach past the play window's far edge is moved back and PositionNote() says why.
    QString SpeStartXChange(const QString& text);
    QString SpeStartYChange(const QString& text);
    // Why the last position change did not keep the typed value (the area's width or height does not
    // fit from there), in the interface language; empty when it was kept.
    const QString& PositionNote() const { return positionNote_; }
    // Leaving a position edit: an empty one becomes "0".
    QString SpeStartXExit(const QString& text);
    QString SpeStartYExit(const QString& text);
    // Typing in the size edits cuts the value to the room left in the play window; nothing stored.
    QString SpeWidthChange(const QString& text);
    QString SpeHeightChange(const QString& text);
    // Leaving a size edit (`enter` false) or Enter in it: stores the size and reports it.
    QString SpeWidthCommit(const QString& text, bool enter);
    QString SpeHeightCommit(const QString& text, bool enter);
    void CbrotateChange(int index);
    void ckbLockClick(bool checked);
    // WM_GAUGE_VALUE: style 0 is the area's transparency, other styles are the kinds' own.
    void OnGaugeValue(int32_t style, int32_t position);

    // WM_AREA_PROPERTIES for the bound area, sent synchronously.
    void updateareaproper(bool changebk, bool changefile);

    // --- fields of the binding (UI thread)
    std::string FElementType;
    std::string FParentPlay;
    int32_t FIndex = 0;
    int32_t FChildIndex = 0;
    bool FSendMsg = false;
    bool bInit = false;
    bool bimage_change = false;

  private:
    enum class Axis { X, Y };
    QString PositionChange(Axis axis, const QString& text);
    QString SizeChange(Axis axis, const QString& text);
    QString SizeCommit(Axis axis, const QString& text, bool enter);
    void Send(uint32_t message, kav::win::LParam lParam);
    QSize PlaySize() const;
    bool PlaySizeKnown() const;

    // --- UI thread only
    FrameMainHost host_;
    kav::model::TElementContainer* FElementContainer = nullptr;  // borrowed
    FrameMainView view_;
    QString positionNote_;
};

}  // namespace kav::editors::framebase
