// The register payment modes and the card payment authorisations of the sales registers, as far
// as receivables need them: a down payment names a register payment mode, and its delete unlinks
// the card authorisations that paid it. The register forms and the payment terminal fill the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0300_0399.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_SORUPAYMENTMODE_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(PaymentTypeId, idtLongInt, 4)            \
  F(Description, idtZString, 31)             \
  F(PaymentType, idtLongInt, 4)              \
  F(SystemPT, idtInteger, 1)                 \
  F(GLAccountNumber, idtZString, 11)         \
  F(Dim1, idtZString, 13)                    \
  F(KvortaPaymentType, idtLongInt, 4)        \
  F(KvortaSubPaymentType, idtLongInt, 4)     \
  F(OpenDrawer, idtBoolean, 1)               \
  F(RegisterId, idtZString, 11)              \
  F(AudurPaymentType, idtLongInt, 4)         \
  F(zvPosPaymentType, idtLongInt, 4)         \
  F(Dim2, idtZString, 13)                    \
  F(Dim3, idtZString, 13)                    \
  F(CardIssuerType, idtLongInt, 4)           \
  F(Active, idtBoolean, 1)                   \
  F(ShowOnPaymentForm, idtBoolean, 1)        \
  F(PaymentFormIndexNumber, idtLongInt, 4)   \
  F(Payer, idtZString, 13)                   \
  F(ExportToExternalSystem, idtBoolean, 1)   \
  F(Filler, idtByte, 398)

#define ZV_SOPAYMENTAUTHORISATION_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ParentHeadID, idtLongInt, 4)             \
  F(ParentRecID, idtLongInt, 4)              \
  F(AuthParentType, idtLongInt, 4)           \
  F(PaymentDate, idtDateTime, 8)             \
  F(SalesPerson, idtZString, 13)             \
  F(RegisterId, idtZString, 11)              \
  F(CardNumber, idtZString, 31)              \
  F(Expire, idtZString, 11)                  \
  F(CardName, idtZString, 41)                \
  F(Amount, idtDouble, 8)                    \
  F(CurrencyCode, idtZString, 5)             \
  F(Exchange, idtDouble, 8)                  \
  F(CurAmount, idtDouble, 8)                 \
  F(TransactionNumber, idtLongInt, 4)        \
  F(AuthorisationNumber, idtZString, 11)     \
  F(PaymentType, idtLongInt, 4)              \
  F(SubPaymentType, idtLongInt, 4)           \
  F(CardIssuerType, idtLongInt, 4)           \
  F(CardType, idtLongInt, 4)                 \
  F(BatchNumber, idtZString, 11)             \
  F(MerchantID, idtZString, 11)              \
  F(LocationID, idtZString, 11)              \
  F(PosID, idtZString, 5)                    \
  F(AuthorisationCode, idtZString, 3)        \
  F(TerminalID, idtZString, 9)               \
  F(BatchNumberEx, idtZString, 8)            \
  F(AuthNumberRAS, idtZString, 8)            \
  F(MerchantNumber, idtZString, 13)          \
  F(AcquirerName, idtZString, 21)            \
  F(TransactionInfo, idtZString, 9)          \
  F(CardDataInputMode, idtInteger, 1)        \
  F(TerminalCapabilities, idtZString, 5)     \
  F(SoftwareInfo, idtZString, 13)            \
  F(CardAcceptorID, idtZString, 11)          \
  F(Filler, idtByte, 57)

extern const TzvTableLayout kSORUPaymentModeLayout;         // SORUPM, table id 8970, 642 bytes
extern const TzvTableLayout kSOPaymentAuthorisationsLayout; // SOPAAUTH, table id 8998, 485 bytes

ZV_LAYOUT_OBJECT(SORUPaymentModeObject, kSORUPaymentModeLayout, ZV_SORUPAYMENTMODE_FIELDS)
ZV_LAYOUT_OBJECT(SOPaymentAuthorisationsObject, kSOPaymentAuthorisationsLayout, ZV_SOPAYMENTAUTHORISATION_FIELDS)

extern const TzvTableClassInfo k_TTableSORUPaymentModeClass;
extern const TzvTableClassInfo k_TTableSOPaymentAuthorisationsClass;

// The payment modes of the registers ("SORUPM.DAT"), index 1 PaymentTypeId, index 2 (PaymentType,
// CardIssuerType).
// A new mode is active and numbered after the highest; a mode put on the payment form takes the
// next place there, and only card kinds keep a card issuer.
class _TTableSORUPaymentMode : public TzvRecordTable<SORUPaymentModeObject> {
public:
  static constexpr int kById = 1;
  static constexpr int kByTypeAndIssuer = 2;
  static constexpr int kByFormPlace = 3;
  explicit _TTableSORUPaymentMode(TzvDatabase* database = nullptr);
  // A post writes nothing while set.
  bool DoNotPostOnPost = false;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  // A new mode still holding the id its new row was shown takes, under a hold on the file's next
  // id, the next id free now: another user may have stored a mode with that id meanwhile. An id
  // the user typed is written as typed.
  void InternalPost() override;

private:
  int32_t fGivenId = 0;  // the id the new row was given, 0 when none
};

// Card payment authorisations ("SOPAAUTH.DAT"), index 3 (AuthParentType, ParentHeadID,
// ParentRecID) finds those of a document.
// The card number and expiry are secrets: masked in displays, out of the change log, an export
// shows the number's last four digits only. A row of a posted invoice (parent type 2) shows the
// invoice's number and customer while one of those fields is active.
class _TTableSOPaymentAuthorisations : public TzvRecordTable<SOPaymentAuthorisationsObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByParent = 3;
  explicit _TTableSOPaymentAuthorisations(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  // The card number is stored scrambled: its masked forms are made from the number it stands for.
  std::string SecretText(TzvField& field) override;
};

// What an authorisation was paid for (the vocabulary's `_cbzvPosCT...` values); 5 is one no longer
// linked to anything.
using TzvPosAuthorisationType = TComboBox_zvPosAuthorisationType;

// Every authorisation of that parent type and head loses its link: it becomes parent type 5 with
// no head and no payment row. Works on the database's shared table, in the caller's transaction.
void UnlinkSOPaymentAuthorisation(TzvDefaultDatabase& db, int32_t parentType, int32_t parentHeadId);

}  // namespace zv
