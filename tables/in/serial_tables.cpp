/*
 * Gives the serial register and the serial transactions their rules and their display fields. In
 * the register, Validate collects the complaints and notes that it has passed, and InternalPost
 * then asks the uniqueness rule again under a lock. In the transactions, DoOnLookupfields turns a
 * stored link into an invoice number and a description, asking other modules through ports. Both
 * tables hand the item's display fields to a TItemsLookupClass helper, which has to be called at
 * each stage: declaring fields, fetching them and filling them for a row.
 */
#include "tables/in/serial_tables.h"

#include <utility>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/base/head_line_base.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/in/in_ports.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_lookup_objects.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The kind of document line of a module above that the table id names; None for any other.
TSerialLink LinkOf(int32_t linkToTable) {
  // The ports are asked in turn and the first answer other than None wins. The loop holds their
  // addresses, so each call goes to whatever function the port holds at that moment.
  for (const TSerialLinkPort* port : {&gSalesSerialLink, &gStockJournalSerialLink, &gReceiptSerialLink})
    if (const TSerialLink link = (*port)(linkToTable); link != TSerialLink::None) return link;
  return TSerialLink::None;
}

// The description of the document table a serial transaction links to; empty for any other.
std::string LinkToTableText(int32_t linkToTable, bool fromSale) {
  // Stock transactions are settled before the ports are asked, and fromSale matters for them
  // alone.
  if (linkToTable == IDTABLEINTRANSACTIONS)
    return fromSale ? zvFormatString("Sölureikning/birgðahr.", {}, 3043076)
                    : zvFormatString("Birgðahreyfingu", {}, 3041094);
  switch (LinkOf(linkToTable)) {
    case TSerialLink::OpenSale: return zvFormatString("Opnum sölureikningi", {}, 3041092);
    case TSerialLink::PostedSale: return zvFormatString("Sölureikningi", {}, 3041093);
    case TSerialLink::OpenStockJournal: return zvFormatString("Opinni birgðadagbók", {}, 3041095);
    case TSerialLink::PostedStockJournal: return zvFormatString("Birgðadagbók", {}, 3041096);
    case TSerialLink::OpenReceipt: return zvFormatString("Opinn vörumóttöku", {}, 3041097);
    case TSerialLink::PostedReceipt: return zvFormatString("Vörumóttöku", {}, 3041098);
    case TSerialLink::None: break;
  }
  return "";
}

}  // namespace

namespace {

// Takes null as well, so a field pointer that has not been fetched yet simply counts as inactive.
bool IsActive(const TzvField* f) { return f != nullptr && f->Active(); }

}  // namespace

ZV_TABLE_CLASS(_TTableInSerialNumber, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInSerialTransAction, kTzvTableClass);

// ---- serial-number register

_TTableInSerialNumber::_TTableInSerialNumber(TzvDatabase* database)
    : TzvRecordTable(database, kInSerialNumberLayout), fItems(std::make_unique<TItemsLookupClass>(*this)) {}

// Defaulted here, where TItemsLookupClass is a complete type, as destroying fItems requires.
_TTableInSerialNumber::~_TTableInSerialNumber() = default;

void _TTableInSerialNumber::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The name ties three steps together: DoCreateFields fetches the field by it, and
  // DoOnLookupfields fills what was fetched. Renaming it here alone breaks the fetch.
  AddLookupField("InVoiced", zvFormatString("Reikningsfært", {}, 3040083), ftBoolean, 1, nullptr, false, 0, 0);
  fItems->DoCreateCalcFields("");
}

void _TTableInSerialNumber::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InSerialNumberObject& o = Obj();
  o.ItemCode->Viewid = IDTABLEINITEMS;
  o.SerialNumber->Viewid = IDTABLEINSERIALNUMBERS;
  for (TzvField* f : {o.Status, o.RegisterOrigin, o.RegisterHeadId, o.RegisterSequenceNumber, o.SaleOrigin,
                      o.SaleHeadId, o.SaleLineIdentifier}) {
    f->SetViewHidden(true);
    f->SetVisible(false);
  }
  // Kept as a pointer, so that DoOnLookupfields need not search by name for each row.
  fInVoiced = FieldByNameZv("InVoiced");
  fItems->DoCreateFields();
  fItems->SetActive(true);
}

// Zero and negative numbers count as not invoiced. The table argument is not used, so the answer
// rests on the number alone.
bool _TTableInSerialNumber::IsInVoiced(TzvTable*, int32_t invoiceNumber) { return invoiceNumber > 0; }

bool _TTableInSerialNumber::OnOpenInvoice(TzvTable& serialTrans, int32_t headId, int32_t seq,
                                          const std::string& itemCode, const std::string& serialNumber) {
  serialTrans.SetIndexNumber(_TTableInSerialTransAction::kByItemCodeSerialNumberDate);
  serialTrans.SetRange({Variant(itemCode), Variant(serialNumber)});
  TzvField& table = *serialTrans.FieldByNameZv("LinkToTable");
  TzvField& record = *serialTrans.FieldByNameZv("LinkToRecordId");
  TzvField& line = *serialTrans.FieldByNameZv("LinkToLineId");
  for (serialTrans.First(); !serialTrans.Eof(); serialTrans.Next()) {
    // Tested first because record and line ids mean an invoice line only when the table id names
    // open sales.
    if (gSalesSerialLink(table.AsInteger()) != TSerialLink::OpenSale) continue;
    if (record.AsInteger() != headId || line.AsInteger() != seq) return true;
  }
  return false;
}

// Both reasons are looked for before returning, so a number tied to an invoice and to transactions
// gives two lines of text. The caller's text is cleared first, so it is empty whenever the answer
// is true.
bool _TTableInSerialNumber::CanDelete(std::string& errorText) {
  errorText.clear();
  InSerialNumberObject& o = Obj();
  // Placeholders stand for serial numbers not yet known: they never block a delete.
  if (StringMin(o.SerialNumber->AsString(), "X") == 0) return true;
  bool result = true;
  if (o.InvoiceNumber->AsInteger() != 0) {
    errorText = zvFormatString("Er tengt reikningi.", {}, 3039825);
    result = false;
  }
  // The date, third part of that index, is left out, so a transaction of any date blocks the
  // delete.
  if (TableHasTransactions(GetDefaultDatabase(*this), &k_TTableInSerialTransActionClass,
                           _TTableInSerialTransAction::kByItemCodeSerialNumberDate,
                           {Variant(o.ItemCode->AsString()), Variant(o.SerialNumber->AsString())})) {
    if (!errorText.empty()) errorText += '\n';
    errorText += zvFormatString("Er tengt hreyfingum.", {}, 3039826);
    result = false;
  }
  return result;
}

// These two checks do not depend on Validate having run. The first failure raises at once and
// names its field, and the base step is then not reached.
void _TTableInSerialNumber::DoBeforePost() {
  InSerialNumberObject& o = Obj();
  if (o.SerialNumber->AsString().empty())
    throw EzvDatabaseError(zvFormatString("Serialnúmer má ekki vera tómt!", {}, 3018374), dberr::FieldValueInvalid,
                           o.SerialNumber);
  if (o.ItemCode->AsString().empty())
    throw EzvDatabaseError(zvFormatString("Vörunúmer má ekki vera tómt!", {}, 3018375), dberr::FieldValueInvalid,
                           o.ItemCode);
  TzvRecordTable::DoBeforePost();
}

void _TTableInSerialNumber::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InSerialNumberObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* focus = nullptr;
  // Depending on ThrowOrAddValidateMessage a complaint is raised at once or gathered for the end.
  // The focus goes to the field that failed last: with an unknown item and an empty number, that
  // is SerialNumber.
  auto fail = [&](TzvField* f, const std::string& text) {
    focus = f;
    ThrowOrAddValidateMessage(text, f, messages);
  };
  const std::string item = o.ItemCode->AsString();
  const std::string serial = o.SerialNumber->AsString();
  if (!ItemCodeExists(db, item, false))
    fail(o.ItemCode, zvFormatString("Vörunúmerið \"%s\" er ekki til", {item}, 3029921));
  if (serial.empty()) {
    fail(o.SerialNumber, zvFormatString("Fylla þarf út seríalnúmer.", {}, 3039827));
  } else if (const std::string taken = TakenSerialRefusal(); !taken.empty()) {
    fail(o.ItemCode, taken);
  }
  ThrowValidateMessageIfNeeded(messages, focus);
  // Reached only when nothing was raised. It is what makes InternalPost take the locked path, so
  // it must stay the last step.
  NoteRulesAsked();
}

// Returns the refusal text, or an empty string when the number is free, so Validate and the locked
// post share one rule.
std::string _TTableInSerialNumber::TakenSerialRefusal() {
  InSerialNumberObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string serial = o.SerialNumber->AsString();
  if (!INSerialnumberExists(db, o.ItemCode->AsString(), serial, false)) return {};
  // Relies on INSerialnumberExists having left the shared register on the row it found.
  const int32_t foundId = db.SharedTable(IDTABLEINSERIALNUMBERS).FieldByNameZv("RecordId")->AsInteger();
  // A row being edited finds itself, which is no clash: editing record 15 and finding 15 is
  // allowed, finding 9 is refused. A row being inserted is not stored yet, so whatever is found
  // belongs to another.
  if (State() != dsInsert && foundId == o.RecordId->AsInteger()) return {};
  return zvFormatString("Þetta seríalnúmer %s er þegar til.", {serial}, 3039828);
}

void _TTableInSerialNumber::InternalPost() {
  // A serial number is an item's once: validated, the rule is asked again under a lock on the item
  // and number, so that of two users registering it at once the later one meets the rule's words.
  if (!TakeRulesAsked()) return TzvRecordTable::InternalPost();
  // The refusal is passed as a function, not as a text already worked out, because the answer from
  // Validate may be out of date once the lock is held.
  WriteOnceUnderCodeLock(*this, BOff(Obj().ItemCode->AsString()) + "/" + Obj().SerialNumber->AsString(),
                         [this] { return TakenSerialRefusal(); }, Obj().ItemCode,
                         [this] { TzvRecordTable::InternalPost(); });
}

void _TTableInSerialNumber::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The pointer is set in DoCreateFields, hence the test before use.
  if (fInVoiced) fInVoiced->SetAsBoolean(IsInVoiced(this, Obj().InvoiceNumber->AsInteger()));
  fItems->DoOnLookupfields(Obj().ItemCode->AsString(), false);
}

// ---- serial transactions

_TTableInSerialTransAction::_TTableInSerialTransAction(TzvDatabase* database)
    : TzvRecordTable(database, kInSerialTransactionLayout), fItems(std::make_unique<TItemsLookupClass>(*this)) {}

_TTableInSerialTransAction::~_TTableInSerialTransAction() = default;

void _TTableInSerialTransAction::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("_InvoiceNumber", zvFormatString("Reikningsnúmer", {}, 3040165), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("_InvoiceNumberType", zvFormatString("Tegund reiknings", {}, 3040166), ftInteger, 4, nullptr, false,
                 35, 0);
  AddLookupField("LinkToTableDesc", zvFormatString("Tengt færslu", {}, 3041091), ftString, 31, nullptr, false, 0, 0);
  fItems->DoCreateCalcFields("");
}

void _TTableInSerialTransAction::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().ItemCode->Viewid = IDTABLEINITEMS;
  Obj().SerialNumber->Viewid = IDTABLEINSERIALNUMBERS;
  // Fetched once by the names declared in DoCreateCalcFields; the two lists must agree.
  fInvoiceNumber = FieldByNameZv("_InvoiceNumber");
  fInvoiceNumberType = FieldByNameZv("_InvoiceNumberType");
  fLinkToTableDesc = FieldByNameZv("LinkToTableDesc");
  fItems->DoCreateFields();
  fItems->SetActive(true);
}

// Fills the invoice number and type from a posted sales invoice. When there is none it returns
// false and leaves both fields untouched.
bool _TTableInSerialTransAction::ReadPostedHead(int32_t headId) {
  // The reader is made at the first row that needs it, on this table's database, and reused for
  // later rows.
  if (!fPostedHeads) fPostedHeads = gPostedSalesInvoices(Database());
  const std::optional<TPostedSalesInvoice> invoice = fPostedHeads->Read(headId);
  if (!invoice) return false;
  if (fInvoiceNumber) fInvoiceNumber->SetAsInteger(invoice->Number);
  if (fInvoiceNumberType) fInvoiceNumberType->SetAsInteger(invoice->Type);
  return true;
}

void _TTableInSerialTransAction::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  InSerialTransactionObject& o = Obj();
  const int32_t linkToTable = o.LinkToTable->AsInteger();
  bool fromSale = false;
  // The link is followed only when LinkToTable or the invoice number is active, which spares the
  // searches otherwise; fromSale then stays false.
  if (IsActive(o.LinkToTable) || IsActive(fInvoiceNumber)) {
    if (linkToTable == IDTABLEINTRANSACTIONS) {
      // A stock table of its own, opened at the first need and kept, so the search below does not
      // move the facade's shared one.
      if (!fStockTrans || !fStockTrans->Active()) CreateOpenTable(Database(), fStockTrans, IDTABLEINTRANSACTIONS);
      fStockTrans->SetIndexNumber(_TTableINTrans::kByRecordId);
      // Two steps lead to the invoice: the link gives the stock transaction, and its HeadId gives
      // the invoice, but only if its Origin says it came from a sale. The search must succeed
      // before Origin is read.
      if (fStockTrans->Findkey({Variant(o.LinkToRecordId->AsInteger())}) &&
          fStockTrans->FieldByNameZv("Origin")->AsInteger() == _cbSOInvoice) {
        fromSale = true;
        ReadPostedHead(fStockTrans->FieldByNameZv("HeadId")->AsInteger());
      }
    } else if (gSalesSerialLink(linkToTable) == TSerialLink::PostedSale) {
      // Here the link names the posted invoice directly, so the record id serves as the head id.
      ReadPostedHead(o.LinkToRecordId->AsInteger());
    }
  }
  // Runs after the link is followed because fromSale picks between the two texts for a stock
  // transaction.
  if (fLinkToTableDesc) fLinkToTableDesc->SetAsString(LinkToTableText(linkToTable, fromSale));
  fItems->DoOnLookupfields(o.ItemCode->AsString(), false);
}

}  // namespace zv
