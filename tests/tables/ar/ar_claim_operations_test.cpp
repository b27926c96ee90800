// Claim operations of the database: the company's claim set-up, which payment modes make claims
// and where they are collected, claim dates, finding claims, and turning a claim into a
// cancellation that the look-up then finds.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_terms.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_municipal_tables.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_tables.h"
#include "tables/so/so_copies.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Each test fills the registers and control values it needs through db_, calls the claim
// operations on the same database, and compares what they return or leave in the tables. Settings
// build up inside a test, so its expectations hold only at the point where they stand: the same
// call can answer differently a few lines later, once a control value has been changed. Table
// objects opened on db_ are handles to shared rows, so a row posted through one is found by an
// operation that gets only the database.
class ARClaimOperations : public CompanyTest {
protected:
  // The code doubles as the description. The table object lives only for this call, but the posted
  // row stays in the database, where the look-ups find it.
  void Mode(const char* code, int32_t type) {
    _TTableARPaymentModes modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Code->SetAsString(code);
    modes.Obj().Description->SetAsString(code);
    modes.Obj().PaymentModeType->SetAsInteger(type);
    modes.Post();
  }
  // Turns the outcome of the check into a string that can be compared: the message of a thrown
  // Exception, or an empty string when the check passes. Any other kind of exception goes through
  // and fails the test.
  std::string SetUpMessage() {
    try {
      CheckBSSControlRecord(*db_);
      return "";
    } catch (const Exception& e) {
      return e.Message;
    }
  }
};

TEST_F(ARClaimOperations, TheClaimSetUpIsCheckedInOrder) {
  // The lambda does not seek a record itself: Edit changes the one the shared company table stands
  // on, so the CompanyExists call for the current company has to come first. A failing ASSERT_TRUE
  // leaves only the lambda, not the test.
  auto companySS = [&](const char* ss) {
    ASSERT_TRUE(CompanyExists(*db_, db_->Company(), false));
    TzvTable& company = db_->SharedTable(IDTABLECOMPANY);
    company.Edit();
    company.FieldByNameZv("SSNumber")->SetAsString(ss);
    company.Post();
  };
  // Identity numbers checked by their length only, whatever the installation's country.
  struct LengthOnly {
    // The flag is global to the process. exchange sets it and hands back the earlier value, which
    // the destructor restores however the test ends, so that tests run later are not affected.
    bool Old = DisableLegalPersonalIdNumber.exchange(true);
    ~LengthOnly() { DisableLegalPersonalIdNumber = Old; }
  } lengthOnly;
  // Nine digits break the length rule; the ten digits set next satisfy it and let the check go on
  // to the bank.
  companySS("010130298");
  EXPECT_EQ(SetUpMessage(), "Kennitala fyrirtækis er röng.  Ekki verður unnt að útbúa innheimtukröfur.");
  companySS("0101302989");
  // No bank 9901 has been added yet, so the code set here comes back in the message.
  db_->SetGeCtrlString(16641, "9901");
  EXPECT_EQ(SetUpMessage(), "Banki 9901 ekki til.  Sjá uppsetningu fyrir innheimtukerfi.");
  TzvTable& banks = db_->SharedTable(IDTABLEBANKS);
  // Both banks are added before the check is run again. The message that 9901 does not exist is
  // then gone, yet 9901 is still refused with another one: being in the register is not enough.
  for (const char* code : {"9901", "0101"}) {
    banks.Insert();
    banks.FieldByNameZv("Code")->SetAsString(code);
    banks.FieldByNameZv("Name")->SetAsString("Banki");
    banks.Post();
  }
  EXPECT_EQ(SetUpMessage(), "Vantar að skilgreina banka.\nSjá uppsetningu fyrir innheimtukerfi.");
  // Bank 0101 is accepted, which brings the check to its next step, the claim number series.
  db_->SetGeCtrlString(16641, "0101");
  EXPECT_EQ(SetUpMessage(), "Þú þarft að fara í uppsetningu fyrir\ninnheimtukerfi og stilla af kröfunúmeraseríu.");
  // The series was the last thing missing, so the check now returns without throwing.
  SetGeNumbers(*db_, 2, 1000);
  EXPECT_EQ(SetUpMessage(), "");
}

TEST_F(ARClaimOperations, PaymentModesMakeClaimsByTypeAndCollector) {
  // IsCreatingClaim knows this code before any mode is added here, while ARClaimPaymentMode on the
  // next line needs the row to exist.
  EXPECT_TRUE(IsCreatingClaim(*db_, " I B "));  // blanks do not count
  EXPECT_FALSE(ARClaimPaymentMode(*db_, "IB", false));  // not in the payment modes yet
  // IB, MOT and GIRO are all stored with type 0, so the differences expected between them below
  // cannot come from the stored type.
  Mode("IB", 0);
  Mode("KR", 1);
  Mode("PREM", 5);
  Mode("ALSK", 6);
  Mode("MOT", 0);
  Mode("GIRO", 0);
  // These control strings tie a mode code to a collector or claim kind. MOM is named here but gets
  // no row among the payment modes.
  db_->SetGeCtrlString(20595, "PREM");
  db_->SetGeCtrlString(20596, "MOT");
  db_->SetGeCtrlString(20598, "ALSK");
  db_->SetGeCtrlString(20610, "MOM");
  db_->SetGeCtrlNumber(16649, 1);
  db_->SetGeCtrlNumber(16650, 1);  // the collector is Motus
  // Claim and ClaimAll are the answers of ARClaimPaymentMode with false and true as its last
  // argument. PREM, for instance, counts only with true, while MOT counts with neither. Type is
  // the resolved type, not always the stored one: IB is stored as 0 and gives 1, and MOT is stored
  // as 0 and gives 7, because control string 20596 names it.
  struct Case {
    const char* Mode;
    bool Creating, Claim, ClaimAll;
    int32_t Type, Location;
  } cases[] = {
      {"IB", true, true, true, 1, 0},       {"KR", true, true, true, 1, 0},
      {"PREM", true, false, true, 5, 0},    {"ALSK", true, false, true, 6, 0},
      {"MOT", true, false, false, 7, 2},    {"GIRO", false, false, false, 0, 0},
      {"NONE", false, false, false, 0, 0},  {"", false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCreatingClaim(*db_, c.Mode), c.Creating) << c.Mode;
    EXPECT_EQ(ARClaimPaymentMode(*db_, c.Mode, false), c.Claim) << c.Mode;
    EXPECT_EQ(ARClaimPaymentMode(*db_, c.Mode, true), c.ClaimAll) << c.Mode;
    EXPECT_EQ(GetARClaimPaymentModeType(*db_, c.Mode), c.Type) << c.Mode;
    EXPECT_EQ(ARBSSClaimLocation(*db_, c.Mode), c.Location) << c.Mode;
  }
  // By type: the stored type, or the configured mode of a collector's type.
  EXPECT_TRUE(ARClaimPaymentMode(*db_, "IB", _cbORMFClaims));
  EXPECT_TRUE(ARClaimPaymentMode(*db_, "PREM", _cbORMFPremiumClaims));
  EXPECT_TRUE(ARClaimPaymentMode(*db_, "MOT", _cbORMFMotusClaims));
  // MOT answers to its own collector's type only, so the result depends on the type asked for and
  // not just on the mode belonging to some collector.
  EXPECT_FALSE(ARClaimPaymentMode(*db_, "MOT", _cbORMFAlskilClaims));
  // Web services: the bank's for claim modes, the collector's for types 6 to 8.
  EXPECT_FALSE(ARClaimPaymentModeUsesWebService(*db_, "KR"));
  db_->SetGeCtrlNumber(24836, 1);
  EXPECT_TRUE(ARClaimPaymentModeUsesWebService(*db_, "KR"));
  // Control number 24836 switched KR on but leaves ALSK, of type 6, as it was. ALSK waits for
  // 24846, so the two settings have to be kept apart.
  EXPECT_FALSE(ARClaimPaymentModeUsesWebService(*db_, "ALSK"));
  db_->SetGeCtrlNumber(24846, 1);
  EXPECT_TRUE(ARClaimPaymentModeUsesWebService(*db_, "ALSK"));
  // Momentum is collected but makes no claim of its own.
  db_->SetGeCtrlNumber(16650, 3);
  // MOM is recognised through control string 20610 alone. With 16650 at 3 its location is 4; with
  // 16650 at 1, MOT had location 2 in the table above.
  EXPECT_EQ(ARBSSClaimLocation(*db_, "MOM"), 4);
  EXPECT_FALSE(IsCreatingClaim(*db_, "MOM"));
  EXPECT_FALSE(ARBSSUseSedilgjald(*db_));
  // The answer changes within the same database, so the setting must be read anew and not
  // remembered from the first call.
  db_->SetGeCtrlNumber(16646, 1);
  EXPECT_TRUE(ARBSSUseSedilgjald(*db_));
}

TEST_F(ARClaimOperations, ClaimDatesFollowTheirSettings) {
  const uint32_t journalEnd = PackDate(2026, 1, 31), claim = PackDate(2026, 2, 1), due = PackDate(2026, 2, 20);
  // With none of the settings made, the journal date comes back unchanged, and the second function
  // returns the claim date it was given, not the due date.
  EXPECT_EQ(GetClaimDateFromORJournalDate(*db_, journalEnd), journalEnd);
  EXPECT_EQ(SOClaimDateFromDueDate(*db_, claim, due), claim);
  db_->SetGeCtrlNumber(24795, 5);
  db_->SetGeCtrlNumber(24902, 1);
  db_->SetGeCtrlNumber(24903, 10);
  // With 24795 at 5, 31 January becomes 5 February. With 24902 at 1 and 24903 at 10, a claim date
  // of 1 February and a due date of 20 February give 10 February.
  EXPECT_EQ(GetClaimDateFromORJournalDate(*db_, journalEnd), PackDate(2026, 2, 5));
  EXPECT_EQ(SOClaimDateFromDueDate(*db_, claim, due), PackDate(2026, 2, 10));
}

// The number travels from the claim head to its lines, from each line through
// ARTransactionRecordId to a customer entry, and from the entry's invoice number to the posted
// invoice.
TEST_F(ARClaimOperations, TheClaimNumberGoesOnTheInvoicesOfTheClaimsEntries) {
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("100");
    customers.Post();
  }
  _TTableSoPostedHead invoices(db_.get());
  invoices.Open();
  // Number 20417 is used twice, with sales type 0 and 1, to show that only type 0 takes the claim
  // number. 20419 gets no entry and no claim line.
  for (const auto& [type, number] : {std::pair{0, 20417}, std::pair{1, 20417}, std::pair{0, 20418},
                                     std::pair{0, 20419}}) {
    invoices.Insert();
    invoices.Obj().SalesType->SetAsInteger(type);
    invoices.Obj().InvoiceNumber->SetAsInteger(number);
    invoices.Obj().Customer->SetAsString("100");
    invoices.Post();
  }
  _TTableARBankServiceHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().ClaimNumber->SetAsInteger(5005);
  head.Post();
  // The id is read after Post, and the lines below carry it as HeadId; that is their only tie to
  // this claim.
  const int32_t headId = head.Obj().RecordId->AsInteger();
  _TTableARTrans entries(db_.get());
  entries.Open();
  _TTableARBankServiceLine lines(db_.get());
  lines.Open();
  // Entries hold the invoice number as text, so it need not be a number. K-9 matches no invoice,
  // and the operation must still get through the claim and return true.
  for (const char* invoice : {"20417", "20418", "K-9"}) {
    entries.Insert();
    entries.Obj().Customer->SetAsString("100");
    entries.Obj().JournalDate->SetAsDate(PackDate(2026, 2, 1));
    entries.Obj().Amount->SetAsFloat(1000);
    entries.Obj().InvoiceNumber->SetAsString(invoice);
    entries.PostWithoutBalance();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(headId);
    // The entry has to be posted before its line, since the line stores the entry's record id.
    lines.Obj().ARTransactionRecordId->SetAsInteger(entries.Obj().RecordId->AsInteger());
    lines.Post();
  }
  EXPECT_TRUE(SetClaimNumberToInvoices(*db_, headId, 5005, false));
  // Zero stands for no claim in two situations: 20419 exists but is on no claim line, and 20420
  // does not exist at all.
  const std::pair<int32_t, int32_t> cases[] = {{20417, 5005}, {20418, 5005}, {20419, 0}, {20420, 0}};
  for (const auto& [invoice, claim] : cases) EXPECT_EQ(GetClaimNumberForInvoice(*db_, invoice), claim) << invoice;
  invoices.SetIndexNumber(2);
  // The key is sales type followed by invoice number. Equal bounds narrow the table to type 1,
  // number 20417, and the Eof assertion makes sure that the zero below is read from a real row.
  invoices.SetRange({Variant(1), Variant(20417)}, {Variant(1), Variant(20417)});
  invoices.First();
  ASSERT_FALSE(invoices.Eof());
  EXPECT_EQ(invoices.Obj().ClaimNumber->AsInteger(), 0);  // a sales order keeps none
}

TEST_F(ARClaimOperations, AClaimOfMemberFeesGivesTheFeesDimensionAndCampaign) {
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  // The batch key joins a fee to its transactions: claim 6001 reaches VERK1 through batch 77,
  // while 6002 reaches batch 78, whose dimension is empty.
  for (const auto& [key, dim3] : {std::pair{77, "VERK1"}, std::pair{78, ""}}) {
    fees.Insert();
    fees.Obj().Member->SetAsString("100");
    fees.Obj().BatchKey->SetAsInteger(key);
    fees.Obj().Dim3->SetAsString(dim3);
    fees.Post();
  }
  _TTableORMemberFeeTrans trans(db_.get());
  trans.Open();
  // Claim 6001 has two rows for member 100 that differ in payer type and campaign. The campaign
  // expected below is HAUST, from the row of payer type 11, not VOR from the earlier row of type
  // 0.
  const struct {
    int32_t Claim, BatchKey, PayerType;
    const char* Member;
    const char* Campaign;
  } rows[] = {{6001, 77, 0, "100", "VOR"}, {6001, 77, 11, "100", "HAUST"}, {6002, 78, 8, "200", "JOL"}};
  for (const auto& r : rows) {
    trans.Insert();
    trans.Obj().HeadId->SetAsInteger(1);
    trans.Obj().ClaimNumber->SetAsInteger(r.Claim);
    trans.Obj().BatchKey->SetAsInteger(r.BatchKey);
    trans.Obj().PayerType->SetAsInteger(r.PayerType);
    trans.Obj().Member->SetAsString(r.Member);
    trans.Obj().CampaignId->SetAsString(r.Campaign);
    trans.Post();
  }
  const struct {
    int32_t Claim;
    const char* Dim3;
  } dims[] = {{6001, "VERK1"}, {6002, "GAMALT"}, {6003, "GAMALT"}, {0, "GAMALT"}};
  // The dimension is passed in and out, and GAMALT shows whether it was touched. It survives an
  // empty dimension on the fee (6002), a claim without transactions (6003) and claim number 0.
  for (const auto& c : dims) {
    std::string dim3 = "GAMALT";
    GetClaimORMemFeeDim3(*db_, c.Claim, dim3);
    EXPECT_EQ(dim3, c.Dim3) << c.Claim;
  }
  // Member and claim must both match: 200 and 6001 each exist, but not together. When nothing is
  // found the result is false and the caller's string keeps its value.
  const struct {
    const char* Member;
    int32_t Claim;
    bool Found;
    const char* Campaign;
  } campaigns[] = {{"100", 6001, true, "HAUST"}, {"200", 6002, true, "JOL"}, {"200", 6001, false, "-"},
                   {"100", 0, false, "-"}};
  for (const auto& c : campaigns) {
    std::string campaign = "-";
    EXPECT_EQ(GetClaimORMemFeeTransCampaignID(*db_, c.Member, c.Claim, campaign), c.Found) << c.Member << c.Claim;
    EXPECT_EQ(BOff(campaign), c.Campaign);
  }
}

TEST_F(ARClaimOperations, ADepartmentNamesItsMunicipalInstitutionsIdentityNumber) {
  // Runs fill between Insert and Post, so the fields are set while the new record is open. The
  // forwarding references let callers pass a temporary table, which lives until the call is over.
  auto write = [&](auto&& table, auto&& fill) {
    table.Open();
    table.Insert();
    fill(table.Obj());
    table.Post();
  };
  write(_TTableGLStofnun(db_.get()), [](GLStofnunObject& o) {
    o.Number->SetAsString("45");
    o.Name->SetAsString("Grunnskóli");
    o.SSNumber->SetAsString("4403921219");
  });
  // Category 45 points to the institution just written; category 46 points to 99, which is never
  // created.
  for (const auto& [number, institution] : {std::pair{"45", "45"}, std::pair{"46", "99"}})
    write(_TTableGLMalafl(db_.get()), [&](GLMalaflObject& o) {
      o.Number->SetAsString(number);
      o.Name->SetAsString("Fræðslumál");
      o.Stofnun->SetAsString(institution);
    });
  for (const char* dim : {"4510", "4610", "7710"})
    write(_TTableGEDim1(db_.get()), [&](GEDim1Object& o) {
      o.Number->SetAsString(dim);
      o.Name->SetAsString("Deild");
    });
  const std::pair<const char*, const char*> cases[] = {
      {"4510", "4403921219"}, {"4610", ""}, {"7710", ""}, {"4599", ""}};  // category, institution, dimension missing
  // Dimension 4510 leads to category 45, on to institution 45 and its number. The chain breaks at
  // the institution for 4610, at the category for 7710, and at the dimension itself for 4599,
  // though category 45 exists. Each break gives an empty string, not an exception.
  for (const auto& [dim, ss] : cases) EXPECT_EQ(GetSveitSSNoFromDim1(*db_, dim), ss) << dim;
}

TEST_F(ARClaimOperations, ADroppedClaimIsACancellationCopyTheLookUpFinds) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("100");
  customers.Obj().Name->SetAsString("Jón");
  customers.Obj().PaymentMode->SetAsString("KR");
  customers.Post();
  _TTableARPostedBankServiceHead posted(db_.get());
  posted.Open();
  _TTableARPostedBankServiceLine postedLines(db_.get());
  postedLines.Open();
  posted.Insert();
  posted.Obj().Customer->SetAsString(customers.Obj().Number->AsString());
  posted.Obj().ClaimNumber->SetAsInteger(3001);
  posted.Obj().ClaimDate->SetAsDate(PackDate(2026, 3, 1));
  posted.Obj().Amount->SetAsFloat(24990.5);
  posted.Obj().BankNumber->SetAsString("0101");
  posted.Obj().ClaimStatus->SetAsInteger(3);
  posted.Obj().ClaimBatchID->SetAsInteger(17);
  posted.Obj().Posted->SetAsBoolean(true);
  // The mode is left empty on purpose, so that the cancellation has to take KR from the customer.
  posted.Obj().PaymentMode->SetAsString("");
  posted.Post();
  const int32_t postedId = posted.Obj().RecordId->AsInteger();
  for (int32_t entry : {41, 42}) {
    postedLines.Insert();
    postedLines.Obj().HeadId->SetAsInteger(postedId);
    postedLines.Obj().ARTransactionRecordId->SetAsInteger(entry);
    // The lines come to 4100 and 4200, which do not add up to the head's 24990.5. The cancellation
    // is expected to carry the head's own amount.
    postedLines.Obj().Amount->SetAsFloat(entry * 100);
    postedLines.Post();
  }
  EXPECT_EQ(GetARBSLineCount(*db_, postedId, true), 2);
  EXPECT_EQ(GetClaimBankNumber(*db_, 3001), "0101");
  EXPECT_EQ(GetClaimBankNumber(*db_, 3002), "");
  // The x is overwritten by the empty mode stored on the claim, with no fallback to the customer's
  // mode here. The claim date must match too: 2 March finds nothing.
  std::string mode = "x";
  EXPECT_TRUE(GetClaimPaymentMode(*db_, 3001, PackDate(2026, 3, 1), mode));
  EXPECT_FALSE(GetClaimPaymentMode(*db_, 3001, PackDate(2026, 3, 2), mode));
  EXPECT_EQ(mode, "");

  // The memo is written before the claim is dropped, so that the check further down can tell that
  // it was not copied along.
  InsertUpdateGeMemo(*db_, IDTABLEARPOSTEDBANKSYSTEMHEAD, postedId, 500, 0, "Röng kennitala greiðanda", 0);
  const std::string customer = customers.Obj().Number->AsString();
  bool isPosted = true;
  // The posted claim 3001 already exists, but neither look-up counts it: both ask for a head in
  // the table that ARBSSClaimDrop writes to.
  EXPECT_FALSE(ARBSSClaimAlreadyDropped(*db_, 3001, customer, 24990.5, isPosted));
  EXPECT_FALSE(ARBankServiceHeadExist(*db_, 3001));
  const int32_t dropId = ARBSSClaimDrop(*db_, postedId, true);
  EXPECT_TRUE(ARBankServiceHeadExist(*db_, 3001));
  _TTableARBankServiceHead drop(db_.get());
  drop.Open();
  ASSERT_TRUE(drop.Findkey({Variant(dropId)}));
  const ARBankServiceHeadObject& o = drop.Obj();
  // The posted claim had status 3, batch 17 and Posted set. These are cleared on the copy, whereas
  // amount, bank and both lines are carried over.
  EXPECT_EQ(o.TypeOfClaim->AsInteger(), 1);
  EXPECT_EQ(o.ClaimStatus->AsInteger(), 0);
  EXPECT_EQ(o.ClaimBatchID->AsInteger(), 0);
  EXPECT_FALSE(o.Posted->AsBoolean());
  EXPECT_EQ(BOff(o.PaymentMode->AsString()), "KR");  // the customer's
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 24990.5);
  EXPECT_EQ(o.BankNumber->AsString(), "0101");
  EXPECT_EQ(GetARBSLineCount(*db_, dropId, false), 2);
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEARBANKSYSTEMHEAD, dropId, 500, 0));  // the bank's error stays behind
  // Amounts are compared with a tolerance: 0.00001 off still matches, 0.1 off does not.
  struct Case {
    double Amount;
    bool Found;
  } cases[] = {{24990.5, true}, {24990.50001, true}, {24990.4, false}};
  for (const Case& c : cases) {
    // Set to true before each call, so that a false afterwards can only come from the look-up.
    isPosted = true;
    EXPECT_EQ(ARBSSClaimAlreadyDropped(*db_, 3001, customer, c.Amount, isPosted), c.Found) << c.Amount;
    if (c.Found) {
      EXPECT_FALSE(isPosted);
    }
  }
  EXPECT_FALSE(ARBSSClaimAlreadyDropped(*db_, 3001, "999", 24990.5, isPosted));
  try {
    ARBSSClaimDrop(*db_, postedId + 100, true);
    // Reached only if no exception was thrown for an id that belongs to no posted claim.
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Finn ekki kröfu til að fella með auðkenni " + std::to_string(postedId + 100));
  }
}

// A deleted payment's journal line sends its claim's cancelled heads back to sent and its paid
// rows of that date back to not posted: only those of that claim.
TEST_F(ARClaimOperations, AnUnbookedPaymentTakesItsClaimBackToSentAndNotPosted) {
  _TTableARPostedBankServiceHead heads(db_.get());
  heads.Open();
  // After is the status expected once claim 3001 is updated: 7 becomes 3, and 2 stays. The rows of
  // 3000 and 3002 lie on either side of 3001, so a search that ran past its claim would show.
  struct Head {
    int32_t Claim, Status, After;
  } hs[] = {{3001, 7, 3}, {3001, 7, 3}, {3001, 2, 2}, {3002, 7, 7}, {3000, 7, 7}};
  for (const Head& h : hs) {
    heads.Insert();
    heads.Obj().ClaimNumber->SetAsInteger(h.Claim);
    heads.Obj().ClaimStatus->SetAsInteger(h.Status);
    heads.Post();
  }
  UpdateClaimStatus(*db_, 3001);
  int n = 0;
  // Rows are matched to the expectations by position, which relies on the table being read in the
  // order of insertion.
  for (heads.First(); !heads.Eof(); heads.Next(), ++n)
    EXPECT_EQ(heads.Obj().ClaimStatus->AsInteger(), hs[n].After) << n;
  const uint32_t d = PackDate(2026, 2, 28), other = PackDate(2026, 3, 1);
  _TTableARBankServicePayedClaims paid(db_.get());
  paid.Open();
  // One matching date is enough, be it payment or booking, even when the booking date is 0. A row
  // stays as it is when neither date is d, when its posted value is 2 and not 1, or when it
  // belongs to another claim.
  struct Paid {
    int32_t Claim;
    uint32_t Payment, Booking;
    int32_t Posted, After;
  } ps[] = {{3001, d, other, 1, 0}, {3001, other, d, 1, 0}, {3001, other, other, 1, 1},
            {3001, d, d, 2, 2},     {3002, d, d, 1, 1},     {3001, d, 0, 1, 0}};
  for (const Paid& p : ps) {
    paid.Insert();
    paid.Obj().ClaimNumber->SetAsInteger(p.Claim);
    paid.Obj().PaymentDate->SetAsDate(p.Payment);
    paid.Obj().BookingDate->SetAsDate(p.Booking);
    paid.Obj().PostedToJournal->SetAsInteger(p.Posted);
    paid.Post();
  }
  UpdatePaidClaim(*db_, 3001, d);
  n = 0;
  for (paid.First(); !paid.Eof(); paid.Next(), ++n)
    EXPECT_EQ(paid.Obj().PostedToJournal->AsInteger(), ps[n].After) << n;
}

}  // namespace
}  // namespace zv::testing
