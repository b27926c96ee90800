// A company with customer ledger entries written through the ledger table, and the settlement
// rows that tie some of them together, for the ledger, balance and settlement tests.
#pragma once

#include <cstdint>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {

// One ledger entry to post: credits are negative amounts.
struct LedgerEntry {
  const char* Customer;
  uint32_t Date;
  double Amount;
  const char* Dim1 = "";
  const char* Dim2 = "";
  int32_t Kind = 2;  // an invoice
};

class LedgerTest : public CompanyTest {
protected:
  // Posts the entry through a table of its own and answers its RecordId.
  int32_t Post(const LedgerEntry& e) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    ARTransObject& o = t.Obj();
    o.Customer->SetAsString(e.Customer);
    o.JournalDate->SetAsDate(e.Date);
    o.Amount->SetAsFloat(e.Amount);
    o.Dim1->SetAsString(e.Dim1);
    o.Dim2->SetAsString(e.Dim2);
    o.ARRecordType->SetAsInteger(e.Kind);
    t.Post();
    return o.RecordId->AsInteger();
  }

  // Marks the entry settled by curAmount in settlement `id` and writes its row of that settlement.
  void Settle(int32_t recordId, int32_t id, double curAmount, double entrySettled, int32_t settledType) {
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(recordId)}));
    t.fIsSettling = true;
    t.Edit();
    t.Obj().SettleCurAmount->SetAsFloat(entrySettled);
    t.Obj().SettledType->SetAsInteger(settledType);
    t.Obj().SettledId->SetAsInteger(id);
    t.Post();
    _TTableARSettled s(db_.get());
    s.Open();
    s.Insert();
    s.SettlementId()->SetAsInteger(id);
    s.GroupId()->SetAsInteger(id);
    s.OriginId()->SetAsInteger(recordId);
    s.LinkToRecordId()->SetAsInteger(recordId);
    s.SettlementCurAmount()->SetAsFloat(curAmount);
    s.SettlementAmount()->SetAsFloat(curAmount);
    s.Customer()->SetAsString(t.Obj().Customer->AsString());
    s.JournalDate()->SetAsDate(t.Obj().JournalDate->AsDate());
    s.Post();
  }

  // The rows of settlement group `group`.
  int SettlementRows(int32_t group) {
    _TTableARSettled s(db_.get());
    s.Open();
    s.SetIndexNumber(2);
    s.SetRange({Variant(group)}, {Variant(group)});
    int n = 0;
    for (s.First(); !s.Eof(); s.Next()) ++n;
    return n;
  }

  struct Settled {
    double SettleAmount, SettleCurAmount;
    int32_t Type, Id;
  };
  Settled Read(int32_t recordId) {
    _TTableARTrans t(db_.get());
    t.Open();
    EXPECT_TRUE(t.Findkey({Variant(recordId)}));
    ARTransObject& o = t.Obj();
    return {o.SettleAmount->AsFloat(), o.SettleCurAmount->AsFloat(), o.SettledType->AsInteger(),
            o.SettledId->AsInteger()};
  }
};

}  // namespace zv::testing
