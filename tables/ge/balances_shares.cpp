/*
 * Defines two pairs of head and line tables, opening balances and shareholders with their shares,
 * and the rules of their lines. A balance line holds either a customer or a vendor account, and
 * its type decides the labels, the name filled in and the checks, so SetSaldoType has to come
 * before the fields are created. A share line reaches its shareholder through the SharesHead table
 * it is given, which it moves to the right row when needed.
 */
#include "tables/ge/balances_shares.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSaldoHeadFields[] = {ZV_GESALDOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSaldoHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SaldoType", "AccountPeriod"}},
};

constexpr TzvFieldDecl kSaldoLineFields[] = {ZV_GESALDOLINE_FIELDS(ZV_FIELD_DECL)};
// Index 0 joins each line to its head and orders the lines by SequenceNumber. The line constructor
// names this index by its position, so it must stay first.
constexpr TzvKeyDecl kSaldoLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"Account"}},
};

constexpr TzvFieldDecl kSharesHeadFields[] = {ZV_GESHARESHEAD_FIELDS(ZV_FIELD_DECL)};
// RecordId is indexed twice. GetGeSharesHeadObj searches through the index named kByRecordIdAgain,
// so the positions of these keys matter to code as well.
constexpr TzvKeyDecl kSharesHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates, {"RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Shareholder")}},
};

constexpr TzvFieldDecl kSharesLineFields[] = {ZV_GESHARESLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSharesLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ShareId")}},
};

}  // namespace

constinit const TzvTableLayout kGeSaldoHeadLayout{
    .PhysicalName = "GESALDOH", .TableId = IDTABLEGESALDOHEAD, .DisplayName = "Opnunarstöður",
    .Fields = kSaldoHeadFields, .Keys = kSaldoHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSaldoHeadClass};
constinit const TzvTableLayout kGeSaldoLineLayout{
    .PhysicalName = "GESALDOL", .TableId = IDTABLEGESALDOLINE, .DisplayName = "Opnunarstöðulínur",
    .Fields = kSaldoLineFields, .Keys = kSaldoLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSaldoLineClass};
constinit const TzvTableLayout kGeSharesHeadLayout{
    .PhysicalName = "GESHHEAD", .TableId = IDTABLEGESHARESHEAD, .DisplayName = "Hluthafar",
    .Fields = kSharesHeadFields, .Keys = kSharesHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSharesHeadClass};
constinit const TzvTableLayout kGeSharesLineLayout{
    .PhysicalName = "GESHLINE", .TableId = IDTABLEGESHARESLINE, .DisplayName = "Hlutir",
    .Fields = kSharesLineFields, .Keys = kSharesLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeSharesLineClass};

// Heads and lines name different base classes here, unlike the plain lists, which name the general
// table class.
ZV_TABLE_CLASS(_TTableGeSaldoHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableGeSaldoLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableGeSharesHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableGeSharesLine, k_BaseLineTableClass);

_TTableGeSaldoHead::_TTableGeSaldoHead(TzvDatabase* database) : TzvRecordTable(database, kGeSaldoHeadLayout) {}

_TTableGeSaldoLine::_TTableGeSaldoLine(TzvDatabase* database) : TzvRecordTable(database, kGeSaldoLineLayout) {
  // Index 0 is (HeadId, SequenceNumber), the one in which a line's number is found within its
  // head.
  SetSeqNumberIndexNumer(0);
}

void _TTableGeSaldoLine::SetSaldoType(int32_t saldoType) {
  fSaldoType = saldoType;
  fSaldoTypeSet = true;
}

// Account means a customer or a vendor depending on the type, so its label and the view behind it
// are set here. Any other type throws, which makes SetSaldoType a precondition of creating the
// fields; calling it afterwards would leave the old label and view in place.
void _TTableGeSaldoLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GeSaldoLineObject& o = Obj();
  if (fSaldoType == _cbARSaldo) {
    o.Account->SetDisplayLabel(zvFormatString("Skuldunautur", {}, 3045924));
    o.Account->Viewid = IDTABLEARCUSTOMERS;
  } else if (fSaldoType == _cbAPSaldo) {
    o.Account->SetDisplayLabel(zvFormatString("Lánardrottinn", {}, 3045925));
    o.Account->Viewid = IDTABLEAPVENDORS;
  } else {
    throw Exception("saldoType verður að vera af týpunni(TComboBox_GeSaldoType)._cbARSaldo eða _cbAPSaldo");
  }
  o.Account->StringRJust = true;
  o.Text->SetDisplayLabel("Heiti");
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
}

// Keeps Text in step with Account by writing the name of the customer or vendor over whatever
// stood there. Changes of other fields, Text included, stop at the test, so writing Text cannot
// start another round.
void _TTableGeSaldoLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GeSaldoLineObject& o = Obj();
  if (&field != o.Account) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string account = o.Account->AsString();
  // DoCreateFields lets only two types through, so a line that is not a customer's is a vendor's.
  o.Text->SetAsString(fSaldoType == _cbARSaldo
                          ? CustomerName(db, account)
                          : VendorName(db, account));
}

// The field reported is the first failing rule's.
void _TTableGeSaldoLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GeSaldoLineObject& o = Obj();
  const bool customers = fSaldoType == _cbARSaldo;
  // The blanks are removed before the tests, so an account of blanks alone gets the message for a
  // missing number and not the one for an unknown account.
  const std::string account = BOff(o.Account->AsString());
  std::string messages;
  TField* failed = nullptr;
  // The two account rules exclude each other: a missing number is not looked up as well, so the
  // account adds one message at most.
  if (account.empty()) {
    failed = o.Account;
    ThrowOrAddValidateMessage(customers ? zvFormatString("Slá verður inn númer Skuldunautar", {}, 3045926)
                                        : zvFormatString("Slá verður inn númer Launardrottins", {}, 3045929),
                              o.Account, messages);
  } else if (customers ? !CustomerExists(db, account, false) : !VendorExists(db, account, false)) {
    failed = o.Account;
    ThrowOrAddValidateMessage(customers ? zvFormatString("Skuldunautur \"%s\" er ekki til.", {account}, 3045927)
                                        : zvFormatString("Lánardrottinn \"%s\" er ekki til.", {account}, 3045930),
                              o.Account, messages);
  }
  const std::string currency = o.CurrencyCode->AsString();
  // The currency may be left empty; only a code that is filled in must exist. The rule is tested
  // whatever the account gave, so one message can hold both refusals, and the account then stays
  // the failed field.
  if (!currency.empty() && !CurrencyExists(db, currency, false)) {
    if (failed == nullptr) failed = o.CurrencyCode;
    ThrowOrAddValidateMessage(zvFormatString("Innsleginn gjaldmiðill \"%s\" er ekki til", {currency}, 3045932),
                              o.CurrencyCode, messages);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTableGeSharesHead::_TTableGeSharesHead(TzvDatabase* database)
    : TzvRecordTable(database, kGeSharesHeadLayout) {}

_TTableGeSharesLine::_TTableGeSharesLine(TzvDatabase* database)
    : TzvRecordTable(database, kGeSharesLineLayout) {
  SetSeqNumberIndexNumer(0);
}

// Returns the record object of SharesHead, placed on the head of the current line. The caller must
// have set SharesHead, or this throws. The reference is to the table's one shared object: asking
// again for a line of another head changes the values seen through it.
GeSharesHeadObject& _TTableGeSharesLine::GetGeSharesHeadObj() {
  if (SharesHead == nullptr) throw Exception("Error _TTableGeSharesLine.GetGeSharesHeadObj");
  const std::string headId = Obj().HeadId->AsString();
  // Seeks only when the head table stands elsewhere: ten lines in a row with HeadId 7 cost one
  // seek at most. A seek also leaves the head table on this index, whichever it used before.
  if (SharesHead->Obj().RecordId->AsString() != headId) {
    SharesHead->SetIndexNumber(_TTableGeSharesHead::kByRecordIdAgain);
    SharesHead->Findkey({Variant(Obj().HeadId->AsInteger())});
  }
  return SharesHead->Obj();
}

}  // namespace zv
