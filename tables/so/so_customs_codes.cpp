/*
 * Binds the company's list of export customs codes to its own file layout, while the fields, keys
 * and record length come from the shared base; the link from CustNumber to the export codes is
 * added here.
 */
#include "tables/so/so_customs_codes.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

constinit const TzvTableLayout kSOCompanyCustCodeLayout{
    .PhysicalName = "SOCUSTC", .TableId = IDTABLESOCUSTCODES, .DisplayName = "Tollskrárnúmer fyrirtækis, útflutningur",
    .Fields = kCompanyCustCodeFields, .RecordLength = kCompanyCustCodeRecordLength, .Keys = kCompanyCustCodeKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSOCompanyCustCodeClass};

ZV_TABLE_CLASS(_TTableSOCompanyCustCode, k_TTableBaseCompanyCustCodeClass);

_TTableSOCompanyCustCode::_TTableSOCompanyCustCode(TzvDatabase* database) : _TTableBaseCompanyCustCode(database) {
  UseLayout(kSOCompanyCustCodeLayout);
}

void _TTableSOCompanyCustCode::DoCreateFields() {
  _TTableBaseCompanyCustCode::DoCreateFields();
  // Set after the base call, which makes the fields fObj points to.
  fObj->CustNumber->Viewid = IDTABLECUSTOMEXPORTCODES;
}

}  // namespace zv
