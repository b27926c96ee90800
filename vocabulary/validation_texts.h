// The user messages of the validation codes that record validations report.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The message of validation code `code`, formatted under its text number without arguments ("%%"
// becomes one percent sign); "" for a code without a message. Never throws while no translation
// hook is installed.
std::string MapIdToValidationText(int32_t code);

}  // namespace zv
