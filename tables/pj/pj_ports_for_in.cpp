// What the stock reads of the projects through its ports.
#include "tables/pj/pj_ports_for_in.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/in/in_ports.h"

namespace zv {

namespace {

// The open or posted project journals the stock rows' check holds their rows against.
TStockRowDocuments ProjectJournalsOfStockRows(TzvDefaultDatabase& db, bool posted) {
  return {.Heads = &db.SharedTable(posted ? IDTABLEPJPOSTEDJOURNALHEAD : IDTABLEPJJOURNALHEAD),
          .Lines = &db.SharedTable(posted ? IDTABLEPJPOSTEDJOURNALLINE : IDTABLEPJJOURNALLINE),
          .ItemField = "ItemNumber",
          .QuantityField = "QuantityItem",
          .LineIdentifierField = "LineIdentifier"};
}

}  // namespace

void InstallProjectPortsForStock() { gProjectJournalsOfStockRows.Fill(&ProjectJournalsOfStockRows); }

}  // namespace zv
