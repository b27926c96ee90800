/*
 * Keeps the payment modes of the sales registers and the payments that name them, for open and
 * posted heads alike. A payment hangs on a head through HeadId and on a mode through
 * PaymentTypeId; it copies kind and card issuer from the mode, and can take rate and currency from
 * the head. Mode data is read from a shared table that SORUPaymentModeExists positions, so that
 * check must come before the read. DoFieldChange keeps the foreign and local amounts in step as
 * fields are entered, and Validate refuses a payment without a usable mode or amount.
 */
#include "tables/so/so_payments.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/sales_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_head.h"
#include "tables/so/so_document_closed.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_services.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_rule_messages.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/combo_types_0300_0399.h"

namespace zv {

namespace {

// Both payment files are built on this one list, so a field added in the header changes both, and
// the RecordLength of both layouts has to follow.
constexpr TzvFieldDecl kPaymentFields[] = {ZV_SORUPAYMENT_FIELDS(ZV_FIELD_DECL)};
// Duplicates let one head hold several payments of the same mode, and the modifiable keys let a
// payment move to another head or mode.
constexpr TzvKeyDecl kPaymentKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"HeadId", "PaymentTypeId"}},
    {kdDuplicates | kdModifiable, {"PaymentTypeId"}},
};

}  // namespace

// All three field pointers must be given, as each value is read before InUse is looked at. A
// dimension in use breaks at most one rule: empty, missing or closed, tested in that order. The
// loop goes on after fail returns, so one call can report up to three fields.
void CheckRegisterDimensions(TzvDefaultDatabase& db, TzvField* dim1, TzvField* dim2, TzvField* dim3,
                             bool dim1Required, const std::function<void(TzvField*, const std::string&)>& fail) {
  struct DimRule {
    bool InUse;
    TzvField* Field;
    bool (*Exists)(TzvDefaultDatabase&, const std::string&, bool);
    int32_t Dimension;
    const char* Missing;
    int32_t MissingNumber;
    const char* IsClosed;
    int32_t ClosedNumber;
  };
  // The number in each row is what DocumentDimensionClosed is asked with, so it must agree with
  // the Exists function beside it.
  const DimRule dims[] = {
      {Dim1Visible(db), dim1, Dim1Exists, 1, "Innslegin deild er ekki til.", 3031568,
       "Innslegin deild er lokuð fyrir bókun.", 3031569},
      {Dim2Visible(db), dim2, Dim2Exists, 2, "Innslegið verkefni er ekki til.", 3031570,
       "Innslegin verkefni er lokað fyrir bókun.", 3031571},
      {Dim3Visible(db), dim3, Dim3Exists, 3, "Innslegin viðfangsefni er ekki til.", 3031572,
       "Innslegin viðfangsefni er lokað fyrir bókun.", 3031573},
  };
  for (const DimRule& d : dims) {
    const std::string value = d.Field->AsString();
    if (!d.InUse) continue;
    if (value.empty()) {
      // Only the department can be mandatory. An empty second or third dimension passes, and so
      // does an empty department on a payment mode, whose Validate calls with false.
      if (dim1Required && d.Field == dim1) fail(d.Field, zvFormatString("Deild verður að slá inn.", {}, 3031567));
    } else if (!d.Exists(db, value, false)) {
      fail(d.Field, zvFormatString(d.Missing, {}, d.MissingNumber));
    } else if (DocumentDimensionClosed(db, d.Dimension, value)) {
      fail(d.Field, zvFormatString(d.IsClosed, {}, d.ClosedNumber));
    }
  }
}

// ---- payment modes

void _TTableSORUPaymentMode::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentModeObject& o = Obj();
  o.PaymentType->SetComboKey(kComboKeySORUPaymentType);
  o.GLAccountNumber->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.RegisterId->Viewid = IDTABLESOREGISTER;
  o.Payer->Viewid = IDTABLEARCUSTOMERS;
  o.Payer->StringRJust = true;
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
}

void _TTableSORUPaymentMode::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  SORUPaymentModeObject& o = Obj();
  o.Active->SetAsBoolean(true);
  // The proposed id is remembered so that InternalPost can tell it from one typed over it.
  fGivenId = GetNextSORUPaymentTypeID(GetDefaultDatabase(*this));
  o.PaymentTypeId->SetAsInteger(fGivenId);
}

// A mode has a place on the payment form only while it is shown: hiding it sets the place to 0,
// and showing it gives the next place unless it already has one. If the last shown mode has place
// 4, a newly shown one gets 5.
void _TTableSORUPaymentMode::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  SORUPaymentModeObject& o = Obj();
  if (&field == o.ShowOnPaymentForm) {
    if (!o.ShowOnPaymentForm->AsBoolean())
      o.PaymentFormIndexNumber->SetAsInteger(0);
    else if (o.PaymentFormIndexNumber->AsInteger() == 0)
      o.PaymentFormIndexNumber->SetAsInteger(GetNextSORUPaymentTypeFormIndexNumber(GetDefaultDatabase(*this)));
  } else if (&field == o.PaymentType) {
    const int32_t kind = o.PaymentType->AsInteger();
    // Only the two card kinds keep an issuer. Payments copy the issuer from their mode, so one
    // left on another kind would spread to them.
    if (kind != _cbSORUCreditCard && kind != _cbSORUDebetCard) o.CardIssuerType->SetAsInteger(_cbPosCTNone);
  }
}

void _TTableSORUPaymentMode::InternalPost() {
  if (DoNotPostOnPost) return;
  // Taken and cleared in one step, so a number proposed for this row cannot be applied to a later
  // one.
  const int32_t given = std::exchange(fGivenId, 0);
  SORUPaymentModeObject& o = Obj();
  // An edited row, or a new one whose id was changed by hand, is stored with the id as it stands;
  // only an untouched proposal may be renumbered.
  if (State() != dsInsert || given == 0 || o.PaymentTypeId->AsInteger() != given) {
    TzvRecordTable::InternalPost();
    return;
  }
  RunInTransaction(Database(), [&] {
    // Payments and deposits name a mode by its id: two users adding a mode at once must not both
    // take the one id, and the later is numbered on, not refused on the file's key.
    const TKeyValueHold next(*this, "next id");
    // Asked again under the hold, as another user may have posted since the proposal. If both were
    // offered 12 and the other row is already stored, the next id is 13 and max(12, 13) gives 13;
    // if nothing was added, 12 stays.
    o.PaymentTypeId->SetAsInteger(std::max(given, GetNextSORUPaymentTypeID(GetDefaultDatabase(*this))));
    TzvRecordTable::InternalPost();
  });
}

// Register and account may be empty and are checked only when given. The payer depends on the
// kind: a loan needs an existing customer, while the other kinds must leave it empty.
void _TTableSORUPaymentMode::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentModeObject& o = Obj();
  TSoRuleMessages m(*this);
  const std::string registerId = o.RegisterId->AsString();
  if (!registerId.empty() && !SORegisterExists(db, registerId))
    m.Fail(o.RegisterId, zvFormatString("Kassi %s er ekki til", {registerId}, 3031564));
  const std::string account = o.GLAccountNumber->AsString();
  if (!account.empty() && !AccountExists(db, account, false))
    m.Fail(o.GLAccountNumber, zvFormatString("Bókhaldslykillinn %s er ekki til", {account}, 3031566));
  CheckRegisterDimensions(db, o.Dim1, o.Dim2, o.Dim3, false,
                          [&m](TzvField* field, const std::string& text) { m.Fail(field, text); });
  const std::string payer = BOff(o.Payer->AsString());
  if (o.PaymentType->AsInteger() != _cbSORULoan) {
    if (!payer.empty())
      m.Fail(o.Payer, zvFormatString("%s - má ekki vera útfylltur á þessari tegund!", {o.Payer->DisplayLabel()}, 3037812));
  } else if (payer.empty() || !CustomerExists(db, payer, false)) {
    m.Fail(o.Payer, zvFormatString("%s %s er ekki til!", {o.Payer->DisplayLabel(), o.Payer->GetDisplayText()}, 3037811));
  }
  m.Raise();
}

// ---- payments

constinit const TzvTableLayout kSORUPaymentLayout{
    .PhysicalName = "SORUPAY", .TableId = IDTABLESORUPAYMENT, .DisplayName = "Greiðslur kassa",
    .Fields = kPaymentFields, .RecordLength = 168, .Keys = kPaymentKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSORUPaymentClass};
constinit const TzvTableLayout kSOPostedRUPaymentLayout{
    .PhysicalName = "SORUPPAY", .TableId = IDTABLESORUPOSTEDPAYMENT, .DisplayName = "Uppfærðar greiðslur kassa",
    .Fields = kPaymentFields, .RecordLength = 168, .Keys = kPaymentKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPostedRUPaymentClass};

ZV_TABLE_CLASS(_TTableSORUPayment, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSOPostedRUPayment, k_TTableSORUPaymentClass);

_TTableSORUPayment::_TTableSORUPayment(TzvDatabase* d) : TzvRecordTable(d, kSORUPaymentLayout) {}
// Lets the posted table reuse all the behaviour here under its own layout.
_TTableSORUPayment::_TTableSORUPayment(TzvDatabase* d, const TzvTableLayout& layout) : TzvRecordTable(d, layout) {}
_TTableSORUPayment::~_TTableSORUPayment() = default;
_TTableSOPostedRUPayment::_TTableSOPostedRUPayment(TzvDatabase* d)
    : _TTableSORUPayment(d, kSOPostedRUPaymentLayout) {}

// The member is set only once the head table is open and indexed, so a failure on the way leaves
// it empty and FindHead answers false. kByRecordId has to be selected because FindHead searches
// with a bare RecordId.
void _TTableSORUPayment::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!fHeadTable) {
    // Only the head's rate and currency are read: a plain table of the head's layout serves.
    auto head = std::make_unique<TzvTable>(Database());
    head->UseLayout(IsPostedTable() ? kSOPostedHeadLayout : kSOHeadLayout);
    head->SetOpenMode(omREADONLY);
    head->Open();
    head->SetIndexNumber(_TTableSoHead::kByRecordId);
    fHeadTable = std::move(head);
  }
}

void _TTableSORUPayment::InternalClose() {
  // Emptying the member also makes the next InternalOpen build a fresh head table, as it does so
  // only when there is none.
  fHeadTable.reset();
  TzvRecordTable::InternalClose();
}

void _TTableSORUPayment::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentObject& o = Obj();
  o.PaymentTypeId->Viewid = IDTABLESORUPAYMENTMODE;
  // The kind is shown as the register shows payment kinds.
  o.PaymentType->FieldOptions = foPaymentType;
  SetAmountDecimals(db, o.Amount, false);
  SetAmountDecimals(db, o.LocalCurAmount, false);
  SetExchangeDecimals(o.Exchange);
  // Without currencies in use only the local amount stays visible, and Amount still follows it
  // through DoFieldChange.
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.Amount, o.CurrencyCode, o.Exchange}) HideField(f);
}

// DoOnLookupfields fills these fields by the same names and skips a name it does not find, so a
// field renamed only here would stay empty.
void _TTableSORUPayment::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CalcAmount", zvFormatString("Upphæð í erl.", {}, 3031544), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("CalcLocalCurAmount", zvFormatString("Upphæð", {}, 3031545), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("PaymentModeDescription", zvFormatString("Greiðslumáti", {}, 3031574), ftString, 31, nullptr,
                 false, 0, 0);
}

// The sign comes from the mode's present kind, not from the PaymentType stored in the payment, so
// changing a mode's kind changes how its old payments are shown. Change of 500 appears as -500.
// When the mode is gone the amounts keep their sign and the description is empty.
void _TTableSORUPayment::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentObject& o = Obj();
  const bool found = SORUPaymentModeExists(db, o.PaymentTypeId->AsInteger(), false);
  TzvTable& modes = db.SharedTable(IDTABLESORUPAYMENTMODE);
  // Change given back is money going out: shown negative, stored positive.
  const double sign = found && modes.FieldByNameZv("PaymentType")->AsInteger() == _cbSORUExchange ? -1 : 1;
  if (TzvField* f = FieldByNameZv("CalcAmount"); f && f->Active()) f->SetAsFloat(sign * o.Amount->AsFloat());
  if (TzvField* f = FieldByNameZv("CalcLocalCurAmount"); f && f->Active())
    f->SetAsFloat(sign * o.LocalCurAmount->AsFloat());
  if (TzvField* f = FieldByNameZv("PaymentModeDescription"); f && f->Active())
    f->SetAsString(found ? modes.FieldByNameZv("Description")->AsString() : std::string());
}

// Leaves fHeadTable on the head it found, and callers read its fields straight after. A HeadId of
// 0 means no head and is not searched for.
bool _TTableSORUPayment::FindHead() {
  return fHeadTable && Obj().HeadId->AsInteger() != 0 && fHeadTable->Findkey({Variant(Obj().HeadId->AsInteger())});
}

void _TTableSORUPayment::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  SORUPaymentObject& o = Obj();
  // LinkToHeadId has to be set before the row is inserted. With 0 or an unknown head no rate or
  // currency is taken here.
  o.HeadId->SetAsInteger(LinkToHeadId);
  if (FindHead()) {
    o.Exchange->SetAsFloat(fHeadTable->FieldByNameZv("Exchange")->AsFloat());
    o.CurrencyCode->SetAsString(fHeadTable->FieldByNameZv("CurrencyCode")->AsString());
  }
}

// A rate of 1 is the local currency's own: only a payment naming no other currency than its
// head's takes the head's rate, or an amount typed in the local currency on a foreign invoice
// would be counted at the invoice's rate.
void _TTableSORUPayment::TakeHeadRateIfUnset() {
  SORUPaymentObject& o = Obj();
  const double rate = o.Exchange->AsFloat();
  // Rates within 0.0001 of 1 count as 1. On an invoice in EUR at 150, a payment at rate 1 naming
  // EUR or nothing takes 150; one naming the local currency keeps 1, so 1000 counts as 1000 and
  // not as 150000.
  if ((rate == 0 || std::fabs(rate - 1) < 0.0001) && FindHead() &&
      (o.CurrencyCode->AsString().empty() ||
       StringMin(o.CurrencyCode->AsString(), fHeadTable->FieldByNameZv("CurrencyCode")->AsString()) == 0)) {
    o.Exchange->SetAsFloat(fHeadTable->FieldByNameZv("Exchange")->AsFloat());
    o.CurrencyCode->SetAsString(fHeadTable->FieldByNameZv("CurrencyCode")->AsString());
  }
}

// The head is asked first, so a payment in the invoice's currency is counted at the invoice's rate
// even when today's differs. Two codes that both count as local match even if their texts differ.
// The head's rate is handed on as it stands, so it can be 0, which the caller turns into 1.
double _TTableSORUPayment::RateOfCurrency(const std::string& code) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (FindHead()) {
    const std::string headCurrency = fHeadTable->FieldByNameZv("CurrencyCode")->AsString();
    const bool bothLocal = IsLocalCurrency(db, code) && IsLocalCurrency(db, headCurrency);
    if (bothLocal || StringMin(code, headCurrency) == 0) return fHeadTable->FieldByNameZv("Exchange")->AsFloat();
  }
  if (IsLocalCurrency(db, code)) return 1;
  return CurrencyRateSell(db, code, MachineDate());
}

// Rounds to the decimals of the local amount field: 10.50 at 150.25 is 1577.625, which becomes
// 1578 with no decimals. The opposite calculation in DoFieldChange does not round Amount.
void _TTableSORUPayment::SetLocalFromAmount() {
  SORUPaymentObject& o = Obj();
  o.LocalCurAmount->SetAsFloat(
      RoundNumber(o.Amount->AsFloat() * o.Exchange->AsFloat(), static_cast<int16_t>(o.LocalCurAmount->Decimals)));
}

void _TTableSORUPayment::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentObject& o = Obj();
  // Each step sets other fields without their own change events, so one entry moves one way.
  LockDatachangeEvent();
  TzvTableState restore;
  // Unlocks on every way out, an exception included; a lock left behind would keep later entries
  // from updating their related fields.
  restore.OnExit([&] { UnLockDatachangeEvent(); });
  if (&field == o.OrgAmount) {
    // The flag tells an OrgAmount entered as 0 from one never entered.
    o.OrgAmountSet->SetAsBoolean(true);
  } else if (&field == o.PaymentTypeId) {
    const bool found = SORUPaymentModeExists(db, o.PaymentTypeId->AsInteger(), false);
    TzvTable& modes = db.SharedTable(IDTABLESORUPAYMENTMODE);
    // The payment keeps its own copy of kind and issuer. An unknown mode gives 0 for both here and
    // is refused in Validate.
    o.PaymentType->SetAsInteger(found ? modes.FieldByNameZv("PaymentType")->AsInteger() : 0);
    o.CardIssuerType->SetAsInteger(found ? modes.FieldByNameZv("CardIssuerType")->AsInteger() : 0);
  } else if (&field == o.Amount) {
    TakeHeadRateIfUnset();
    SetLocalFromAmount();
  } else if (&field == o.LocalCurAmount) {
    TakeHeadRateIfUnset();
    // The rate is the divisor on the next line, so 0 must be replaced first. A local amount of
    // 3000 at 150 then gives 20.
    if (o.Exchange->AsFloat() == 0) o.Exchange->SetAsFloat(1);
    o.Amount->SetAsFloat(o.LocalCurAmount->AsFloat() / o.Exchange->AsFloat());
  } else if (&field == o.Exchange) {
    if (o.Exchange->AsFloat() == 0) o.Exchange->SetAsFloat(1);
    SetLocalFromAmount();
  } else if (&field == o.CurrencyCode) {
    // The payment's rate is its own currency's, the head's only for the head's currency.
    o.Exchange->SetAsFloat(RateOfCurrency(o.CurrencyCode->AsString()));
    if (o.Exchange->AsFloat() == 0) o.Exchange->SetAsFloat(1);
    SetLocalFromAmount();
  }
}

void _TTableSORUPayment::InternalPost() {
  // Catches rows whose rate was set without a change event, such as those filled by
  // AssignObjValues.
  if (Obj().Exchange->AsFloat() == 0) Obj().Exchange->SetAsFloat(1);
  TzvRecordTable::InternalPost();
}

// The payment's card authorisations go with it, or neither goes.
void _TTableSORUPayment::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both ids are read before anything is deleted, as they are the key by which the authorisations
  // are found.
  const int32_t headId = Obj().HeadId->AsInteger();
  const int32_t recordId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableSOPaymentAuthorisationsClass, _TTableSOPaymentAuthorisations::kByParent,
                            {Variant(int32_t{_cbzvPosCTSOPostedInvoice}), Variant(headId), Variant(recordId)});
    TzvRecordTable::InternalDelete();
  });
}

void _TTableSORUPayment::AssignObjValues(SORUPaymentObject& fromObj, SOHeadObject& currentHeadObj) {
  AssignValues(fromObj, -1);
  // Has to follow the copy, which brings the source row's HeadId along; in the other order the
  // payment would stay tied to the source's head.
  AssignValueNoChangeEvent(Obj().HeadId, Variant(currentHeadObj.RecordId->AsInteger()));
}

void _TTableSORUPayment::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SORUPaymentObject& o = Obj();
  TSoRuleMessages m(*this);
  if (!SORUPaymentModeExists(db, o.PaymentTypeId->AsInteger(), false)) {
    m.Fail(o.PaymentTypeId,
           zvFormatString("%s \"%s\" er ekki til.", {o.PaymentTypeId->DisplayLabel(), o.PaymentTypeId->GetDisplayText()},
                          3018191));
    // Ends here for a missing mode, since the register check below reads the mode row that the
    // lookup has found.
    m.Raise();
    return;
  }
  const std::string modeRegister = db.SharedTable(IDTABLESORUPAYMENTMODE).FieldByNameZv("RegisterId")->AsString();
  // A mode without a register fits every register, and an empty LinkToRegisterId turns the check
  // off. The amount is tested only when the register fits, so one of the two messages is given at
  // a time.
  if (!LinkToRegisterId.empty() && !modeRegister.empty() && StringMin(modeRegister, LinkToRegisterId) != 0) {
    m.Fail(o.PaymentTypeId,
           zvFormatString("Þessi greiðslumáti er ekki tengdur þessum kassa: %s", {LinkToRegisterId}, 3031418));
  } else if (IsZero(o.Amount->AsFloat())) {
    m.Fail(o.Amount, zvFormatString("Upphæð má ekki vera 0", {}, 3031419));
  }
  m.Raise();
}

}  // namespace zv
