/*
 * Edits a text shown by an animated movie and keeps a bitmap snapshot of it up to date. FormShow
 * creates the player and loads or creates the list; setters then store a value and mostly render
 * at once through doflashchange, while typed text waits for TimerTick. A render builds a request
 * from the current fields, sends it to the movie, pauses, and saves one frame as a picture. Close
 * drops the player, hands the effect, speed and hold values back, and writes the list to its file.
 * The rendering_ flag keeps renders from nesting, since events still run during the pause.
 */
#include "player/editors/flashtext/flash_text_editor.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <exception>

#include "platform/win/atomic_file.h"
#include "platform/win/gettext.h"
#include "player/editors/flashtext/flash_text_list.h"
#include "player/editors/flashtext/xml_request.h"
#include "player/foundation/shared/flash_text_types.h"

namespace kav::editors::flashtext {

using kav::model::Json;

namespace {

constexpr size_t kAlignmentField = 5;  // the sixth of the 25 fields
constexpr const char* kDefaultFamily = "Tahoma";
constexpr const char* kChineseFamily = "宋体";

// `argument` with field `index` replaced; the fields' user text is escaped, so '`' only separates.
std::string WithField(const std::string& argument, size_t index, const std::string& value) {
    // Walks to the start of the wanted field and replaces up to the next separator: "a`b`c" with
    // index 1 and value "X" has start 2 and end 3 and gives "a`X`c". An argument with too few
    // fields is returned unchanged, and the last field is replaced up to the end.
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        start = argument.find('`', start);
        if (start == std::string::npos) return argument;
        ++start;
    }
    const size_t end = argument.find('`', start);
    std::string out = argument;
    out.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
    return out;
}

// The list's text as the text box shows it: lines separated by '\n', the last line's break dropped.
std::string BoxText(std::string text) {
    // "a\r\nb\r\n" becomes "a\nb". Only one final break is dropped, so a blank last line survives,
    // and WholeText can restore the stored form.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    if (out.ends_with('\n')) out.pop_back();
    return out;
}

}  // namespace

std::vector<std::string> FlashSpeedNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= kFlashSpeedCount; ++i)
        names.push_back(std::to_string(i));
    // Position 0 is labelled "1" and is the fastest, so a position in this list is directly the
    // zero-based speed that SetSpeed expects.
    names.front() += win::_("(Fastest)");
    names.back() += win::_("(Slowest)");
    return names;
}

FlashTextEditor::FlashTextEditor(FlashTextEditorHost host) : host_(std::move(host)) {}

std::string FlashTextEditor::InstalledOr(const std::string& family) const {
    // Without a fontInstalled callback no family counts as installed, and the default is returned.
    return host_.fontInstalled && host_.fontInstalled(family) ? family : std::string(kDefaultFamily);
}

// Brings the caller's ed_ values into range, sets up the player and then loads the text. Effect
// and speed are zero-based, whereas the hold time starts at 1. The player has to exist before
// OpenText or NewText runs, because both end in a render and doflashchange does nothing without
// one.
void FlashTextEditor::FormShow() {
    const int effects = static_cast<int>(kav::foundation::FlashEffectNames().size());
    fstunt = std::clamp(ed_stunt, 0, effects - 1);
    fspeed = std::clamp(ed_speed, 0, kFlashSpeedCount - 1);
    fstaytime = std::clamp(ed_staytime, 1, kMaxHold);
    FlashP_ = std::make_unique<kav::controllers::TFlashPlayerControl>();
    FlashP_->PutBackgroundColor(0);
    FlashP_->PutScale("noScale");
    FlashP_->PutSAlign("TL");
    FlashP_->Width = ed_showwidth;
    FlashP_->Height = ed_showheight;
    FlashP_->OnFlashCall = [this](const std::string& request) { FlashPlayerCFlashCall(request); };
    if (ed_editmode == FlashEditMode::Open)
        OpenText();
    else
        NewText();
    // The timer state is cleared last, so the opening render is not followed by a second one for
    // the same text.
    timerinc = 0;
    timerwork = false;
}

void FlashTextEditor::TakeAttributes() {
    ftextfontname = kav::model::ReadText(list_, "TextFontname");
    ftextfontsize = kav::model::ReadInt(list_, "TextFontsize");
    ftextfontcolor = kav::model::ReadInt(list_, "TextFontcolor");
    ftextbackcolor = kav::model::ReadInt(list_, "TextBackcolor");
    ftextfontspace = kav::model::ReadInt(list_, "TextFontspace");
    ftextfontalign = kav::model::ReadInt(list_, "TextFontalign");
    ftextfontbold = kav::model::ReadTruth(list_, "TextFontbold");
    ftextfontitalic = kav::model::ReadTruth(list_, "TextFontitalic");
}

void FlashTextEditor::NewText() {
    list_ = NewFlashTextList();
    listReady_ = true;
    TakeAttributes();
    text_ = kav::win::_(kNewListText);
    // Replaces the family TakeAttributes has just read from the new list, so it must come after
    // that call.
    ftextfontname = ed_language_id == kSimplifiedChinese ? InstalledOr(kChineseFamily) : kDefaultFamily;
    doflashchange();
}

void FlashTextEditor::OpenText() {
    // Stays false if reading throws, and Close then skips saving, so a file that could not be read
    // is not overwritten with an empty or half-filled list.
    listReady_ = false;
    list_ = ReadFlashTextList(ed_FileName);
    listReady_ = true;
    text_ = BoxText(kav::model::ReadText(list_, "TextList"));
    TakeAttributes();
    // Substitutes a missing family before the first render. The replacement is also what SaveText
    // later stores.
    ftextfontname = InstalledOr(ftextfontname);
    doflashchange();
}

// The inverse of BoxText: every line, including the last, ends in "\r\n", so "a\nb" becomes
// "a\r\nb\r\n". An empty text stays empty and does not turn into one blank line.
std::string FlashTextEditor::WholeText() const {
    std::string out;
    if (text_.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text_.find('\n', start);
        out += text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += "\r\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void FlashTextEditor::SaveText() {
    list_["TextList"] = WholeText();
    list_["TextFontname"] = ftextfontname;
    list_["TextFontsize"] = ftextfontsize;
    list_["TextFontcolor"] = ftextfontcolor;
    list_["TextFontspace"] = ftextfontspace;
    list_["TextFontbold"] = ftextfontbold;
    list_["TextFontitalic"] = ftextfontitalic;
    list_["TextBackcolor"] = ftextbackcolor;
    WriteFlashTextList(ed_FileName, list_);
}

void FlashTextEditor::Close() {
    // The player goes first: a render waiting in its pause finds it gone and takes no snapshot.
    FlashP_.reset();
    // Without a loaded list neither the ed_ values nor the file is touched.
    if (!listReady_) return;
    ed_stunt = fstunt;
    ed_speed = fspeed;
    ed_staytime = fstaytime;
    timerwork = false;
    SaveText();
}

void FlashTextEditor::SetBold(bool on) {
    ftextfontbold = on;
    doflashchange();
}

void FlashTextEditor::SetItalic(bool on) {
    ftextfontitalic = on;
    doflashchange();
}

void FlashTextEditor::SetAlignment(int32_t align) {
    ftextfontalign = std::clamp(align, 0, 2);
    doflashchange();
}

void FlashTextEditor::SetTextColor(int32_t bgr) {
    ftextfontcolor = bgr;
    doflashchange();
}

void FlashTextEditor::SetBackColor(int32_t bgr) {
    ftextbackcolor = bgr;
    doflashchange();
}

void FlashTextEditor::SetFontName(const std::string& family) {
    ftextfontname = family;
    doflashchange();
}

std::string FlashTextEditor::FontSizeChosen(const std::string& text) {
    if (text.empty()) return text;
    std::string shown = text;
    // Used when the text is not a whole number. For "12a" stoi reads 12 but consumes two of three
    // characters, so the length check rejects it and 10 remains.
    int32_t size = 10;
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) size = value;
    } catch (const std::exception&) {
    }
    // An out-of-range size is replaced, and the returned text then shows the replacement so that
    // the box agrees with the render.
    if (size > kMaxFontSize || size < kMinFontSize) {
        size = kFallbackFontSize;
        shown = std::to_string(size);
    }
    ftextfontsize = size;
    doflashchange();
    return shown;
}

void FlashTextEditor::SetStunt(int32_t stunt) {
    fstunt = std::clamp(stunt, 0, static_cast<int32_t>(kav::foundation::FlashEffectNames().size()) - 1);
    doflashchange();
}

void FlashTextEditor::SetSpeed(int32_t speed) {
    fspeed = std::clamp(speed, 0, kFlashSpeedCount - 1);
    doflashchange();
}

void FlashTextEditor::SetHold(int32_t hold) {
    // The only setter for a movie setting that does not render; the new hold time goes out with
    // the next request.
    fstaytime = std::clamp(hold, 1, kMaxHold);
}

void FlashTextEditor::OnSpacingValue(int32_t spacing) {
    ftextfontspace = std::clamp(spacing, 0, kMaxFontSpace);
    doflashchange();
}

void FlashTextEditor::TextChanged(std::string text) {
    text_ = std::move(text);
    timerwork = true;
    // Each change restarts the count, so a render waits until typing has paused.
    timerinc = 0;
}

bool FlashTextEditor::TimerTick() {
    // Acts on every second tick: after a change the first tick brings timerinc to 1 and returns,
    // and the second brings it to 2, resets it and goes on.
    ++timerinc;
    if (timerinc <= 1) return false;
    timerinc = 0;
    // A render in progress (its pause keeps events going) leaves the change for the next round.
    if (!timerwork || rendering_) return false;
    // Cleared before rendering, so text typed during the render's pause sets it again and gets its
    // own render.
    timerwork = false;
    if (text_.empty()) text_ = " ";  // the movie always gets some text
    doflashchange();
    return true;
}

kav::controllers::FlashTextRequest FlashTextEditor::BuildRequest() const {
    kav::model::FlashTextFile file;
    file.TextList = WholeText();
    file.TextFontname = ftextfontname;
    file.TextFontsize = ftextfontsize;
    file.TextFontcolor = ftextfontcolor;
    file.TextFontspace = std::to_string(ftextfontspace);
    file.TextFontbold = ftextfontbold;
    file.TextFontitalic = ftextfontitalic;
    file.TextBackcolor = ftextbackcolor;
    kav::controllers::FlashTextRequest request =
        kav::controllers::PrepareFlashTextRequest(file, ed_showwidth, ed_showheight, fspeed, fstaytime);
    // The alignment is not among the fields filled in above, so it is written into the finished
    // argument. The XML must be built after this step, or it would lack the chosen alignment.
    request.argument = WithField(request.argument, kAlignmentField, std::to_string(ftextfontalign));
    request.requestXml = kav::controllers::BuildFlashRequestXml("addText", request.argument);
    return request;
}

bool FlashTextEditor::doflashchange() {
    // The pause below lets events run, and a setter or timer called from there would otherwise
    // load a movie in the middle of this render.
    if (!FlashP_ || rendering_) return false;
    rendering_ = true;
    const kav::controllers::FlashTextRequest request = BuildRequest();
    bool done = false;
    try {
        // The effect number selects the movie, so fstunt 3 loads "FW_3". The movie is loaded
        // before the call because the call is addressed to it.
        FlashP_->LoadMovie("FW_" + std::to_string(fstunt));
        FlashP_->Width = ed_showwidth;
        FlashP_->Height = ed_showheight;
        FlashP_->Play();
        FlashP_->CallFunction(request.requestXml);
        lastMovieCall_ = request.requestXml;
        ++renders_;
        // The movie draws its first frames before the snapshot.
        if (host_.pause) host_.pause(kSnapshotPause);
        // Tested again because Close may have run during the pause and released the player.
        if (FlashP_) {
            FlashP_->Advance(kSnapshotPause);
            done = saveflashbmp();
        }
    } catch (const std::exception&) {
        done = false;  // no such movie: the preview stays as it was
    }
    rendering_ = false;
    return done;
}

// Returns true only when a picture was written; having no player, file name or frame is an
// ordinary false.
bool FlashTextEditor::saveflashbmp() {
    if (!FlashP_ || ed_picName.empty()) return false;
    const std::optional<QImage> frame = FlashP_->CreateFrameBitmap();
    if (!frame) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed conversion leaves an existing picture file
    // untouched.
    if (!frame->save(&buffer, "BMP")) return false;
    try {
        // A bare file name has no parent path, and create_directories is skipped for it. Errors
        // from here or from the write are caught and reported as false.
        if (ed_picName.has_parent_path()) std::filesystem::create_directories(ed_picName.parent_path());
        kav::win::WriteFileAtomically(ed_picName,
                                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void FlashTextEditor::FlashPlayerCFlashCall(const std::string& request) {
    const TXMLParase call(request);
    // A call from the movie that does not parse is ignored, and lastCallFunction_ keeps the
    // previous name.
    if (!call.Valid()) return;
    lastCallFunction_ = call.FunctionName();
}

}  // namespace kav::editors::flashtext
