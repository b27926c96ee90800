// A ledger fixture for property fees: the year's initial assessment 2025001, departments 10 and
// 20, fee types FS and LO of group type 37 on accounts 3000 and 3100 (SO has none), the payers'
// posting group FAST on account 1500, the interim account 7000, and a controller with its
// message boxes recorded. Lists are given without their header lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/message_boxes.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/ge_groups.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_property_fee_lists.h"
#include "tables/gl/gl_property_fee_tables.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {

// Prepares a ledger in which property-fee code can run from import lists to stored instalments and
// journal heads, and gives tests short ways to add rows and read results back. A test fills a
// FeeLists, with any list it leaves out staying empty, and passes it to Load, which puts the
// header lines in front and hands everything to a new controller. The Add helpers write records
// straight to the tables, while Allocations and JournalHead read back what is stored. Message
// boxes from the load and from later steps are kept in separate lists.
struct FeeLists {
  TCsvLines g = {}, gbr = {}, d = {}, f = {};
};

class PropertyFeeTest : public GlJournalTest {
protected:
  void SetUp() override {
    // The base goes first because every row below is posted through its db_. A failed ASSERT ends
    // SetUp at once, leaving the later rows and the message hook unset.
    GlJournalTest::SetUp();
    for (const char* number : {"3000", "3100", "1500"})
      ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                  o.Number->SetAsString(number), o.Name->SetAsString(std::string("Lykill ") + number);
                }),
                "");
    AddAssessment("2025001");
    for (const char* dim : {"10", "20"})
      ASSERT_EQ(PostRow<_TTableGEDim1>(*db_, [&](GEDim1Object& o) { o.Number->SetAsString(dim), o.Name->SetAsString("Deild"); }), "");
    // The group's Dim1 carries the department and Dim2 the ledger account, so FS leads to 10 and
    // 3000, LO to 10 and 3100.
    for (auto [code, account] : {std::pair{"FS", "3000"}, std::pair{"LO", "3100"}})
      ASSERT_EQ(PostRow<_TTableGeGroups>(*db_, [&](GeGroupsObject& o) {
                  o.GroupType->SetAsInteger(37);
                  o.Group->SetAsString(code);
                  o.Description->SetAsString(code);
                  o.Dim1->SetAsString("10");
                  o.Dim2->SetAsString(account);
                }),
                "");
    ASSERT_EQ(PostRow<_TTableARLedgerCodes>(*db_, [](ARLedgerCodesObject& o) {
                o.CustLedgerCode->SetAsString("FAST");
                o.Description->SetAsString("Fasteignagjöld");
                o.LedgerAccount->SetAsString("1500");
                // Department 20 here against 10 on the fee types lets a test see which of the two
                // rows a department was taken from.
                o.LedgerDim1->SetAsString("20");
              }),
              "");
    db_->SetGeCtrlString(16404, "10");
    db_->SetGeCtrlString(16405, "7000");
    db_->SetGeCtrlString(16406, "FAST");
    IsRunInControlCenterService = true;
    // The hook is global and captures this fixture, so TearDown must clear it; left set, a later
    // message box would write into a destroyed object.
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
  }
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    // The controller was built on *db_, so it is released before the base tears down.
    c_.reset();
    GlJournalTest::TearDown();
  }
  // A new controller with the lists parsed.
  TFastegjController& Load(FeeLists lists) {
    lists.g.insert(lists.g.begin(), "g_bcode;g_fnr;g_enr;g_kt;g_tgcode;g_ihg;g_afs;g_teg;G_tas");
    lists.f.insert(lists.f.begin(), "f_bcode;f_fnr;f_heiti;f_gh;f_hnr;f_heinum;f_alteg;f_epilog;f_skfl");
    lists.gbr.insert(lists.gbr.begin(),
                     "gbr_bcode;gbr_fnr;gbr_enr;gbr_kt;gbr_skt;gbr_inout;gbr_eignahlf;gbr_kdagur;gbr_fdagur");
    lists.d.insert(lists.d.begin(), "d_bcode;d_fnr;d_enr;d_kt;d_totgjold;d_gregla;d_fjgjd;d_nrgj;d_gd;d_ed;d_gr");
    const TCsvLines types = {"gjoldteg_gtcode;gjoldteg_texti;gjoldteg_bcode", "FS;Fasteignaskattur;2025001",
                             "LO;Lóðarleiga;2025001", "SO;Sorphirða;2025001"};
    c_ = std::make_unique<TFastegjController>(*db_);
    c_->ProcessAll5CsvStringLists(types, lists.gbr, lists.g, lists.f, lists.d);
    // Takes every box recorded up to here, so boxes_ then holds only what follows the load. The
    // clear is needed because a moved-from vector has no guaranteed content.
    loadBoxes_ = std::move(boxes_);
    boxes_.clear();
    return *c_;
  }
  // An assessment record of that number, with due-date slots (date, amount, journal booked).
  struct Slot {
    uint32_t Due;
    double Amount;
    bool Booked;
  };
  void AddAssessment(const std::string& number, const std::vector<Slot>& slots = {}) {
    _TTableGLFastAL t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Description->SetAsString(number);
    t.Post();
    // Works only after the Post, since SetSlots looks the record up by its number.
    SetSlots(number, slots);
  }
  void SetSlots(const std::string& number, const std::vector<Slot>& slots) {
    _TTableGLFastAL t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(number)}));
    t.Edit();
    // Field numbers start at 1: two slots give a count of 2 and fill Alloc1 and Alloc2. A later
    // call with one slot lowers the count to 1 but leaves the Alloc2 fields as they were.
    t.Obj().DueDateCount->SetAsInteger(static_cast<int32_t>(slots.size()));
    for (size_t i = 0; i < slots.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      t.FieldByNameZv("Alloc" + n + "DueDate")->SetAsDate(slots[i].Due);
      t.FieldByNameZv("Alloc" + n + "Amount")->SetAsFloat(slots[i].Amount);
      t.FieldByNameZv("Alloc" + n + "JrnlReady")->SetAsBoolean(slots[i].Booked);
    }
    t.Post();
  }
  void AddCustomer(const std::string& number, const std::string& name) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Post();
  }
  void AddRegisterRow(const std::string& number, const std::string& name) {
    // Uses the database's shared table, so unlike the other helpers it opens none of its own.
    TzvTable& t = db_->SharedTable(IDTABLENATION);
    t.Insert();
    t.FieldByNameZv("PersIdNumber")->SetAsString(number);
    t.FieldByNameZv("Name")->SetAsString(name);
    t.FieldByNameZv("Address")->SetAsString("Laugavegi 1");
    t.FieldByNameZv("Zipcode")->SetAsString("101");
    t.Post();
  }
  // A stored instalment; answers its record id.
  int32_t AddAllocation(const std::string& asset, const std::string& payer, uint32_t due, double amount,
                        bool prepaid = false, const std::string& number = "2025001") {
    _TTableGLFastGD t(db_.get());
    t.Open();
    t.Insert();
    GLFastGDObject& o = t.Obj();
    o.Number->SetAsString(number);
    o.AssetId->SetAsString(asset);
    o.OwnerNumber->SetAsString("E1");
    o.CustomerNumber->SetAsString(payer);
    o.DueDate->SetAsDate(due);
    o.Amount->SetAsFloat(amount);
    // Amount and SumAmount start out equal, and the owner is E1 for every row, whoever the payer
    // is.
    o.SumAmount->SetAsFloat(amount);
    o.Text->SetAsString(asset + " fasteignagjöld");
    o.Prepaid->SetAsBoolean(prepaid);
    t.Post();
    return o.RecordId->AsInteger();
  }
  struct Stored {
    std::string Asset, Payer;
    uint32_t Due;
    double Amount;
    bool Prepaid;
    // Compares all five members, Amount exactly and without tolerance, so whole lists can be
    // checked at once.
    bool operator==(const Stored&) const = default;
  };
  std::vector<Stored> Allocations() {
    _TTableGLFastGD t(db_.get());
    t.Open();
    // Rows come in the order of index 1, not of insertion, and expected lists must follow it.
    // Instalments of all assessments are included, and Stored does not tell their numbers apart.
    t.SetIndexNumber(1);
    std::vector<Stored> out;
    for (t.First(); !t.Eof(); t.Next())
      out.push_back({t.Obj().AssetId->AsString(), t.Obj().CustomerNumber->AsString(), t.Obj().DueDate->AsDate(),
                     t.Obj().Amount->AsFloat(), t.Obj().Prepaid->AsBoolean()});
    return out;
  }
  // The record id of the newest journal head with that description; 0 when there is none.
  int32_t JournalHead(const std::string& description) {
    _TTableGLJournalHead heads(db_.get());
    heads.Open();
    int32_t id = 0;
    // There is no early exit, so the last match wins: if heads 4 and 7 share the description and
    // are read in that order, the answer is 7.
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.Obj().Description->AsString() == description) id = heads.Obj().RecordId->AsInteger();
    return id;
  }

  std::vector<std::string> boxes_;
  // The integrity warnings of the last Load.
  std::vector<std::string> loadBoxes_;
  std::unique_ptr<TFastegjController> c_;
};

}  // namespace zv::testing
