// The small reference registers beside the customer file: customer groups, payer groups, delivery
// terms and modes, the customer's own codes for items, outside numbers standing for a customer and
// the dated rates of the interest terms.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARGROUP_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(GroupId, idtZString, 7)                  \
  F(Description, idtZString, 31)             \
  F(SOInvoiceIndex, idtLongInt, 4)           \
  F(Filler, idtByte, 26)

#define ZV_ARPAYERGROUP_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(GroupId, idtZString, 7)                  \
  F(Description, idtZString, 31)             \
  F(PayerSharePercent, idtDouble, 8)         \
  F(Filler, idtByte, 26)

#define ZV_ARDELIVERYCODE_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Code, idtZString, 5)                     \
  F(Description, idtZString, 31)             \
  F(Filler, idtByte, 30)

#define ZV_ARINITEMCODE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(ItemCode, idtZString, 21)                \
  F(CustItemCode, idtZString, 21)            \
  F(CustItemDescription, idtZString, 41)     \
  F(Filler, idtByte, 100)

#define ZV_ARCUSTNUMBERLINK_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(ARCustNumber, idtZString, 13)            \
  F(ImportCode, idtZString, 21)              \
  F(LinkTableId, idtLongInt, 4)              \
  F(Filler, idtByte, 50)

#define ZV_ARINTERESTTERMDATE_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Code, idtZString, 5)                     \
  F(InterestDateFrom, idtDate, 4)            \
  F(InterestDateTo, idtDate, 4)              \
  F(Rate, idtDouble, 8)                      \
  F(DepositRate, idtDouble, 8)               \
  F(Filler, idtByte, 92)

extern const TzvTableLayout kARGroupLayout;             // ARGROUPS, table id 8449, 170 bytes
extern const TzvTableLayout kARPayerGroupLayout;        // ARPAYERG, table id 8485, 174 bytes
extern const TzvTableLayout kARDeliveryTermsLayout;     // ARDTERM, table id 8452, 168 bytes
extern const TzvTableLayout kARDeliveryModesLayout;     // ARDMODE, table id 8453, 168 bytes
extern const TzvTableLayout kARINItemCodesLayout;       // ARINCODE, table id 8510, 298 bytes
extern const TzvTableLayout kARCustomNumberLinkLayout;  // ARCRLINK, table id 8511, 190 bytes
extern const TzvTableLayout kARInterestTermDateLayout;  // ARINTDAT, table id 8509, 223 bytes

ZV_LAYOUT_OBJECT(ARGroupObject, kARGroupLayout, ZV_ARGROUP_FIELDS)
ZV_LAYOUT_OBJECT(ARPayerGroupObject, kARPayerGroupLayout, ZV_ARPAYERGROUP_FIELDS)
ZV_LAYOUT_OBJECT(ARDeliveryTermsObject, kARDeliveryTermsLayout, ZV_ARDELIVERYCODE_FIELDS)
ZV_LAYOUT_OBJECT(ARDeliveryModesObject, kARDeliveryModesLayout, ZV_ARDELIVERYCODE_FIELDS)
ZV_LAYOUT_OBJECT(ARINItemCodeObject, kARINItemCodesLayout, ZV_ARINITEMCODE_FIELDS)
ZV_LAYOUT_OBJECT(ARCustNumberLinkObject, kARCustomNumberLinkLayout, ZV_ARCUSTNUMBERLINK_FIELDS)
ZV_LAYOUT_OBJECT(ARInterestTermDateObject, kARInterestTermDateLayout, ZV_ARINTERESTTERMDATE_FIELDS)

extern const TzvTableClassInfo k_TTableARGroupClass;
extern const TzvTableClassInfo k_TTableARPayerGroupClass;
extern const TzvTableClassInfo k_TTableARDeliveryTermsClass;
extern const TzvTableClassInfo k_TTableARDeliveryModesClass;
extern const TzvTableClassInfo k_TTableARINItemCodesClass;
extern const TzvTableClassInfo k_TTableARCustomNumberLinkClass;
extern const TzvTableClassInfo k_TTableARInterestTermDateClass;

// Customer groups ("ARGROUPS.DAT"), index 1 GroupId; keeps default records. A group needs a code.
class _TTableARGroup : public TzvRecordTable<ARGroupObject> {
public:
  explicit _TTableARGroup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Payer groups ("ARPAYERG.DAT"), index 1 GroupId; keeps default records. A group needs a number.
class _TTableARPayerGroup : public TzvRecordTable<ARPayerGroupObject> {
public:
  static constexpr int kByGroupId = 1;

  explicit _TTableARPayerGroup(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Delivery terms ("ARDTERM.DAT"), index 1 Code: a code and a description are required.
class _TTableARDeliveryTerms : public TzvRecordTable<ARDeliveryTermsObject> {
public:
  explicit _TTableARDeliveryTerms(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Delivery modes ("ARDMODE.DAT"), index 1 Code: a code and a description are required.
class _TTableARDeliveryModes : public TzvRecordTable<ARDeliveryModesObject> {
public:
  explicit _TTableARDeliveryModes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// A customer's own codes for items ("ARINCODE.DAT"); Customer is right-justified.
class _TTableARINItemCodes : public TzvRecordTable<ARINItemCodeObject> {
public:
  static constexpr int kByCustomerCustItemCode = 1;  // Customer, CustItemCode, ItemCode
  static constexpr int kByCustomerItemCode = 2;  // Customer, ItemCode, CustItemCode

  explicit _TTableARINItemCodes(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Outside numbers that stand for a customer ("ARCRLINK.DAT"), index 1 (LinkTableId, ARCustNumber,
// ImportCode); ARCustNumber is right-justified.
class _TTableARCustomNumberLink : public TzvRecordTable<ARCustNumberLinkObject> {
public:
  explicit _TTableARCustomNumberLink(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// The dated rates of an interest term ("ARINTDAT.DAT"), index 1 (Code, InterestDateFrom), index 2
// (Code, InterestDateTo). A row needs a term, both dates in order and a rate not below zero, and
// neither of its dates may start or end another row of the term; a row saved again unchanged
// does not count against itself.
// Validated, the dates are asked again at the write under a lock of the term, so that of two users
// adding such rows at once the later one meets the validation's words.
class _TTableARInterestTermDate : public TzvRecordTable<ARInterestTermDateObject> {
public:
  explicit _TTableARInterestTermDate(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;

private:
  // Calls `taken` with the field and the validation's words for each of this row's dates that
  // another row of the term starts (for the start) or ends (for the end) on now.
  void AskTakenDates(const std::function<void(TField*, const std::string&)>& taken);
};

}  // namespace zv
