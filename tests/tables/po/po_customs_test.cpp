// Customs declarations as a clerk works them: the defaults of a new declaration, the running
// totals over its lines, the tariff rate code, duty and packaging fees a line gets, the misc list,
// deletion and its refusal, connections, and the export declaration's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/ge/customs_lists.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_customs_replies.h"
#include "tables/system/public_lists.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv::testing {
namespace {

constexpr const char* kTariff = "84713000";

class PoCustomsTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Country("DE", "EUR", "DE");
    Country("US", "USD", "US");
    _TTableCustCode codes(db_.get());
    codes.Open();
    codes.Insert();
    codes.Obj().CustNumber->SetAsString(kTariff);
    codes.Obj().Description->SetAsString("Fartölvur");
    codes.Obj().PPpercent->SetAsFloat(10);
    codes.Obj().PLpercent->SetAsFloat(20);
    codes.Post();
    Rate(1, "A", 7.5, 0);
    Rate(1, "DE", 2.5, 11);
    Rate(2, "BV", 0, 0);
    Rate(2, "BX", 0, 0);
    Item("1001", [](InItemObject& o) {
      o.Description->SetAsString("Fartölva");
      o.NetWeight->SetAsFloat(0.4);
      o.ImportCode->SetAsString(kTariff);
    });
    heads_ = std::make_unique<_TTableCustomHead>(db_.get());
    lines_ = std::make_unique<_TTableCustomLine>(db_.get());
    heads_->Open();
    lines_->Open();
    heads_->ActiveDetail(lines_.get());
  }
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    PricingTest::TearDown();
  }
  void Country(const char* iso, const char* currency, const char* code2) {
    _TTableCountry countries(db_.get());
    countries.Open();
    countries.SetIndexNumber(1);
    if (countries.Findkey({Variant(std::string(iso))})) countries.Edit();
    else countries.Insert();
    countries.Obj().ISO2->SetAsString(iso);
    countries.Obj().CurrencyCode->SetAsString(currency);
    countries.Obj().CCode2->SetAsString(code2);
    countries.Post();
  }
  void Rate(int32_t type, const char* code, double percent, double amount) {
    _TTableCustMisc rates(db_.get());
    rates.Open();
    rates.Insert();
    rates.Obj().MiscType->SetAsInteger(type);
    rates.Obj().CustNumber->SetAsString(kTariff);
    rates.Obj().CustCode->SetAsString(code);
    rates.Obj().RatePercent->SetAsFloat(percent);
    rates.Obj().RateAmount->SetAsFloat(amount);
    rates.Post();
  }
  int32_t NewHead(const std::string& euro = {}) {
    heads_->Insert();
    if (!euro.empty()) heads_->SetEuroString(euro);
    heads_->Post();
    return heads_->Obj().RecordId->AsInteger();
  }
  // A line of the head the table stands on.
  void AddLine(double netWeight, double fob = 0, const char* item = nullptr) {
    lines_->Insert();
    CustomLineObject& l = lines_->Obj();
    if (item != nullptr) l.ItemCode->SetAsString(item);
    l.NetWeight->SetAsFloat(netWeight);
    l.CurrencyFOBPrice->SetAsFloat(fob);
    lines_->Post();
  }
  void SetStatus(int32_t status) {
    heads_->Edit();
    heads_->Obj().CustomReportStatus->SetAsInteger(status);
    heads_->Post();
  }
  int Count(TzvTable& table, int32_t headId) {
    TzvTableState state(table);
    state.Index(0).Range({Variant(headId)}, {Variant(headId)});
    int n = 0;
    for (table.First(); !table.Eof(); table.Next()) ++n;
    return n;
  }

  std::unique_ptr<_TTableCustomHead> heads_;
  std::unique_ptr<_TTableCustomLine> lines_;
};

TEST_F(PoCustomsTest, NewHeadsTakeTheirSeriesAndSettingsByKind) {
  db_->SetGeCtrlString(17153, "I4");
  db_->SetGeCtrlString(25926, "E1");
  db_->SetGeCtrlString(17155, "DE");
  db_->SetGeCtrlNumber(17154, 2);
  db_->SetGeCtrlNumber(25926, 2);
  db_->SetGeCtrlNumber(17156, 150);
  heads_->Insert();
  CustomHeadObject& h = heads_->Obj();
  const int32_t first = h.ReportFixedNumber->AsInteger();
  EXPECT_GT(first, 0);
  EXPECT_EQ(h.ReportNumber->AsString(), "I4");
  EXPECT_EQ(h.CurrencyCode->AsString(), "EUR");  // from the default country
  EXPECT_TRUE(h.UniteCustNumbers->AsBoolean());   // any non-zero value
  EXPECT_DOUBLE_EQ(h.InsurancePercent->AsFloat(), 1.5);
  heads_->Cancel();
  heads_->Insert();
  EXPECT_EQ(heads_->Obj().ReportFixedNumber->AsInteger(), first + 1);
  heads_->Cancel();

  _TTableExportHead exports(db_.get());
  exports.Open();
  exports.Insert();
  EXPECT_EQ(exports.Obj().ReportNumber->AsString(), "E1");
  EXPECT_FALSE(exports.Obj().UniteCustNumbers->AsBoolean());  // only 1 counts
  EXPECT_EQ(exports.Obj().ReportFixedNumber->AsInteger(), 1);  // its own series
  EXPECT_EQ(exports.Obj().CustomsClearanceType->StringTag, "Reitur 1");
  exports.Cancel();
}

TEST_F(PoCustomsTest, TotalsFollowInsertEditAndDeleteAndResetTheStatus) {
  NewHead();
  const int32_t fixedBefore = heads_->Obj().FixedLineSeqNumber->AsInteger();
  AddLine(2, 100);
  EXPECT_EQ(lines_->Obj().FixedLineSeqNumber->AsInteger(), fixedBefore);
  EXPECT_EQ(heads_->Obj().FixedLineSeqNumber->AsInteger(), fixedBefore + 1);
  AddLine(3, 200);
  AddLine(5, 300);
  CustomHeadObject& h = heads_->Obj();
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(h.WeightBrutto->AsFloat(), 10);
  EXPECT_DOUBLE_EQ(h.FobPrice->AsFloat(), 600);
  SetStatus(1);
  lines_->First();
  lines_->Next();
  lines_->Edit();
  lines_->Obj().NetWeight->SetAsFloat(4);
  lines_->Post();
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), 11);
  EXPECT_DOUBLE_EQ(h.WeightBrutto->AsFloat(), 11);
  EXPECT_EQ(h.CustomReportStatus->AsInteger(), 0);
  SetStatus(1);
  lines_->Last();
  lines_->Delete();
  EXPECT_DOUBLE_EQ(h.LineNettoWeight->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(h.LineFOBAmount->AsFloat(), 300);
  EXPECT_EQ(h.CustomReportStatus->AsInteger(), 0);
  heads_->Refresh();
  EXPECT_DOUBLE_EQ(heads_->Obj().WeightBrutto->AsFloat(), 6);
}

TEST_F(PoCustomsTest, ALineGetsItsRateCodeAndDutyFromTheTariff) {
  struct Case {
    const char* Euro;
    const char* Country;
    const char* Code;
    double Percent, QuantityDuty;
  };
  const Case cases[] = {
      {"", "DE", "A", 7.5, 0},     // without an EUR entry always A
      {"EUR1", "DE", "DE", 2.5, 11},  // the country's two-letter code is a rate of the tariff
      {"EUR1", "US", "A", 7.5, 0},  // US is no rate of the tariff
      {"EUR1", "XX", "A", 7.5, 0},  // no such country
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Euro) + "/" + c.Country);
    NewHead(c.Euro);
    lines_->Insert();
    CustomLineObject& l = lines_->Obj();
    l.CustItemCode->SetAsString(kTariff);
    l.CountryCode->SetAsString(c.Country);
    EXPECT_EQ(l.CustRateCode->AsString(), c.Code);
    EXPECT_DOUBLE_EQ(l.CustRatePercent->AsFloat(), c.Percent);
    EXPECT_DOUBLE_EQ(l.CustomTaxQuantityTax->AsFloat(), c.QuantityDuty);
    l.CustRateCode->SetAsString("Z");  // no rate record: no duty
    EXPECT_DOUBLE_EQ(l.CustRatePercent->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(l.CustomTaxQuantityTax->AsFloat(), 0);
    lines_->Cancel();
  }
}

TEST_F(PoCustomsTest, PackagingFeesFollowTheItemsCodeOrTheDefault) {
  struct Case {
    int32_t ItemCode, Default;
    double ItemWeight;
    int32_t Code;
    double Weight;
  };
  // Quantity 5 and net weight 2 (0.4 a unit); BV takes 10 % and BX 20 % of the net weight.
  const Case cases[] = {
      {0, 2, 0, 2, 0.2},    // no code of its own: the default, a percent of the net weight
      {1, 2, 0.3, 1, 1.5},  // a weight per unit
      {0, 0, 0, 0, 0},      // neither: code 0, weight untouched
  };
  NewHead();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ItemCode * 10 + c.Default);
    Item(("P" + std::to_string(c.ItemCode) + std::to_string(c.Default)).c_str(), [&](InItemObject& o) {
      o.NetWeight->SetAsFloat(0.4);
      o.CustomPPCode->SetAsInteger(c.ItemCode);
      o.CustomPPWeight->SetAsFloat(c.ItemWeight);
      o.CustomPLCode->SetAsInteger(c.ItemCode);
      o.CustomPLWeight->SetAsFloat(c.ItemWeight);
    });
    db_->SetGeCtrlNumber(17167, c.Default);
    db_->SetGeCtrlNumber(17168, c.Default);
    lines_->Insert();
    CustomLineObject& l = lines_->Obj();
    l.CustItemCode->SetAsString(kTariff);
    l.ItemCode->SetAsString("P" + std::to_string(c.ItemCode) + std::to_string(c.Default));
    l.UnitNumber->SetAsFloat(5);
    EXPECT_DOUBLE_EQ(l.NetWeight->AsFloat(), 2);
    lines_->RestItemCode();  // the fees as a new item brings them, now with the weight
    EXPECT_EQ(l.PPCode->AsInteger(), c.Code);
    EXPECT_EQ(l.PLCode->AsInteger(), c.Code);
    EXPECT_NEAR(l.PPWeight->AsFloat(), c.Weight, 1e-9);
    EXPECT_NEAR(l.PLWeight->AsFloat(), c.Code == 2 ? c.Weight * 2 : c.Weight, 1e-9);
    lines_->Cancel();
  }
}

TEST_F(PoCustomsTest, NetWeightIsTheQuantityInWholeUnitsAndAMissingItemReadsAsZero) {
  NewHead();
  lines_->Insert();
  CustomLineObject& l = lines_->Obj();
  l.CustItemCode->SetAsString(kTariff);
  l.ItemCode->SetAsString("1001");
  EXPECT_EQ(l.ItemDescription->AsString(), "Fartölvur");  // the tariff's text by default
  for (const auto& [quantity, weight] : std::vector<std::pair<double, double>>{{3, 1}, {5, 2}, {0, 0}}) {
    l.UnitNumber->SetAsFloat(quantity);
    EXPECT_DOUBLE_EQ(l.NetWeight->AsFloat(), weight) << quantity;
  }
  l.ItemCode->SetAsString("ENGIN");
  l.UnitNumber->SetAsFloat(7);
  EXPECT_DOUBLE_EQ(l.NetWeight->AsFloat(), 0);
  EXPECT_EQ(l.PPCode->AsInteger(), 0);
  lines_->Cancel();
}

TEST_F(PoCustomsTest, TheMiscListKeepsChangedAndRemovedEntriesAcrossPosts) {
  const int32_t id = NewHead("EUR1");
  heads_->AddMiscCode(1, "eur");  // the same code whatever its case
  heads_->AddMiscCode(5, "X1");
  EXPECT_EQ(heads_->MiscObj().size(), 2u);
  heads_->Edit();
  heads_->Post();
  heads_->FillMisc();  // what the records hold
  EXPECT_EQ(heads_->GetEuroString(), "EUR1");
  // A changed EUR text of a stored entry is written with the next post.
  heads_->Edit();
  heads_->SetEuroString("EUR2");
  heads_->Post();
  heads_->FillMisc();  // what the records hold
  EXPECT_EQ(heads_->GetEuroString(), "EUR2");
  // A removed entry stays removed.
  heads_->Edit();
  heads_->SetEuroString("");
  heads_->Post();
  heads_->FillMisc();  // what the records hold
  EXPECT_EQ(heads_->GetEuroString(), "");
  ASSERT_EQ(heads_->MiscObj().size(), 1u);
  _TTableCustomHeadMisc misc(db_.get());
  misc.Open();
  EXPECT_EQ(Count(misc, id), 1);
}

// Two users saving one declaration's misc list at once, each from the list read with the head, of
// an import and of an export declaration (one code for both): one entry per type and code stays,
// a change to an entry the other removed is refused in words, and the EUR text stored is one of
// the two set.
TEST_F(PoCustomsTest, TwoUsersSavingOneHeadsMiscListKeepOneEntryPerCode) {
  using THead = std::unique_ptr<TzvCustomsHeadBase>;
  struct Kind {
    const char* Name;
    std::function<THead(TzvDatabase*)> Make;
  };
  const Kind kinds[] = {{"import", [](TzvDatabase* db) -> THead { return std::make_unique<_TTableCustomHead>(db); }},
                        {"export", [](TzvDatabase* db) -> THead { return std::make_unique<_TTableExportHead>(db); }}};
  struct Case {
    const char* Name;
    const char* Before;  // the EUR text the head starts with, "" none
    std::function<void(TzvCustomsHeadBase&, int station)> Change;
    std::function<bool(int first, int second, const TzvCustomsHeadBase&)> Holds;
  };
  auto euroEntries = [](const TzvCustomsHeadBase& h) {
    return std::count_if(h.MiscObj().begin(), h.MiscObj().end(),
                         [](const TzvCustomsMiscEntry& e) { return e.TypeOfId == 1 && e.Code == "EUR"; });
  };
  const std::vector<Case> cases = {
      {"both set the EUR text", "",
       [](TzvCustomsHeadBase& h, int station) { h.SetEuroString(station == 0 ? "EUR-A" : "EUR-B"); },
       [&](int first, int second, const TzvCustomsHeadBase& h) {
         return first == 0 && second == 0 && euroEntries(h) == 1;
       }},
      {"one removes the text, the other changes it", "EUR1",
       [](TzvCustomsHeadBase& h, int station) { h.SetEuroString(station == 0 ? "" : "EUR2"); },
       [&](int first, int second, const TzvCustomsHeadBase& h) {
         // The change first and then the removal, or the removal first and the change refused.
         return first == 0 && (second == 0 || second == 1) && euroEntries(h) == 0;
       }},
      {"both add one misc code", "",
       [](TzvCustomsHeadBase& h, int) { h.AddMiscCode(5, "X1"); },
       [](int first, int second, const TzvCustomsHeadBase& h) {
         return first == 0 && second == 0 && h.MiscObj().size() == 1;
       }},
  };
  for (const Kind& k : kinds)
    for (const Case& c : cases) {
      const std::string name = std::string(k.Name) + ": " + c.Name;
      int32_t headId = 0;
      auto open = [&](TzvDatabase* db) {
        THead h = k.Make(db);
        h->Open();
        h->SetIndexNumber(0);
        return h;
      };
      const TTwoUserRounds rounds = RunTwoUserRounds(
          dir_ / "misc" / k.Name / c.Name, TwoUserRounds(),
          {.Prepare =
               [&](int) {
                 THead h = open(db_.get());
                 h->Insert();
                 if (*c.Before != 0) h->SetEuroString(c.Before);
                 h->Post();
                 headId = h->FieldByNameZv("RecordId")->AsInteger();
               },
           .Station =
               [&](int round, int station, const std::function<void()>& together) {
                 auto db = Connect(station == 0 ? "anna" : "bjorn");
                 try {
                   THead heads = open(db.get());
                   if (!heads->Findkey({Variant(headId)})) return 3;
                   heads->Edit();
                   c.Change(*heads, station);
                   together();
                   heads->Post();
                   return 0;
                 } catch (const std::exception& e) {
                   return StationRefusal(*db, e, "Skjalinu hefur verið breytt af öðrum notanda.", station, round, name);
                 }
               },
           .Check =
               [&](int, int first, int second) -> std::string {
                 THead h = open(db_.get());
                 if (!h->Findkey({Variant(headId)})) return "the head is gone";
                 if (c.Holds(first, second, *h)) return "";
                 return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                        std::to_string(h->MiscObj().size()) + " entries stored";
               }});
      EXPECT_EQ(rounds.Held, rounds.Rounds) << name << ": " << ::testing::PrintToString(rounds.Failures);
    }
}

// A line's post writes the head, its totals and its misc list first: when the line's own write
// then fails, none of it stays.
TEST_F(PoCustomsTest, AFailedLinePostLeavesTheHeadItsTotalsAndMiscAsTheyWere) {
  const int32_t id = NewHead("EUR1");
  AddLine(2, 100);
  const int32_t taken = lines_->Obj().SequenceNumber->AsInteger();
  heads_->AddMiscCode(5, "X1");
  lines_->Insert();
  lines_->Obj().NetWeight->SetAsFloat(3);
  lines_->Obj().CurrencyFOBPrice->SetAsFloat(200);
  lines_->Obj().SequenceNumber->SetAsInteger(taken);  // the declaration has that line already
  EXPECT_ANY_THROW(lines_->Post());
  lines_->Cancel();
  EXPECT_EQ(Count(*lines_, id), 1);
  _TTableCustomHead stored(db_.get());
  stored.Open();
  stored.SetIndexNumber(0);
  ASSERT_TRUE(stored.Findkey({Variant(id)}));
  EXPECT_DOUBLE_EQ(stored.Obj().FobPrice->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(stored.Obj().LineNettoWeight->AsFloat(), 2);
  _TTableCustomHeadMisc misc(db_.get());
  misc.Open();
  EXPECT_EQ(Count(misc, id), 1);  // the EUR entry only
  EXPECT_DOUBLE_EQ(heads_->Obj().FobPrice->AsFloat(), 100);
}

// A line's post writes the head with its misc list first. When the line's own write then fails,
// the list's changes are rolled back with it but kept in the list, and the head's next save
// writes them (once).
TEST_F(PoCustomsTest, MiscChangesOfAFailedLinePostAreWrittenByTheHeadsNextSave) {
  enum class Change { Add, Rewrite, Remove };
  struct Case {
    Change What;
    int Records;       // the head's misc records after the next save
    const char* Euro;  // the EUR text they hold
  };
  const Case cases[] = {{Change::Add, 2, "EUR1"}, {Change::Rewrite, 1, "EUR2"}, {Change::Remove, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.What));
    const int32_t id = NewHead("EUR1");
    AddLine(2, 100);
    const int32_t taken = lines_->Obj().SequenceNumber->AsInteger();
    if (c.What == Change::Add) heads_->AddMiscCode(5, "X1");
    if (c.What == Change::Rewrite) heads_->SetEuroString("EUR2");
    if (c.What == Change::Remove) heads_->SetEuroString("");
    lines_->Insert();
    lines_->Obj().CurrencyFOBPrice->SetAsFloat(200);
    lines_->Obj().SequenceNumber->SetAsInteger(taken);  // the declaration has that line already
    EXPECT_ANY_THROW(lines_->Post());
    lines_->Cancel();
    _TTableCustomHeadMisc misc(db_.get());
    misc.Open();
    EXPECT_EQ(Count(misc, id), 1);  // the rollback left the EUR entry alone
    heads_->Edit();
    heads_->Post();
    EXPECT_EQ(Count(misc, id), c.Records);
    _TTableCustomHead stored(db_.get());
    stored.Open();
    stored.SetIndexNumber(0);
    ASSERT_TRUE(stored.Findkey({Variant(id)}));
    EXPECT_EQ(stored.GetEuroString(), c.Euro);
    EXPECT_DOUBLE_EQ(stored.Obj().FobPrice->AsFloat(), 100);
    heads_->Edit();
    heads_->Post();
    EXPECT_EQ(Count(misc, id), c.Records);
  }
}

TEST_F(PoCustomsTest, DeletingAHeadRefusedInStatusTwoOrThreeElseTakesEverything) {
  const int32_t id = NewHead("EUR1");
  AddLine(2);
  const int32_t sequence = lines_->Obj().SequenceNumber->AsInteger();
  _TTableCustomLineMisc lineMisc(db_.get());
  lineMisc.Open();
  lineMisc.Insert();
  lineMisc.Obj().HeadId->SetAsInteger(id);
  lineMisc.Obj().SequenceNumber->SetAsInteger(sequence);
  lineMisc.Obj().Code->SetAsString("M1");
  lineMisc.Post();
  _TTableCustomLineConnection connections(db_.get());
  connections.Open();
  connections.Insert();
  connections.Obj().HeadId->SetAsInteger(id);
  connections.Obj().SequenceNumber->SetAsInteger(sequence);
  connections.Obj().ConnectionType->SetAsInteger(_cbCustomsInvoice);
  connections.Obj().ExtraInfo->SetAsString("F-100");
  connections.Post();
  {
    TzvTableState state(*lines_);
    state.FieldActive(*lines_->FieldByNameZv("Code_"), true);
    lines_->Refresh();
    EXPECT_EQ(lines_->FieldByNameZv("Code_")->AsString(), "M1");
  }

  for (int32_t status : {_cbPOCustomReportEDISent, _cbPOCustomReportEDIFinished}) {
    SetStatus(status);
    std::string refusal;
    EXPECT_FALSE(heads_->CanDelete(refusal));
    EXPECT_EQ(refusal, "Ekki er hægt að fella tollskýrslu með stöðu SMT send eða SMT lokið.");
    EXPECT_THROW(heads_->Delete(), Exception);
  }
  SetStatus(1);
  heads_->Delete();
  _TTableCustomHeadMisc headMisc(db_.get());
  headMisc.Open();
  EXPECT_EQ(Count(headMisc, id), 0);
  EXPECT_EQ(Count(lineMisc, id), 0);
  EXPECT_EQ(Count(connections, id), 0);
  EXPECT_EQ(Count(*lines_, id), 0);
}

TEST_F(PoCustomsTest, ConnectionsAreUpperCasedAndChecked) {
  struct Case {
    int32_t Type;
    const char* Info;
    bool Passes;
    const char* Stored;
  };
  const Case cases[] = {
      {_cbCustomsInvoice, "f-200", true, "F-200"},
      {_cbCustomsInvoice, " ", false, ""},
      {_cbCustomsContainer, "abc1234", false, ""},  // not 11 characters
      {_cbCustomsContainer, "CSQU3054383", true, "CSQU3054383"},
      // 200 Icelandic letters are within the 255 characters the info keeps, whatever their bytes.
      {_cbCustomsInvoice, nullptr, true, nullptr},
  };
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "þ";
  std::string upper;
  for (int i = 0; i < 200; ++i) upper += "Þ";
  _TTableCustomLineConnection connections(db_.get());
  connections.Open();
  for (const Case& c : cases) {
    const std::string info = c.Info ? c.Info : letters;
    SCOPED_TRACE(info);
    const std::string message = PostNew(connections, [&](CustomLineConnectionObject& o) {
      o.HeadId->SetAsInteger(1);
      o.SequenceNumber->SetAsInteger(1);
      o.ConnectionType->SetAsInteger(c.Type);
      o.ExtraInfo->SetAsString(info);
    });
    EXPECT_EQ(message.empty(), c.Passes) << message;
    if (c.Passes) {
      EXPECT_EQ(connections.Obj().ExtraInfo->AsString(), c.Stored ? c.Stored : upper);
    }
  }
}

TEST_F(PoCustomsTest, AnExportHeadSumsItsQuantitiesAndItsLineDeleteTakesItsConnections) {
  _TTableExportHead heads(db_.get());
  _TTableExportLine lines(db_.get());
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  heads.Post();
  const int32_t id = heads.Obj().RecordId->AsInteger();
  heads.First();  // scrolls to the head
  EXPECT_DOUBLE_EQ(heads.FieldByNameZv("SumQuantity")->AsFloat(), 0);
  for (double quantity : {1.5, 2.0}) {
    lines.Insert();
    lines.Obj().UnitNumber->SetAsFloat(quantity);
    lines.Post();
  }
  heads.First();  // scrolls to the head
  EXPECT_DOUBLE_EQ(heads.FieldByNameZv("SumQuantity")->AsFloat(), 3.5);
  // An empty customs procedure is sought like any other code.
  lines.Edit();
  EXPECT_THROW(lines.Validate(nullptr), EzvDatabaseError);
  lines.Cancel();

  _TTableExportLineConnection connections(db_.get());
  connections.Open();
  connections.Insert();
  connections.Obj().HeadId->SetAsInteger(id);
  connections.Obj().SequenceNumber->SetAsInteger(lines.Obj().SequenceNumber->AsInteger());
  connections.Obj().ConnectionType->SetAsInteger(_cbCustomsContainer);
  connections.Obj().ExtraInfo->SetAsString("CSQU3054383");
  connections.Post();
  EXPECT_EQ(Count(connections, id), 1);
  lines.Delete();
  EXPECT_EQ(Count(connections, id), 0);
}

TEST_F(PoCustomsTest, RepliesShowErrorTextsAndKeepOnlyTheirLineCounts) {
  Write<_TTableEDIVillukodar>([](EDIVillukodarObject& o) {
    o.Code->SetAsString("E12");
    o.Description->SetAsString("Rangt tollskrárnúmer");
  });
  _TTableCUSERRHead errors(db_.get());
  _TTableCUSERRLine errorLines(db_.get());
  errors.Open();
  errorLines.Open();
  errors.ActiveDetail(&errorLines);
  errors.Insert();
  errors.Obj().ReportFixedNumber->SetAsInteger(7);
  errors.Post();
  for (const auto& [code, text] : std::vector<std::pair<std::string, std::string>>{{"E12", "Rangt tollskrárnúmer"}, {"E99", ""}}) {
    errorLines.Insert();
    errorLines.Obj().SequenceNumber->SetAsInteger(code == "E12" ? 1 : 2);
    errorLines.Obj().ErrorCode->SetAsString(code);
    errorLines.Post();
    errorLines.Refresh();
    EXPECT_EQ(errorLines.FieldByNameZv("ERRORDESC_")->AsString(), text) << code;
  }

  // Lines entered without a number of their own are numbered one after the other (before, the
  // second was refused as a duplicate key).
  std::vector<int32_t> numbers;
  for (int i = 0; i < 2; ++i) {
    errorLines.Insert();
    errorLines.Obj().ErrorCode->SetAsString("E12");
    errorLines.Post();
    numbers.push_back(errorLines.Obj().SequenceNumber->AsInteger());
  }
  EXPECT_GT(numbers[0], 2);
  EXPECT_GT(numbers[1], numbers[0]);
  EXPECT_EQ(errors.Obj().LineCounter->AsInteger(), 4);

  _TTableCustarHead charges(db_.get());
  _TTableCustarLine chargeLines(db_.get());
  charges.Open();
  chargeLines.Open();
  charges.ActiveDetail(&chargeLines);
  charges.Insert();
  charges.Obj().TotalCustomAmount->SetAsFloat(1234);
  charges.Post();
  for (double amount : {100.0, 200.0}) {
    chargeLines.Insert();
    chargeLines.Obj().TAX7Amount->SetAsFloat(amount);
    chargeLines.Post();
  }
  EXPECT_EQ(charges.Obj().LineCounter->AsInteger(), 2);
  chargeLines.Delete();
  EXPECT_EQ(charges.Obj().LineCounter->AsInteger(), 1);
  EXPECT_DOUBLE_EQ(charges.Obj().TotalCustomAmount->AsFloat(), 1234);
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// Two users adding a line each to one declaration from screens opened before either stored: each
// line gets a fixed number of its own and the head's weight counts both.
TEST_F(PoCustomsTest, LinesAddedFromTwoScreensGetTheirOwnNumbersAndBothCount) {
  const int32_t headId = NewHead();
  AddLine(1, 10);
  auto other = Connect("bjorn");
  _TTableCustomHead heads2(other.get());
  _TTableCustomLine lines2(other.get());
  heads2.Open();
  lines2.Open();
  heads2.ActiveDetail(&lines2);
  heads2.SetIndexNumber(0);
  ASSERT_TRUE(heads2.Findkey({Variant(headId)}));
  lines_->Insert();
  lines_->Obj().NetWeight->SetAsFloat(2);
  lines2.Insert();
  lines2.Obj().NetWeight->SetAsFloat(3);
  lines_->Post();
  lines2.Post();
  _TTableCustomHead h(db_.get());
  h.Open();
  h.SetIndexNumber(0);
  ASSERT_TRUE(h.Findkey({Variant(headId)}));
  EXPECT_DOUBLE_EQ(h.Obj().LineNettoWeight->AsFloat(), 6);
  _TTableCustomLine l(db_.get());
  l.Open();
  l.IsStandalone = true;
  l.SetRange({Variant(headId)}, {Variant(headId)});
  std::set<int32_t> fixed;
  for (l.First(); !l.Eof(); l.Next()) fixed.insert(l.Obj().FixedLineSeqNumber->AsInteger());
  EXPECT_EQ(fixed.size(), 3u);
  EXPECT_EQ(h.Obj().FixedLineSeqNumber->AsInteger(), *fixed.rbegin() + 1);
}

}  // namespace
}  // namespace zv::testing
