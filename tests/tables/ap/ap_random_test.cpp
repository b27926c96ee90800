// Payables under random use. The purchase-invoice journal: invoices entered and edited, expense
// lines added on accounts with and without VAT, their amount, account and kind edited, lines and
// whole invoices deleted, each step followed by the journal's invariants: a head's line counter
// and totals equal its lines, its next line number stands past every line, every line finds its
// head and every VAT line the line it belongs to. The vendor ledger: entries booked, edited in
// every field that chooses a balance row, and deleted, each step followed by the vendor balances
// equalling their entries. Payment batches: made, payments added, their vendor and amount edited,
// payments and whole batches deleted, each step followed by a batch's count and total equalling its
// lines. Two stations working on the same invoice, or booking for the same vendors, at once leave
// the same counters and balances. A vendor with entries is not deleted from under them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/open_item_invariants.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace ap_random {

constexpr const char* kRandomAccounts[] = {"2000", "3000"};  // with VAT I24, without
constexpr const char* kRandomVendors[] = {"10", "11"};
constexpr const char* kRandomDims[] = {"", "01", "02"};

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}
double RandomAmount(std::mt19937& random) { return 100.0 * std::uniform_int_distribution<int>(-20, 60)(random); }
uint32_t RandomDate(std::mt19937& random) {
  return PackDate(random() % 8 == 0 ? 2025 : 2024, 1 + random() % 12, 1 + random() % 28);
}

std::vector<int32_t> RecordIds(TzvTable& t) {
  std::vector<int32_t> ids;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  return ids;
}

// The tables one user enters invoices with: the heads, and the lines following them.
struct TInvoiceDesk {
  explicit TInvoiceDesk(TzvDefaultDatabase* db) : Heads(db), Lines(db) {
    Heads.Open();
    Lines.Open();
    Lines.ActiveMaster(&Heads);
  }
  _TTableAPInvoiceHead Heads;
  _TTableAPInvoiceLine Lines;
};

void LeaveEdits(TInvoiceDesk& desk) {
  for (TzvTable* t : std::initializer_list<TzvTable*>{&desk.Lines, &desk.Heads})
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
}

bool OnInvoice(TInvoiceDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  const auto ids = RecordIds(desk.Heads);
  const int32_t* id = PickOne(random, ids);
  if (id == nullptr) return false;
  desk.Heads.SetIndexNumber(0);
  return desk.Heads.Findkey({Variant(*id)});
}

// On a random line of a random invoice that is no VAT line (those follow their line).
bool OnInvoiceLine(TInvoiceDesk& desk, std::mt19937& random) {
  if (!OnInvoice(desk, random)) return false;
  std::vector<int32_t> seqs;
  for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
    if (desk.Lines.Obj().LineType->AsInteger() == 0) seqs.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
  const int32_t* seq = PickOne(random, seqs);
  if (seq == nullptr) return false;
  desk.Lines.SetIndexNumber(0);
  return desk.Lines.Findkey({desk.Heads.Obj().RecordId->AsVariant(), Variant(*seq)});
}

void FillLine(APInvoiceLineObject& o, std::mt19937& random, bool newAccount) {
  if (newAccount) {
    o.Account->SetAsString(kRandomAccounts[random() % 2]);
    o.TaxCode->SetAsString("");
  }
  o.CurAmount->SetAsFloat(RandomAmount(random));
  o.Text->SetAsString("Kostnaður");
}

std::vector<TRandomOperation> InvoiceOperations(TInvoiceDesk& desk) {
  return {
      {"new invoice",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Heads.Insert();
         APInvoiceHeadObject& h = desk.Heads.Obj();
         h.Vendor->SetAsString(kRandomVendors[random() % 2]);
         h.InvoiceNumber->SetAsString("R-" + std::to_string(random() % 1000));
         h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 1 + random() % 12, 1)));
         desk.Heads.Post();
       }},
      {"edit invoice",
       [&desk](std::mt19937& random) {
         if (!OnInvoice(desk, random)) return;
         desk.Heads.Edit();
         APInvoiceHeadObject& h = desk.Heads.Obj();
         if (random() % 2 == 0)
           h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 1 + random() % 12, 1)));
         else
           h.Text->SetAsString("Reikningur " + std::to_string(random() % 100));
         desk.Heads.Post();
       }},
      {"add line",
       [&desk](std::mt19937& random) {
         if (!OnInvoice(desk, random)) return;
         desk.Lines.Insert();
         FillLine(desk.Lines.Obj(), random, true);
         desk.Lines.Post();
       },
       4},
      {"edit line",
       [&desk](std::mt19937& random) {
         if (!OnInvoiceLine(desk, random)) return;
         desk.Lines.Edit();
         FillLine(desk.Lines.Obj(), random, random() % 3 == 0);
         desk.Lines.Post();
       },
       3},
      {"delete line",
       [&desk](std::mt19937& random) {
         if (!OnInvoiceLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"delete invoice",
       [&desk](std::mt19937& random) {
         if (!OnInvoice(desk, random)) return;
         desk.Heads.Delete();
       }},
  };
}

// The tables one user makes payment batches with: the batches, and the lines following them.
struct TPaymentDesk {
  explicit TPaymentDesk(TzvDefaultDatabase* db) : Batches(db), Lines(db) {
    Batches.Open();
    Lines.Open();
    Lines.ActiveMaster(&Batches);
  }
  _TTableAPInvoicePaymentHead Batches;
  _TTableAPInvoicePaymentLine Lines;
};

bool OnBatch(TPaymentDesk& desk, std::mt19937& random) {
  for (TzvTable* t : std::initializer_list<TzvTable*>{&desk.Lines, &desk.Batches})
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
  const auto ids = RecordIds(desk.Batches);
  const int32_t* id = PickOne(random, ids);
  if (id == nullptr) return false;
  desk.Batches.SetIndexNumber(0);
  return desk.Batches.Findkey({Variant(*id)});
}

bool OnPaymentLine(TPaymentDesk& desk, std::mt19937& random) {
  if (!OnBatch(desk, random)) return false;
  std::vector<int32_t> seqs;
  for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
    seqs.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
  const int32_t* seq = PickOne(random, seqs);
  if (seq == nullptr) return false;
  desk.Lines.SetIndexNumber(0);
  return desk.Lines.Findkey({desk.Batches.Obj().RecordId->AsVariant(), Variant(*seq)});
}

// A payment of part of an open amount, without an invoice behind it.
void FillPayment(APInvoicePaymentLineObject& o, std::mt19937& random) {
  o.VendorNumber->SetAsString(kRandomVendors[random() % 2]);
  o.OriginType->SetAsInteger(_cbAPGLJournal);
  o.CurAmountUnSettled->SetAsFloat(1000);
  o.CurInvoiceAmount->SetAsFloat(1000);
  o.CurPayAmount->SetAsFloat(10.0 * std::uniform_int_distribution<int>(0, 90)(random));
}

std::vector<TRandomOperation> PaymentOperations(TPaymentDesk& desk) {
  return {
      {"new batch",
       [&desk](std::mt19937& random) {
         OnBatch(desk, random);
         desk.Batches.Insert();
         desk.Batches.Obj().Code->SetAsString("GR");
         desk.Batches.Obj().Description->SetAsString("Greiðslur " + std::to_string(random() % 100));
         desk.Batches.Post();
       }},
      {"add payment",
       [&desk](std::mt19937& random) {
         if (!OnBatch(desk, random)) return;
         desk.Lines.Insert();
         FillPayment(desk.Lines.Obj(), random);
         desk.Lines.Post();
       },
       4},
      {"edit payment",
       [&desk](std::mt19937& random) {
         if (!OnPaymentLine(desk, random)) return;
         desk.Lines.Edit();
         FillPayment(desk.Lines.Obj(), random);
         desk.Lines.Post();
       },
       3},
      {"delete payment",
       [&desk](std::mt19937& random) {
         if (!OnPaymentLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"delete batch",
       [&desk](std::mt19937& random) {
         if (!OnBatch(desk, random)) return;
         desk.Batches.Delete();
       }},
  };
}

bool OnEntry(_TTableAPTrans& t, std::mt19937& random) {
  if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
  const auto ids = RecordIds(t);
  const int32_t* id = PickOne(random, ids);
  return id != nullptr && t.Findkey({Variant(*id)});
}

std::vector<TRandomOperation> VendorLedgerOperations(_TTableAPTrans& t) {
  auto date = RandomDate;
  return {
      {"book entry",
       [&t, date](std::mt19937& random) {
         if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
         t.Insert();
         APTransObject& o = t.Obj();
         o.Vendor->SetAsString(kRandomVendors[random() % 2]);
         o.JournalDate->SetAsDate(date(random));
         o.CurAmount->SetAsFloat(RandomAmount(random));
         o.Dim1->SetAsString(kRandomDims[random() % 3]);
         o.APRecordType->SetAsInteger(random() % 5);
         t.Post();
       },
       4},
      {"edit entry",
       [&t, date](std::mt19937& random) {
         if (!OnEntry(t, random)) return;
         t.Edit();
         APTransObject& o = t.Obj();
         switch (random() % 6) {
           case 0: o.CurAmount->SetAsFloat(RandomAmount(random)); break;
           case 1: o.JournalDate->SetAsDate(date(random)); break;
           case 2: o.Vendor->SetAsString(kRandomVendors[random() % 2]); break;
           case 3: o.Dim1->SetAsString(kRandomDims[random() % 3]); break;
           case 4: o.APRecordType->SetAsInteger(random() % 5); break;
           default: o.Text->SetAsString("Texti " + std::to_string(random() % 100)); break;
         }
         t.Post();
       },
       4},
      {"delete entry",
       [&t](std::mt19937& random) {
         if (!OnEntry(t, random)) return;
         t.Delete();
       },
       2},
  };
}

class ApRandom : public CompanyTest {
protected:
  void SetUp() override {
    CompanyTest::SetUp();
    PostOne<_TTableGETaxCodes>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("I24");
      t.FieldByNameZv("TaxType")->SetAsInteger(0);
      t.FieldByNameZv("Percent")->SetAsFloat(24);
      t.FieldByNameZv("AccountNumber")->SetAsString("7210");
    });
    for (auto [number, code] : {std::pair{"2000", "I24"}, std::pair{"3000", ""}, std::pair{"7210", ""}})
      PostOne<_TTableGLAccount>([&](TzvTable& t) {
        t.FieldByNameZv("Number")->SetAsString(number);
        t.FieldByNameZv("TaxCode")->SetAsString(code);
      });
    for (const char* number : kRandomVendors)
      PostOne<_TTableAPVendor>([&](TzvTable& t) {
        t.FieldByNameZv("Number")->SetAsString(number);
        t.FieldByNameZv("PaymentTerm")->SetAsString("");
      });
    PostOne<_TTableGeAccountPeriod>([](TzvTable& t) {
      t.FieldByNameZv("PeriodId")->SetAsString("2024");
      t.FieldByNameZv("FromDate")->SetAsDate(PackDate(2024, 1, 1));
      t.FieldByNameZv("ToDate")->SetAsDate(PackDate(2024, 12, 31));
    });
  }
  template <class T>
  void PostOne(const std::function<void(TzvTable&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
  }
  void BookTheFirstEntryTwiceAtOnce(int year);

  // What is broken in the invoice journal as stored; empty when everything holds.
  std::string InvoiceInvariants() {
    _TTableAPInvoiceHead heads(db_.get());
    _TTableAPInvoiceLine lines(db_.get());
    heads.Open();
    lines.Open();
    struct Summed {
      int Count = 0;
      double Total = 0, CurTotal = 0;
      int32_t LastSeq = 0;
    };
    std::map<int32_t, Summed> byHead;
    std::map<std::pair<int32_t, int32_t>, int32_t> codes;  // (head, seq) -> Code_
    std::set<std::pair<int32_t, int32_t>> zero;            // lines of no amount
    lines.SetIndexNumber(0);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const APInvoiceLineObject& o = lines.Obj();
      Summed& s = byHead[o.HeadId->AsInteger()];
      ++s.Count;
      const int32_t kind = o.InvoiceLineType->AsInteger();
      if (kind == 0 || kind == 3 || kind == 5 || kind == 7) {
        s.Total += o.Amount->AsFloat();
        s.CurTotal += o.CurAmount->AsFloat();
      }
      s.LastSeq = std::max(s.LastSeq, static_cast<int32_t>(lines.LineFixedSeqNumber()));
      codes[{o.HeadId->AsInteger(), o.SequenceNumber->AsInteger()}] =
          o.LineType->AsInteger() == 1 ? -1 : o.Code_->AsInteger();
      if (std::fabs(o.CurAmount->AsFloat()) < 0.005) zero.insert({o.HeadId->AsInteger(), o.SequenceNumber->AsInteger()});
    }
    for (const auto& [key, code] : codes) {
      const std::string line = "invoice " + std::to_string(key.first) + " line " + std::to_string(key.second);
      auto next = codes.find({key.first, key.second + 1});
      // Code 1: a line whose VAT stands in the VAT line after it; -1: that VAT line. A line of no
      // amount keeps code 1 but no VAT line: a VAT line of nothing is not kept.
      const bool vatFollows = next != codes.end() && next->second == -1;
      if (code == 1 && !zero.contains(key) && !vatFollows) return line + " has lost its VAT line";
      if (code == 1 && zero.contains(key) && vatFollows) return line + " has no amount but keeps a VAT line";
      if (code == -1) {
        auto before = codes.find({key.first, key.second - 1});
        if (before == codes.end() || before->second != 1) return line + " is a VAT line of no line";
      }
    }
    heads.SetIndexNumber(0);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const APInvoiceHeadObject& h = heads.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const Summed s = byHead[id];
      byHead.erase(id);
      const std::string head = "invoice " + std::to_string(id);
      if (h.LineCounter->AsInteger() != s.Count)
        return head + " counts " + h.LineCounter->AsString() + " lines of " + std::to_string(s.Count);
      if (std::fabs(h.LedgerTotal->AsFloat() - s.Total) > 0.005 ||
          std::fabs(h.CurLedgerTotal->AsFloat() - s.CurTotal) > 0.005)
        return head + " totals " + h.LedgerTotal->AsString() + "/" + h.CurLedgerTotal->AsString() + ", its lines " +
               std::to_string(s.Total) + "/" + std::to_string(s.CurTotal);
      if (s.LastSeq != 0 && static_cast<int32_t>(heads.LineNextSeqNumber()) <= s.LastSeq)
        return head + " would number its next line " + std::to_string(heads.LineNextSeqNumber()) + ", not past " +
               std::to_string(s.LastSeq);
    }
    if (!byHead.empty()) return "line of invoice " + std::to_string(byHead.begin()->first) + ", which is gone";
    return "";
  }

  // What is broken in the payment batches as stored; empty when everything holds.
  std::string PaymentInvariants() {
    _TTableAPInvoicePaymentHead batches(db_.get());
    _TTableAPInvoicePaymentLine lines(db_.get());
    batches.Open();
    lines.Open();
    struct Summed {
      int Count = 0;
      double Pay = 0;
    };
    std::map<int32_t, Summed> byBatch;
    lines.SetIndexNumber(0);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      Summed& s = byBatch[lines.Obj().HeadId->AsInteger()];
      ++s.Count;
      s.Pay += lines.Obj().CurPayAmount->AsFloat();
    }
    batches.SetIndexNumber(0);
    for (batches.First(); !batches.Eof(); batches.Next()) {
      const APInvoicePaymentHeadObject& h = batches.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const Summed s = byBatch[id];
      byBatch.erase(id);
      if (h.LineCounter->AsInteger() != s.Count || std::fabs(h.CurTotalDebet->AsFloat() - s.Pay) > 0.005)
        return "batch " + std::to_string(id) + " counts " + h.LineCounter->AsString() + "/" + h.CurTotalDebet->AsString() +
               ", its lines " + std::to_string(s.Count) + "/" + std::to_string(s.Pay);
    }
    if (!byBatch.empty()) return "payment of batch " + std::to_string(byBatch.begin()->first) + ", which is gone";
    return "";
  }

  std::string VendorLedgerInvariants() {
    _TTableAPTrans ledger(db_.get());
    _TTableAPVendorBalance balance(db_.get());
    ledger.Open();
    balance.Open();
    return OpenItemBalanceBroken(*db_, ledger, balance, "Vendor", "APRecordType", [](int32_t) { return true; }, false);
  }

  static bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }
};

TEST_F(ApRandom, InvoiceTotalsCountersAndVatLinesFollowTheLines) {
  const int steps = RandomSteps(50);
  TInvoiceDesk desk(db_.get());
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (!Refused(e)) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, InvoiceOperations(desk), [this] { return InvoiceInvariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

// Seed 1 at 165 steps: a line added with no amount on an account with VAT takes code 1 but, as a
// VAT line of nothing is not kept, no VAT line; given an amount it gets one, and loses it at none.
TEST_F(ApRandom, ALineOfNoAmountKeepsNoVatLineUntilItHasOne) {
  TInvoiceDesk desk(db_.get());
  desk.Heads.Insert();
  desk.Heads.Obj().Vendor->SetAsString("10");
  desk.Heads.Obj().InvoiceNumber->SetAsString("R-1");
  desk.Heads.Obj().InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
  desk.Heads.Post();
  auto kinds = [&desk] {
    std::vector<std::pair<int32_t, int32_t>> kinds;  // (LineType, Code_)
    for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
      kinds.push_back({desk.Lines.Obj().LineType->AsInteger(), desk.Lines.Obj().Code_->AsInteger()});
    return kinds;
  };
  using Kinds = std::vector<std::pair<int32_t, int32_t>>;
  desk.Lines.Insert();
  desk.Lines.Obj().Account->SetAsString("2000");
  desk.Lines.Obj().CurAmount->SetAsFloat(0);
  desk.Lines.Post();
  const int32_t seq = desk.Lines.Obj().SequenceNumber->AsInteger();
  EXPECT_EQ(kinds(), (Kinds{{0, 1}}));
  EXPECT_EQ(InvoiceInvariants(), "");
  for (const double amount : {1240.0, 0.0}) {
    SCOPED_TRACE(amount);
    ASSERT_TRUE(desk.Lines.Findkey({desk.Heads.Obj().RecordId->AsVariant(), Variant(seq)}));
    desk.Lines.Edit();
    desk.Lines.Obj().CurAmount->SetAsFloat(amount);
    desk.Lines.Post();
    EXPECT_EQ(kinds(), amount == 0 ? (Kinds{{0, 1}}) : (Kinds{{0, 1}, {1, 2}}));
    EXPECT_EQ(InvoiceInvariants(), "");
  }
}

TEST_F(ApRandom, PaymentBatchTotalsAndCountersFollowTheirLines) {
  const int steps = RandomSteps(50);
  TPaymentDesk desk(db_.get());
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (!Refused(e)) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, PaymentOperations(desk), [this] { return PaymentInvariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps / 2) << "most steps must be taken, not refused";
}

TEST_F(ApRandom, TheVendorBalancesEqualTheEntriesTheySum) {
  const int steps = RandomSteps(50);
  _TTableAPTrans t(db_.get());
  t.Open();
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, VendorLedgerOperations(t), [this] { return VendorLedgerInvariants(); }, Refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 31 (one run in fifteen): a vendor balance row kept an amount of no entry (see
// AnEntryAnotherUserChangedIsDeletedAsItIsNow). The stations make the balance rows themselves, in the
// period and in no period (2025): two users booking the first entry of one row at once both count.
TEST_F(ApRandom, TwoStationsOnTheSameInvoicesAndVendorsKeepCountersAndBalances) {
  {
    TInvoiceDesk desk(db_.get());
    for (int i = 0; i < 2; ++i) {
      desk.Heads.Insert();
      desk.Heads.Obj().Vendor->SetAsString(kRandomVendors[i]);
      desk.Heads.Obj().InvoiceNumber->SetAsString("S-" + std::to_string(i));
      desk.Heads.Obj().InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
      desk.Heads.Post();
    }
  }
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 31, RandomSteps(25),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TInvoiceDesk> Desk;
          std::unique_ptr<_TTableAPTrans> Ledger;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TInvoiceDesk>(own->Db.get());
        own->Ledger = std::make_unique<_TTableAPTrans>(own->Db.get());
        own->Ledger->Open();
        std::vector<TRandomOperation> ops;
        // Lines only: the invoices stay, so that both stations work on the same ones.
        for (TRandomOperation& op : InvoiceOperations(*own->Desk))
          if (op.Name == "add line" || op.Name == "edit line" || op.Name == "delete line") ops.push_back(std::move(op));
        for (TRandomOperation& op : VendorLedgerOperations(*own->Ledger)) ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(InvoiceInvariants(), "");
  EXPECT_EQ(VendorLedgerInvariants(), "");
}

// Seed 31, one run in fifteen: a user deleting an entry that another user had just made an
// invoice took the amount out of the journal bucket the entry was in when the first user read it,
// while the entry deleted was an invoice: the invoice bucket kept an amount of no entry. A delete
// from what the screen showed before the other user's change is now refused in words, changing
// nothing; read again, the entry is deleted as it is now.
TEST_F(ApRandom, AnEntryAnotherUserChangedIsDeletedAsItIsNow) {
  _TTableAPTrans mine(db_.get());
  mine.Open();
  mine.Insert();
  mine.Obj().Vendor->SetAsString("10");
  mine.Obj().JournalDate->SetAsDate(PackDate(2024, 8, 1));
  mine.Obj().CurAmount->SetAsFloat(3000);
  mine.Obj().APRecordType->SetAsInteger(0);
  mine.Post();
  const int32_t id = mine.Obj().RecordId->AsInteger();
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("anna");
  _TTableAPTrans theirs(other.get());
  theirs.Open();
  ASSERT_TRUE(mine.Findkey({Variant(id)}));
  ASSERT_TRUE(theirs.Findkey({Variant(id)}));
  theirs.Edit();
  theirs.Obj().APRecordType->SetAsInteger(2);
  theirs.Post();
  try {
    mine.Delete();
    ADD_FAILURE() << "a delete from a stale picture went through";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, rmstatus::Conflict);
    EXPECT_EQ(std::string(e.what()),
              "Skjalinu hefur verið breytt af öðrum notanda. Skrá: Lánardrottnahreyfingar.");
  }
  EXPECT_EQ(VendorLedgerInvariants(), "");
  ASSERT_TRUE(mine.Findkey({Variant(id)}));
  EXPECT_EQ(mine.Obj().APRecordType->AsInteger(), 2);
  mine.Delete();
  EXPECT_EQ(VendorLedgerInvariants(), "");
}

// Two users book at once the first entry of vendor 10's balance row of `year`: the first inside a
// transaction it holds a while after the post, the second meanwhile.
void ApRandom::BookTheFirstEntryTwiceAtOnce(int year) {
  using namespace testing_company;
  {
    const std::filesystem::path made = dir_ / ("first" + std::to_string(year) + ".made");
    auto book = [year](TzvDefaultDatabase& db) {
      _TTableAPTrans t(&db);
      t.Open();
      t.Insert();
      t.Obj().Vendor->SetAsString("10");
      t.Obj().JournalDate->SetAsDate(PackDate(year, 8, 1));
      t.Obj().CurAmount->SetAsFloat(1000);
      t.Obj().Dim1->SetAsString("01");
      t.Post();
    };
    const pid_t first = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
      db->StartTransaction();
      book(*db);
      Touch(made);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      db->Commit();
      return 0;
    });
    const pid_t second = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
      if (!WaitForFile(made, std::chrono::seconds(60))) return 3;
      book(*db);
      return 0;
    });
    EXPECT_EQ(WaitChild(first, std::chrono::seconds(60)), 0);
    EXPECT_EQ(WaitChild(second, std::chrono::seconds(60)), 0);
  }
}

// Two users booking the first entry of one balance row at once: the first makes the row inside its
// transaction, the second waits until that is committed and adds to the row (before, both made it
// and the later commit failed with 5 on the row's key). Also for an entry dated in no account
// period (2025), whose rows of period "0" are guarded by the first period's row.
TEST_F(ApRandom, TheFirstEntryOfABalanceRowBookedByTwoUsersAtOnceCountsBoth) {
  for (const int year : {2024, 2025}) {
    SCOPED_TRACE(year);
    BookTheFirstEntryTwiceAtOnce(year);
  }
  _TTableAPTrans ledger(db_.get());
  ledger.Open();
  EXPECT_EQ(RecordIds(ledger).size(), 4u);
  EXPECT_EQ(VendorLedgerInvariants(), "");
}

// With no account period at all, no period row guards the first insert of a row of period "0":
// the company's own record is held instead (before, the later commit failed with 5 on the row's
// key).
TEST_F(ApRandom, TheFirstEntryOfABalanceRowInNoPeriodAtAllBookedByTwoUsersAtOnceCountsBoth) {
  _TTableGeAccountPeriod periods(db_.get());
  periods.Open();
  for (periods.First(); !periods.Eof(); periods.First()) periods.Delete();
  BookTheFirstEntryTwiceAtOnce(2024);
  _TTableAPTrans ledger(db_.get());
  ledger.Open();
  EXPECT_EQ(RecordIds(ledger).size(), 2u);
  EXPECT_EQ(VendorLedgerInvariants(), "");
}

TEST_F(ApRandom, AVendorWithEntriesIsNotDeletedFromUnderThem) {
  _TTableAPTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Vendor->SetAsString("10");
  t.Obj().JournalDate->SetAsDate(PackDate(2024, 3, 1));
  t.Obj().CurAmount->SetAsFloat(-500);
  t.Post();
  _TTableAPVendor vendors(db_.get());
  vendors.Open();
  vendors.SetIndexNumber(1);
  // The engine's delete does not ask CanDelete: the table's own delete refuses.
  for (const char* number : kRandomVendors) {
    ASSERT_TRUE(vendors.Findkey({Variant(number)})) << number;
    try {
      vendors.Delete();
      EXPECT_STREQ(number, "11") << "a vendor with entries was deleted";
    } catch (const Exception& e) {
      EXPECT_STREQ(number, "10");
      EXPECT_STREQ(e.what(), "Lánardrottinn á sér hreyfingar og því má ekki fella hann!");
    }
  }
  vendors.SetIndexNumber(1);
  EXPECT_TRUE(vendors.Findkey({Variant("10")}));
  EXPECT_FALSE(vendors.Findkey({Variant("11")}));
}

}  // namespace ap_random
}  // namespace zv::testing
