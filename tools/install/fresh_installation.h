// Making a new installation quickly: a folder that is being made holds nothing anyone can lose,
// so it is written without a disk sync per commit and synced once, whole, at the end.
#pragma once

#include <functional>
#include <string>

#include "tools/install/installation_maker.h"

namespace zv {

// The file that marks a folder whose making has not finished; it is the first thing made and the
// last removed.
inline constexpr const char* kUnfinishedMarker = ".mkinstall-unfinished";

// MakeInstallation with the record manager's disk syncs off, then the installation synced once,
// whole (one sync of its file system). A folder that still holds the marker of a run stopped half-way is
// emptied first and made anew; any other folder is written into as MakeInstallation does. The
// record manager's sync setting is given back however the call ends. Raises zv::Exception naming
// the path when a sync fails (the marker then stays, so the next run replaces the folder), and
// what MakeInstallation raises.
void MakeInstallationSyncedOnce(const TzvInstallationOptions& options);

// The same for any step that writes a folder's contents: `make` runs with the record manager's
// syncs off, between the marker's making and its removal, and folder is synced whole after it.
// Raises what `make` raises (the marker then stays) and what MakeInstallationSyncedOnce raises.
void MakeFolderSyncedOnce(const std::string& folder, const std::function<void()>& make);

}  // namespace zv
