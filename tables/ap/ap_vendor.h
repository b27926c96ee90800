// The vendor master of a company: one record per vendor with its address, identity number,
// terms, bank details, posting group, approvers and default expense posting, in "APVEND.DAT".
// Every other payables table names a vendor by its Number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_ports.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APVENDOR_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Number, idtZString, 13)                   \
  ZV_PARTY_ADDRESS_FIELDS(F)                  \
  F(Customer, idtZString, 13)                 \
  ZV_PARTY_CURRENCY_FIELDS(F)                 \
  F(BalMode, idtCombo, 4, 8)                  \
  F(Blocked, idtBoolean, 1)                   \
  F(OneTime, idtBoolean, 1)                   \
  F(Deliverer, idtZString, 13)                \
  F(TermOfDelivery, idtZString, 5)            \
  F(DeliveryMode, idtZString, 5)              \
  F(PaymentTerm, idtZString, 5)               \
  F(PaymentMode, idtZString, 5)               \
  F(RSK201, idtBoolean, 1)                    \
  F(Approve, idtBoolean, 1)                   \
  F(Approverer, idtZString, 13)               \
  F(BankCode, idtZString, 9)                  \
  F(BankAccount, idtZString, 11)              \
  F(BankAccType, idtZString, 3)               \
  F(BankAccGroup, idtZString, 5)              \
  F(CountyCode, idtZString, 5)                \
  F(PurchasePerson, idtZString, 13)           \
  F(PrintChecks, idtBoolean, 1)               \
  F(FixedPrice, idtDouble, 8)                 \
  F(PostMethod, idtLongInt, 4)                \
  F(PaymentMethod, idtLongInt, 4)             \
  F(LinkPostVendor, idtZString, 13)           \
  F(HandleBankCode, idtZString, 9)            \
  F(HandleBankAccount, idtZString, 11)        \
  F(HandleBankAccType, idtZString, 3)         \
  F(HandleBankAccGroup, idtZString, 5)        \
  F(IgnoreCheckMinAmount, idtBoolean, 1)      \
  F(InputHeadInfo, idtBoolean, 1)             \
  F(VATNumber, idtZString, 21)                \
  F(DisableWebNationUpdate, idtBoolean, 1)    \
  F(DoNotCalcExchangeRateDifferenc, idtBoolean, 1) \
  F(BankAccountName, idtZString, 31)          \
  F(BankBACSReference, idtZString, 31)        \
  F(Address4, idtZString, 31)                 \
  F(X400Address, idtZString, 151)             \
  F(EANNumber, idtZString, 14)                \
  F(NotSendEDIPriCat, idtBoolean, 1)          \
  F(ExpenceAccount, idtZString, 11)           \
  F(ExchangeCalcMethod, idtLongInt, 4)        \
  F(BankGiroNumber, idtZString, 21)           \
  F(PlusGiroNumber, idtZString, 21)           \
  F(PaymentNumber, idtZString, 7)             \
  F(Gender, idtCombo, 4, 70)                  \
  F(HandleUnitPrice, idtDouble, 8)            \
  F(TransportUnitPrice, idtDouble, 8)         \
  F(InterestTerm, idtZString, 5)              \
  F(Awailable4InAccount, idtBoolean, 1)       \
  F(BOffNumber, idtZString, 13)               \
  F(PharmacyVendor, idtZString, 5)            \
  F(Approverer2, idtZString, 13)              \
  F(Approverer3, idtZString, 13)              \
  F(BankAccOwnerSSnumer, idtZString, 11)      \
  F(ExpenceDim1, idtZString, 13)              \
  F(ExpenceDim2, idtZString, 13)              \
  F(ExpenceAccountVAT2, idtZString, 11)       \
  F(ExpenceAccountVAT3, idtZString, 11)

extern const TzvTableLayout kAPVendorLayout;  // APVEND, table id 8704, 1381 bytes

class APVendorObject : public TFieldsBaseObject {
public:
  APVendorObject() : TFieldsBaseObject(kAPVendorLayout) {}
  ZV_RECORD_SLOTS(ZV_APVENDOR_FIELDS)
};

extern const TzvTableClassInfo k_TTableAPVendorClass;

// "APVEND.DAT" in the company folder, table id 8704, with the company's default record. A new
// vendor takes the company's defaults and the number automatic numbering gives; typing an
// identity number as the Number fills SSNumber (and Gender for a company); post codes and
// country codes are stored upper-cased, post codes without blanks (but the inner one of English
// and Swedish codes). Number is right-justified, so vendor numbers sort as numbers on key 1;
// BOffNumber (keys 27, 28) holds the number without its leading blanks. Fields of features the
// company does not use are hidden. Calculated columns: the memo (Memo), the post code's name
// (TheCity), the vendor's balance over all account periods (VendorBalanceAmount) and the
// quality-check marks kept in the sales miscellaneous table. A vendor with
// ledger entries cannot be deleted; a delete takes its contacts, quality row and file links with
// it, a post its memo and quality row, each in one transaction. Raises what the engine raises.
// Used on the thread of its database.
class _TTableAPVendor : public TzvRecordTable<APVendorObject> {
public:
  static constexpr int kByNumber = 1;
  static constexpr int kByEANNumber = 10;

  explicit _TTableAPVendor(TzvDatabase* database = nullptr);
  ~_TTableAPVendor() override;

  void Validate(std::vector<std::string>* warningMessage) override;
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // "Þegar er til lánardrottinn með þessu númeri." when another vendor has this one's number now,
  // else empty.
  std::string NumberTakenRefusal();

  // The vendor's balance rows, opened on the first balance read.
  TzvTable& CreateApBalTable();

  std::unique_ptr<TzvTable> fApBalTable;
  // The sales miscellaneous table holding the quality-check row, made at open when quality
  // control is on.
  std::unique_ptr<TQualityCheckRows> fQualityRows;
  // Set by a validation that asked whether the number is taken; the post asks again under the
  // number's hold and clears it.
  bool fNumberValidated = false;
};

}  // namespace zv
