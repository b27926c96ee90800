// The ledger-account rows of payment codes: their rules, the code's text copied when a row is made,
// and the general code's delete taking its rows with it.
#include "tables/pr/pr_payment_code_accounts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/support/two_stations.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class PaymentCodeAccounts : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
    TzvTable& accounts = db_->SharedTable(IDTABLEGLCHARTOFACCOUNTS);
    for (const char* number : {"5010", "2910"}) {
      accounts.Insert();
      accounts.FieldByNameZv("Number")->SetAsString(number);
      accounts.Post();
    }
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString("101");
    e.Obj().Name->SetAsString("Starfsmaður 101");
    e.Post();
    e.Insert();
    e.Obj().Number->SetAsString("102");
    e.Obj().Name->SetAsString("Starfsmaður 102");
    e.Post();
    general_ = AddCode<_TTablePrGeneralPaymentCode>("300");
    penLab_ = AddCode<_TTablePrPenLabPaymentCode>("300");
  }
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    GeTableTest::TearDown();
  }

  template <class T>
  int32_t AddCode(const char* code) {
    T t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Description->SetAsString("Dagvinna");
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }

  // A row of the code by employee, group and department as given; the validation's message, ''
  // when stored.
  std::string Row(int32_t type, int32_t codeId, const char* debet, const char* employee, const char* group = "",
                  bool byMode = false, int32_t mode = 0) {
    _TTablePrPaymentCodeAccount t(db_.get());
    t.Open();
    return PostNew(t, [&](PrPaymentCodeAccountObject& o) {
      o.TypeOfPaymentCode->SetAsInteger(type);
      o.PaymentCodeId->SetAsInteger(codeId);
      o.DebetAccount->SetAsString(debet);
      o.EmployeeNumber->SetAsString(employee);
      o.GLAccountGroup->SetAsString(group);
      o.UsePaymentMode->SetAsBoolean(byMode);
      o.PaymentMode->SetAsInteger(mode);
    });
  }

  int32_t general_ = 0, penLab_ = 0;
  std::vector<std::string> boxes_;
};

TEST(PrPaymentCodeAccountLayout, FieldsAndKeys) {
  EXPECT_EQ(kPrPaymentCodeAccountLayout.Fields.size(), 17u);
  ASSERT_EQ(kPrPaymentCodeAccountLayout.Keys.size(), 5u);
  // The employee register's delete takes an employee's rows by index 2, which leads with him.
  EXPECT_EQ(kPrPaymentCodeAccountLayout.Keys[kPrAccountByEmployee].Segments()[0].Field, std::string("EmployeeNumber"));
}

// Each rule in its turn; a row that breaks none is stored.
TEST_F(PaymentCodeAccounts, RulesOfARow) {
  struct Case {
    const char* Debet;
    const char* Employee;
    const char* Group;
    bool ByMode;
    const char* Message;  // "" is stored
  };
  const Case cases[] = {
      {"", "101", "", false, "Nauðsynlegt er að fylla út í bókhaldslykil."},
      {"5010", "", "", false,
       "Nauðsynlegt er að fylla út í annað af sviðunum númer starfsmanns eða bókhaldsflokkur starfsmanns."},
      {"5010", "", "", true, ""},  // a payout-method row names no one
      {"9999", "101", "", false, "Bókhaldslykill 9999 finnst ekki."},
      {"5010", "777", "", false, "Starfsmaður 777 finnst ekki"},
      {"5010", "", "A", false, ""},
  };
  for (const Case& c : cases) {
    const std::string message = Row(kPrGeneralPaymentCode, general_, c.Debet, c.Employee, c.Group, c.ByMode, 1);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Debet << "/" << c.Employee;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Debet << "/" << c.Employee << ": " << message;
  }
}

// The table made without its two account switches names no field for a row with no account.
TEST_F(PaymentCodeAccounts, ARowWithNoAccountNamesNoFieldUnlessTheScreenSaysWhichItCarries) {
  struct Case {
    bool Debet, Credit;
    const char* Field;
    const char* Message;
  };
  const Case cases[] = {
      {false, false, "", "Nauðsynlegt er að fylla út í bókhaldslykil."},
      {true, false, "DebetAccount", "Nauðsynlegt er að fylla út í bókhaldslykil."},
      {false, true, "CreditAccount", "Nauðsynlegt er að fylla út í bókhaldslykil."},
      {true, true, "DebetAccount", "Nauðsynlegt er að fylla út í annan hvorn bókhaldslykilinn."},
  };
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  for (const Case& c : cases) {
    _TTablePrPaymentCodeAccount t(db_.get());
    t.IsDebetAccount = c.Debet;
    t.IsCreditAccount = c.Credit;
    t.Open();
    std::string shown, field = "?";
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* f) {
      shown = text;
      field = f != nullptr ? f->FieldName() : "";
    };
    t.Insert();
    t.Obj().EmployeeNumber->SetAsString("101");
    try {
      t.Validate(nullptr);
    } catch (...) {
    }
    EXPECT_TRUE(Contains(shown, c.Message)) << shown;
    EXPECT_EQ(field, c.Field) << c.Debet << c.Credit;
    t.Cancel();
  }
  db_->OnShowValidateErrorEvent = nullptr;
}

// One row per code and key value: the same code number of another code table is another code, and
// a row kept by its edit does not clash with itself.
TEST_F(PaymentCodeAccounts, OneRowPerCodeAndKey) {
  EXPECT_EQ(Row(kPrGeneralPaymentCode, general_, "5010", "101", "A"), "");
  EXPECT_TRUE(Contains(Row(kPrGeneralPaymentCode, general_, "2910", "101"),
                       "Til er önnur færsla fyrir launalið 300 og starfsmann 101."));
  EXPECT_TRUE(Contains(Row(kPrGeneralPaymentCode, general_, "2910", "", "A"),
                       "Til er önnur færsla fyrir launalið 300 og flokk A."));
  EXPECT_EQ(Row(kPrPenLabPaymentCode, penLab_, "2910", "101", "A"), "");
  EXPECT_EQ(Row(kPrGeneralPaymentCode, general_, "5010", "", "", true, 1), "");
  EXPECT_EQ(Row(kPrGeneralPaymentCode, general_, "5010", "", "", true, 2), "");
  EXPECT_TRUE(Contains(Row(kPrGeneralPaymentCode, general_, "5010", "", "", true, 1),
                       "Til er önnur færsla fyrir launalið 300 og Útborgunarmáta"));

  _TTablePrPaymentCodeAccount t(db_.get());
  t.Open();
  t.SetIndexNumber(kPrAccountByEmployee);
  ASSERT_TRUE(t.Findkey({Variant("101"), Variant(int32_t{kPrGeneralPaymentCode}), Variant(general_)}));
  t.Edit();
  t.Obj().DebetAccount->SetAsString("2910");
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
  EXPECT_EQ(t.Obj().PaymentCode->AsString(), "300");
}

// Two stations save the same employee's row of one code at once, both past the validation: one
// row is stored, and the other station is refused with the validation's message. So too when each
// saves inside a wider transaction of its own that commits a while after the row's post.
TEST_F(PaymentCodeAccounts, TwoStationsSavingTheSameRowStoreItOnce) {
  struct Case {
    const char* Employee;
    bool InCallersTransaction;
  } cases[] = {{"101", false}, {"102", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Employee);
    const std::filesystem::path meet = dir_ / c.Employee;
    std::filesystem::create_directories(meet);
    const std::string refusal = std::string("Til er önnur færsla fyrir launalið 300 og starfsmann ") + c.Employee + ".";
    const auto [first, second] = testing_company::RunTwoStations(meet, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      _TTablePrPaymentCodeAccount t(db.get());
      t.Open();
      t.Insert();
      PrPaymentCodeAccountObject& o = t.Obj();
      o.TypeOfPaymentCode->SetAsInteger(kPrGeneralPaymentCode);
      o.PaymentCodeId->SetAsInteger(general_);
      o.DebetAccount->SetAsString(station == 0 ? "5010" : "2910");
      o.EmployeeNumber->SetAsString(c.Employee);
      t.Validate(nullptr);
      together();
      if (c.InCallersTransaction) db->StartTransaction();
      try {
        t.Post();
        if (c.InCallersTransaction) {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          db->Commit();
        }
        return 0;
      } catch (const std::exception& e) {
        if (db->TransactionActive()) db->Rollback();
        return Contains(e.what(), refusal) ? 1 : 2;
      }
    });
    EXPECT_EQ(first + second, 1) << first << " " << second;
    _TTablePrPaymentCodeAccount t(db_.get());
    t.Open();
    t.SetIndexNumber(kPrAccountByEmployee);
    t.SetRange({Variant(c.Employee)}, {Variant(c.Employee)});
    int rows = 0;
    for (t.First(); !t.Eof(); t.Next()) ++rows;
    EXPECT_EQ(rows, 1);
  }
}

// The code's text is copied when a row is made, from the table of its kind; a kind without a
// table leaves it empty.
TEST_F(PaymentCodeAccounts, ARowTakesItsCodeWhenMade) {
  const int32_t other = AddCode<_TTablePrOtherPaymentCode>("914");
  struct Case {
    int32_t Type;
    int32_t CodeId;
    const char* Code;
  };
  const Case cases[] = {{kPrGeneralPaymentCode, general_, "300"},
                        {kPrSystemPaymentCode, other, "914"},
                        {kPrPerkDeduction, general_, ""},
                        {kPrGeneralPaymentCode, 9999, ""}};
  _TTablePrPaymentCodeAccount t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().TypeOfPaymentCode->SetAsInteger(c.Type);
    t.Obj().PaymentCodeId->SetAsInteger(c.CodeId);
    t.Obj().DebetAccount->SetAsString("5010");
    t.Obj().GLAccountGroup->SetAsString("B");
    t.Post();
    EXPECT_EQ(t.Obj().PaymentCode->AsString(), c.Code) << c.Type;
  }
  EXPECT_TRUE(PrPaymentCodeAccountExists(*db_, kPrSystemPaymentCode, other));
  EXPECT_FALSE(PrPaymentCodeAccountExists(*db_, kPrPenLabPaymentCode, other));
}

// A general code goes with its own account rows only: a pension code's rows of the same record id
// stay.
TEST_F(PaymentCodeAccounts, AGeneralCodesDeleteTakesItsRows) {
  ASSERT_EQ(general_, penLab_);  // the two tables' first rows share the record id
  EXPECT_EQ(Row(kPrGeneralPaymentCode, general_, "5010", "101"), "");
  EXPECT_EQ(Row(kPrGeneralPaymentCode, general_, "5010", "", "A"), "");
  EXPECT_EQ(Row(kPrPenLabPaymentCode, penLab_, "5010", "101"), "");
  _TTablePrGeneralPaymentCode codes(db_.get());
  codes.Open();
  ASSERT_TRUE(codes.Findkey({Variant(general_)}));
  codes.Delete();
  EXPECT_FALSE(PrGeneralPaymentCodeExists(*db_, "300", false));
  EXPECT_FALSE(PrPaymentCodeAccountExists(*db_, kPrGeneralPaymentCode, general_));
  EXPECT_TRUE(PrPaymentCodeAccountExists(*db_, kPrPenLabPaymentCode, penLab_));
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace zv::testing
