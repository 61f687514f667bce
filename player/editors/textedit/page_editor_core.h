#pragma once
// What the text page editors share without widgets: the item's document, its modes of opening and
// import, the style changes of the tool bar, the spacing and colour messages, plain paste, the
// preview delivery and the save on close. Each editor adds its page layout (multiline_editor.h,
// singleline_editor.h); the forms keep the view's caret in step.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextCursor>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "player/editors/textedit/text_import.h"
#include "player/foundation/richtext/rich_document.h"

class QTextDocument;

namespace kav::editors::textedit {

enum class EditMode : int32_t { New = 0, Open = 1, Import = 2 };

// WM_SPACING_VALUE from the spacing popup and the colour button: wParam the kind, lParam the value.
inline constexpr uint32_t WM_SPACING_VALUE = 1214;
enum class SpacingKind : int32_t { Line = 1, Character = 2, TextColour = 3 };

class PageEditorCore {
  public:
    // Receives each rendered page as PNG with alpha; false when it could not be delivered.
    using PreviewSink = std::function<bool(const QByteArray& png)>;
    using Translate = std::function<QString(const char*)>;

    explicit PageEditorCore(Translate translate = {});
    virtual ~PageEditorCore() = default;
    PageEditorCore(const PageEditorCore&) = delete;
    PageEditorCore& operator=(const PageEditorCore&) = delete;

    // --- set by the opener before Show (UI thread)
    EditMode ed_editmode = EditMode::New;
    std::filesystem::path ed_FileName;  // the side file: read in Open mode, always written on close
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
    virtual void Refresh() = 0;
    // A change of the page box: the text the box then shows; renders that page.
    virtual QString PageBoxChanged(const QString& text) = 0;
    // True for the one-line editors: no line breaks are typed or pasted, lines do not wrap.
    virtual bool OneLine() const { return false; }
    // True when a chosen font applies to the whole text (vertical text).
    virtual bool FontAppliesToAll() const { return false; }

    // The Open command after its dialog: saves the current document, then imports `file`. A failed
    // import leaves why in ImportProblem() (empty when the reader does not say).
    ImportStatus OpenFile(const std::filesystem::path& file);
    const std::string& ImportProblem() const { return importProblem_; }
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
    int32_t charsetint = 1;  // the chosen character set (recorded; Qt fonts carry none)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft;

  protected:
    // The size a click or Enter in the size box applies.
    virtual int32_t ConfirmedFontSize(const QString& text) const;
    // After a file was opened or imported (the one-line editors join its paragraphs).
    virtual void AfterLoad() {}
    void NewDocument();
    QString Tr(const char* text) const;
    // Delivers one page; a failed delivery is logged once.
    void Send(const QImage& page);

    // --- UI thread only
    Translate translate_;
    kav::foundation::RichDocument rich_;
    QString defaultFamily_ = QStringLiteral("Tahoma");
    std::array<QString, 3> panels_;
    int32_t pageCount_ = 1;
    QString pageBox_ = QStringLiteral("1");
    bool previewLost_ = false;
    std::string importProblem_;  // why the last Open failed
};

}  // namespace kav::editors::textedit
