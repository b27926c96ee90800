/*
 * Maintains the serial register, with a row for each number of an item, and the serial
 * transactions, which tie numbers to document records by a three-part link. InsertInSerialTrans
 * writes both tables within the caller's transaction, and LoadInSerialTrans reads the transactions
 * back by the same link. Deleting and moving register links run in transactions of their own, on a
 * table that RegisterOn chooses. The shared tables keep their index and range between calls, so a
 * function sets what it needs before it searches.
 */
#include "tables/in/serial_services.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/variations.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/in/batch_tables.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"

namespace zv {

namespace {

// The facade's shared register when the work is on the facade itself, else a private one on the
// other database, freed when the holder goes.
class RegisterOn {
public:
  // A null database counts as the facade's own. The caller gets the matching database back from
  // Database(), so that the transaction is opened where the table lives.
  RegisterOn(TzvDefaultDatabase& db, TzvDatabase* yourDatabase) {
    if (yourDatabase == nullptr || yourDatabase == &db) {
      fTable = &static_cast<_TTableInSerialNumber&>(db.SharedTable(&k_TTableInSerialNumberClass));
      fDatabase = &db;
    } else {
      fOwn = std::make_unique<_TTableInSerialNumber>(yourDatabase);
      fOwn->DoNotCalcFields = true;
      fTable = fOwn.get();
      fDatabase = yourDatabase;
    }
    // The shared table may be open already from earlier work; a private one is opened here.
    if (!fTable->Active()) fTable->Open();
  }
  _TTableInSerialNumber& Table() { return *fTable; }
  TzvDatabase* Database() { return fDatabase; }

private:
  // Stays empty when the shared table is used; fTable is only a borrowed pointer in both cases.
  std::unique_ptr<_TTableInSerialNumber> fOwn;
  _TTableInSerialNumber* fTable = nullptr;
  TzvDatabase* fDatabase = nullptr;
};

void SerialServicesDeleteRange(TzvDefaultDatabase& db, int index, int32_t a, int32_t b, int32_t c, TzvDatabase* yourDatabase) {
  RegisterOn reg(db, yourDatabase);
  _TTableInSerialNumber& t = reg.Table();
  RunInTransaction(reg.Database(), [&] {
    t.SetIndexNumber(index);
    t.SetRange({Variant(a), Variant(b), Variant(c)});
    // Each pass deletes the first row and asks for the first again, so it does not step on from a
    // deleted row. Three rows take three passes, and the fourth First meets Eof.
    for (t.First(); !t.Eof(); t.First()) t.Delete();
    t.CancelRange();
  });
}

}  // namespace

void InsertInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId,
                         const TSerialNumberCollection& serialNumbers, uint32_t date,
                         TINJLineTransferStatus intransStatus, int32_t invoiceNumber) {
  // Stands before the delete, so an empty collection leaves the link's old rows in place. To clear
  // a link, call DeleteInSerialTrans.
  if (serialNumbers.Count() == 0) return;
  // The old rows go first, so that saving the same document line again does not list its numbers
  // twice.
  DeleteInSerialTrans(db, linkToTable, linkToRecordId, linkToLineId);
  auto& reg = static_cast<_TTableInSerialNumber&>(db.SharedTable(&k_TTableInSerialNumberClass));
  auto& trans = static_cast<_TTableInSerialTransAction&>(db.SharedTable(&k_TTableInSerialTransActionClass));
  for (int i = 0; i < serialNumbers.Count(); ++i) {
    const TSerialNumberItem& item = *serialNumbers.GetSerialNumberItem(i);
    // Two users selling one number new to the register at once: the second finds the row the
    // first made, and its sale's invoice rule marks it.
    FindOrMakeUnderKeyLock(
        reg, ISLUppercaseString(item.ItemCode()) + "/" + ISLUppercaseString(item.SerialNumber()),
        [&] {
          reg.SetIndexNumber(_TTableInSerialNumber::kByItemCodeSerialNumber);
          // CheckTheExpiryDateOrWarranty leaves this shared register ranged on an item; the range
          // must go before a number of another item is sought.
          reg.CancelRange();
          return reg.Findkey({Variant(item.ItemCode()), Variant(item.SerialNumber())});
        },
        [&] {
          reg.Insert();
          reg.Obj().ItemCode->SetAsString(item.ItemCode());
          reg.Obj().SerialNumber->SetAsString(item.SerialNumber());
          reg.Obj().Description->SetAsString(item.Description());
          reg.Obj().WarrantyEnd->SetAsDate(item.WarrantyEnd());
          reg.Post();
        });
    // The register stands on the row just found or made, and Edit relies on that. Without an
    // invoice number an existing row keeps the sale data it had.
    if (invoiceNumber != 0) {
      reg.Edit();
      reg.Obj().InvoiceNumber->SetAsInteger(invoiceNumber);
      reg.Obj().DateOfSale->SetAsDate(date);
      reg.Post();
    }
    // Written in the collection's order, which LoadInSerialTrans gives back because index 5 keeps
    // duplicates as inserted.
    trans.Insert();
    InSerialTransactionObject& o = trans.Obj();
    o.ItemCode->SetAsString(item.ItemCode());
    o.SerialNumber->SetAsString(item.SerialNumber());
    o.Description->SetAsString(item.Description());
    o.WarrantyEnd->SetAsDate(item.WarrantyEnd());
    o.LinkToTable->SetAsInteger(linkToTable);
    o.LinkToRecordId->SetAsInteger(linkToRecordId);
    o.LinkToLineId->SetAsInteger(linkToLineId);
    o.IntransStatus->SetAsInteger(intransStatus);
    o.Date->SetAsDate(date);
    trans.Post();
  }
}

void LoadInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId,
                       TSerialNumberCollection& serialNumberCollection) {
  serialNumberCollection.Clear();
  auto& trans = static_cast<_TTableInSerialTransAction&>(db.SharedTable(&k_TTableInSerialTransActionClass));
  trans.SetIndexNumber(_TTableInSerialTransAction::kByLinkToTableLinkToRecordIdLinkToLineId);
  trans.SetRange({Variant(linkToTable), Variant(linkToRecordId), Variant(linkToLineId)});
  // The record object belongs to the table and follows its current row, so one reference serves
  // the whole loop.
  InSerialTransactionObject& o = trans.Obj();
  for (trans.First(); !trans.Eof(); trans.Next())
    serialNumberCollection.AddSerialNumberItem(o.ItemCode->AsString(), o.SerialNumber->AsString(),
                                               o.Description->AsString(), o.WarrantyEnd->AsDate());
}

// Counts by loading into a throwaway collection, so it moves and ranges the shared transaction
// table just as a load does.
int CountInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId) {
  TSerialNumberCollection rows;
  LoadInSerialTrans(db, linkToTable, linkToRecordId, linkToLineId, rows);
  return rows.Count();
}

void DeleteInSerialNumbers(TzvDefaultDatabase& db, int32_t registerOrigin, int32_t registerHeadId,
                           int32_t registerSequenceNumber, TzvDatabase* yourDatabase) {
  // The three values must follow the column order of index 6: origin, head, sequence number. The
  // whole register row is deleted, not just its link.
  SerialServicesDeleteRange(db, 6, registerOrigin, registerHeadId, registerSequenceNumber, yourDatabase);
}

void DeleteCreditInSerialNumbers(TzvDefaultDatabase& db, int32_t saleOrigin, int32_t saleHeadId,
                                 int32_t saleSequenceNumber, TzvDatabase* yourDatabase) {
  // Index 7 is the sale link; the sequence number is matched against SaleLineIdentifier.
  SerialServicesDeleteRange(db, 7, saleOrigin, saleHeadId, saleSequenceNumber, yourDatabase);
}

void ChangeSerialLink(TzvDefaultDatabase& db, bool isDebet, double quantity, int32_t originFrom, int32_t headIdFrom,
                      int32_t numberFrom, int32_t originTo, int32_t headIdTo, int32_t sequenceNumberTo,
                      TzvDatabase* yourDatabase) {
  // The range is read again from its first row after each move: a link moved onto itself would
  // stay in the range for ever.
  if (originFrom == originTo && headIdFrom == headIdTo && numberFrom == sequenceNumberTo) return;
  RegisterOn reg(db, yourDatabase);
  _TTableInSerialNumber& t = reg.Table();
  InSerialNumberObject& o = t.Obj();
  // Debit with 3 and credit with -2 both give the register link; credit with 3 and debit with -2
  // give the sale link. A quantity of 0 counts as positive.
  const bool registerLink = isDebet == (quantity >= 0);
  TzvField* origin = registerLink ? o.RegisterOrigin : o.SaleOrigin;
  TzvField* head = registerLink ? o.RegisterHeadId : o.SaleHeadId;
  TzvField* line = registerLink ? o.RegisterSequenceNumber : o.SaleLineIdentifier;
  TzvTableState undo;
  // If a field or the post raises, the row would be left half edited, so it is cancelled on the
  // way out. Being declared after the holder, this runs while a private table still exists.
  undo.OnExit([&] { if (t.State() == dsEdit) t.Cancel(); });
  RunInTransaction(reg.Database(), [&] {
    // The index must match the fields chosen above: writing them is what takes a row out of the
    // range and lets the loop end.
    t.SetIndexNumber(registerLink ? 6 : 7);
    t.SetRange({Variant(originFrom), Variant(headIdFrom), Variant(numberFrom)});
    for (t.First(); !t.Eof(); t.First()) {
      t.Edit();
      origin->SetAsInteger(originTo);
      head->SetAsInteger(headIdTo);
      line->SetAsInteger(sequenceNumberTo);
      t.Post();
    }
    t.CancelRange();
  });
  undo.KeepChanges();
}

std::string CheckTheExpiryDateOrWarranty(TzvDefaultDatabase& db, int32_t checkType, const std::string& itemCode,
                                         const std::string& checkString) {
  std::string result;
  const uint32_t today = MachineDate();
  if (checkType == kCheckWarranty) {
    auto& reg = static_cast<_TTableInSerialNumber&>(db.SharedTable(&k_TTableInSerialNumberClass));
    InSerialNumberObject& o = reg.Obj();
    reg.SetIndexNumber(_TTableInSerialNumber::kByItemCodeSerialNumber);
    reg.CancelRange();
    // A number not on record gives a bound of 0, which no end date is below, so the loop finds
    // nothing.
    uint32_t bound = reg.Findkey({Variant(itemCode), Variant(checkString)}) ? o.WarrantyEnd->AsDate() : 0;
    reg.SetRange({Variant(itemCode)});
    for (reg.First(); !reg.Eof(); reg.Next()) {
      const uint32_t end = o.WarrantyEnd->AsDate();
      // Each hit lowers the bound, so the last hit is the earliest end. With today at 100 and the
      // given number ending at 200, ends of 150, 90 and 120 take 150, skip 90 as past, then take
      // 120. An end equal to today still counts.
      if (_TTableInSerialNumber::IsInVoiced(&reg, o.InvoiceNumber->AsInteger()) || end == 0 || end >= bound ||
          end < today)
        continue;
      bound = end;
      result = o.SerialNumber->AsString();
    }
  } else if (checkType == kCheckBatchExpiry) {
    auto& stock = static_cast<_TTableInItemBatchWarehouse&>(db.SharedTable(&k_TTableInItemBatchWarehouseClass));
    TzvField* expiry = stock.FieldByNameZv("ExpiryDate");
    // Switched on before any row is read, since both the bound and the comparison take their value
    // from this field.
    expiry->SetActive(true);
    stock.SetIndexNumber(_TTableInItemBatchWarehouse::kByItemCodeBatchNumberWarehouse);
    // Only the first two of the index's three parts are given, so the batch is found in whichever
    // warehouse comes first.
    stock.SetRange({Variant(itemCode), Variant(checkString)});
    stock.First();
    uint32_t bound = stock.Eof() ? 0 : expiry->AsDate();
    stock.SetRange({Variant(itemCode)});
    for (stock.First(); !stock.Eof(); stock.Next()) {
      const uint32_t end = expiry->AsDate();
      // Quantity is judged for each warehouse row, not summed: a batch with 0.5 in each of two
      // warehouses is passed over. A batch without an expiry date reads as 0 and falls to the test
      // against today.
      if (end >= bound || stock.Obj().Quantity->AsFloat() < 1 || end < today) continue;
      bound = end;
      result = stock.Obj().BatchNumber->AsString();
    }
  }
  return result;
}

}  // namespace zv
