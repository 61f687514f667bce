/*
 * Turns a project file into one still image of its first screen's first program. The JSON is
 * checked from the outside in, and the first thing missing ends the call with an exception. The
 * background is painted next, then the program's areas in list order, so a later area covers an
 * earlier one. Each element is bound to its area's size, produces PNG bytes, and these are decoded
 * and drawn. Just the text, picture and clock kinds are registered, so the demo's single-line area
 * does not appear in the frame.
 */
#include "tools/demo-frame/project_frame.h"

#include <QPainter>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"
#include "player/model/picture/picture_element.h"
#include "player/model/text/text_element.h"

namespace kav::demo {
namespace {

namespace fs = std::filesystem;
using model::Json;

// An empty name stays empty instead of turning into the folder itself. With folder demo,
// files/welcome.orvf becomes demo/files/welcome.orvf; the clean-up of dots works on the text alone
// and does not touch the disk.
std::string Absolute(const std::string& file, const fs::path& folder) {
    if (file.empty() || fs::path(file).is_absolute()) return file;
    return (folder / file).lexically_normal().string();
}

// The element's current picture, or a null image for kinds this frame does not draw.
QImage ElementPicture(model::TElement& element, const fs::path& folder) {
    QByteArray png;
    if (auto* text = dynamic_cast<model::TMText*>(&element)) {
        // Resolved before the picture is built, so the result does not depend on the current
        // directory.
        text->SetRealFileName(Absolute(text->RealFileName(), folder));
        text->getpngbitmap();
        png = text->Pngstream();
    } else if (auto* picture = dynamic_cast<model::TMPicText*>(&element)) {
        picture->FRealFileName = Absolute(picture->FRealFileName, folder);
        picture->getpngbitmap();
        png = picture->Pngstream();
    } else if (auto* clock = dynamic_cast<model::TMDateTimeN*>(&element)) {
        clock->getpngbitmap(true);
        png = clock->Pngstream();
    }
    QImage image;
    // With no bytes, or bytes that do not decode, the image stays null and the caller passes the
    // element over.
    if (!png.isEmpty()) image.loadFromData(png, "PNG");
    return image;
}

}  // namespace

ProjectFrame RenderProjectFrame(const fs::path& projectFile) {
    std::ifstream in(projectFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open project file " + projectFile.string());
    std::stringstream text;
    text << in.rdbuf();
    // The false turns off parse exceptions: bad text gives a discarded value, which is reported
    // below together with the file name.
    Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw std::runtime_error(projectFile.string() + " is not JSON");
    // Comes before the screen check, so an old project gets its own message even when its screen
    // list is empty.
    if (model::ReadText(root, "ProgramVersion") == "v 2.0") {
        throw std::runtime_error(projectFile.string() + " is a version 2.0 project, which cannot be opened");
    }
    if (!root.contains("Screen") || !root["Screen"].is_array() || root["Screen"].empty()) {
        throw std::runtime_error(projectFile.string() + " holds no screen");
    }
    const Json& screen = root["Screen"][0];
    const int width = model::ReadInt(screen, "playwidth");
    const int height = model::ReadInt(screen, "playheight");
    if (width <= 0 || height <= 0) throw std::runtime_error("the first screen has no size");
    if (!screen.contains("playlist") || !screen["playlist"].is_array() || screen["playlist"].empty()) {
        throw std::runtime_error("the first screen has no program");
    }

    // The kinds must be registered before the areas are read, as AreaFromJson is handed this
    // factory.
    model::ElementFactory factory;
    model::RegisterTextKind(factory);
    model::RegisterPictureKind(factory);
    model::RegisterClockKind(factory);

    const Json& programObject = screen["playlist"][0];
    auto program = model::ProgramFromJson(programObject);
    const std::string programId = model::ReadText(programObject, "Pro_uniqu_id");
    const fs::path folder = projectFile.parent_path();

    ProjectFrame result;
    result.frame = QImage(width, height, QImage::Format_ARGB32);
    result.frame.fill(Qt::black);
    QPainter painter(&result.frame);
    // The background is prepared at the screen's size before it is fetched. If it is still null,
    // the black fill remains.
    program->MakeBlackImage(width, height);
    QImage background = program->ShowedPic();
    if (!background.isNull()) painter.drawImage(QRect(0, 0, width, height), background);

    // A named object rather than a temporary, so the conditional expressions below yield
    // references and copy no JSON. The contains checks are needed because looking up an absent key
    // in a const object is not allowed.
    const Json empty = Json::array();
    const Json& areas = screen.contains("elementlist") ? screen["elementlist"] : empty;
    for (const Json& areaObject : areas) {
        if (model::ReadText(areaObject, "ElementC_ParentPlayUniqulid") != programId) continue;
        auto area = model::AreaFromJson(areaObject, factory);
        const Json& elements =
            areaObject.contains("ElementC_ElementList") ? areaObject["ElementC_ElementList"] : empty;
        for (const Json& elementObject : elements) {
            model::TElement* element =
                area->AddItem(model::ReadText(elementObject, "Element_Name"), area->ElementType(),
                              model::ReadText(elementObject, "Element_Parent_Uniqulid"),
                              model::ReadText(elementObject, "Element_uniquid"));
            if (element == nullptr) continue;  // a kind this frame does not know
            element->ReadElement(elementObject);
            // Set after ReadElement, so the area's size prevails over one read from the element,
            // and before the picture is made at that size.
            element->SetWidth(area->Width());
            element->SetHeight(area->Height());
            QImage picture = ElementPicture(*element, folder);
            // Moves on to the area's next element, so the break below is reached only once
            // something has been drawn.
            if (picture.isNull()) continue;
            // Stretches the picture to the area's rectangle if the sizes differ.
            painter.drawImage(QRect(area->StartX(), area->StartY(), area->Width(), area->Height()), picture);
            result.areas.push_back(area->ElementType() + " " + area->PName() + " " +
                                   std::to_string(area->StartX()) + "," + std::to_string(area->StartY()) +
                                   " " + std::to_string(area->Width()) + "x" +
                                   std::to_string(area->Height()));
            break;  // the frame shows each area's first element
        }
    }
    return result;
}

}  // namespace kav::demo
