// The item receivers of a customer: the places and people goods of a customer's sales are
// delivered to, each with its own address, EAN location number and electronic card.
#pragma once

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARITEMRECEIVER_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(Number, idtZString, 13)                  \
  F(Name, idtZString, 31)                    \
  F(Address1, idtZString, 31)                \
  F(Address2, idtZString, 31)                \
  F(Address3, idtZString, 31)                \
  F(ZipCode, idtZString, 11)                 \
  F(City, idtZString, 31)                    \
  F(CountryCode, idtZString, 3)              \
  F(SSNumber, idtZString, 11)                \
  F(Phone, idtZString, 21)                   \
  F(PhoneLocal, idtZString, 21)              \
  F(PhoneMobile, idtZString, 21)             \
  F(Fax, idtZString, 21)                     \
  F(Email, idtZString, 101)                  \
  F(URL, idtZString, 101)                    \
  F(Telex, idtZString, 21)                   \
  F(EANNumber, idtZString, 14)               \
  F(VATNumber, idtZString, 21)               \
  F(Blocked, idtBoolean, 1)                  \
  F(Address4, idtZString, 31)                \
  F(Warehouse, idtZString, 5)                \
  F(EMailInvoices, idtBoolean, 1)            \
  F(EMailSalesOrders, idtBoolean, 1)         \
  F(EMailQuotes, idtBoolean, 1)              \
  F(ElectronicCardNumber, idtZString, 21)    \
  F(Dim1, idtZString, 13)                    \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(AccountingCost, idtZString, 21)          \
  F(AccountingCostType, idtLongInt, 4)       \
  F(SalesPerson, idtZString, 13)             \
  F(Filler, idtByte, 22)

extern const TzvTableLayout kARItemReceiverLayout;  // ARITMRCV, table id 8461, 810 bytes

ZV_LAYOUT_OBJECT(ARItemReceiverObject, kARItemReceiverLayout, ZV_ARITEMRECEIVER_FIELDS)

extern const TzvTableClassInfo k_TTableARItemReceiverClass;

// "ARITMRCV.DAT" in the company folder. Index 1 (Customer, Number), 2 EANNumber, 5 SSNumber,
// 6 ElectronicCardNumber; Customer is right-justified. A receiver needs a number; its EAN and its
// electronic card number, when given anew, may be no other receiver's; its references must exist.
// Its delete takes the customer's bin lists for it along. Its link to the outside order system
// passes nothing.
class _TTableARItemReceiver : public TzvRecordTable<ARItemReceiverObject> {
public:
  static constexpr int kByCustomerNumber = 1;

  explicit _TTableARItemReceiver(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // Validated, the EAN and card number are asked again at the write under holds of both values, so
  // that of two users giving one of them to two receivers at once the later one meets the rule.
  void InternalPost() override;
  void InternalDelete() override;
  std::unique_ptr<TzvExternalDatabase> CreateExternalDatabase(
      std::unique_ptr<TzvExternalDatabase> current) override;

private:
  // The field's text before the edit began; '' for a new record.
  std::string OldText(TzvField* field);
  // Calls `taken` with the field and the validation's words for the EAN and the card number when
  // given anew and another receiver has it now.
  void AskTakenNumbers(const std::function<void(TField*, const std::string&)>& taken);
};

}  // namespace zv
