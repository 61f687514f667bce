/*
 * Turns RTF bytes into formatted text in a RichDocument in a single pass. ReadRtfFile loads the
 * bytes and hands them to ReadRtf, which checks the opening and runs one RtfParser over them. The
 * parser keeps a stack of group states, and plain bytes wait in a buffer until a format change, a
 * group boundary or a paragraph end makes Flush decode and insert them. Code that changes the
 * character format therefore has to flush first. The font and colour tables are filled as they are
 * met and looked up by number later, so they must come before the text that uses them.
 */
#include "player/foundation/import/rtf_reader.h"

#include <QFile>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/win/gettext.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/text_file_decoding.h"

namespace kav::foundation {

namespace {

// What a group can change for itself. An opening brace pushes a copy of the innermost state and
// the closing brace drops it, so nested groups inherit settings and outer ones get theirs back. In
// {\info{\title T}} the inner group is skipped because it copies the outer one's flag.
struct GroupState {
    QTextCharFormat chars;
    QTextBlockFormat paragraph;
    int unicodeSkip = 1;
    bool skip = false;         // inside a destination whose text is not shown
    bool fontTable = false;    // inside {\fonttbl}
    bool colourTable = false;  // inside {\colortbl}
};

// Reads one document, once: Parse does not reset the position, the tables or the stack, so each
// document needs a new parser. The bytes and the document are held by reference and must outlive
// it.
class RtfParser {
  public:
    RtfParser(const QByteArray& rtf, RichDocument& document) : rtf_(rtf), document_(document) {}

    // False when the groups nest deeper than kMaxRtfGroupDepth; the document is then left empty.
    bool Parse() {
        document_.Clear();
        cursor_ = QTextCursor(&document_.document());
        // One edit: the document is laid out once at the end, not again at every insertion (which
        // made a long paragraph cost the square of its pieces).
        cursor_.beginEditBlock();
        const bool read = ParseGroups();
        cursor_.endEditBlock();
        if (!read) document_.Clear();
        return read;
    }

  private:
    bool ParseGroups() {
        // A base state lies below the document's own group, so State() has something to return
        // even outside any braces. The stack is thus one larger than the number of open groups:
        // opening the 1000th finds a size of 1000 and passes, opening the 1001st finds 1001 and is
        // refused.
        states_.push_back(GroupState{});
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_];
            if (c == '{') {
                Flush();
                ++pos_;
                // The outermost group is the document itself.
                if (static_cast<int>(states_.size()) > kMaxRtfGroupDepth) return false;
                states_.push_back(states_.back());
                // Stays true until the next byte or control word has been handled, which is how
                // Apply recognises a word that names the group's destination.
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                // Before the state is dropped, so that the waiting bytes still get this group's
                // format.
                Flush();
                ++pos_;
                // Keeps a font name that its group ends without a semicolon. After "Arial;" the
                // buffer is already empty, and the stored name is not overwritten with nothing.
                if (states_.back().fontTable && !fontName_.isEmpty()) EndFontName();
                // A surplus closing brace leaves the base state in place.
                if (states_.size() > 1) states_.pop_back();
                groupStart_ = false;
                continue;
            }
            if (c == '\\') {
                ControlWord();
                groupStart_ = false;
                continue;
            }
            groupStart_ = false;
            ++pos_;
            // Line breaks in the source only wrap the RTF; paragraphs come from \par or an escaped
            // line break.
            if (c == '\r' || c == '\n') continue;
            AddByte(c);
        }
        Flush();
        return true;
    }

    GroupState& State() { return states_.back(); }

    void AddByte(char c) {
        GroupState& s = State();
        if (s.colourTable) {
            if (c == ';') {
                // A semicolon ends an entry. One without components becomes an invalid colour,
                // meaning the default: "{\colortbl;\red255\green0\blue0;}" puts that at index 0
                // and red at 1.
                colours_.push_back(hasColour_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                hasColour_ = false;
            }
            return;
        }
        if (s.fontTable) {
            if (c == ';')
                EndFontName();
            else
                fontName_.append(c);
            return;
        }
        if (s.skip) return;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        bytes_.append(c);
    }

    // Inserts text that is already Unicode. The waiting bytes go first, or they would land behind
    // it.
    void AddText(const QString& text) {
        Flush();
        if (State().skip || State().fontTable || State().colourTable) return;
        cursor_.insertText(text, State().chars);
    }

    // Text bytes collected so far, decoded in the document's code page.
    void Flush() {
        if (bytes_.isEmpty()) return;
        const QByteArray bytes = bytes_;
        bytes_.clear();
        // The buffer is decoded as a whole because a character may span bytes: in code page 936,
        // \'c4\'e3 is one character, which decoding byte by byte would break.
        cursor_.insertText(DecodeCodePage(bytes, codePage_.c_str()), State().chars);
    }

    void EndFontName() {
        fonts_[fontNumber_] = QString::fromLatin1(fontName_).trimmed();
        fontName_.clear();
    }

    // Ends the current paragraph. Its text is flushed while the cursor is still in it, and the new
    // block starts with the same paragraph format, which holds until \pard or another alignment.
    void NewParagraph() {
        Flush();
        if (State().skip) return;
        cursor_.setBlockFormat(State().paragraph);
        cursor_.insertBlock(State().paragraph, State().chars);
    }

    // Reads a backslash sequence: letters, an optional signed number and one optional space.
    // Anything that does not start with a letter is a one-character symbol.
    void ControlWord() {
        ++pos_;  // the backslash
        if (pos_ >= rtf_.size()) return;
        const char first = rtf_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++pos_;
            ControlSymbol(first);
            return;
        }
        std::string word;
        while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_])))
            word += rtf_[pos_++];
        bool hasParam = false;
        // Wider than int so that the range check comes after the step: at most 2147483647 * 10 + 9
        // is reached before the reset to 0. In \fs4294967316 the tenth digit passes the limit.
        int64_t magnitude = 0;
        bool negative = false;
        bool tooLong = false;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) {
            hasParam = true;
            magnitude = magnitude * 10 + (rtf_[pos_++] - '0');
            // Past the int range the number means nothing; the rest of its digits are skipped.
            if (magnitude > std::numeric_limits<int>::max()) {
                tooLong = true;
                magnitude = 0;
            }
        }
        // One space ends the control word and is no text; a second one would be. It is consumed
        // before the range check, so a word that is ignored leaves no stray space.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        if (tooLong) return;  // a control word with a parameter out of range changes nothing
        const int param = static_cast<int>(negative ? -magnitude : magnitude);
        Apply(word, hasParam, param);
    }

    void ControlSymbol(char symbol) {
        switch (symbol) {
            case '\'': {
                // pos_ is already past the quote; both hex digits must be there. A pair that is
                // not hexadecimal is dropped.
                if (pos_ + 2 <= rtf_.size()) {
                    bool ok = false;
                    const int value = rtf_.mid(pos_, 2).toInt(&ok, 16);
                    pos_ += 2;
                    if (ok) AddByte(static_cast<char>(value));
                }
                break;
            }
            case '*':
                // Lasts until the group closes, with the groups inside it.
                State().skip = true;  // an optional destination this reader does not know
                break;
            case '~':
                AddText(QString(QChar(0xA0)));
                break;
            case '-':
            case '_':
                break;
            // An escaped line break counts as \par. With CR LF the symbol is the CR, and the main
            // loop drops the LF, so one paragraph results.
            case '\n':
            case '\r':
                NewParagraph();
                break;
            default:
                AddByte(symbol);  // \\ \{ \}
        }
    }

    void Apply(const std::string& word, bool hasParam, int param) {
        GroupState& s = State();
        // Switches work without a number: \b and \b1 turn bold on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        static const char* const kSkipped[] = {"pict",
                                               "header",
                                               "footer",
                                               "headerl",
                                               "headerr",
                                               "footerl",
                                               "footerr",
                                               "info",
                                               "stylesheet",
                                               "listtable",
                                               "listoverridetable",
                                               "object",
                                               "fldinst",
                                               "themedata",
                                               "colorschememapping",
                                               "latentstyles",
                                               "datastore",
                                               "xmlnstbl",
                                               "rsidtbl",
                                               "generator",
                                               "footnote"};
        for (const char* skipped : kSkipped)
            if (word == skipped && groupStart_) {
                s.skip = true;
                return;
            }
        if (word == "fonttbl") {
            s.fontTable = true;
        } else if (word == "colortbl") {
            s.colourTable = true;
        } else if (word == "f") {
            // Inside the font table \f gives the number for the name that follows; in text it
            // selects a font, and a number not in the table keeps the current one.
            if (s.fontTable) {
                fontNumber_ = param;
            } else if (fonts_.count(param)) {
                Flush();
                s.chars.setFontFamilies({fonts_[param]});
            }
        } else if (word == "red") {
            red_ = param;
            // Tells an entry of black, \red0\green0\blue0, from an empty one.
            hasColour_ = true;
        } else if (word == "green") {
            green_ = param;
            hasColour_ = true;
        } else if (word == "blue") {
            blue_ = param;
            hasColour_ = true;
        } else if (word == "ansicpg" && hasParam) {
            codePage_ = param == 936 ? "GBK" : "CP" + std::to_string(param);
        } else if (word == "par") {
            NewParagraph();
        } else if (word == "line") {
            AddText(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            AddText(QStringLiteral("\t"));
        } else if (word == "u" && hasParam) {
            AddText(QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
            pendingSkip_ = s.unicodeSkip;
        } else if (word == "uc") {
            s.unicodeSkip = param;
        } else if (word == "pard") {
            Flush();
            s.paragraph = QTextBlockFormat();
        } else if (word == "plain") {
            Flush();
            s.chars = QTextCharFormat();
        } else if (word == "ql" || word == "qc" || word == "qr" || word == "qj") {
            const Qt::Alignment alignment = word == "qc"   ? Qt::AlignHCenter
                                            : word == "qr" ? Qt::AlignRight
                                            : word == "qj" ? Qt::AlignJustify
                                                           : Qt::AlignLeft;
            s.paragraph.setAlignment(alignment);
            // Applied at once, not only at \par, since the last paragraph may end with the
            // document and no \par.
            cursor_.setBlockFormat(s.paragraph);
        } else {
            // Bytes read before the word keep the old format; a word ApplyCharacter does not know
            // costs only an earlier flush.
            Flush();
            ApplyCharacter(word, hasParam, param, on);
        }
    }

    void ApplyCharacter(const std::string& word, bool hasParam, int param, bool on) {
        QTextCharFormat& chars = State().chars;
        if (word == "b") {
            chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            chars.setFontItalic(on);
        } else if (word == "ul") {
            chars.setFontUnderline(on);
        } else if (word == "ulnone") {
            chars.setFontUnderline(false);
        } else if (word == "strike") {
            chars.setFontStrikeOut(on);
        } else if (word == "fs" && hasParam && param > 0) {
            // Sizes come in half points: \fs40 is 20 points.
            chars.setFontPointSize(param / 2.0);
        } else if (word == "cf" && hasParam) {
            const QColor colour = ColourAt(param);
            if (colour.isValid())
                chars.setForeground(colour);
            else
                chars.clearForeground();
        } else if ((word == "highlight" || word == "cb" || word == "chcbpat") && hasParam) {
            const QColor colour = ColourAt(param);
            if (colour.isValid() && param != 0)
                chars.setBackground(colour);
            else
                chars.clearBackground();
        }
    }

    // Index 0, a negative index and one past the table give an invalid colour, on which the
    // callers clear the property and fall back to the default.
    QColor ColourAt(int index) const {
        return index > 0 && static_cast<size_t>(index) < colours_.size()
                   ? colours_[static_cast<size_t>(index)]
                   : QColor();
    }

    const QByteArray& rtf_;
    RichDocument& document_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    std::vector<GroupState> states_;
    bool groupStart_ = false;
    QByteArray bytes_;
    int pendingSkip_ = 0;
    std::string codePage_ = "CP1252";
    std::map<int, QString> fonts_;
    int fontNumber_ = 0;
    QByteArray fontName_;
    std::vector<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool hasColour_ = false;
};

}  // namespace

bool ReadRtf(const QByteArray& rtf, RichDocument& document, std::string* problem) {
    if (!rtf.startsWith("{\\rtf")) {
        if (problem) *problem = kav::win::_("The file is no RTF document.");
        return false;
    }
    if (!RtfParser(rtf, document).Parse()) {
        // The number is filled in after translation, so that the looked-up text stays constant.
        if (problem)
            *problem =
                QString::fromStdString(
                    kav::win::_("The RTF document nests its groups more than %1 deep; it is not read."))
                    .arg(kMaxRtfGroupDepth)
                    .toStdString();
        return false;
    }
    return true;
}

bool ReadRtfFile(const std::filesystem::path& file, RichDocument& document, std::string* problem) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = kav::win::_("The file cannot be read:") + (" " + in.errorString().toStdString());
        return false;
    }
    return ReadRtf(in.readAll(), document, problem);
}

}  // namespace kav::foundation
