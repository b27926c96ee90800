// The stock world of the stock tests with account periods 2024 and 2025, a third warehouse BG3
// that holds no item, and helpers that write open and posted inventory journals through their
// tables. A posted line's stock rows are written the way the journal's posting run must write
// them: AssignTo into the stock table, a transfer's out row at the line's sequence number and its
// in row at the next.
#pragma once

#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tests/tables/in/stock_world.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {

class JournalWorld : public StockWorld {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    StockWorld::SetUp();
    for (int year : {2024, 2025}) {
      _TTableGeAccountPeriod p(db_.get());
      p.Open();
      p.Insert();
      p.Obj().FromDate->SetAsDate(PackDayMounthYear(1, 1, year));
      p.Obj().ToDate->SetAsDate(PackDayMounthYear(31, 12, year));
      p.Obj().PeriodId->SetAsString(std::to_string(year));
      p.Post();
    }
    _TTableInWarehouse w(db_.get());
    w.Open();
    w.Insert();
    w.Obj().Code->SetAsString("BG3");
    w.Post();
  }

public:
  using HeadFill = std::function<void(InJournalHeadObject&)>;
  using LineFill = std::function<void(InJournalLineObject&)>;

  // Posts a head of the kind through `head` (left on it); answers its RecordId.
  static int32_t AddHead(_TTableInJournalHead& head, int32_t kind, const HeadFill& more = {}) {
    head.Insert();
    InJournalHeadObject& h = head.Obj();
    h.InventoryCode->SetAsInteger(kind);
    h.Description->SetAsString("Birgðabók");
    h.AccountPeriod->SetAsString("2024");
    h.Warehouse->SetAsString("BG1");
    if (kind == _cbTransfer) h.ToWareHouse->SetAsString("BG2");
    if (more) more(h);
    head.Post();
    return h.RecordId->AsInteger();
  }
  // Posts a line of item V1, 15 March 2024, under the head the line table is attached to.
  static void AddLine(_TTableInJournalLine& lines, double quantity, const LineFill& more = {}) {
    lines.Insert();
    InJournalLineObject& l = lines.Obj();
    l.ItemCode->SetAsString("V1");
    l.JournalDate->SetAsDate(Day(2024, 3, 15));
    l.Qantity->SetAsFloat(quantity);
    if (more) more(l);
    lines.Post();
  }
protected:
  // Writes the stock rows of the current posted line, as the posting run does.
  void WriteStockRows(_TTableInJournalLine& line) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    line.AssignTo(t);
    const bool transfer = line.GetMasterTable()->Obj().InventoryCode->AsInteger() == _cbTransfer;
    const double quantity = line.Obj().Qantity->AsFloat();
    if (transfer) t.Obj().Quantity->SetAsFloat(-quantity);
    t.Post();
    if (!transfer) return;
    t.Insert();
    line.AssignTo(t);
    t.Obj().SequenceNumber->SetAsInteger(line.Obj().SequenceNumber->AsInteger() + 1);
    t.Obj().Warehouse->SetAsString(line.Obj().ToWarehouse->AsString());
    t.Post();
  }
  // A posted journal of the kind with a line per quantity, each with its stock rows; answers the
  // head's RecordId.
  int32_t PostedJournal(int32_t kind, std::initializer_list<double> quantities) {
    _TTableInPostedJournalHead head(db_.get());
    _TTableInPostedJournalLine lines(db_.get());
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    const int32_t id = AddHead(head, kind);
    for (double q : quantities) {
      AddLine(lines, q);
      WriteStockRows(lines);
    }
    return id;
  }
  // The number of stock rows of the origin and head.
  int StockRowCount(int32_t origin, int32_t headId) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(origin), Variant(headId), Variant(0)}, {Variant(origin), Variant(headId), Variant(1 << 30)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

}  // namespace zv::testing
