// The copies of the sales documents: a document lives in the open head and line files while it
// is open and moves to another pair of files when it is posted. Each pair keeps the records of the
// open head and line (tables/so/so_head.h, tables/so/so_line.h), reads their definitions and
// follows their rules; its classes only name their own files and table ids, mark the posted ones,
// and pair each head with its own lines.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "tables/so/so_head.h"
#include "tables/so/so_line.h"

namespace zv {

class _TTableARTrans;

extern const TzvTableClassInfo k_TTableSoPostedHeadClass;
extern const TzvTableClassInfo k_TTableSoPostedLineClass;
extern const TzvTableClassInfo k_TTableSoPostedHeadBQClass;
extern const TzvTableClassInfo k_TTableSOPostedLineBQClass;
extern const TzvTableClassInfo k_TTableSoHeadDBClass;
extern const TzvTableClassInfo k_TTableSOLineDBClass;
extern const TzvTableClassInfo k_TTableSOPostedHeadPrescriptionClass;
extern const TzvTableClassInfo k_TTableSOPostedLinePrescriptionClass;

// "SOPHEAD.DAT", table id 8962: the posted sales invoices. Beside the head's own calculated
// fields it shows how far the invoice's receivables entry (origin 3, else a project invoice's,
// origin 11) is settled: SettledType and ClaimStatus (each field's Tag the same value, -1 without
// an entry) and SettleAmount, looked up while one of them is active.
class _TTableSoPostedHead : public _TTableSoHead {
public:
  explicit _TTableSoPostedHead(TzvDatabase* database = nullptr);
  ~_TTableSoPostedHead() override;
  TzvTableClass DetailTableClass() const override { return &k_TTableSoPostedLineClass; }

  // Show only heads whose settlement state (claim state) is in the set; an empty set shows every
  // head; deactivated, the set is emptied and the record filter goes when the other set is empty.
  void FilterSettled(bool activate, const std::set<int32_t>& settleSet);
  void FilterClaimStatus(bool activate, const std::set<int32_t>& claimStatusSet);
  // With SettledType active: the head's receivables entry copied into buffer (false without one).
  bool GetDetailRecord(uint8_t* buffer, int32_t id) override;
  // The receivables entries, made and opened on first use.
  _TTableARTrans& CreateArTransTable();

protected:
  void InternalOpen() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  // The settlement of the head's invoice entry (-1, -1, 0 and false without one).
  bool FindArTrans(int32_t& settled, int32_t& claim, double& settleAmount);
  void LookupSettlement();
  void UpdateRecordFilter();

  std::unique_ptr<_TTableARTrans> fArTrans;
  std::set<int32_t> fSettleSet, fClaimStatusSet;
};

// "SOPLINE.DAT", table id 8963: the lines of the posted sales invoices. Their prices are final and
// their stock transactions are of origin 3; stock may go negative.
class _TTableSoPostedLine : public _TTableSoLine {
public:
  explicit _TTableSoPostedLine(TzvDatabase* database = nullptr);
  TzvTableClass HeadTableClass() const override { return &k_TTableSoPostedHeadClass; }

protected:
  std::unique_ptr<_TTableSoLineExtended> MakeExtendedTable() override;
};

// "SOPHBQ.DAT", table id 8983: posted documents of the sales types other than invoices, above all
// sales orders delivered in part.
class _TTableSoPostedHeadBQ : public _TTableSoHead {
public:
  explicit _TTableSoPostedHeadBQ(TzvDatabase* database = nullptr);
  TzvTableClass DetailTableClass() const override { return &k_TTableSOPostedLineBQClass; }
};

// "SOPLBQ.DAT", table id 8984: the lines of those documents; their prices are final. Each line
// shows seven fields of its own head (goods marking, customer order number, payment mode, user,
// contacts and project), while they are active.
class _TTableSOPostedLineBQ : public _TTableSoLine {
public:
  explicit _TTableSOPostedLineBQ(TzvDatabase* database = nullptr);
  TzvTableClass HeadTableClass() const override { return &k_TTableSoPostedHeadBQClass; }

protected:
  std::unique_ptr<_TTableSoLineExtended> MakeExtendedTable() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// "SOHEADDB.DAT", table id 8995: the open distribution documents (sales type 6).
class _TTableSoHeadDB : public _TTableSoHead {
public:
  explicit _TTableSoHeadDB(TzvDatabase* database = nullptr);
  TzvTableClass DetailTableClass() const override { return &k_TTableSOLineDBClass; }
};

// "SOLINEDB.DAT", table id 8996: the lines of the open distribution documents, with the switches
// of open lines.
class _TTableSOLineDB : public _TTableSoLine {
public:
  explicit _TTableSOLineDB(TzvDatabase* database = nullptr);
  TzvTableClass HeadTableClass() const override { return &k_TTableSoHeadDBClass; }
  // Its rows of extended values, in the open lines' file: under the head's id negated.
  int32_t ExtendedRowHeadId() override;
};

// "SOPHPRS.DAT", table id 9000: the posted prescription documents.
class _TTableSOPostedHeadPrescription : public _TTableSoHead {
public:
  explicit _TTableSOPostedHeadPrescription(TzvDatabase* database = nullptr);
  TzvTableClass DetailTableClass() const override { return &k_TTableSOPostedLinePrescriptionClass; }
};

// "SOPLPRS.DAT", table id 9001: their lines, with the switches and extended values of open lines.
class _TTableSOPostedLinePrescription : public _TTableSoLine {
public:
  explicit _TTableSOPostedLinePrescription(TzvDatabase* database = nullptr);
  TzvTableClass HeadTableClass() const override { return &k_TTableSOPostedHeadPrescriptionClass; }
  // Its rows of extended values, in the open lines' file: under the head's id plus 1,000,000,000,
  // negated (a distribution line's are the head's id negated, an open line's the id itself).
  int32_t ExtendedRowHeadId() override;
};

}  // namespace zv
