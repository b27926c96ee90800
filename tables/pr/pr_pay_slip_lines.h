// The lines of pay slips, open and posted (the least of them: records and keys), and the scanner
// that tells whether a payment code was ever used on one: a used code may neither change kind nor
// be deleted.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

// Which code table a pay-slip line's code belongs to.
enum TzvPrTypeOfPaymentCode : int32_t {
  kPrGeneralPaymentCode = 0,
  kPrPenLabPaymentCode = 1,
  kPrSystemPaymentCode = 2,  // the other payment codes
  kPrPerkDeduction = 3,
};

#define ZV_PRPAYSLIPLINE_FIELDS(F)    \
  ZV_MEMO_LINE_HEADER(F)              \
  F(PayTableNumber, idtZString, 11)   \
  F(PaymentCode, idtZString, 11)      \
  F(TypeOfPaymentCode, idtLongInt, 4) \
  F(Description, idtZString, 41)      \
  F(Units, idtDouble, 8)              \
  F(UnitRate, idtDouble, 8)           \
  F(Amount, idtDouble, 8)             \
  F(FromDate, idtDate, 4)             \
  F(ToDate, idtDate, 4)               \
  F(Dim1, idtZString, 13)             \
  F(Dim2, idtZString, 13)             \
  F(Dim3, idtZString, 13)             \
  F(LineNumber, idtLongInt, 4)        \
  F(LinkedTo, idtLongInt, 4)          \
  F(PayLineType, idtLongInt, 4)       \
  F(ExtraJobID, idtLongInt, 4)        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrPaySlipLineLayout;        // PRPSLINE, 10006
extern const TzvTableLayout kPrPostedPaySlipLineLayout;  // PRPPSLIN, 10008
extern const TzvTableClassInfo k_TTablePrPaySlipLineClass;
extern const TzvTableClassInfo k_TTablePrPostedPaySlipLineClass;

// The lines by kind of code and code.
constexpr int kPrPaySlipLineByCode = 1;

ZV_LAYOUT_OBJECT(PrPaySlipLineObject, kPrPaySlipLineLayout, ZV_PRPAYSLIPLINE_FIELDS)

class _TTablePrPaySlipLine : public TzvRecordTable<PrPaySlipLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTablePrPaySlipLine(TzvDatabase* database = nullptr);

protected:
  _TTablePrPaySlipLine(TzvDatabase* database, const TzvTableLayout& layout);
};

class _TTablePrPostedPaySlipLine : public _TTablePrPaySlipLine {
public:
  explicit _TTablePrPostedPaySlipLine(TzvDatabase* database = nullptr);
};

// Searches the open, then the posted pay-slip lines for a code of one kind, on the caller's
// database. Only the two fields searched are read per line. A caller makes one for a search.
class TPayslipLineScanner {
public:
  explicit TPayslipLineScanner(TzvDatabase* database);
  ~TPayslipLineScanner();
  TPayslipLineScanner(const TPayslipLineScanner&) = delete;
  TPayslipLineScanner& operator=(const TPayslipLineScanner&) = delete;

  void SearchForGenPaymCode(const std::string& code, bool& searchFinished, bool& codeFound);
  void SearchForPenLabCode(const std::string& code, bool& searchFinished, bool& codeFound);

private:
  void Search(int32_t type, const std::string& code, bool& searchFinished, bool& codeFound);

  std::unique_ptr<_TTablePrPaySlipLine> fPrPaySlipLineTable;
  std::unique_ptr<_TTablePrPostedPaySlipLine> fPrPostedPaySlipLineTable;
};

}  // namespace zv
