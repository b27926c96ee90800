#include "tables/so/so_copies.h"

#include <memory>
#include <string>

#include "engine/table_ids.h"

namespace zv {

namespace {

template <class T>
std::unique_ptr<TzvTable> Make() {
  return std::make_unique<T>();
}

// What every copy changes of the open table: its layout (file and id), and the definition it reads.
void NameCopy(TzvTable& table, const TzvTableLayout& layout, const char* definition, bool posted) {
  table.UseLayout(layout);
  table.SetTableDefFileName(definition);
  table.IsPostedTable = posted;
}

}  // namespace

const TzvTableClassInfo k_TTableSoPostedHeadClass{"_TTableSoPostedHead", &k_TTableSoHeadClass,
                                                  Make<_TTableSoPostedHead>};
const TzvTableClassInfo k_TTableSoPostedLineClass{"_TTableSoPostedLine", &k_TTableSoLineClass,
                                                  Make<_TTableSoPostedLine>};
const TzvTableClassInfo k_TTableSoPostedHeadBQClass{"_TTableSoPostedHeadBQ", &k_TTableSoHeadClass,
                                                    Make<_TTableSoPostedHeadBQ>};
const TzvTableClassInfo k_TTableSOPostedLineBQClass{"_TTableSOPostedLineBQ", &k_TTableSoLineClass,
                                                    Make<_TTableSOPostedLineBQ>};
const TzvTableClassInfo k_TTableSoHeadDBClass{"_TTableSoHeadDB", &k_TTableSoHeadClass, Make<_TTableSoHeadDB>};
const TzvTableClassInfo k_TTableSOLineDBClass{"_TTableSOLineDB", &k_TTableSoLineClass, Make<_TTableSOLineDB>};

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

_TTableSOLineDB::_TTableSOLineDB(TzvDatabase* database) : _TTableSoLine(database) {
  NameCopy(*this, kSOLineDBLayout, "SOLINE", false);
  SetMasterVariationTableId(IDTABLESOHEADDB);
}

}  // namespace zv
