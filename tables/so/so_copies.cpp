#include "tables/so/so_copies.h"

#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "tables/so/so_line_extended.h"

namespace zv {

namespace {

// What every copy changes of the open table: its layout (file and id), and the definition it reads.
void NameCopy(TzvTable& table, const TzvTableLayout& layout, const char* definition, bool posted) {
  table.UseLayout(layout);
  table.SetTableDefFileName(definition);
  table.IsPostedTable = posted;
}

}  // namespace

ZV_TABLE_CLASS(_TTableSoPostedHead, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSoPostedLine, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSoPostedHeadBQ, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOPostedLineBQ, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSoHeadDB, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOLineDB, k_TTableSoLineClass);
ZV_TABLE_CLASS(_TTableSOPostedHeadPrescription, k_TTableSoHeadClass);
ZV_TABLE_CLASS(_TTableSOPostedLinePrescription, k_TTableSoLineClass);

_TTableSoPostedHead::_TTableSoPostedHead(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadLayout, "SOHEAD", true);
}

_TTableSoPostedLine::_TTableSoPostedLine(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLineLayout, "SOLINE", true);
  // Variations of a line are filed under its head's table id.
  SetMasterVariationTableId(IDTABLESOPOSTEDHEAD);
  fCreateExtraLine = false;
  fFindNewPrices = false;
  fInTransOrigin = 3;
  fAllowNegativeInventory = true;
}

_TTableSoPostedHeadBQ::_TTableSoPostedHeadBQ(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadBQLayout, "SOHEAD", true);
}

_TTableSOPostedLineBQ::_TTableSOPostedLineBQ(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLineBQLayout, "SOLINE", true);
  SetMasterVariationTableId(IDTABLESOPOSTEDHEADBQ);
  fFindNewPrices = false;
  fCreateExtraLine = false;
}

_TTableSoHeadDB::_TTableSoHeadDB(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOHeadDBLayout, "SOHEAD", false);
}

std::unique_ptr<_TTableSoLineExtended> _TTableSoPostedLine::MakeExtendedTable() {
  return std::make_unique<_TTableSoPostedLineExtended>(Database());
}

std::unique_ptr<_TTableSoLineExtended> _TTableSOPostedLineBQ::MakeExtendedTable() {
  return std::make_unique<_TTableSOPostedLineBQEx>(Database());
}

_TTableSOLineDB::_TTableSOLineDB(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOLineDBLayout, "SOLINE", false);
  SetMasterVariationTableId(IDTABLESOHEADDB);
}

_TTableSOPostedHeadPrescription::_TTableSOPostedHeadPrescription(TzvDatabase* database) : _TTableSoHead(database) {
  NameCopy(*this, kSOPostedHeadPrescriptionLayout, "SOHEAD", true);
}

_TTableSOPostedLinePrescription::_TTableSOPostedLinePrescription(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOPostedLinePrescriptionLayout, "SOLINE", true);
  SetMasterVariationTableId(IDTABLESOPOSTEDHEADPRESCRIPTION);
}

}  // namespace zv
