#include "tables/in/serial_tables.h"

#include "engine/table_ids.h"

namespace zv {

ZV_TABLE_CLASS(_TTableInSerialNumber, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInSerialTransAction, kTzvTableClass);

_TTableInSerialNumber::_TTableInSerialNumber(TzvDatabase* database) : TzvRecordTable(database, kInSerialNumberLayout) {}

_TTableInSerialTransAction::_TTableInSerialTransAction(TzvDatabase* database) : TzvRecordTable(database, kInSerialTransactionLayout) {}

}  // namespace zv
