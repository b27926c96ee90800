// The currency register: one head per currency code, shared by all companies (COMMON folder,
// country subfolder) unless the company keeps its own currency tables (company setting 83), then
// in the company's folder. Each currency's rates are its lines, one per date.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CURHEAD_FIELDS(F)           \
  ZV_HEAD_RECORD_HEADER(F)             \
  F(CurrencyCode, idtZString, 4)       \
  F(Description, idtZString, 41)       \
  F(NumberOfDecimals, idtLongInt, 4)   \
  F(FactoNorNumber, idtZString, 5)

#define ZV_CURLINE_FIELDS(F)       \
  ZV_LINE_RECORD_HEADER(F)         \
  F(CurrencyCode, idtZString, 4)   \
  F(CurrencyDate, idtDate, 4)      \
  F(RateBuy, idtDouble, 8)         \
  F(RateSell, idtDouble, 8)        \
  F(RateCust, idtDouble, 8)        \
  F(RateAverage, idtDouble, 8)

extern const TzvTableLayout kCurrencyLineLayout;         // CURLINES (COMMON, by country)
extern const TzvTableLayout kCompanyCurrencyLineLayout;  // GECURLI (company), the same record
extern const TzvTableLayout kCurrencyHeadLayout;         // CURHEADS (COMMON, by country)
extern const TzvTableLayout kCompanyCurrencyHeadLayout;  // GECURHE (company), the same record

class CurHeadObject : public TFieldsBaseObject {
public:
  CurHeadObject() : TFieldsBaseObject(kCurrencyHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_CURHEAD_FIELDS)
};

class CurLineObject : public TFieldsBaseObject {
public:
  CurLineObject() : TFieldsBaseObject(kCurrencyLineLayout) {}
  ZV_RECORD_SLOTS(ZV_CURLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTableCurrencyHeadClass;
extern const TzvTableClassInfo k_TTableCurrencyLineClass;

// A currency. Index 1 is CurrencyCode. The table carries id 12047, the id of the rate lines, as
// the system's own currency tables do. Opening it chooses the file: the company's "GECURHE.DAT"
// when the database's company keeps its own currency tables, else the shared "CURHEADS.DAT".
class _TTableCurrencyHead : public TzvRecordTable<CurHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByCurrencyCode = 1;

  explicit _TTableCurrencyHead(TzvDatabase* database = nullptr);

protected:
  void InternalOpen() override;
  // A new currency has two decimals.
  void DoOnNewRecord() override;
};

// A rate of a currency on one date. Its SequenceNumber is its CurrencyDate (index 0 is
// (HeadId, SequenceNumber), so a currency's rates run by date), its CurrencyCode the head's. A
// rate without a date or dated after today is refused (10033) and never written. The file is
// chosen as the head's.
class _TTableCurrencyLine : public TzvRecordTable<CurLineObject, _BaseLineTable> {
public:
  static constexpr int kByCurrencyCodeCurrencyDate = 1;

  explicit _TTableCurrencyLine(TzvDatabase* database = nullptr);
  void RefreshLineFields(_BaseHeadTable& head) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalOpen() override;
  void DoCreateFields() override;
  void InternalPost() override;
};

}  // namespace zv
