/*
 * Cuts a typed list into table names, and turns one such name into the settings a table needs
 * before it is opened.
 */
#include "tool/table_list.h"

#include "engine/table_registry.h"
#include "engine/zv_table.h"
#include "foundation/text_helpers.h"

namespace zv {

std::vector<std::string> SplitTableList(const std::string& list) {
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    entries.push_back(_BOff_(list.substr(start, comma == std::string::npos ? comma : comma - start)));
    // Tested after the push, so the text behind the last comma counts too: "A,B," gives "A", "B"
    // and an empty entry.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

void SetUpTableByFileName(TzvTable& table, const std::string& name) {
  size_t slash = name.find_last_of("\\/");
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  // Looked for only after the folder is cut off, so a dot in a folder name is harmless:
  // "data.old/gltrans" gives "GLTRANS.DAT".
  size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.resize(dot);
  file = ISLUppercaseString(file + ".dat");
  table.SetTableName(file);
  table.SetDatapath("COMPANY");
  table.UseCompany = true;
  int32_t id = FileNameToIdTableCons(file);
  table.SetTableID(id);
  table.SetTableDefFileName(GetTableDefFileName(id));
}

}  // namespace zv
