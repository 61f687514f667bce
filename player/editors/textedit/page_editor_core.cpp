/*
 * Keeps the edited document and turns loads, tool bar actions and pastes into changes of it. Show
 * fills the document according to the edit mode with refreshes held back, then switches them on
 * and refreshes once. The style methods record the new value in a field, put a format holding only
 * that property on the caller's cursor, and call the subclass's Refresh. FollowCaret works the
 * other way, reading the text under the caret back into the same fields. Close writes the document
 * to the side file, and OpenFile runs it first so that the current text is kept before another
 * file is imported.
 */
#include "player/editors/textedit/page_editor_core.h"

#include <QFile>
#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>

#include <spdlog/spdlog.h>

#include "player/editors/textedit/editing_rules.h"
#include "player/editors/textpreview/text_page_render.h"
#include "player/foundation/import/rtf_reader.h"

namespace kav::editors::textedit {

PageEditorCore::PageEditorCore(Translate translate) : translate_(std::move(translate)) {
    panels_[2] = Tr("Only adjust the character pitch of selected");
}

QString PageEditorCore::Tr(const char* text) const {
    // Without a translator the source text itself is shown; calling an empty std::function would
    // throw.
    return translate_ ? translate_(text) : QString::fromUtf8(text);
}

QTextCharFormat PageEditorCore::NormalText() const {
    QTextCharFormat format;
    format.setFontFamilies({defaultFamily_});
    format.setFontPointSize(12);
    format.setForeground(Qt::white);
    return format;
}

// An empty family keeps the one already in use, which is what the New button relies on. updateste
// stays false during loading, so the form's change handler ignores the many edits a load makes.
void PageEditorCore::Show(const QString& defaultFamily) {
    updateste = false;
    if (!defaultFamily.isEmpty()) defaultFamily_ = defaultFamily;
    QFont font(defaultFamily_);
    font.setPointSize(12);
    rich_.document().setDefaultFont(font);
    FontName = defaultFamily_;
    switch (ed_editmode) {
        case EditMode::New:
            NewDocument();
            break;
        case EditMode::Import:
            NewDocument();
            // While bopened is set FollowCaret returns at once, so caret moves during the import
            // do not overwrite the style fields.
            bopened = true;
            // A file that cannot be imported is skipped: the document stays new.
            if (ImportTextDocument(odFileName, rich_, NormalText()) != ImportStatus::Done) NewDocument();
            bopened = false;
            break;
        case EditMode::Open: {
            // A side file that starts as RTF is read as RTF, any other as the editor's own HTML.
            QFile file(QString::fromStdString(ed_FileName.string()));
            // A file that cannot be opened gives empty bytes, fails the RTF test and goes on to
            // the HTML loader.
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (bytes.startsWith("{\\rtf"))
                kav::foundation::ReadRtf(bytes, rich_);
            else
                rich_.LoadHtmlFile(ed_FileName);
            break;
        }
    }
    AfterLoad();
    backgroundcolor = Qt::black;
    panels_[0] = Tr("Page Count") + QStringLiteral("=1");
    // From here on, edits refresh by themselves; the load as a whole is covered by the single
    // Refresh below.
    updateste = true;
    Refresh();
}

void PageEditorCore::NewDocument() {
    panels_[0] = Tr("Page Count") + QStringLiteral("=1");
    rich_.Clear();
    QTextCursor cursor(&rich_.document());
    cursor.setCharFormat(NormalText());
    // An empty paragraph has no characters to carry a style, so the block's own format holds it
    // and the view's caret picks it up there for the first typed text.
    cursor.setBlockCharFormat(NormalText());
}

// Close comes first and may throw; then nothing has been imported and bopened is still false.
// ed_FileName does not change, so the imported text is later saved to the same side file. The old
// problem text is cleared so that it cannot be shown for a new failure.
ImportStatus PageEditorCore::OpenFile(const std::filesystem::path& file) {
    Close();
    bopened = true;
    importProblem_.clear();
    const ImportStatus status = ImportTextDocument(file, rich_, NormalText(), &importProblem_);
    AfterLoad();
    bopened = false;
    Refresh();
    return status;
}

int32_t PageEditorCore::ConfirmedFontSize(const QString& text) const {
    return FontSizeConfirmed(text);
}

void PageEditorCore::Send(const QImage& page) {
    const QByteArray png = kav::editors::textpreview::EncodePreviewPng(page);
    // previewLost_ is tested last, so later pages are still offered to the sink after a failure
    // and only the warning is limited to one.
    if (preview && !preview(png) && !previewLost_) {
        previewLost_ = true;
        spdlog::warn("text editor: the preview of the edited screen is not connected");
    }
}

// Trimming comes before the save so that the file lacks the empty paragraphs, and the undo stacks
// are cleared so that undo cannot bring them back. If the save throws, the modified flag is not
// reset.
void PageEditorCore::Close() {
    TrimTrailingEmptyParagraphs(rich_.document());
    rich_.document().clearUndoRedoStacks();
    rich_.SaveHtmlFile(ed_FileName);
    rich_.document().setModified(false);
}

void PageEditorCore::SetBold(QTextCursor& cursor, bool on) {
    bold = on;
    QTextCharFormat change;
    change.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeFormat(cursor, change);
    Refresh();
}

void PageEditorCore::SetItalic(QTextCursor& cursor, bool on) {
    italic = on;
    QTextCharFormat change;
    change.setFontItalic(on);
    MergeFormat(cursor, change);
    Refresh();
}

void PageEditorCore::SetUnderline(QTextCursor& cursor, bool on) {
    underline = on;
    QTextCharFormat change;
    change.setFontUnderline(on);
    MergeFormat(cursor, change);
    Refresh();
}

void PageEditorCore::SetAlignment(QTextCursor& cursor, Qt::Alignment value) {
    // Releasing a pressed alignment button sends no alignment at all, which becomes justified
    // here.
    alignment = value ? value : Qt::AlignJustify;
    QTextBlockFormat change;
    change.setAlignment(alignment);
    cursor.mergeBlockFormat(change);
    Refresh();
}

void PageEditorCore::SetFontName(QTextCursor& cursor, const QString& family) {
    if (!updateste || IgnoreChanges || family.isEmpty()) return;
    FontName = family;
    QTextCharFormat change;
    change.setFontFamilies({family});
    // A separate cursor selects the whole text, so the caller's selection stays as it was. The
    // merge on the caller's own cursor still follows, for the text typed next.
    if (FontAppliesToAll()) {
        QTextCursor all(&rich_.document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(change);
    }
    MergeFormat(cursor, change);
    Refresh();
}

QString PageEditorCore::FontSizeConfirm(QTextCursor& cursor, const QString& text) {
    FontSize = ConfirmedFontSize(text);
    QTextCharFormat change;
    change.setFontPointSize(FontSize);
    MergeFormat(cursor, change);
    Refresh();
    return QString::number(FontSize);
}

// This path does not use the virtual ConfirmedFontSize, so a subclass's rule for confirmed sizes
// does not apply on leaving the box.
void PageEditorCore::FontSizeLeave(QTextCursor& cursor, const QString& text) {
    FontSize = FontSizeLeft(text);
    if (FontSize <= 0) return;  // nothing the layout could draw
    QTextCharFormat change;
    change.setFontPointSize(FontSize);
    MergeFormat(cursor, change);
    Refresh();
}

void PageEditorCore::OnSpacingValue(QTextCursor& cursor, SpacingKind kind, int32_t value) {
    if (IgnoreChanges) return;
    switch (kind) {
        case SpacingKind::Line: {
            // Spacing is held to 0 through 16: 20 becomes 16 and -3 becomes 0. LineDistanceHeight
            // adds these pixels to the line's natural height instead of replacing it.
            linespacingpo = std::clamp(value, 0, 16);
            QTextBlockFormat change;
            change.setLineHeight(linespacingpo, QTextBlockFormat::LineDistanceHeight);
            cursor.mergeBlockFormat(change);
            break;
        }
        case SpacingKind::Character: {
            charspacingpo = std::clamp(value, 0, 16);
            QTextCharFormat change;
            // Letter spacing is a percentage by default; without the absolute type a value of 2
            // would mean 2 percent instead of 2 pixels.
            change.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            change.setFontLetterSpacing(charspacingpo);
            MergeFormat(cursor, change);
            break;
        }
        case SpacingKind::TextColour:
            // A colour arrives as a signed number; the cast restores its 32 bits, so opaque red
            // 0xFF0000 with full alpha comes in negative and still reads as red.
            selectedcolor = QColor::fromRgb(static_cast<QRgb>(value));
            MergeFormat(cursor, TextColourFormat(selectedcolor));
            break;
    }
    Refresh();
}

bool PageEditorCore::Paste(QTextCursor& cursor, const QString& text) {
    if (!PastePlainText(cursor, text, OneLine())) return false;
    Refresh();
    return true;
}

void PageEditorCore::FollowCaret(const QTextCursor& cursor) {
    if (bopened) return;
    IgnoreChanges = true;
    const QTextCharFormat format = cursor.charFormat();
    if (!format.fontFamilies().toStringList().isEmpty())
        FontName = format.fontFamilies().toStringList().first();
    // A style without a point size reads as 0 and leaves the last size in place; 10.5 is shown as
    // 10.
    if (format.fontPointSize() > 0) FontSize = static_cast<int32_t>(format.fontPointSize());
    bold = format.fontWeight() >= QFont::Bold;
    italic = format.fontItalic();
    underline = format.fontUnderline();
    charspacingpo = static_cast<int32_t>(format.fontLetterSpacing());
    if (format.hasProperty(QTextFormat::ForegroundBrush)) selectedcolor = format.foreground().color();
    const QTextBlockFormat block = cursor.blockFormat();
    // The mask drops vertical alignment bits, which would make the form's comparisons with left,
    // centre and right fail.
    alignment = block.alignment() & Qt::AlignHorizontal_Mask;
    // Other line height types hold percentages or fixed heights, which are not a distance in
    // pixels, so they count as 0.
    linespacingpo = block.lineHeightType() == QTextBlockFormat::LineDistanceHeight
                        ? static_cast<int32_t>(block.lineHeight())
                        : 0;
    IgnoreChanges = false;
}

}  // namespace kav::editors::textedit
