// Table names as the repair and benchmark actions take them from the command line.
#pragma once

#include <string>
#include <vector>

namespace zv {

class TzvTable;

// The entries of a comma-separated list, each trimmed of blanks at both ends, in order. An
// empty list gives one empty entry, as splitting does.
std::vector<std::string> SplitTableList(const std::string& list);

// Points a plain, closed table at the company record file a name gives: the name's file part with
// its extension replaced by ".DAT", in capitals; the company folder; table id and definition file
// from the registry (id 0 for a name the registry does not know). Opening is the caller's.
void SetUpTableByFileName(TzvTable& table, const std::string& name);

}  // namespace zv
