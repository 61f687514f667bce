#pragma once
// Key order checks of element object texts.
#include <string>

#include "player/model/core/json_text.h"

namespace kav::model::testing {

// The sixteen keys of the background block in their written order.
inline const std::string kBackgroundKeys =
    "Element_BBkground Element_BkColor Element_BkAlpha Element_BkPicName Element_BkShowMode "
    "Element_BkPicShowMode Element_BklomaraA Element_BklomaraB Element_BkGradientStyle Element_BkGradientA "
    "Element_BkGradientB Element_BkGradientC Element_BkGradientD Element_BkGradientE Element_BkGradientF "
    "Element_BkGradientG";

// The keys of an object text in their written order, separated by single spaces.
inline std::string ObjectKeys(const std::string& objectText) {
    const Json object = Json::parse(objectText);
    std::string keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keys.empty()) keys += ' ';
        keys += it.key();
    }
    return keys;
}

}  // namespace kav::model::testing
