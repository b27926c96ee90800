// The tool's help text.
#pragma once

#include <string>
#include <vector>

namespace zv {

// The help as the tool prints it, one entry per line: the help key, the actions and the options,
// each key line laid out so that its text starts in a fixed column.
std::vector<std::string> HelpLines();

}  // namespace zv
