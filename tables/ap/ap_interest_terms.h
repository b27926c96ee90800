// Interest terms of payables: how interest on overdue vendor items is reckoned, named on the
// vendor, and the dated rates of each term.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_APINTERESTTERM_FIELDS(F)          \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Code, idtZString, 5)                     \
  F(Description, idtZString, 31)             \
  F(InterestTxt, idtZString, 41)             \
  F(AmountMinimum, idtDouble, 8)             \
  F(InterestMinimum, idtDouble, 8)           \
  F(FinanceCharge, idtDouble, 8)             \
  F(Rate, idtDouble, 8)                      \
  F(ApplyOnRecordType, idtLongInt, 4)        \
  F(DelayForFChargeInDays, idtSmallInt, 2)   \
  F(PostInterest, idtBoolean, 1)             \
  F(PostFinancialCharge, idtBoolean, 1)      \
  F(SkipPayedAfterDueDate, idtBoolean, 1)    \
  F(Filler, idtByte, 141)

#define ZV_APINTERESTTERMDATE_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Code, idtZString, 5)                     \
  F(InterestDateFrom, idtDate, 4)            \
  F(InterestDateTo, idtDate, 4)              \
  F(Rate, idtDouble, 8)                      \
  F(Filler, idtByte, 100)

extern const TzvTableLayout kAPInterestTermLayout;      // APINTRST, table id 8725, 361 bytes
extern const TzvTableLayout kAPInterestTermDateLayout;  // APINTDAT, table id 8730, 223 bytes

ZV_LAYOUT_OBJECT(APInterestTermObject, kAPInterestTermLayout, ZV_APINTERESTTERM_FIELDS)
ZV_LAYOUT_OBJECT(APInterestTermDateObject, kAPInterestTermDateLayout, ZV_APINTERESTTERMDATE_FIELDS)

extern const TzvTableClassInfo k_TTableAPInterestTermClass;
extern const TzvTableClassInfo k_TTableAPInterestTermDateClass;

// "APINTRST.DAT", index 1 Code. A term needs a code and the text of its interest entry; its
// minimum amounts and its rate may be zero but not negative. Broken rules are raised together.
class _TTableAPInterestTerm : public TzvRecordTable<APInterestTermObject> {
public:
  explicit _TTableAPInterestTerm(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// "APINTDAT.DAT", index 1 (Code, InterestDateFrom), 2 (Code, InterestDateTo). A dated rate needs
// its term, both dates with the start before the end, a rate not negative, and dates no other
// rate of the term starts or ends on; the rate itself, saved again, is no other rate.
class _TTableAPInterestTermDate : public TzvRecordTable<APInterestTermDateObject> {
public:
  explicit _TTableAPInterestTermDate(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;

private:
  // The validation's words when another rate of the term starts (else ends) on this rate's start
  // (end) now, with the field they belong to; empty when none.
  std::string TakenDateRefusal(TField*& field);
};

}  // namespace zv
