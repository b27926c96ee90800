// The table registry: every record file of the system with its table id, the id's constant name,
// its file stem and the table class that works on it. The rows are compiled in; the class slots
// are empty until each module registers its classes at start-up (RegisterzvTableClass), so the
// registry never depends on the modules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table_class.h"

namespace zv {

// One registry row as the lookups see it. Texts refer to compiled-in data.
struct TzvTableRegistryEntry {
  int32_t TableId = 0;
  std::string_view Constant;   // name of the id's constant; two keep their stored trailing blanks
  std::string_view FileStem;   // data file name without extension
  std::string_view ClassName;  // name of the table class; empty for a row without one
  TzvTableClass Class = nullptr;  // registered class; none until its module registers it
};

// Number of rows (973). Thread-safe.
int TableRegistryCount();

// The row at position (0 .. TableRegistryCount()-1) in registry order; out of range throws
// zv::Exception. Thread-safe.
TzvTableRegistryEntry TableRegistryRowAt(int position);

// Puts cls in the class slot of every row whose class name is cls->ClassName and answers how many
// rows it filled (0 when no row names the class or cls is none). A later registration of the same
// name replaces the earlier. Meant for start-up; safe against concurrent lookups.
int RegisterzvTableClass(TzvTableClass cls);

// Gives the foundation the registry's file names (it cannot include the engine), registers the
// engine's own table classes (the dictionary tables) and runs the class registration hook when
// one is installed. Idempotent; every connection calls it when it is made, a program may call it
// earlier.
void InstallTableRegistryHooks();

// Registers cls for a record file of its own that has no registry row: a file a class keeps beside
// its table's file, under that table's id and definition (the archive of deleted receipts), so
// that a reader naming the file (the export) finds the class that opens it. The stem is matched
// as GetzvTableClassFromName matches stems; a row's own stem always wins. A later registration
// of the same stem replaces the earlier. Meant for start-up; safe against concurrent lookups.
void RegisterzvTableClassFile(std::string_view fileStem, TzvTableClass cls);

// Installs the registration of the table classes of the layers above the engine (the data layer
// installs its own at start-up; the engine never includes their headers). Replaces an earlier
// hook; none clears it. The hook must be idempotent and thread-safe. Safe from any thread.
void SetTableClassRegistrationHook(void (*hook)());

// Builds the id index when it does not exist yet (lookups build it themselves). Thread-safe.
void PrepareIdTableConsToIdTableStringMap();

// The row's file stem followed by extension (which may be empty). An id without a row gives the
// text "IdTableConsToFileName - IdTableCons: <id> not found." and raises nothing, so a caller
// that opens that name fails at the open.
std::string IdTableConsToFileName(int32_t tableId, std::string_view extension = {});

// The table id of a file name (any folder, any case, any extension), or 0 when no row has its
// stem. GEDIM3 stands for DOFUNDS; a stem shared by several rows gives the first of them.
int32_t FileNameToIdTableCons(std::string_view fileName);

// The class registered for the id's row; none when the row has none or there is no such row.
TzvTableClass GetzvTableClassFromId(int32_t tableId);

// GetzvTableClassFromId of FileNameToIdTableCons of the name; for a stem without a row, the class
// registered for that file (RegisterzvTableClassFile), if any.
TzvTableClass GetzvTableClassFromName(std::string_view fileName);

// The same two lookups under their other names.
TzvTableClass ReturnzvTableClass(std::string_view fileName);
TzvTableClass ReturnzvTableClass(int32_t tableId);

// Stem (no extension) of the table-definition file the table uses: its own, or that of the table
// it shares its definition with.
std::string GetTableDefFileName(int32_t tableId);

// Whether the table records its changes in the change log.
bool doMakeTableLogChanges(int32_t tableId);

}  // namespace zv
