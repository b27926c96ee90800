// What the stock reads of the projects through its ports.
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/in/in_trans_integrity.h"
#include "tables/pj/pj_ports.h"

namespace zv {

namespace {

// The open or posted project journals the stock rows' check holds their rows against.
TStockRowDocuments ProjectJournalsOfStockRows(TzvDefaultDatabase& db, bool posted) {
  return {&db.SharedTable(posted ? IDTABLEPJPOSTEDJOURNALHEAD : IDTABLEPJJOURNALHEAD),
          &db.SharedTable(posted ? IDTABLEPJPOSTEDJOURNALLINE : IDTABLEPJJOURNALLINE), "ItemNumber", "QuantityItem",
          "LineIdentifier"};
}

}  // namespace

void FillProjectPortsForStock() { gProjectJournalsOfStockRows.Fill(&ProjectJournalsOfStockRows); }

}  // namespace zv
