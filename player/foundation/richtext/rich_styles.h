#pragma once
// Whole-document changes of text and paragraph formats that the page writers make before layout:
// hard-edged text, one line per paragraph, alignment, and the re-colouring that turns a copy of a
// document into its mask (white where it draws, black elsewhere).
#include <QColor>
#include <QString>
#include <Qt>

namespace kav::foundation {

class RichDocument;

// Every character drawn without antialiasing, so that a document and its mask cover the same pixels.
void SetNonAntialiased(RichDocument& document);
// Every paragraph laid out as one line however long.
void SetParagraphsNoWrap(RichDocument& document);
// Horizontal alignment of every paragraph.
void SetParagraphAlignment(RichDocument& document, Qt::Alignment alignment);
// Every character in the font `family` with its current size and style.
void SetFontFamily(RichDocument& document, const QString& family);

// Text documents: highlights of the colour copy become black (transparent once masked); the mask
// copy's text becomes white on black. Pictures of the mask become white where they are opaque.
void PrepareTextMaskStyles(RichDocument& colour, RichDocument& mask);
// Table documents: white highlights of the colour copy are removed (other highlights stay); the
// mask's text becomes white without highlight, and its pictures white where opaque.
void PrepareTableMaskStyles(RichDocument& colour, RichDocument& mask);
// When the mask's first item is a table: its cell borders become white, every cell coloured other
// than black becomes white and black cells lose their colour, so coloured cells are opaque.
void PrepareTableMaskCells(RichDocument& mask);

// The vertical variant of every font: characters of the scripts that stand upright in vertical
// lines (CJK ideographs, kana, hangul, full-width forms) become pictures of their glyph turned a
// quarter counter-clockwise, in the character's font and colour. A line laid out this way, stored
// sideways and turned a quarter clockwise when shown, shows them upright; other characters lie
// along the line as usual.
void SetVerticalFontVariants(RichDocument& document);
// True for the characters SetVerticalFontVariants stands upright.
bool StandsUprightInVerticalText(char32_t ch);

// Text without a colour of its own (drawn in the default text colour) or in black becomes white,
// so that it shows on black pages.
void WhitenDarkTextStyles(RichDocument& document);

}  // namespace kav::foundation
