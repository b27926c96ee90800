#include "tables/in/serial_tables.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TTableInSerialNumberClass{
    "_TTableInSerialNumber", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableInSerialNumber>(); }};
const TzvTableClassInfo k_TTableInSerialTransActionClass{
    "_TTableInSerialTransAction", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableInSerialTransAction>(); }};

_TTableInSerialNumber::_TTableInSerialNumber(TzvDatabase* database) : TzvRecordTable(database) {
  UseLayout(kInSerialNumberLayout);
}

_TTableInSerialTransAction::_TTableInSerialTransAction(TzvDatabase* database) : TzvRecordTable(database) {
  UseLayout(kInSerialTransactionLayout);
}

}  // namespace zv
