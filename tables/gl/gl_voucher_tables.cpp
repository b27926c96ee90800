/*
 * Defines three company tables: voucher series, the RSK 2045 form and the bank transaction
 * mapping. A layout joins the fields, keys and class of each table, and the constructor hands it
 * to the record base. Each DoCreateFields lets the base run first and then adjusts views,
 * justification or visibility. The voucher series also checks its rows in Validate, against the
 * shared period and user tables.
 */
#include "tables/gl/gl_voucher_tables.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/employee_lookups.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

// Indexes with these flags accept equal keys, so RecordId alone tells two rows apart.
constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kSeriesFields[] = {ZV_GLVOUCHE_FIELDS(ZV_FIELD_DECL)};
// A key's place in the list is its index number, so a key put in between would renumber those
// after it. Index 5 is index 1 with SeriesType in front.
constexpr TzvKeyDecl kSeriesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {AltCollate("Series"), AltCollate("AccountPeriod"), AltCollate("User")}},
    {kDup, {AltCollate("AccountPeriod"), AltCollate("Series")}},
    {kDup, {AltCollate("User"), AltCollate("Series")}},
    {kDup, {AltCollate("Description")}},
    {kDup, {"SeriesType", AltCollate("Series"), AltCollate("AccountPeriod"), AltCollate("User")}},
};
constexpr TzvFieldDecl kFormFields[] = {ZV_GLRS2045_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kFormKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"Year", "Shareholder"}},
};
constexpr TzvFieldDecl kMappingFields[] = {ZV_GLBTMAP_FIELDS(ZV_FIELD_DECL)};
// Rows of equal priority are allowed, and this key sets no order between them.
constexpr TzvKeyDecl kMappingKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kDup, {"MappingPriority"}},
};

bool GLVoucherTablesBlank(TzvField* f) { return BOff(f->AsString()).empty(); }

}  // namespace

ZV_TABLE_CLASS(_TTableGLVoucherSeries, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGlRsk2045, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankTransMapping, kTzvTableClass);

// With constinit the layout is ready before any start-up code runs, so a table may be made from a
// static initialiser too.
constinit const TzvTableLayout kGLVoucherSeriesLayout{
    .PhysicalName = "GLVOUCHE", .TableId = IDTABLEGLVOUCHERSERIES, .DisplayName = "Fylgiskjalaseríur",
    .Fields = kSeriesFields, .Keys = kSeriesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLVoucherSeriesClass};
constinit const TzvTableLayout kGlRsk2045Layout{
    .PhysicalName = "GLRS2045", .TableId = IDTABLEGLRSK2045, .DisplayName = "RSK 2045",
    .Fields = kFormFields, .Keys = kFormKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlRsk2045Class};
constinit const TzvTableLayout kGLBankTransMappingLayout{
    .PhysicalName = "GLBTMAP", .TableId = IDTABLEGLBANKTRANSMAPPING, .DisplayName = "Vörpun bankafærslna",
    .Fields = kMappingFields, .Keys = kMappingKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankTransMappingClass};

_TTableGLVoucherSeries::_TTableGLVoucherSeries(TzvDatabase* database)
    : TzvRecordTable(database, kGLVoucherSeriesLayout) {}

void _TTableGLVoucherSeries::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
  fObj->User->Viewid = IDTABLEUSERS;
}

// The series and period checks are one chain, so a blank series hides a period error; the user and
// voucher number checks run regardless. The caller's warning list goes to the base check only.
void _TTableGLVoucherSeries::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLVoucherSeriesObject& o = Obj();
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message) {
    // The first failing field is kept for all messages: if Series and User both fail, the second
    // call still passes Series.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, first, messages);
  };
  if (GLVoucherTablesBlank(o.Series)) {
    fail(o.Series, zvFormatString("Slá verður inn seríu.", {}, 3047980));
  } else if (!AccountPeriodExists(db, o.AccountPeriod->AsString(), false)) {
    // The system gives this text no wording of its own; it is worded as its sibling for users.
    fail(o.AccountPeriod, zvFormatString("Bókhaldstímabil %s er ekki til.", {o.AccountPeriod->AsString()}, 3047981));
  }
  // A series may be without a user, so only a filled-in one is looked up. The period has no such
  // exception.
  const std::string user = o.User->AsString();
  if (!user.empty() && !UserExists(db, user, false))
    fail(o.User, zvFormatString("Notandi %s er ekki til.", {user}, 3047982));
  // The split serves only as a test of the form; both parts are dropped afterwards.
  std::string prefix, tail;
  if (o.VoucherSerie->AsString().empty())
    fail(o.VoucherSerie, zvFormatString("Fylla þarf út fylgiskjalaseríu.", {}, 3047983));
  else if (!SplitStringIntoLiteralPrefixNumberTail(o.VoucherSerie->AsString(), prefix, 255, tail, 255))
    fail(o.VoucherSerie,
         zvFormatString("Fylgiskjalasería þarf að hafa númer í endann, t.d. XX-0000001", {}, 3047984));
  ThrowValidateMessageIfNeeded(messages, first);
}

_TTableGlRsk2045::_TTableGlRsk2045(TzvDatabase* database) : TzvRecordTable(database, kGlRsk2045Layout) {}

void _TTableGlRsk2045::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLRS2045Object& o = *fObj;
  // Shareholder is the second part of index 1, and right-justified numbers sort by value: 9 comes
  // before 10, which plain text would reverse.
  o.Shareholder->StringRJust = true;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.ErlLand->Viewid = IDTABLECOUNTRY;
}

_TTableGLBankTransMapping::_TTableGLBankTransMapping(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankTransMappingLayout) {}

void _TTableGLBankTransMapping::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLBankTransMappingObject& o = *fObj;
  o.MapFromTransactionKey->Viewid = IDTABLEBANKTRANSACTIONKEY;
  o.MapFromBankCode->Viewid = IDTABLEBANKS;
  // The sub-account is also looked up in the chart of accounts, like the account itself.
  o.MapToAccount->Viewid = o.MapToSubAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.MapToDim1->Viewid = IDTABLEGEDIMENSION1;
  o.MapToDim2->Viewid = IDTABLEGEDIMENSION2;
  o.MapToDim3->Viewid = IDTABLEGEDIMENSION3;
  // Visibility is asked only while the fields are made, so a later change of the setting does not
  // reach a table already set up.
  if (!Dim1Visible(db)) HideField(o.MapToDim1);
  if (!Dim2Visible(db)) HideField(o.MapToDim2);
  if (!Dim3Visible(db)) HideField(o.MapToDim3);
  // These two are hidden whatever the company's settings, but stay in the record layout.
  HideField(o.MapFromSlipNumber);
  HideField(o.MapFromBankCode);
}

}  // namespace zv
