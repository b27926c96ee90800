// Mix-and-match offers: a head naming the offer, its validity, its discount and optionally the
// customer or customer group it is for (INMMHEAD), with lines naming the items, item groups or
// discount groups that take part (INMMLINE). A line table object may be linked to one head table
// object: scrolling the head then ranges the lines on it, and a line's post or delete stamps the
// head. Nothing in this system evaluates an offer.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/ip/price_rules.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INMMHEAD_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(Code, idtZString, 21)                 \
  F(Description, idtZString, 41)          \
  F(DateFrom, idtDate, 4)                 \
  F(DateTo, idtDate, 4)                   \
  F(MixDiscountType, idtInteger, 4)       \
  F(Discount, idtDouble, 8)               \
  ZV_WEEKDAY_WINDOW_FIELDS(F)             \
  F(Customer, idtZString, 13)             \
  F(CustomerGroup, idtZString, 7, 0, false, "Skuldunautaflokkur")\
  F(Dim1, idtZString, 11)                 \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INMMLINE_FIELDS(F)             \
  F(HeadId, idtLongInt, 4)                \
  F(RecId, idtLongInt, 4)                 \
  F(FixedFiller, idtMemo, 40, 0, true)    \
  F(RecordCreator, idtZString, 21)        \
  F(RecordCreated, idtTimeStamp, 8)       \
  F(RecordModifier, idtZString, 21)       \
  F(RecordModified, idtTimeStamp, 8)      \
  F(ItemCode, idtZString, 21)             \
  F(ItemGroup, idtZString, 5)             \
  F(DiscountGroupId, idtZString, 11)      \
  F(ItemPriceType, idtInteger, 4)         \
  F(DiscountPercent, idtDouble, 8)        \
  F(Quantity, idtDouble, 8)               \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInMixAndMatchHeadLayout;  // INMMHEAD, table id 9261
extern const TzvTableLayout kInMixAndMatchLineLayout;  // INMMLINE, table id 9262

ZV_LAYOUT_OBJECT(InMixAndMatchHeadObject, kInMixAndMatchHeadLayout, ZV_INMMHEAD_FIELDS)
ZV_LAYOUT_OBJECT(InMixAndMatchLineObject, kInMixAndMatchLineLayout, ZV_INMMLINE_FIELDS)

extern const TzvTableClassInfo k_TTableInMixAndMatchHeadClass;
extern const TzvTableClassInfo k_TTableInMixAndMatchLineClass;

class _TTableInMixAndMatchLine;

// Offer heads; index 1 is Code. Post and delete each run in one transaction; the delete takes the
// offer's lines with it (each line's own delete check may stop it, rolling everything back).
class _TTableInMixAndMatchHead : public TzvRecordTable<InMixAndMatchHeadObject> {
public:
  explicit _TTableInMixAndMatchHead(TzvDatabase* database = nullptr);
  // Code given, customer and group known (patterns and "*" pass), a discount when the type asks
  // for one, and DateTo given and not before today.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Remembers the line table linked to this head (none forgets it).
  void LinkLineDetail(_TTableInMixAndMatchLine* lines) { fLines = lines; }
  _TTableInMixAndMatchLine* LineDetail() const { return fLines; }

protected:
  void DoCreateFields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableInMixAndMatchLine* fLines = nullptr;
};

// Offer lines; index 0 is (HeadId, RecId) and numbers new lines. The user types one code into
// the lookup field Number, stored by ItemPriceType as ItemCode, ItemGroup or DiscountGroupId.
class _TTableInMixAndMatchLine : public TzvRecordTable<InMixAndMatchLineObject> {
public:
  static constexpr int kByHeadIdRecId = 0;

  explicit _TTableInMixAndMatchLine(TzvDatabase* database = nullptr);
  ~_TTableInMixAndMatchLine() override;
  // Links this line table to a head table object, or unlinks it with none, giving the head back
  // the after-scroll handler it had before. Both objects must outlive the link.
  void LinkMaster(_TTableInMixAndMatchHead* head);
  _TTableInMixAndMatchHead* Master() const { return fHead; }
  // The head scrolled: the lines of its current offer, the first current; then the head's own
  // former handler.
  void AfterMasterScroll(TDataSet& dataSet);
  // The Number field looks up items, item groups or discount groups by ItemPriceType.
  void UpdateNumberFieldViewID();
  // The Number text by type must be given and exist (group patterns ending in "*" pass).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  TzvField* Number() const;
  // Runs the line's own change in a transaction that also stamps the linked head.
  template <class F>
  void StampHeadAnd(F&& change);

  _TTableInMixAndMatchHead* fHead = nullptr;
  std::function<void(TDataSet&)> fSavedAfterScroll;
};

}  // namespace zv
