#pragma once
// The object texts of program pages and play areas in the project file, the key blocks that recur in
// element objects, and the readers of program and area objects.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/json_text.h"

namespace kav::model {

class TPlayD3DBillList;
struct ElementBackground;
class TElementContainer;

struct AreaValues {
    std::string uniqueId;
    std::string parentPlayUniqueId;
    std::string parentPlayName;
    std::string name;
    std::string type;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t alpha = 0;
    int32_t rotate = 0;
    int32_t childIndex = 0;
    int32_t index = 0;
    int32_t borderWidth = 0;
    int32_t borderColor = 0;
    int32_t backColor = 0;
    bool locked = false;
    bool headtail = false;
    int32_t listCount = 0;
};

// The program object text ("Pro_" keys).
std::string ProgramToJson(const TPlayD3DBillList& program);
// The area object text ("ElementC_" keys); its element list is written empty for the project writer
// to fill.
std::string AreaToJson(const AreaValues& area);

// A program page from its object; missing keys read as 0, false or empty.
std::unique_ptr<TPlayD3DBillList> ProgramFromJson(const Json& object,
                                                  const kav::win::Clock& clock = kav::win::SystemClock());
// A play area from its object (without its elements, which the project loader adds through AddItem).
std::unique_ptr<TElementContainer> AreaFromJson(const Json& object,
                                                const ElementFactory& factory = ProgramElementFactory());

// Which identity values the compare form writes empty; kinds differ.
struct IdentityBlanks {
    bool id = true;
    bool parent = true;
    bool name = true;
};

// Identity block of element objects: "Element_uniquid", "Element_Parent_Uniqulid", "Element_Name";
// the compare form writes the values named by `blanks` empty.
void WriteIdentityBlock(JsonObjectWriter& writer, const TElement& element, bool compare,
                        IdentityBlanks blanks = {});
void ReadIdentityBlock(const Json& object, TElement& element);
// Effect block: "Element_Stunt", "Element_Direction", "Element_Speed", "Element_Position",
// "Element_Interval"; `speed` and `position` are the kind's own fields (a kind may hide the base
// class's speed). A missing "Element_Position" reads as 1.
void WriteEffectBlock(JsonObjectWriter& writer, const TElement& element, int32_t speed, int32_t position);
void ReadEffectBlock(const Json& object, TElement& element, int32_t& speed, int32_t& position);
// Head of the text kinds' objects (multi-line text, cell table, flash text): the identity block, whose
// compare form keeps the name, then "Element_RealName" and the background block.
void WriteTextKindHead(JsonObjectWriter& writer, const TElement& element, bool compare,
                       std::string_view realFileName, const ElementBackground& background);
void ReadTextKindHead(const Json& object, TElement& element, std::string& realFileName,
                      ElementBackground& background);

}  // namespace kav::model
