// The serial-number register and the serial transactions of a company (company folder). The
// document bases write them; the stock module adds their look-ups and rules.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/base/higher_modules.h"
#include "tables/in/in_ports.h"
#include "tables/in/serial_layouts.h"
#include "tables/record_table.h"

namespace zv {

class TItemsLookupClass;

extern const TzvTableClassInfo k_TTableInSerialNumberClass;
extern const TzvTableClassInfo k_TTableInSerialTransActionClass;

// "INSERIAL.DAT", table id 9232, record InSerialNumberObject. A row may not be deleted while it is
// invoiced or has serial transactions, unless its serial number is the placeholder "X". Empty
// serial number or item raise EzvDatabaseError 10033 before post; Validate reports a missing item,
// an empty serial number and a duplicate (asked again at a validated row's write, under a lock on
// the item and number). The calculated InVoiced is true for a positive invoice number; Items gives
// the item's columns. Used on the thread of its database.
class _TTableInSerialNumber : public TzvRecordTable<InSerialNumberObject> {
public:
  static constexpr int kByItemCodeSerialNumber = 1;

  explicit _TTableInSerialNumber(TzvDatabase* database = nullptr);
  ~_TTableInSerialNumber() override;

  using TzvRecordTable::CanDelete;
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

  TzvField* InVoiced() const { return fInVoiced; }
  TItemsLookupClass& Items() { return *fItems; }

  // Whether an invoice number marks a serial number as sold.
  static bool IsInVoiced(TzvTable* table, int32_t invoiceNumber);
  // Whether the serial transactions (left on index 1, ranged on the item and serial number) hold a
  // row of an open sales line other than line `seq` of head `headId`.
  static bool OnOpenInvoice(TzvTable& serialTrans, int32_t headId, int32_t seq, const std::string& itemCode,
                            const std::string& serialNumber);

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoBeforePost() override;
  void DoOnLookupfields() override;
  void InternalPost() override;

private:
  // The validation's words when another row holds this row's item and serial number now.
  std::string TakenSerialRefusal();

  std::unique_ptr<TItemsLookupClass> fItems;
  TzvField* fInVoiced = nullptr;
};

// "INSERLTR.DAT", table id 9281, record InSerialTransactionObject. Its calculated fields tell the
// invoice that carried a row (through the stock transaction or the posted sales head it links to)
// and describe the table it links to; Items gives the item's columns.
class _TTableInSerialTransAction : public TzvRecordTable<InSerialTransactionObject> {
public:
  static constexpr int kByItemCodeSerialNumberDate = 1;
  static constexpr int kByLinkToTableLinkToRecordIdLinkToLineId = 5;

  explicit _TTableInSerialTransAction(TzvDatabase* database = nullptr);
  ~_TTableInSerialTransAction() override;

  TzvField* InvoiceNumber() const { return fInvoiceNumber; }
  TzvField* InvoiceNumberType() const { return fInvoiceNumberType; }
  TzvField* LinkToTableDesc() const { return fLinkToTableDesc; }
  TItemsLookupClass& Items() { return *fItems; }

protected:
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;

private:
  // Sets the invoice fields from the posted sales head; false when it is missing.
  bool ReadPostedHead(int32_t headId);

  std::unique_ptr<TItemsLookupClass> fItems;
  std::unique_ptr<TzvTable> fStockTrans;
  std::unique_ptr<TPostedSalesInvoiceReader> fPostedHeads;
  TzvField* fInvoiceNumber = nullptr;
  TzvField* fInvoiceNumberType = nullptr;
  TzvField* fLinkToTableDesc = nullptr;
};

}  // namespace zv
