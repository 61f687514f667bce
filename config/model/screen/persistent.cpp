/*
 * Supplies the refusal that Assign falls back on: the base version throws for every source, naming
 * the source class first.
 */
#include "config/model/screen/persistent.h"

namespace kav::cfg {

std::string AssignErrorText(std::string_view sourceClass, std::string_view targetClass) {
    return "Cannot assign a " + std::string(sourceClass) + " to a " + std::string(targetClass);
}

void TPersistent::Assign(const TPersistent& Source) {
    throw EConvertError(AssignErrorText(Source.ClassName(), ClassName()));
}

}  // namespace kav::cfg
