/*
 * Keeps the head record of a ledger journal, open or posted, together with what hangs on it:
 * lines, memos, file links and deposit links. A new open head gets its defaults, a short
 * description is expanded from the standard texts, and validation checks the description and the
 * account period. Lines report their changes to the head, which moves its debit and credit totals
 * and drops the checked and printed marks. Posting and deleting wrap the record and its dependent
 * records in one transaction. The posted class reuses this code and differs by its layout and by
 * IsPostedTable, which the shared methods test.
 */
#include "tables/gl/gl_journal_head.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/link_keys.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/employee_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_periods.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLJournalHeadFields[] = {ZV_GLJHEAD_FIELDS(ZV_FIELD_DECL)};
// Codes may repeat between journals: RecordId as the last part of the second key tells heads of
// one code apart and puts them in record order.
constexpr TzvKeyDecl kGLJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code"), "RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountPeriod")}},
};

// The voucher of the journal's bank transfer is kept outside the record, as a memo of the head.
constexpr int32_t kBankTransferMiscId = 10000;
constexpr int32_t kBankTransferPageId = 0;
// The account period that stands for "no period": journals of it are not tied to a fiscal year.
constexpr const char* kNoPeriod = "0000";

}  // namespace

ZV_TABLE_CLASS(_TTableGLJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableGLPostedJournalHead, k_TTableGLJournalHeadClass);

constinit const TzvTableLayout kGLJournalHeadLayout{
    .PhysicalName = "GLJHEAD", .TableId = IDTABLEGLJOURNALHEAD, .DisplayName = "Dagbækur",
    .Fields = kGLJournalHeadFields, .Keys = kGLJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLJournalHeadClass};
// Shares the field and key arrays with the open head, so a field added to ZV_GLJHEAD_FIELDS
// changes the record of both files.
constinit const TzvTableLayout kGLPostedJournalHeadLayout{
    .PhysicalName = "GLPJHEAD", .TableId = IDTABLEGLPOSTEDJOURNALHEAD, .DisplayName = "Uppfærðar dagbækur",
    .Fields = kGLJournalHeadFields, .Keys = kGLJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLPostedJournalHeadClass};

_TTableGLJournalHead::_TTableGLJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kGLJournalHeadLayout) {
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "Description";
}

_TTableGLJournalHead::~_TTableGLJournalHead() = default;

void _TTableGLJournalHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  GLJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.Description->Viewid = IDTABLEGLJOURNALTEXT;
  o.AccountPeriod->Viewid = IDTABLEGEACCOUNTPERIODS;
  o.CompanyId->Viewid = IDTABLECOMPANY;
  o.BankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  o.Voucher->Viewid = IDTABLEGLVOUCHERSERIES;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  SetAmountDecimals(db, o.TotalDebet, false);
  SetAmountDecimals(db, o.TotalKredit, false);
}

// The two fields made here are found again by name in DoOnLookupfields and InternalPost, which
// pass over a field they don't find; a name must therefore be changed in each place.
void _TTableGLJournalHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  AddLookupField("TotalDifference", zvFormatString("Mismunur", {}, 3022116), ftFloat, 8, nullptr, false, 0,
                 CompanyDecimals(db));
  AddLookupField("VoucherBankTransfer", zvFormatString("Fylgiskjal bankahreyfingar", {}, 3049277), ftString,
                 11, nullptr, false, 0, 0);
}

void _TTableGLJournalHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  GLJournalHeadObject& o = *fObj;
  // With 500 in debit and 300 in credit the difference shows 200; a journal in balance shows 0.
  if (TzvField* f = FieldByNameZv("TotalDifference"); f && f->Active())
    f->SetAsFloat(o.TotalDebet->AsFloat() - o.TotalKredit->AsFloat());
  if (TzvField* f = FieldByNameZv("VoucherBankTransfer"); f && f->Active()) {
    f->RecordModifiedOnChange = true;
    f->SetAsString(GetGeMemo(GetDefaultDatabase(*this), TableID(), o.RecordId->AsInteger(), kBankTransferMiscId,
                             kBankTransferPageId));
    // Loading the memo must not look like typing. InternalPost writes the memo when this flag is
    // set, so without the reset merely showing a head would lead to a rewrite of its memo.
    f->SetModified(false);
  }
}

void _TTableGLJournalHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // A posted head describes a journal made earlier, so today's date, the current user and the
  // default period must not be put on it.
  if (IsPostedTable) return;
  GLJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.CreatedDate->SetAsDateTime(LocalNow());
  o.JournalType->SetAsInteger(0);
  o.Status->SetAsInteger(0);
  o.UserName->SetAsString(db.UserId());
  o.CompanyId->SetAsString(db.Company());
  o.JournalOpenStatus->SetAsInteger(0);
  o.JournalMiscType->SetAsInteger(0);
  o.AutoIncVoucher->SetAsBoolean(true);
  o.AccountPeriod->SetAsString(GetDefaultAccountPeriod(db));
}

// A description of up to four characters is the code of a standard journal text.
void _TTableGLJournalHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  GLJournalHeadObject& o = *fObj;
  // Code that fills heads with the controls disabled keeps a short description just as it was
  // given.
  if (&field != o.Description || ControlsDisabled()) return;
  const std::string text = o.Description->AsString();
  if (Utf8Length(text) > 4) return;
  // The table of standard texts is opened at the first short description and then kept for the
  // life of this table. It becomes the member after Open has succeeded, so a failed open is tried
  // again next time.
  if (!fJournalTextTable) {
    auto t = std::make_unique<_TTableGLJournalText>(Database());
    t->Open();
    fJournalTextTable = std::move(t);
  }
  fJournalTextTable->SetIndexNumber(_TTableGLJournalText::kByCode);
  if (fJournalTextTable->Findkey({Variant(text)}))
    o.Description->SetAsString(fJournalTextTable->FieldByNameZv("Text")->AsString());
}

void _TTableGLJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  GLJournalHeadObject& o = *fObj;
  TzvField* amountField = line.FieldByNameZv("Amount");
  // The sign of the amount picks the total and its magnitude is moved: -250 with sign 1 adds 250
  // to TotalKredit, and with sign -1 takes the 250 out again.
  auto move = [&](double amount, double sign) {
    TzvField* total = amount < 0 ? o.TotalKredit : o.TotalDebet;
    total->SetAsFloat(total->AsFloat() + sign * std::fabs(amount));
  };
  // A line edited from 100 to -40 first takes 100 out of TotalDebet, then adds 40 to TotalKredit.
  // An inserted line has no stored amount to take out.
  if (line.State() == dsEdit) {
    const std::vector<Variant> old = line.OldFieldValues();
    const int n = line.FieldNumber(*amountField);
    if (n >= 0 && n < static_cast<int>(old.size())) move(old[static_cast<size_t>(n)].ToDouble(), -1);
  }
  move(amountField->AsFloat(), deleting ? -1 : 1);
  // Any change of a line makes the journal unchecked and unprinted again.
  o.Status->SetAsInteger(0);
  o.Checked->SetAsBoolean(false);
  o.Printed->SetAsBoolean(false);
}

void _TTableGLJournalHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GLJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  // The first field that fails is handed over with the gathered messages, whatever number of
  // checks fail after it.
  TField* first = nullptr;
  auto fail = [&](const std::string& text, TzvField* field) {
    if (!first) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  if (BOff(o.Description->AsString()).empty()) fail(zvFormatString("Lýsingu má ekki vanta", {}, 3037523), o.Description);
  const std::string period = o.AccountPeriod->AsString();
  if (StringMin(period, kNoPeriod) != 0) {
    // The order of these tests matters: the period must have been found before PeriodClosed is
    // read from the current record of the shared period table.
    if (BOff(period).empty())
      fail(zvFormatString("Bókhaldstímabil má ekki vanta", {}, 3037524), o.AccountPeriod);
    else if (!AccountPeriodExists(db, period, false))
      fail(zvFormatString("Valið bókhaldstímabil %s er ekki til", {period}, 3037525), o.AccountPeriod);
    else if (db.SharedTable(IDTABLEGEACCOUNTPERIODS).FieldByNameZv("PeriodClosed")->AsBoolean())
      fail(zvFormatString("Valið bókhaldstímabil %s er lokað", {period}, 3037526), o.AccountPeriod);
  }
  ThrowValidateMessageIfNeeded(messages, first);
}

void _TTableGLJournalHead::ZeroTotals() {
  fObj->TotalDebet->SetAsFloat(0);
  fObj->TotalKredit->SetAsFloat(0);
}

void _TTableGLJournalHead::AssignObjValues(GLJournalHeadObject& fromObj, bool doZeroTotals) {
  GLJournalHeadObject& o = *fObj;
  // Slots are paired by position, not by name, so both records need the same field order. The loop
  // ends with the shorter record.
  for (int i = 0; i < fromObj.SlotCount() && i < o.SlotCount(); ++i) {
    TzvField* from = fromObj.SlotField(i);
    TzvField* to = o.SlotField(i);
    if (from && to) to->SetAsVariant(from->AsVariant());
  }
  if (doZeroTotals) ZeroTotals();
}

void _TTableGLJournalHead::ClearFixedFieldsBeforeInsert(bool clearHeadId) {
  TzvRecordTable::ClearFixedFieldsBeforeInsert(clearHeadId);
  GLJournalHeadObject& o = *fObj;
  o.Checked->SetAsBoolean(false);
  o.Printed->SetAsBoolean(false);
  o.Posted->SetAsBoolean(false);
  o.PostedDate->SetAsDate(0);
  o.AutoPosting->SetAsBoolean(false);
}

bool _TTableGLJournalHead::CanDelete(std::string& errorText) {
  errorText.clear();
  return true;
}

void _TTableGLJournalHead::InternalDelete() {
  // The satellites are keyed by the head's record id, so the id is read before anything is
  // deleted. The head record itself goes last, inside the same transaction.
  GLJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t recordId = o.RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database(), -1, -1);
    TableDeleteTransactions(db, &k_TTableGeFileLinkClass, _TTableGeFileLink::kByTableIdTableRecordIdMiscId,
                            {Variant(TableID()), Variant(recordId), Variant(0)});
    // Journals made from the register's deposits point back at them.
    if (o.JournalType->AsInteger() == _cbJournalAutomatic && StringMin(o.Code->AsString(), "POS") == 0)
      ClearGeLinks(db, GetDepositGeLinksKeyTo(recordId, IsPostedTable));
    // Without an active detail table the lines are deleted here, by the head id alone as the
    // leading part of their key. The line class follows IsPostedTable, so that an open journal's
    // delete doesn't reach posted lines.
    if (!DetailActive()) {
      TzvTableClass lineClass = IsPostedTable ? &k_TTableGLPostedJournalLineClass : &k_TTableGLJournalLineClass;
      TableDeleteTransactions(db, lineClass, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    }
    _BaseHeadTable::InternalDelete();
  });
}

void _TTableGLJournalHead::InternalPost() {
  TzvField* transfer = FieldByNameZv("VoucherBankTransfer");
  if (!transfer || !transfer->Modified()) {
    _BaseHeadTable::InternalPost();
    return;
  }
  // The typed text is read before the base post, so that what the post does to the calculated
  // fields can't change what is stored.
  const std::string text = transfer->AsString();
  RunInTransaction(Database(), [&] {
    _BaseHeadTable::InternalPost();
    // RecordId is read after the base post, because a new head has its automatic number only from
    // then on. The memo would otherwise be filed under the wrong head.
    InsertUpdateGeMemo(GetDefaultDatabase(*this), TableID(), fObj->RecordId->AsInteger(), kBankTransferMiscId,
                       kBankTransferPageId, text, 0, Database());
  });
  // An exception from the transaction skips this line, so the text still counts as modified and
  // the next post writes it.
  transfer->SetModified(false);
}

// The base constructor has already set the open layout; it is replaced here, before the table is
// opened. IsPostedTable then turns off the new-record defaults and selects the posted lines and
// deposit links on delete.
_TTableGLPostedJournalHead::_TTableGLPostedJournalHead(TzvDatabase* database) : _TTableGLJournalHead(database) {
  UseLayout(kGLPostedJournalHeadLayout);
  SetTableDefFileName("GLJHEAD");
  IsPostedTable = true;
}

}  // namespace zv
