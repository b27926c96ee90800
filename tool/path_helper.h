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

// What one replacement changed: records written, and records left as they were because the new
// text would not fit their field.
struct TReplaceCounts {
  int Replaced = 0;
  int NotReplaced = 0;
};

// The replacement in the company's memo texts and in its stored file folders: a title line, then
// "From:%s - To:%s" per changed record. Raises what a post raises; records posted before stay.
TReplaceCounts ReplaceMemo(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                           const TToolWriter& out);
TReplaceCounts ReplaceGeFilePath(TzvDefaultDatabase& database, const std::string& from, const std::string& to,
                                 const TToolWriter& out);

}  // namespace zv
