#pragma once
// Built-in resources that the program cannot start without.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

class ResourceNotFound : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a built-in resource. Throws ResourceNotFound when it is missing.
std::vector<uint8_t> RequireResource(std::string_view name, std::string_view type);
std::string RequireResourceText(std::string_view name, std::string_view type);

}  // namespace kav::foundation
