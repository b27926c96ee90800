// The texts of the message boxes (questions, errors and notes shown to a user), by message-box id.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zv {

// The finished text of message box `id` with the caller's arguments (each cut to 255 characters):
// the source text formatted under its text number with its "%s" filled (line feeds in most
// texts), then the first "%1", "%2", ... of the source text replaced by arguments 1, 2, ... in one
// pass, so that an argument which itself holds "%2" is inserted as it is. A placeholder without an
// argument stays as typed; arguments beyond the highest placeholder are ignored. An unknown id
// gives "". Never throws while no translation hook is installed. Reentrant, any thread.
std::string GetBoxText(int32_t id, std::initializer_list<std::string_view> args = {});
std::string GetBoxText(int32_t id, std::span<const std::string> args);

// Makes GetBoxText the foundation's box-text provider (for the file-copy failures it reports).
// Call once at start-up, before other threads run.
void InstallBoxTextProvider();

// The last step of GetBoxText: argument n in place of the first "%n" of `text` (a "%" with the
// decimal n and no further digit), for every n that has an argument, reading `text` once.
std::string FillNumberedPlaceholders(std::string_view text, std::span<const std::string> args);

}  // namespace zv
