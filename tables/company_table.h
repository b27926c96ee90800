// Set-up shared by the table classes of company files.
#pragma once

#include <cstdint>

#include "engine/zv_table.h"

namespace zv {

// Fixes file, folder and id of a table kept once per company: the file lies in the company's
// own folder ("COMPANY" data path, company part of the path).
inline void SetUpCompanyTable(TzvTable& table, const char* fileName, int32_t tableId) {
  table.SetTableName(fileName);
  table.SetDatapath("COMPANY");
  table.UseCompany = true;
  table.SetTableID(tableId);
}

}  // namespace zv
