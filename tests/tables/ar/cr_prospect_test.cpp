// CRM prospects and their contacts: the record as other registers read it, new prospects'
// defaults, the number shared with customers, the person row every posted prospect writes, the
// identity number typed as the prospect's number, the delete's cascade and the payment secrets.
#include "tables/ar/cr_prospect.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_person.h"
#include "engine/json_record_writer.h"
#include "engine/table_ids.h"
#include "foundation/packed_dates.h"
#include "lookups/crm_lookups.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_contact.h"
#include "tables/ar/cr_samples.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/file_links.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tests/tables/ar/crm_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// The digits matter: with one changed, 0103852389, the number is treated as illegal in the
// typed-number test below. The same value serves as a prospect's number and later as a customer's.
constexpr const char* kId = "0103852379";  // a legal identity number

// Each helper posts through a table object of its own, so its row is stored before the test opens
// the table it examines.
class CRProspects : public CrmTest {
protected:
  // An empty number is allowed and gives a prospect without one. The phone is fixed because the
  // person-row test reads it back as Phone1.
  void AddProspect(const std::string& number, const std::string& name) {
    _TTableCRProspect t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().IdNumber->SetAsString(number);
    t.Obj().FullName->SetAsString(name);
    t.Obj().HomePhone->SetAsString("5551234");
    t.Post();
  }
  // The prospect check is switched off before the post, since one test gives a customer the number
  // of a prospect that already exists.
  void AddCustomer(const std::string& number) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Viðskiptavinur");
    // As the prospect conversion does: the customer may take a prospect's number.
    t.SetCheckIfProspectExists(false);
    t.Post();
  }
};

// The figures are written out, not taken from the layout, so a field moved or resized by mistake
// fails here.
TEST_F(CRProspects, TheRecordLiesWhereOtherRegistersReadIt) {
  ExpectFieldsAt(kCRProspectLayout, {{"IdNumber", 102, 13}, {"FullName", 225, 51},
                                     {"Email", 735, 101}, {"CreditCardNumber", 1066, 17},
                                     {"BankAccountNumber", 1166, 35}, {"CountyCode", 1318, 5},
                                     {"ARating", 1398, 7}});
  // The fields above are samples. A change behind the last of them shows in the total length.
  EXPECT_EQ(LayoutRecordLength(kCRProspectLayout), 1524);
  EXPECT_EQ(kCRProspectLayout.Keys.size(), 34u);
}

// The defaults are read straight after Insert, before anything is assigned, and Cancel drops the
// row unposted.
TEST_F(CRProspects, ANewProspectHasNoGenderTheCountryAndEveryPermission) {
  _TTableCRProspect t(db_.get());
  t.Open();
  t.Insert();
  CRProspectObject& o = t.Obj();
  // 3 stands for no gender; a company's number changes it to 2 in the typed-number test.
  EXPECT_EQ(o.Gender->AsInteger(), 3);
  EXPECT_EQ(o.CountryCode->AsString(), "IS");
  for (TzvField* f : {o.AllowEmail, o.AllowBulkEmail, o.AllowPhoneCall, o.AllowMail, o.AllowVisit})
    EXPECT_TRUE(f->AsBoolean()) << f->FieldName();
  t.Cancel();
}

// One prospect table object runs through a refused insert and then an edit, so the refusal must
// leave it usable.
TEST_F(CRProspects, APostWritesThePersonRowAndACustomersNumberIsRefused) {
  AddProspect(kId, "Jón Jónsson");
  _TTableGePerson persons(db_.get());
  persons.Open();
  persons.SetIndexNumber(1);
  // The person key is the party type, 0 for a prospect, followed by the number. ASSERT stops the
  // test here, because the reads below need a current row.
  ASSERT_TRUE(persons.Findkey({Variant(0), Variant(kId)}));
  EXPECT_EQ(persons.Obj().FullName->AsString(), "Jón Jónsson");
  EXPECT_EQ(persons.Obj().Phone1->AsString(), "5551234");
  EXPECT_NE(persons.Obj().LinkRecordId->AsInteger(), 0);

  AddCustomer("4711");
  _TTableCRProspect t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().IdNumber->SetAsString("4711");
  try {
    t.Post();
    // Reached only when Post did not throw; FAIL then ends the test.
    FAIL() << "a customer's number was taken";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::CustProspRecordExists);
    // The user reads the rule's words; the number's raw text stays for the log.
    EXPECT_EQ(std::string(e.what()), "Þegar er til skuldunautur með þessu númeri.");
    EXPECT_NE(e.RawText().find("Customer exists \"4711\""), std::string::npos) << e.RawText();
  }
  // A refused post leaves the new row open with its values, so the number can be corrected. The
  // test gives it up with Cancel before it moves on.
  EXPECT_EQ(t.State(), dsInsert);
  t.Cancel();
  // The refusal must also leave no person row behind for the number that was turned down.
  EXPECT_FALSE(persons.Findkey({Variant(0), Variant("4711")}));

  // An edit that keeps its number posts even though a customer has that number since.
  AddCustomer(kId);
  t.SetIndexNumber(1);
  // The check against customers concerns a number being taken, not one already held: kId now
  // belongs to both registers, and only the name is changed here.
  ASSERT_TRUE(t.Findkey({Variant(kId)}));
  t.Edit();
  t.Obj().FullName->SetAsString("Jón J. Jónsson");
  t.Post();
  // The same key finds the row, now with the new name: an edit updates the person row as an insert
  // creates it.
  ASSERT_TRUE(persons.Findkey({Variant(0), Variant(kId)}));
  EXPECT_EQ(persons.Obj().FullName->AsString(), "Jón J. Jónsson");
}

// A number names one prospect: the conversion, the contacts and the persons register find the
// prospect by it. A prospect without a number claims none.
TEST_F(CRProspects, ANumberAnotherProspectHoldsIsRefusedInWords) {
  // 4800 is the number fought over and 4801 the prospect that tries to take it. The nameless one
  // is there so that the last case adds a second prospect without a number.
  AddProspect("4800", "Fyrri");
  AddProspect("4801", "Annar");
  AddProspect("", "Nafnlaus");
  struct Case {
    const char* What;
    const char* Edits;  // the number of the prospect changed, none for a new one
    const char* Number;
    bool Refused;
  };
  // The blank in " 4800" must not make it a different number. The holder's own edit finds 4800 in
  // the register too, but that is its own row, so it posts.
  const Case cases[] = {
      {"a new prospect", nullptr, "4800", true},
      {"a new prospect, the number typed with blanks", nullptr, " 4800", true},
      {"another prospect given the number", "4801", "4800", true},
      {"the holder itself, its number unchanged", "4800", "4800", false},
      {"a second prospect without a number", nullptr, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A fresh table object for each case keeps the state of a refused post out of the next one.
    _TTableCRProspect t(db_.get());
    t.Open();
    // Findkey below looks the prospect up by its number, so this index has to be chosen first.
    t.SetIndexNumber(_TTableCRProspect::kByIdNumber);
    if (c.Edits != nullptr) {
      ASSERT_TRUE(t.Findkey({Variant(std::string(c.Edits))}));
      t.Edit();
    } else {
      t.Insert();
    }
    t.Obj().IdNumber->SetAsString(c.Number);
    t.Obj().FullName->SetAsString("Nýr");
    if (!c.Refused) {
      EXPECT_NO_THROW(t.Post());
      // An accepted row is already posted, so the Cancel at the end of the loop is only for
      // refused ones.
      continue;
    }
    try {
      t.Post();
      ADD_FAILURE() << "a number another prospect holds was taken";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(std::string(e.what()), "Þegar er til mögulegur viðskiptavinur með þessu númeri.");
      // The error names the field at fault. The cast brings both pointers to the base type for the
      // comparison.
      EXPECT_EQ(e.Field(), static_cast<TField*>(t.Obj().IdNumber));
    }
    t.Cancel();
  }
  int holders = 0;
  _TTableCRProspect all(db_.get());
  all.Open();
  // Walking every row, instead of looking up the key, would reveal a second holder. The holder's
  // own edit changed its row in place, so the count stays 1.
  for (all.First(); !all.Eof(); all.Next()) holders += _BOff(all.Obj().IdNumber->AsString()) == "4800" ? 1 : 0;
  EXPECT_EQ(holders, 1);
}

// Assigning the field is enough to fill the others; no case posts.
TEST_F(CRProspects, ANumberTypedFillsTheIdentityNumberAndACompanysNumberTheGender) {
  struct Case {
    const char* What;
    const char* Field;
    const char* Value;
    const char* SSNumber;  // after the change
    bool Born;             // BirthDate filled
    int32_t Gender;
  };
  // A company's number has 40 added to its day, so 41 at the start means a company and gives
  // gender 2. Day 31 is the highest a person can have and must leave the gender at 3.
  const Case cases[] = {
      {"a legal number typed with blanks", "IdNumber", "010385 2379", "0103852379", true, 3},
      {"an illegal number", "IdNumber", "0103852389", "", false, 3},
      {"a company's number", "SSNumber", "4101012340", "4101012340", false, 2},
      {"a number of day 31", "SSNumber", "3101012340", "3101012340", false, 3},
  };
  _TTableCRProspect t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    // Each Insert starts from the defaults again, so a 3 expected in Gender means that the number
    // did not touch it.
    t.Insert();
    t.FieldByNameZv(c.Field)->SetAsString(c.Value);
    EXPECT_EQ(t.Obj().SSNumber->AsString(), c.SSNumber) << c.What;
    // A date of 0 is an empty BirthDate.
    EXPECT_EQ(t.Obj().BirthDate->AsDate() != 0, c.Born) << c.What;
    EXPECT_EQ(t.Obj().Gender->AsInteger(), c.Gender) << c.What;
    t.Cancel();
  }
}

// Two prospects get the same kinds of rows and only 500 is deleted, so the test also fails if the
// cascade takes rows of 501.
TEST_F(CRProspects, DeleteRemovesWhatPointsToTheProspectAndKeepsItsPersonRow) {
  for (const char* number : {"500", "501"}) {
    AddProspect(number, "Væntanlegur");
    Add<_TTableCRAttributeLink>({{"CRMLinkType", "0"}, {"CRMNumber", number}, {"HeadId", "1"}});
    Add<_TTableCRSampleLine>({{"SampleRecordId", "1"}, {"MemberType", "0"}, {"Member", number}});
    // The type for a prospect depends on the table: 0 in attribute links and sample lines, 6 in
    // activity links.
    Add<_TTableGeActivityLink>({{"ActivityID", "1"}, {"ActivityLinkType", "6"}, {"LinkNumber", number}});
  }
  Add<_TTableORGrouphead>({{"Group", "H1"}, {"GroupType", "0"}});
  Add<_TTableORGrouplink>({{"HeadId", "1"}, {"LineId", "1"}, {"SequenceNumber", "1"}, {"Member", "500"}});
  Add<_TTableORGrouplink>({{"HeadId", "1"}, {"LineId", "1"}, {"SequenceNumber", "2"}, {"Member", "501"}});
  _TTableCRProspect t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("500")}));
  // The memo and the attachment hang on the table's id and this record id, not on the number. It
  // is read now because the record is gone after Delete.
  const int32_t recordId = t.Obj().RecordId->AsInteger();
  InsertUpdateGeMemo(*db_, IDTABLECRMPROSPECTS, recordId, 0, 0, "Hringja aftur", 0);
  CreateGeFileLinkUrl(*db_, "Tilboð", "https://example.is/tilbod", IDTABLECRMPROSPECTS, recordId, 0);
  t.Delete();
  EXPECT_FALSE(CRProspectExists(*db_, "500", false));
  EXPECT_EQ(GetGeMemo(*db_, IDTABLECRMPROSPECTS, recordId, 0, 0), "");
  EXPECT_EQ(GetAllAttachmentNames(*db_, IDTABLECRMPROSPECTS, recordId, false), "");
  // Each count falls from 2 to 1, the row left for 501.
  EXPECT_EQ(Count<_TTableCRAttributeLink>(), 1);
  EXPECT_EQ(Count<_TTableCRSampleLine>(), 1);
  EXPECT_EQ(Count<_TTableGeActivityLink>(), 1);
  EXPECT_EQ(Count<_TTableORGrouplink>(), 1);
  _TTableGePerson persons(db_.get());
  persons.Open();
  persons.SetIndexNumber(1);
  // The person row is deliberately outside the cascade and is still found by the deleted
  // prospect's number.
  EXPECT_TRUE(persons.Findkey({Variant(0), Variant("500")}));
}

TEST_F(CRProspects, AContactNeedsItsProspectAndANumberOfItsOwn) {
  AddProspect("600", "Eigandi");
  Add<_TTableCRContact>({{"Prospect", "600"}, {"Number", "1"}, {"Name", "Anna"}});
  struct Case {
    const char* What;
    const char* Prospect;
    const char* Number;
    std::vector<const char*> Messages;
    std::vector<const char*> NotMessages;
    const char* Marked;
  };
  // An empty prospect must ask for one and not also say that it is unknown. With 699 and no number
  // two rules break, and the mark ends on Number because that rule runs last.
  const Case cases[] = {
      {"no prospect", "", "2", {"Slá verður inn mögulegan viðskiptavin."}, {"er ekki til"}, "Prospect"},
      {"an unknown prospect", "699", "2", {"Mögulegur viðskiptavinur \"699\" er ekki til."}, {}, "Prospect"},
      {"no number, the last rule marks", "699", "", {"er ekki til", "Slá verður inn númer."}, {}, "Number"},
      {"a number taken", "600", "1", {"Þegar er tengiliður með þetta númer."}, {}, "Number"},
      {"a free number", "600", "2", {}, {}, ""},
  };
  _TTableCRContact t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().Prospect->SetAsString(c.Prospect);
    t.Obj().Number->SetAsString(c.Number);
    const BrokenRules broken = CheckRules(t);
    for (const char* m : c.Messages) EXPECT_TRUE(broken.Has(m)) << c.What << ": " << broken.Messages;
    for (const char* m : c.NotMessages) EXPECT_FALSE(broken.Has(m)) << c.What << ": " << broken.Messages;
    // A legal contact must give no message at all, which the loops over expected texts would not
    // notice.
    if (c.Messages.empty()) {
      EXPECT_EQ(broken.Messages, "") << c.What;
    }
    EXPECT_EQ(broken.Marked, c.Marked) << c.What;
    t.Cancel();
  }
}

// Three views of the same values are compared: the display text, the JSON record and the field's
// own text, which alone stays complete.
TEST_F(CRProspects, PaymentDataNeverLeavesInClear) {
  _TTableCRProspect t(db_.get());
  t.Open();
  t.Insert();
  CRProspectObject& o = t.Obj();
  o.IdNumber->SetAsString("700");
  o.CreditCardNumber->SetAsString("4111111111111111");
  o.CreditCardName->SetAsString("Jóna Kortahafi");
  o.BankAccountNumber->SetAsString("0111260012345");
  o.IBANNumber->SetAsString("IS140159260076545510730339");
  t.Post();
  // Shown masked; the card number, hidden as the customer's is, shows nothing at all.
  for (TzvField* f : {o.CreditCardName, o.BankAccountNumber, o.IBANNumber})
    EXPECT_EQ(f->GetDisplayText(), "**********") << f->FieldName();
  EXPECT_EQ(o.CreditCardNumber->GetDisplayText(), "");
  EXPECT_FALSE(o.CreditCardNumber->VisibleSystemState());
  TzvJsonRecordWriter writer(t);
  std::string json;
  writer.AppendRecord(json);
  // Fragments are searched for, so a partly masked value fails as well: "Jóna" is just the first
  // name and the IBAN is cut short of its end.
  for (const char* secret : {"4111111111111111", "Jóna", "0111260012345", "IS1401592600765455107"})
    EXPECT_EQ(json.find(secret), std::string::npos) << secret;
  // The JSON keeps the last four characters and the length: 16 card digits become 12 stars and
  // 1111. The display mask above is ten stars for values of 13, 14 and 26 characters alike.
  for (const char* shown : {"\"CreditCardNumber\":\"************1111\"", "\"BankAccountNumber\":\"*********2345\"",
                            "\"IBANNumber\":\"**********************0339\""})
    EXPECT_NE(json.find(shown), std::string::npos) << shown << "\n" << json;
  // The conversion copies them as they are typed.
  EXPECT_EQ(o.CreditCardNumber->AsString(), "4111111111111111");
}

}  // namespace
}  // namespace zv::testing
