/*
 * Lays out a complete project folder on disk: two HTML documents and a drawn PNG under files, then
 * the project file that refers to them. Each model object saves itself as JSON text, which is
 * parsed back so the pieces can be nested: an element goes into its area, the areas and the
 * program into the screen, the screen into the root. Areas are not stored inside the program; the
 * program id repeated in each area ties the two together. The project file is written last, once
 * the files it names have been dealt with.
 */
#include "tools/demo-frame/demo_project.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/win/atomic_file.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"
#include "player/model/picture/picture_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"

namespace kav::demo {
namespace {

namespace fs = std::filesystem;
using model::Json;

// The ids are constants, so writing the demo again gives the same project and program ids.
const char* kProjectId = "{6D3A0C51-7E42-4B8E-9F1A-2C5D8E7B4A10}";
const char* kProgramId = "{0F2B7C94-1D3E-4A56-8B9C-7E6F5D4C3B21}";

// The image has the size of the picture area, 192 x 96, so it is shown there unscaled. The disc's
// centre (48, 48) lands at (48, 144) on the screen, because the area starts at y 96.
void WritePicture(const fs::path& file) {
    QImage image(192, 96, QImage::Format_ARGB32);
    image.fill(QColor(0, 40, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 170, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 48), 34, 34);
    p.setBrush(QColor(0, 200, 120));
    p.drawRect(100, 20, 70, 56);
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(110, 66, 160, 30);
    // Painting has to be finished before the image is saved.
    p.end();
    image.save(QString::fromStdString(file.string()), "PNG");
}

// Goes through text because SaveElement writes a string, while the caller needs an object it can
// add keys to and nest. Text that is not valid JSON makes parse throw.
Json ElementObject(model::TElement& element) {
    std::string text;
    element.SaveElement(text);
    return Json::parse(text);
}

}  // namespace

// Creates the folder as well as its files subfolder, and accepts both when they already exist.
void WriteDemoProject(const fs::path& folder) {
    fs::create_directories(folder / "files");
    win::WriteFileAtomically(
        folder / "files" / "welcome.orvf",
        std::string_view("<html><body style=\"background:#000000\">"
                         "<p align=\"center\" style=\"color:#ffdd00;font-size:30px;"
                         "font-family:DejaVu Sans\"><b>Welcome to Kavrinova</b></p>"
                         "<p align=\"center\" style=\"color:#66ccff;font-size:20px;"
                         "font-family:DejaVu Sans\">LED screen player</p></body></html>"));
    win::WriteFileAtomically(folder / "files" / "ticker.orvs",
                             std::string_view("<html><body style=\"background:#000000\">"
                                              "<p style=\"color:#ff4040;font-size:20px;"
                                              "font-family:DejaVu Sans\"><b>Kavrinova plays single-line "
                                              "scrolling text on LED screens</b></p></body></html>"));
    WritePicture(folder / "files" / "picture.png");

    model::TPlayD3DBillList program("Demo program", 1);
    // Must equal the parent id given to the areas below; the frame renderer skips an area whose
    // parent id differs from its program's id.
    program.FPlayUniqustr = kProgramId;
    std::string programText;
    program.SaveElement(programText);

    struct AreaLayout {
        const char* type;
        const char* name;
        const char* id;
        int x, y, w, h;
    };
    // The rectangles tile the 384 x 192 screen without overlap: heights 64 + 32 + 96 make 192, and
    // the bottom row is split into two halves of 192. A change to one rectangle needs matching
    // changes to its neighbours.
    const AreaLayout layouts[] = {
        {"text", "Text area", "{A1000000-0000-4000-8000-000000000001}", 0, 0, 384, 64},
        {"singletext", "Single-line area", "{A1000000-0000-4000-8000-000000000004}", 0, 64, 384, 32},
        {"picture", "Picture area", "{A1000000-0000-4000-8000-000000000002}", 0, 96, 192, 96},
        {"datetime", "Clock area", "{A1000000-0000-4000-8000-000000000003}", 192, 96, 192, 96},
    };
    Json elementlist = Json::array();
    int index = 0;
    for (const auto& layout : layouts) {
        model::AreaValues values;
        values.uniqueId = layout.id;
        values.parentPlayUniqueId = kProgramId;
        values.parentPlayName = "Demo program";
        values.name = layout.name;
        values.type = layout.type;
        values.x = layout.x;
        values.y = layout.y;
        values.width = layout.w;
        values.height = layout.h;
        values.alpha = 100;
        values.index = index;
        // The increment comes after the value is taken, so both indexes of an area are equal: 0
        // and 0 for the first, 1 and 1 for the second.
        values.childIndex = index++;
        values.listCount = 1;
        Json area = Json::parse(model::AreaToJson(values));

        Json element;
        // Position 1 lies just after the brace, so {A1000000-…0001} becomes {E1000000-…0001}: an
        // element id that is distinct from its area's id yet easy to pair with it.
        const std::string elementId = std::string(layout.id).replace(1, 2, "E1");
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(layout.type) == "text") {
            model::TMText text;
            text.SetUniqulid(elementId);
            text.SetFileName("welcome.orvf");
            // Relative to the project folder, so the folder can be moved; the renderer joins it to
            // the project file's directory.
            text.SetRealFileName("files/welcome.orvf");
            element = ElementObject(text);
        } else if (std::string(layout.type) == "singletext") {
            model::TMSingleLine line;
            line.SetUniqulid(elementId);
            line.SetDirection(0);  // runs to the left
            line.SetSpeed(2);
            line.SetFileName("ticker.orvs");
            line.SetRealFileName("files/ticker.orvs");
            element = ElementObject(line);
        } else if (std::string(layout.type) == "picture") {
            model::TMPicText picture;
            picture.SetUniqulid(elementId);
            picture.FFileStyle = model::kPicPicture;
            picture.SetFileName("picture.png");
            picture.FRealFileName = "files/picture.png";
            element = ElementObject(picture);
        } else {
            model::TMDateTimeN clock;
            clock.SetUniqulid(elementId);
            element = ElementObject(clock);
        }
        // Set on the JSON after the element has been saved, so this value replaces one the element
        // may have written itself.
        element["Element_Parent_Uniqulid"] = layout.id;
        // Replaces the whole element list of the area with this single element.
        area["ElementC_ElementList"] = Json::array({element});
        elementlist.push_back(area);
    }

    Json screen;
    screen["playwidth"] = 384;
    screen["playheight"] = 192;
    screen["playlist"] = Json::array({Json::parse(programText)});
    screen["elementlist"] = elementlist;
    Json root;
    root["ProgramVersion"] = "3.0";
    root["ScreenCount"] = 1;
    root["Proid"] = kProjectId;
    root["Screen"] = Json::array({screen});
    root["minfolist"] = Json::array();
    // Indents by one space and escapes non-ASCII characters, so the file is plain ASCII.
    win::WriteFileAtomically(folder / "demo.qy", std::string_view(root.dump(1, ' ', true)));
}

}  // namespace kav::demo
