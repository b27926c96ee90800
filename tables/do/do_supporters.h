// The donation supporters: the register that activity links, CRM samples, person columns and
// donation transactions name by supporter number. The record and keys only; its rules come with
// the donation module's own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kDoSupporterLayout;  // DOSUPPRT, table id 11008

extern const TzvTableClassInfo k_TTableDoSupporterClass;

// Supporters: index 1 IdNumber (the supporter number), 2 (SurName, FirstName).
class _TTableDoSupporter : public TzvTable {
public:
  explicit _TTableDoSupporter(TzvDatabase* database = nullptr);
};

}  // namespace zv
