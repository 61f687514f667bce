#pragma once
// The persistent base of the configuration model: objects copy themselves from another object of
// the same class with a virtual Assign, and refuse any other class with the conversion error.
#include <stdexcept>
#include <string>
#include <string_view>

namespace kav::cfg {

// "Cannot assign a <source class> to a <target class>".
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string AssignErrorText(std::string_view sourceClass, std::string_view targetClass);

class TPersistent {
  public:
    TPersistent() = default;
    virtual ~TPersistent() = default;
    // Model objects have identity: they are copied only through Assign.
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    // Copies from `Source`. The base refuses every source with the conversion error; a class
    // overrides it for sources of its own class and defers to the base for any other.
    virtual void Assign(const TPersistent& Source);

    virtual std::string_view ClassName() const = 0;
};

// Assign helper: `Source` as a `T`, or the conversion error naming both classes.
template <class T>
const T& AssignSource(const TPersistent& Source, const TPersistent& target) {
    if (const auto* same = dynamic_cast<const T*>(&Source)) return *same;
    throw EConvertError(AssignErrorText(Source.ClassName(), target.ClassName()));
}

}  // namespace kav::cfg
