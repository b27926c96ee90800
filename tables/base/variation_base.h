// The item-variation base: the variations (two sub-groups per item, each with its quantities) of
// a table's current record, kept in a collection and written as variation transaction rows in the
// record's own post and delete transaction. The document line base and the stock transactions
// derive from it; each class says with TableIsBasedOnVariations whether it uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/variations.h"
#include "tables/base/serial_base.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseVariationTableClass;

// Kind of document line written into every variation row: the vocabulary's own type, so that
// this header and the vocabulary's can be included together.
using TInVariatinTransType = TComboBox_InVariatinTransType;

// A table whose records carry variations. Rows are keyed on (MasterVariationTableId, the record's
// RecordId, 0) or, for a document line, (MasterVariationTableId, HeadId, LineFixedSeqNumber), so
// re-sorting lines never moves variations between them. The collection and the variation table
// (opened on first need on the table's database) belong to the table. Failures raise zv::Exception
// with the texts below or the engine's errors. Used on the thread of its database.
class _TBaseVariationTable : public _TTableBaseSerial {
public:
  explicit _TBaseVariationTable(TzvDatabase* database = nullptr);
  ~_TBaseVariationTable() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseVariationTableClass); }

  // Whether the class keeps variations at all; every class below this base answers.
  virtual bool TableIsBasedOnVariations() = 0;
  // A counting table (with a counted-quantity field) keeps counted quantities against the stock
  // on hand: an item's Quantity is the count and InventOnHand the stock.
  virtual bool IsCountingTable() { return false; }
  virtual bool CheckQuantityOnSerials() { return true; }
  // False skips reading the rows (the collection then holds only what was loaded or added).
  virtual bool ItemVariationLinked() { return true; }

  bool VariationsActive() { return fVariationsActive && TableIsBasedOnVariations(); }
  // Stores the flag, only for a table based on variations.
  void SetVariationsActive(bool value) {
    if (TableIsBasedOnVariations()) fVariationsActive = value;
  }
  const TVariationCollection& Variations() const { return fVariations; }
  // A copy of the current variations for the caller; nullptr when off or empty.
  std::unique_ptr<TVariationCollection> GetVariation() const;
  // With variations active: the current variations become a copy of the given ones.
  void SetVariation(const TVariationCollection& collection);
  // With variations active: adds to the pair; nullptr when off. The second quantity is the
  // delivered quantity, or in counting mode the stock on hand.
  TVariationItem* AddVariation(const std::string& subGroup1, const std::string& subGroup2,
                               double quantity, double delivered);
  // Whether the table counts: a counted-quantity field and IsCountingTable.
  bool CountingMode() { return fCountedQuantityField != nullptr && IsCountingTable(); }
  // Adds the stock on hand of every variation of the record's item in its warehouse: in counting
  // mode as of the counting date (a new count starts from the stock, so its difference is 0,
  // unless `justAssign`, which adds the stock as on-hand quantity only); otherwise as of today,
  // leaving out this record's own stock transactions. Raises what the stock query raises.
  void LoadVariationInventOnHand(bool justAssign);
  void ClearVariation() { fVariations.Clear(); }
  double VariationQuantity() const { return fVariations.QuantitySum(); }

  // Deliveries (purchase-order lines): only the delivered quantities of `added` count, and they
  // move into the quantities.
  void DeliverVariation(const TVariationCollection* added);
  void AfterDeliverVariation();
  void PostedDeliverVariation(const TVariationCollection& variations);

  // The validation text of the record's serial numbers and variations against its quantity (empty
  // when all agree): the messages joined by line feeds. Serial-number mismatches go to `warnings`
  // (when given) instead while "IN-STRICTSERIALCHECKING" is 0. With `checkDelivered` the delivered
  // quantities are checked too; with `debitCredit` the variation sum must cancel the quantity;
  // with `allowXSerials` placeholders "X" are accepted. The working class's Validate raises or
  // adds the text.
  std::string VariationValidateMessage(std::vector<std::string>* warnings, bool checkDelivered,
                                       bool debitCredit, bool allowXSerials);

  int32_t MasterVariationTableId() const { return fMasterVariationTableId; }
  void SetMasterVariationTableId(int32_t id) { fMasterVariationTableId = id; }
  TInVariatinTransType VariationTransType() const { return fVariationTransType; }
  void SetVariationTransType(TInVariatinTransType value) { fVariationTransType = value; }
  TzvField* QuantityField() const { return fQuantityField; }
  void SetQuantityField(TzvField* field) { fQuantityField = field; }
  TzvField* QuantityDeliveredField() const { return fQuantityDeliveredField; }
  void SetQuantityDeliveredField(TzvField* field) { fQuantityDeliveredField = field; }
  TzvField* WareHouseField() const { return fWareHouseField; }
  void SetWareHouseField(TzvField* field) { fWareHouseField = field; }
  TzvField* NumberOfPackagesField() const { return fNumberOfPackagesField; }
  void SetNumberOfPackagesField(TzvField* field) { fNumberOfPackagesField = field; }
  TzvField* NetWeightField() const { return fNetWeightField; }
  void SetNetWeightField(TzvField* field) { fNetWeightField = field; }
  TzvField* CountedQuantityField() const { return fCountedQuantityField; }
  void SetCountedQuantityField(TzvField* field) { fCountedQuantityField = field; }
  TzvField* CountedDateField() const { return fCountedDateField; }
  void SetCountedDateField(TzvField* field) { fCountedDateField = field; }

  // The calculated fields of a table based on variations (else nullptr): the variations as text,
  // their quantity sum and whether it differs from the record's quantity. Like the serial fields
  // they start inactive and are filled once a table object switches them on.
  TzvField* VariationString() const { return fVariationString; }
  TzvField* VariationTotalQuantity() const { return fVariationTotalQuantity; }
  TzvField* VariationQuantityMismatch() const { return fVariationQuantityMismatch; }

  // Reading only some fields keeps the row key readable.
  void SetAllFields(bool value) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalCancel() override;
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalPost() override;
  void InternalDelete() override;

  // Opens the variation table; raises "Need MasterVariationTableId for _TBaseVariationTable".
  void CreateTableInvariation();
  void InternalGetVariation();
  void InternalUpdateVariations(bool deleting);
  // The serial base's post and delete (record and serial numbers), for the line base's order.
  void SerialPost() { _TTableBaseSerial::InternalPost(); }
  void SerialDelete() { _TTableBaseSerial::InternalDelete(); }

private:
  // The row key of the current record: record id or head id, and the line number (0 for a record
  // with its own id).
  void RowKey(int32_t& recordId, int32_t& lineId);

  std::unique_ptr<TzvTable> fTableINVariationTrans;
  TBaseVariationRowFields fVariationRow{};
  TVariationCollection fVariations;
  int32_t fMasterVariationTableId = 0;
  TzvField* fWareHouseField = nullptr;
  TzvField* fNetWeightField = nullptr;
  TzvField* fNumberOfPackagesField = nullptr;
  TInVariatinTransType fVariationTransType = _invTransTypeNV;
  TzvField* fQuantityField = nullptr;
  TzvField* fQuantityDeliveredField = nullptr;
  TzvField* fCountedQuantityField = nullptr;
  TzvField* fCountedDateField = nullptr;
  TzvField* fVariationString = nullptr;
  TzvField* fVariationTotalQuantity = nullptr;
  TzvField* fVariationQuantityMismatch = nullptr;
  bool fVariationsActive = false;
};

}  // namespace zv
