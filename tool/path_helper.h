// The text replacement's pieces, for the action and for tests.
#pragma once

#include <string>

#include "tool/tool_program.h"

namespace zv {

class TzvDefaultDatabase;

// Replaces every occurrence of `from`, found without regard to letter case (Icelandic letters
// included), by `to` exactly as given; the rest keeps its case. Answers false (result untouched)
// when `from` is empty or does not occur.
bool ReplaceTextNoCase(const std::string& text, const std::string& from, const std::string& to,
                       std::string& result);

// The replacement in the company's memo texts and in its stored file folders: a title line, then
// "From:%s - To:%s" per changed record. Raises what a post raises; records posted before stay.
void ReplaceMemo(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                 const TToolWriter& out);
void ReplaceGeFilePath(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                       const TToolWriter& out);

}  // namespace zv
