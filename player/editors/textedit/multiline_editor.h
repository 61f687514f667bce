#pragma once
// TFrm_edittxtf's logic without widgets: the document of one multi-line text item, its import, the
// style changes of the tool bar, the page box, the preview of page 1 (or the chosen page) after every
// change and the save on close. The form (multiline_editor_form.h) shows the document in a text
// view wrapped at the page width and keeps the caret here in step; tests drive this class directly.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCursor>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "player/editors/textedit/text_import.h"
#include "player/editors/textpreview/text_page_render.h"
#include "player/foundation/richtext/rich_document.h"

class QTextDocument;

namespace kav::editors::textedit {

enum class EditMode : int32_t { New = 0, Open = 1, Import = 2 };

// WM_SPACING_VALUE from the spacing popup and the colour button: wParam the kind, lParam the value.
inline constexpr uint32_t WM_SPACING_VALUE = 1214;
enum class SpacingKind : int32_t { Line = 1, Character = 2, TextColour = 3 };

class MultiLineEditor {
  public:
    // Receives each rendered page as PNG with alpha; false when it could not be delivered.
    using PreviewSink = std::function<bool(const QByteArray& png)>;
    using Translate = std::function<QString(const char*)>;

    explicit MultiLineEditor(Translate translate = {});

    // --- set by the opener before Show (UI thread)
    EditMode ed_editmode = EditMode::New;
    std::filesystem::path ed_FileName;  // the item's ".orvf": read in Open mode, always written on close
    std::filesystem::path odFileName;   // imported in Import mode
    QString ed_CaptionName;
    int32_t ed_showwidth = 128;
    int32_t ed_showheight = 64;
    int32_t ed_showBorderWith = 0;
    int32_t ed_element_index = 0;
    int32_t ed_language_id = 0;
    PreviewSink preview;

    // Showing: default font, the document by mode, refreshes on and page 1 sent. In Import mode a
    // file that cannot be imported is skipped silently.
    void Show(const QString& defaultFamily);
    // Closing (any way): trailing empty paragraphs dropped, the document written to ed_FileName.
    // Throws std::system_error when the file cannot be written.
    void Close();

    QTextDocument& document() { return rich_.document(); }
    kav::foundation::RichDocument& rich() { return rich_; }

    // Every change of the document while refreshes are on: counts and the preview of page 1.
    void Refresh();
    // A change of the page box: the text the box then shows; renders that page.
    QString PageBoxChanged(const QString& text);
    // Renders page `page` (page 1 when out of range) and sends it; returns the page count.
    int32_t OpenRtfStream(int32_t w, int32_t h, int32_t page);

    // The Open command after its dialog: saves the current document, then imports `file`.
    ImportStatus OpenFile(const std::filesystem::path& file);
    // The text style of new text: font, size and colour of "Normal text".
    QTextCharFormat NormalText() const;

    // --- tool bar and keys, applied at `cursor` (its selection, or the text typed next)
    void SetBold(QTextCursor& cursor, bool on);
    void SetItalic(QTextCursor& cursor, bool on);
    void SetUnderline(QTextCursor& cursor, bool on);
    // Left, centre or right; justified when none.
    void SetAlignment(QTextCursor& cursor, Qt::Alignment alignment);
    void SetFontName(QTextCursor& cursor, const QString& family);
    // Click or Enter in the size box; returns the text the box then shows.
    QString FontSizeConfirm(QTextCursor& cursor, const QString& text);
    // Leaving the size box.
    void FontSizeLeave(QTextCursor& cursor, const QString& text);
    // WM_SPACING_VALUE: line spacing, character spacing or text colour.
    void OnSpacingValue(QTextCursor& cursor, SpacingKind kind, int32_t value);
    // Paste from another program: plain text only.
    bool Paste(QTextCursor& cursor, const QString& text);
    // The controls follow the caret's text style (IgnoreChanges held meanwhile).
    void FollowCaret(const QTextCursor& cursor);

    QString StatusPanel(int index) const { return panels_[static_cast<size_t>(index)]; }
    int32_t PageCount() const { return pageCount_; }
    QString PageBoxText() const { return pageBox_; }

    // --- working fields (UI thread)
    bool updateste = false;
    bool bopened = false;
    bool IgnoreChanges = false;
    QString FontName;
    int32_t FontSize = 12;
    QColor selectedcolor = Qt::white;
    QColor backgroundcolor = Qt::black;
    int32_t linespacingpo = 0;
    int32_t charspacingpo = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft;

  private:
    void NewDocument();
    QString Tr(const char* text) const;

    // --- UI thread only
    Translate translate_;
    kav::foundation::RichDocument rich_;
    kav::editors::textpreview::TextPageRenderer renderer_;
    QString defaultFamily_ = QStringLiteral("Tahoma");
    std::array<QString, 3> panels_;
    int32_t pageCount_ = 1;
    QString pageBox_ = QStringLiteral("1");
    bool previewLost_ = false;  // a failed delivery is logged once
};

}  // namespace kav::editors::textedit
