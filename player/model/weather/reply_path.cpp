/*
 * Follows a path through parsed JSON one step at a time and turns the value it ends on into text.
 * A container of the wrong kind throws at every step, while an absent entry is forgiven only at
 * the last one.
 */
#include "player/model/weather/reply_path.h"

#include <stdexcept>

namespace kav::model {

std::string ReplyText(const nlohmann::ordered_json& root, std::initializer_list<ReplyStep> path) {
    const nlohmann::ordered_json* node = &root;
    size_t i = 0;
    for (const ReplyStep& step : path) {
        // The count is raised before the comparison, so in a path of three steps the third is the
        // last.
        const bool last = ++i == path.size();
        if (const char* const* key = std::get_if<const char*>(&step)) {
            if (!node->is_object()) throw std::runtime_error("reply: object expected");
            auto it = node->find(*key);
            if (it == node->end()) {
                if (last) return {};
                throw std::runtime_error(std::string("reply: missing ") + *key);
            }
            node = &*it;
        } else {
            const size_t index = std::get<size_t>(step);
            if (!node->is_array()) throw std::runtime_error("reply: array expected");
            if (index >= node->size()) {
                if (last) return {};
                throw std::runtime_error("reply: array too short");
            }
            node = &(*node)[index];
        }
    }
    if (node->is_string()) return node->get<std::string>();
    if (node->is_number_integer()) return std::to_string(node->get<int64_t>());
    // Whole numbers were handled above, so only fractions such as 1.5 get here.
    if (node->is_number()) return node->dump();
    if (node->is_null()) return {};
    // Booleans end here too, along with objects and arrays.
    throw std::runtime_error("reply: value is no text");
}

}  // namespace kav::model
