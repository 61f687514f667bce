#pragma once
// Where an element asks for the page packs it plays from. The element names the pack it needs and
// the values of its own that shape it; the sink knows the area (size, border, rotation), the target
// file and the writers, and decides whether a pack is to be written.
#include <cstdint>
#include <string>
#include <string_view>

namespace kav::model {

class TElement;

// How a plain text file is set as pages.
struct TextFileLook {
    int32_t position = 0;  // vertical alignment of each page's content: 0 top, 1 middle, 2 bottom
    int32_t runstyle = 0;  // transition code
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t alignment = 0;
    std::string fontName = {};
    int32_t fontSize = 12;
    int32_t fontColour = 0;
    bool single = false;  // the whole file as one paragraph
};

// How a document (RTF or Word) is set as pages.
struct DocumentLook {
    bool rtf = false;
    int32_t position = 0;
    int32_t runstyle = 0;
};

// How the element's own rich text is set as pages, and the extension of its pack.
struct RichTextLook {
    std::string_view extension = {};
    int32_t style = 0;  // 0 text, 1 single line, 2 table
    int32_t position = 0;
    int32_t runstyle = 0;
    bool vertical = false;
};

class PagePackSink {
  public:
    virtual ~PagePackSink() = default;

    // The type string of the area the element plays in.
    virtual const std::string& AreaType() const = 0;
    // Whether another process holds `file` (a document that is not to be read now).
    virtual bool IsLocked(const std::string& /*file*/) const { return false; }
    // A line for the log.
    virtual void Note(std::string_view /*line*/) {}

    // Each asks for the element's pack of `source`; the answer is the page count of a pack written
    // now (0 when none was). Writers' errors may pass through.
    virtual int64_t Picture(const TElement& element, const std::string& source, int32_t effect) = 0;
    virtual int64_t TextFile(const TElement& element, const std::string& source,
                             const TextFileLook& look) = 0;
    virtual int64_t Document(const TElement& element, const std::string& source,
                             const DocumentLook& look) = 0;
    virtual int64_t RichText(const TElement& element, const std::string& source,
                             const RichTextLook& look) = 0;
};

}  // namespace kav::model
