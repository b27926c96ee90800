// The serial-number base: the serial numbers of a table's current record, kept in a collection,
// written as serial transactions linked to the record and registered in the serial-number
// register, all in the record's own post and delete transaction. The item-variation base and every
// document line derive from it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/zv_table.h"
#include "foundation/variations.h"
#include "tables/base/base_ports.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

class TzvDefaultDatabase;

extern const TzvTableClassInfo k_TTableBaseSerialClass;

// Direction of a record for its serial numbers: the vocabulary's own type, so that this header
// and the vocabulary's can be included together.
using TINJLineTransferStatus = TComboBox_INJLineTransferStatus;

// A table whose records carry serial numbers. The working class sets the item code, date and
// invoice number fields and the direction; the base reads them. The collection and the three
// serial tables (serial transactions 9281, item cards 9216, register 9232, opened on first need on
// the table's database) belong to the table. Failures raise zv::Exception with the texts below or
// the engine's errors. Used on the thread of its database.
class _TTableBaseSerial : public TzvTable {
public:
  explicit _TTableBaseSerial(TzvDatabase* database = nullptr);
  ~_TTableBaseSerial() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseSerialClass); }

  TzvField* ItemCodeField() const { return fItemCodeField; }
  void SetItemCodeField(TzvField* field) { fItemCodeField = field; }
  TzvField* DateField() const { return fDateField; }
  void SetDateField(TzvField* field) { fDateField = field; }
  TzvField* InvoiceNumberField() const { return fInvoiceNumberField; }
  void SetInvoiceNumberField(TzvField* field) { fInvoiceNumberField = field; }
  TINJLineTransferStatus IntransStatus() const { return fIntransStatus; }
  void SetIntransStatus(TINJLineTransferStatus value) { fIntransStatus = value; }
  bool SerialActive() const { return fSerialActive; }
  void SetSerialActive(bool value) { fSerialActive = value; }

  // The serial numbers of the current record as last loaded or set.
  const TSerialNumberCollection& SerialNumbers() const { return fSerialNumbers; }
  // The current serial numbers become a copy of the given ones.
  void SetSerialNumbers(const TSerialNumberCollection& collection);
  void AddSerialNumbersCollection(const TSerialNumberCollection& collection);
  void ClearSerialNumbers() { fSerialNumbers.Clear(); }
  // Fills up the serial numbers with placeholders "X" up to the absolute count, for an item that
  // uses serial numbers.
  void CreateXSerials(int32_t count);

  // False makes the record read no serial transactions.
  virtual bool ItemSerialLinked() { return true; }
  // Rewrites the record's serial transactions from the current serial numbers in a transaction of
  // its own, without posting the record.
  virtual void UpdateSerials();

  // The register table positioned on the record of the serial number at the index, or nullptr
  // when serial numbers are off, the index is outside or the register lacks it.
  TzvTable* SerialNumberObj(int index);
  // The register record exists and has a positive invoice number.
  bool SerialNumberInvoiced(int index);
  // The register record exists and the serial number lies on an open sales line other than this
  // record.
  bool SerialNumberOnOpenInvoice(int index);

  // The calculated fields: the item's name and the serial numbers as text. They start inactive,
  // so that a table object that does not show them never reads serial transactions for them;
  // activating one fills it from the next record read on.
  TzvField* _ItemDescription() const { return f_ItemDescription; }
  TzvField* _SerialNumbersString() const { return f_SerialNumbersString; }

  // The link values of the current record: table id, record id (or head id), line id.
  int32_t SerialLinkToTable() const { return fSerialLinkToTable; }
  int32_t SerialLinkToRecordId() const { return fSerialLinkToRecordId; }
  int32_t SerialLinkToLineId() const { return fSerialLinkToLineId; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  // Fills the active calculated fields; a record without an id to link serial numbers to shows
  // none instead of failing.
  void DoOnLookupfields() override;
  void InternalCancel() override;
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalPost() override;
  void InternalDelete() override;
  void DoAfterPost() override;
  void DoFieldChange(TzvField& field) override;

  // Whether the current record is being edited or inserted and not yet posted or cancelled: its
  // serial numbers and variations are then the user's pending change, which the calculated fields
  // show as they stand instead of reading the stored rows. (While calculated fields are computed
  // the dataset shows its calculating state, so its own state cannot tell.)
  bool RecordPending() const { return fRecordPending; }

  // Computes the link values and opens the serial tables. Raises "Need id for AssignSerialLinks"
  // and "Vantar að setja í BaseSerialtable!!".
  void CreateTableInSerialTables();
  // Reloads the serial numbers of the current record.
  void InternalGetSerial();
  // Removes the record's serial transactions and, unless deleting, writes the current ones.
  void InternalUpdateSerial(bool deleting);
  using TItemCardFields = TBaseItemCardFields;
  // The item card of the code (the item table positioned on it), or nullptr when there is none.
  const TItemCardFields* FindItemCard(const std::string& itemCode);
  // The engine's own post and delete, for bases that wrap them in their own order.
  void EnginePost() { TzvTable::InternalPost(); }
  void EngineDelete() { TzvTable::InternalDelete(); }

private:
  void OpenItemCards();
  // Computes the link values of the current record; false when it has no RecordId and no HeadId.
  bool AssignSerialLinks();
  void CheckInvoiced();
  bool FindSerialNumber(const std::string& itemCode, const std::string& serialNumber);
  bool HasInvoiceAndDate() const { return fInvoiceNumberField && fDateField; }

  bool fSerialActive = false;
  TSerialNumberCollection fSerialNumbers;
  TzvField* fItemCodeField = nullptr;
  TzvField* fDateField = nullptr;
  TzvField* fInvoiceNumberField = nullptr;
  TzvField* f_ItemDescription = nullptr;
  TzvField* f_SerialNumbersString = nullptr;
  int32_t fSerialLinkToTable = 0;
  int32_t fSerialLinkToRecordId = 0;
  int32_t fSerialLinkToLineId = 0;
  std::unique_ptr<TzvTable> fSerialTransTable;
  std::unique_ptr<TzvTable> fInitemsTable;
  std::unique_ptr<TzvTable> fTableInSerialNumber;
  TBaseSerialTransFields fSerialTrans{};
  TItemCardFields fItemCard;
  TBaseSerialNumberFields fSerialNumber{};
  TINJLineTransferStatus fIntransStatus = _cbINJLineNone;
  bool fRecordPending = false;
};

}  // namespace zv
