// The serial-number register and the serial transactions of a company (company folder). The
// document bases write them; the stock module adds their look-ups and rules.
#pragma once

#include "tables/in/serial_layouts.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableClassInfo k_TTableInSerialNumberClass;
extern const TzvTableClassInfo k_TTableInSerialTransActionClass;

// "INSERIAL.DAT", table id 9232, record InSerialNumberObject.
class _TTableInSerialNumber : public TzvRecordTable<InSerialNumberObject> {
public:
  explicit _TTableInSerialNumber(TzvDatabase* database = nullptr);
};

// "INSERLTR.DAT", table id 9281, record InSerialTransactionObject.
class _TTableInSerialTransAction : public TzvRecordTable<InSerialTransactionObject> {
public:
  explicit _TTableInSerialTransAction(TzvDatabase* database = nullptr);
};

}  // namespace zv
