// The municipal property-fee tables of a company: the assessments of each year with the state of
// each processing step, the allocation of fees to due dates, and the owner and fee histories.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// One due-date slot of an assessment: packed date, amount, journal booked, voucher, who and when.
#define ZV_GLFASTAL_SLOT(F, N)                 \
  F(Alloc##N##DueDate, idtDate, 4)             \
  F(Alloc##N##Amount, idtDouble, 8)            \
  F(Alloc##N##JrnlReady, idtBoolean, 1)        \
  F(Alloc##N##Voucher, idtZString, 21)         \
  F(Alloc##N##JrnlCreator, idtZString, 21)     \
  F(Alloc##N##JrnlCreated, idtTimeStamp, 8)

#define ZV_GLFASTAL_FIELDS(F)                                                                  \
  ZV_SIMPLE_RECORD_HEADER(F)                                                                   \
  F(Number, idtZString, 11)                                                                    \
  F(Description, idtZString, 51)                                                               \
  F(NumberOfNewCustomers, idtLongInt, 4)                                                       \
  F(CustomersReady, idtBoolean, 1)                                                             \
  F(CustomersCreator, idtZString, 21)                                                          \
  F(CustomersCreated, idtTimeStamp, 8)                                                         \
  F(RevenueDate, idtDate, 4)                                                                   \
  F(RevenueAmount, idtDouble, 8)                                                               \
  F(RevenueJrnlReady, idtBoolean, 1)                                                           \
  F(RevenueVoucher, idtZString, 21)                                                            \
  F(RevenueJrnlCreator, idtZString, 21)                                                        \
  F(RevenueJrnlCreated, idtTimeStamp, 8)                                                       \
  F(DueDateCount, idtLongInt, 4)                                                               \
  F(AllocationSaved, idtBoolean, 1)                                                            \
  ZV_GLFASTAL_SLOT(F, 1) ZV_GLFASTAL_SLOT(F, 2) ZV_GLFASTAL_SLOT(F, 3) ZV_GLFASTAL_SLOT(F, 4)  \
  ZV_GLFASTAL_SLOT(F, 5) ZV_GLFASTAL_SLOT(F, 6) ZV_GLFASTAL_SLOT(F, 7) ZV_GLFASTAL_SLOT(F, 8)  \
  ZV_GLFASTAL_SLOT(F, 9) ZV_GLFASTAL_SLOT(F, 10) ZV_GLFASTAL_SLOT(F, 11)                       \
  ZV_GLFASTAL_SLOT(F, 12)                                                                      \
  F(TaxDetailsSaved, idtBoolean, 1)                                                            \
  F(OwnersSaved, idtBoolean, 1)                                                                \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLFASTGD_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(AssetId, idtZString, 21)             \
  F(OwnerNumber, idtZString, 11)         \
  F(CustomerNumber, idtZString, 21)      \
  F(SumAmount, idtDouble, 8)             \
  F(RuleId, idtZString, 11)              \
  F(DueDateCount, idtLongInt, 4)         \
  F(DueDateNumber, idtLongInt, 4)        \
  F(DueDate, idtDate, 4)                 \
  F(DeadLineDate, idtDate, 4)            \
  F(Amount, idtDouble, 8)                \
  F(Text, idtZString, 41)                \
  F(Prepaid, idtBoolean, 1)              \
  F(Not_Used, idtBoolean, 1)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLFASTEG_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(AssetId, idtZString, 21)             \
  F(OwnerNumber, idtZString, 11)         \
  F(CustomerNumber, idtZString, 21)      \
  F(PaymentPercent, idtDouble, 8)        \
  F(OwnerPercent, idtDouble, 8)          \
  F(PurchaseDate, idtDate, 4)            \
  F(DeliveryDate, idtDate, 4)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLFASTSK_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(AssetId, idtZString, 21)             \
  F(OwnerNumber, idtZString, 11)         \
  F(CustomerNumber, idtZString, 21)      \
  F(TaxCode, idtZString, 11)             \
  F(Amount, idtDouble, 8)                \
  F(Discount, idtDouble, 8)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLFastALLayout;  // GLFASTAL, table id 8246
extern const TzvTableLayout kGLFastGDLayout;  // GLFASTGD, table id 8247
extern const TzvTableLayout kGLFastEGLayout;  // GLFASTEG, table id 8250
extern const TzvTableLayout kGLFastSkLayout;  // GLFASTSK, table id 8251

ZV_LAYOUT_OBJECT(GLFastALObject, kGLFastALLayout, ZV_GLFASTAL_FIELDS)
ZV_LAYOUT_OBJECT(GLFastGDObject, kGLFastGDLayout, ZV_GLFASTGD_FIELDS)
ZV_LAYOUT_OBJECT(GLFastEGObject, kGLFastEGLayout, ZV_GLFASTEG_FIELDS)
ZV_LAYOUT_OBJECT(GLFastSkObject, kGLFastSkLayout, ZV_GLFASTSK_FIELDS)

extern const TzvTableClassInfo k_TTableGLFastALClass;
extern const TzvTableClassInfo k_TTableGLFastGDClass;
extern const TzvTableClassInfo k_TTableGLFastEGClass;
extern const TzvTableClassInfo k_TTableGLFastSkClass;

// The number of due-date slots an assessment has.
constexpr int kFastALDueDateSlots = 12;

// True when the assessment holds that due date in one of its slots and the slot's allocation
// journal is booked; false for a due date in no slot.
class _TTableGLFastAL;
bool FasteignagjDueDateIsDebited(_TTableGLFastAL& assessment, uint32_t dueDate);

// "GLFASTAL.DAT": the assessments, index 1 Number (year + three-digit sequence). A new record is
// numbered and described on insert; a booked or allocated assessment cannot be deleted.
class _TTableGLFastAL : public TzvRecordTable<GLFastALObject> {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableGLFastAL(TzvDatabase* database = nullptr);
  ~_TTableGLFastAL() override;
  // The next assessment number of this year (the previous year in the debug mode, setting
  // 24613 = 1): year + "001" for the year's first, else the last one's sequence + 1; '' when the
  // last number is not of the year's seven-character form.
  std::string GenerateNextFastALNumber();
  bool CanDelete(std::string& errorText) override;
  // Number and description are needed.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoAfterInsert() override;
  // A new assessment still holding the number its insert gave it takes, under the year's hold,
  // the next number free at the write (and the description that goes with it): two users adding
  // one at once were both given the same number on their screens.
  void InternalPost() override;

private:
  std::unique_ptr<_TTableGLFastAL> fTableGLFastALLookup;
  std::string fGivenNumber;  // the number DoAfterInsert gave the record being inserted
};

// "GLFASTGD.DAT": the fees allocated to due dates. Index 1 (Number, AssetId, OwnerNumber,
// CustomerNumber, DueDate), 2 (Number, CustomerNumber, DueDateNumber), 3 (Number, DueDate). The
// calculated "IsExpectedField" tells whether the instalment's allocation journal is still to come.
class _TTableGLFastGD : public TzvRecordTable<GLFastGDObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByNumberAssetIdOwnerNumber = 1;  // Number, AssetId, OwnerNumber, CustomerNumber, DueDate
  static constexpr int kByNumberDueDate = 3;

  explicit _TTableGLFastGD(TzvDatabase* database = nullptr);
  ~_TTableGLFastGD() override;
  // Puts the assessment table on the initial assessment of the year. Raises zv::Exception when the
  // year has none; a miss is looked up again for the next row.
  void GetInitialGLFastAL(int year);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<_TTableGLFastAL> fTableGLFastAL;
  int fLastInitialFastALYear = 0;
  TzvField* fIsExpectedFee = nullptr;
};

// "GLFASTEG.DAT": the owner history; index 1 (Number, AssetId, OwnerNumber, CustomerNumber).
class _TTableGLFastEG : public TzvRecordTable<GLFastEGObject> {
public:
  static constexpr int kByNumberAssetIdOwnerNumber = 1;  // Number, AssetId, OwnerNumber, CustomerNumber

  explicit _TTableGLFastEG(TzvDatabase* database = nullptr);
};

// "GLFASTSK.DAT": the fee history; index 1 (Number, AssetId, OwnerNumber, CustomerNumber, TaxCode).
class _TTableGLFastSk : public TzvRecordTable<GLFastSkObject> {
public:
  static constexpr int kByNumberAssetIdOwnerNumber = 1;  // Number, AssetId, OwnerNumber, CustomerNumber, TaxCode

  explicit _TTableGLFastSk(TzvDatabase* database = nullptr);
};

}  // namespace zv
