// The serial-number base: reading, writing and registering the serial numbers of a record.
#include "tables/base/serial_base.h"

#include <cstdlib>

#include "dataset/variant.h"
#include "engine/table_open.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"

namespace zv {

const TzvTableClassInfo k_TTableBaseSerialClass{"_TTableBaseSerial", &kTzvTableClass, nullptr};

namespace {

constexpr const char* kPlaceholderSerial = "X";

// Whether a row of the serial transactions (ranged here on its key by item and serial number)
// links the serial number to an open sales line of another head or line. The table is left on
// that key, ranged.
// The link fields are the table's LinkToTable, LinkToRecordId and LinkToLineId.
bool OnOpenInvoice(TzvTable& serialTrans, const TBaseSerialTransFields& fields, int32_t headId, int32_t lineId,
                   const std::string& itemCode, const std::string& serialNumber) {
  TzvField &linkTable = *fields.LinkToTable, &linkRecord = *fields.LinkToRecordId, &linkLine = *fields.LinkToLineId;
  serialTrans.SetIndexNumber(fields.ByItemCodeSerialNumber);
  serialTrans.SetRange({Variant(itemCode), Variant(serialNumber)});
  for (serialTrans.First(); !serialTrans.Eof(); serialTrans.Next()) {
    if (linkTable.AsInteger() != gBaseOpenSalesLineTableId()) continue;
    if (linkRecord.AsInteger() != headId || linkLine.AsInteger() != lineId) return true;
  }
  return false;
}

}  // namespace

_TTableBaseSerial::_TTableBaseSerial(TzvDatabase* database) : TzvTable(database) {}

_TTableBaseSerial::~_TTableBaseSerial() = default;

void _TTableBaseSerial::SetSerialNumbers(const TSerialNumberCollection& collection) {
  fSerialNumbers.AssignSerialNumberCollection(&collection);
}

void _TTableBaseSerial::AddSerialNumbersCollection(const TSerialNumberCollection& collection) {
  fSerialNumbers.AddSerialNumberCollection(&collection);
}

void _TTableBaseSerial::DoCreateFields() {
  TzvTable::DoCreateFields();
  fRecordPending = false;
  f_ItemDescription = FieldByNameZv("_ItemDescription");
  f_SerialNumbersString = FieldByNameZv("_SerialNumbersString");
  fSerialActive = true;
  if (zvFieldList().FindField("ItemDescription")) HideField(f_ItemDescription);
  // Reading serial transactions for every record of every line table would cost a look-up per
  // record; only a table object that shows the fields switches them on.
  for (TzvField* f : {f_ItemDescription, f_SerialNumbersString})
    if (f) f->SetActive(false);
}

void _TTableBaseSerial::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("_ItemDescription", zvFormatString("Vöruheiti", {}, 3039824), ftString, 31, nullptr,
                 false, 0, 0);
  AddLookupField("_SerialNumbersString", zvFormatString("Seríalnúmer", {}, 3040162), ftString, 201,
                 nullptr, false, 0, 0);
}

bool _TTableBaseSerial::AssignSerialLinks() {
  fSerialLinkToTable = TableID();
  fSerialLinkToRecordId = 0;
  fSerialLinkToLineId = 0;
  if (fRecordId) {
    fSerialLinkToRecordId = fRecordId->AsInteger();
  } else if (fHeadId) {
    fSerialLinkToRecordId = fHeadId->AsInteger();
    if (fSequenceNumber) fSerialLinkToLineId = static_cast<int32_t>(fSequenceNumber->AsFloat());
  } else {
    return false;
  }
  return true;
}

void _TTableBaseSerial::CreateTableInSerialTables() {
  if (!AssignSerialLinks()) throw Exception("Need id for AssignSerialLinks");
  if (!fSerialTransTable || !fSerialTransTable->Active()) {
    gBaseOpenSerialTransactions(Database(), fSerialTransTable, fSerialTrans);
    OpenItemCards();
    gBaseOpenSerialNumbers(Database(), fTableInSerialNumber, fSerialNumber);
  }
  // Summed past 32 bits: a record id or line near the top of its range must not wrap the sum.
  if (int64_t{fSerialLinkToTable & 0xFF} + fSerialLinkToRecordId + fSerialLinkToLineId == 0)
    throw Exception("Vantar að setja í BaseSerialtable!!");
}

void _TTableBaseSerial::InternalGetSerial() {
  if (!fSerialActive || Destroying()) return;
  fSerialNumbers.Clear();
  CreateTableInSerialTables();
  if (!ItemSerialLinked()) return;
  const TBaseSerialTransFields& obj = fSerialTrans;
  fSerialTransTable->SetIndexNumber(fSerialTrans.ByLink);
  fSerialTransTable->SetRange({Variant(fSerialLinkToTable), Variant(fSerialLinkToRecordId),
                               Variant(fSerialLinkToLineId)});
  for (fSerialTransTable->First(); !fSerialTransTable->Eof(); fSerialTransTable->Next())
    fSerialNumbers.AddSerialNumberItem(obj.ItemCode->AsString(), obj.SerialNumber->AsString(),
                                       obj.Description->AsString(), obj.WarrantyEnd->AsDate());
}

bool _TTableBaseSerial::FindSerialNumber(const std::string& itemCode, const std::string& serialNumber) {
  fTableInSerialNumber->SetIndexNumber(fSerialNumber.ByItemCodeSerialNumber);
  fTableInSerialNumber->CancelRange();
  return fTableInSerialNumber->Findkey({Variant(itemCode), Variant(serialNumber)});
}

void _TTableBaseSerial::CheckInvoiced() {
  const TBaseSerialNumberFields& serial = fSerialNumber;
  if (!HasInvoiceAndDate()) return;
  const int32_t invoice = fInvoiceNumberField->AsInteger();
  if (invoice <= 0) return;
  if (fIntransStatus == _cbINJLineOut) {
    if (invoice >= serial.InvoiceNumber->AsInteger()) {
      serial.InvoiceNumber->SetAsInteger(invoice);
      serial.DateOfSale->SetAsDate(fDateField->AsDate());
    }
  } else if (fIntransStatus == _cbINJLineIn) {
    serial.InvoiceNumber->SetAsInteger(0);
    serial.DateOfSale->SetAsDate(0);
  }
}

void _TTableBaseSerial::InternalUpdateSerial(bool deleting) {
  if (!fSerialActive) return;
  CreateTableInSerialTables();
  const TBaseSerialTransFields& trans = fSerialTrans;
  const TBaseSerialNumberFields& serial = fSerialNumber;
  fSerialTransTable->SetIndexNumber(fSerialTrans.ByLink);
  fSerialTransTable->SetRange({Variant(fSerialLinkToTable), Variant(fSerialLinkToRecordId),
                               Variant(fSerialLinkToLineId)});
  // A sale taken back gives the register its unsold state, but only where the register still
  // holds this record's invoice.
  if (HasInvoiceAndDate()) {
    for (fSerialTransTable->First(); !fSerialTransTable->Eof(); fSerialTransTable->Next()) {
      if (FindSerialNumber(trans.ItemCode->AsString(), trans.SerialNumber->AsString()) &&
          serial.InvoiceNumber->AsInteger() == fInvoiceNumberField->AsInteger()) {
        fTableInSerialNumber->Edit();
        serial.InvoiceNumber->SetAsInteger(0);
        serial.DateOfSale->SetAsDate(0);
        fTableInSerialNumber->Post();
      }
    }
  }
  // The register's own write keeps an empty list from touching a line's history, which suits a
  // line that never had serial numbers; a line whose numbers were all taken off must lose its
  // history, so the old rows always go here first.
  // They go through the line's own open table, whose range is on them already: a table opened per
  // post of a line cost more than the post itself.
  for (fSerialTransTable->First(); !fSerialTransTable->IsEmpty() && !fSerialTransTable->Eof();) {
    std::string refusal;
    if (!fSerialTransTable->CanDelete(refusal)) throw Exception(refusal);
    fSerialTransTable->Delete();
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (deleting || fSerialNumbers.Count() == 0 || !fItemCodeField) return;
  const std::string itemCode = fItemCodeField->AsString();
  TSerialNumberCollection rows;
  for (int i = 0; i < fSerialNumbers.Count(); ++i) {
    TSerialNumberItem* item = fSerialNumbers.GetSerialNumberItem(i);
    if (!item->ItemCode().empty() && StringMin(item->ItemCode(), itemCode) != 0)
      throw Exception("Hey something wrong in _TTableBaseSerial.InternalUpdateSerial!");
    rows.AddSerialNumberItem(itemCode, item->SerialNumber(), item->Description(), item->WarrantyEnd());
  }
  // The register's write marks every number sold by any invoice it is given; the record's own
  // rule (a later sale wins, a return clears) is applied afterwards instead.
  gBaseInsertSerialTransactions(db, fSerialLinkToTable, fSerialLinkToRecordId, fSerialLinkToLineId, rows,
                      fDateField ? fDateField->AsDate() : 0, fIntransStatus, 0);
  if (!HasInvoiceAndDate() || fInvoiceNumberField->AsInteger() <= 0) return;
  for (int i = 0; i < rows.Count(); ++i) {
    if (!FindSerialNumber(itemCode, rows.GetSerialNumberItem(i)->SerialNumber())) continue;
    fTableInSerialNumber->Edit();
    CheckInvoiced();
    fTableInSerialNumber->Post();
  }
}

void _TTableBaseSerial::UpdateSerials() {
  if (!fSerialActive) return;
  RunInTransaction(Database(), [&] { InternalUpdateSerial(false); });
}

void _TTableBaseSerial::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  if (!fSerialActive) return;
  const bool showSerials = f_SerialNumbersString && f_SerialNumbersString->Active();
  const bool showItem = f_ItemDescription && f_ItemDescription->Active() && fItemCodeField;
  if (!showSerials && !showItem) return;
  // While a record is edited or inserted the collection is the user's pending change: it is shown
  // as it stands, never replaced by the stored rows. A record with no id to link to, or whose link
  // values are all empty, has no stored serial numbers.
  if (!fRecordPending) {
    fSerialNumbers.Clear();
    if (AssignSerialLinks() &&
        (fSerialLinkToTable & 0xFF) + fSerialLinkToRecordId + fSerialLinkToLineId != 0)
      InternalGetSerial();
  }
  if (showItem) {
    if (const TItemCardFields* item = FindItemCard(fItemCodeField->AsString()))
      f_ItemDescription->SetAsString(item->Description->AsString());
  }
  if (showSerials) {
    std::string text;
    for (int i = 0; i < fSerialNumbers.Count(); ++i) {
      if (i > 0) text += ';';
      text += fSerialNumbers.GetSerialNumberItem(i)->SerialNumber();
    }
    f_SerialNumbersString->SetAsString(text);
  }
}

void _TTableBaseSerial::InternalCancel() {
  fRecordPending = false;
  TzvTable::InternalCancel();
  InternalGetSerial();
}

void _TTableBaseSerial::InternalEdit() {
  TzvTable::InternalEdit();
  InternalGetSerial();
  fRecordPending = true;
}

void _TTableBaseSerial::InternalInsert() {
  TzvTable::InternalInsert();
  fSerialNumbers.Clear();
  fRecordPending = true;
}

void _TTableBaseSerial::DoAfterPost() {
  fRecordPending = false;
  TzvTable::DoAfterPost();
}

void _TTableBaseSerial::InternalPost() {
  if (!fSerialActive) {
    TzvTable::InternalPost();
    return;
  }
  // The record goes first, so that a new record's id is known to its serial transactions.
  RunInTransaction(Database(), [&] {
    TzvTable::InternalPost();
    InternalUpdateSerial(false);
  });
}

void _TTableBaseSerial::InternalDelete() {
  if (!fSerialActive) {
    TzvTable::InternalDelete();
    return;
  }
  RunInTransaction(Database(), [&] {
    InternalUpdateSerial(true);
    TzvTable::InternalDelete();
  });
}

void _TTableBaseSerial::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  if (fSerialActive && &field == fItemCodeField && State() == dsInsert) fSerialNumbers.Clear();
}

void _TTableBaseSerial::CreateXSerials(int32_t count) {
  if (!fSerialActive || !fItemCodeField) return;
  const int32_t wanted = std::abs(count);
  if (wanted <= fSerialNumbers.Count()) return;
  CreateTableInSerialTables();
  const std::string itemCode = fItemCodeField->AsString();
  const TItemCardFields* item = FindItemCard(itemCode);
  if (item == nullptr || !item->UseSerialNumbers->AsBoolean()) return;
  for (int32_t i = fSerialNumbers.Count(); i < wanted; ++i)
    fSerialNumbers.AddSerialNumberItem(itemCode, kPlaceholderSerial, "", 0);
}

void _TTableBaseSerial::OpenItemCards() {
  if (fInitemsTable && fInitemsTable->Active()) return;
  gBaseOpenItemCards(Database(), fInitemsTable, fItemCard);
}

const _TTableBaseSerial::TItemCardFields* _TTableBaseSerial::FindItemCard(const std::string& itemCode) {
  if (itemCode.empty()) return nullptr;
  OpenItemCards();
  fInitemsTable->SetIndexNumber(fItemCard.ByItemCode);
  fInitemsTable->CancelRange();
  if (!fInitemsTable->Findkey({Variant(itemCode)})) return nullptr;
  return &fItemCard;
}

TzvTable* _TTableBaseSerial::SerialNumberObj(int index) {
  if (!fSerialActive || index < 0 || index >= fSerialNumbers.Count() || !fItemCodeField) return nullptr;
  CreateTableInSerialTables();
  if (!FindSerialNumber(fItemCodeField->AsString(), fSerialNumbers.GetSerialNumberItem(index)->SerialNumber()))
    return nullptr;
  return fTableInSerialNumber.get();
}

bool _TTableBaseSerial::SerialNumberInvoiced(int index) {
  return SerialNumberObj(index) != nullptr && fSerialNumber.InvoiceNumber->AsInteger() > 0;
}

bool _TTableBaseSerial::SerialNumberOnOpenInvoice(int index) {
  if (SerialNumberObj(index) == nullptr) return false;
  return OnOpenInvoice(*fSerialTransTable, fSerialTrans, fSerialLinkToRecordId, fSerialLinkToLineId,
                       fItemCodeField->AsString(), fSerialNumbers.GetSerialNumberItem(index)->SerialNumber());
}

}  // namespace zv
