// The copies of the sales documents: a document lives in the open head and line files while it
// is open and moves to another pair of files when it is posted. Each pair keeps the records of the
// open head and line (tables/so/so_head.h, tables/so/so_line.h), reads their definitions and
// follows their rules; its classes only name their own files and table ids, mark the posted ones,
// and pair each head with its own lines.
#pragma once

#include "tables/so/so_head.h"
#include "tables/so/so_line.h"

namespace zv {

extern const TzvTableClassInfo k_TTableSoPostedHeadClass;
extern const TzvTableClassInfo k_TTableSoPostedLineClass;
extern const TzvTableClassInfo k_TTableSoPostedHeadBQClass;
extern const TzvTableClassInfo k_TTableSOPostedLineBQClass;
extern const TzvTableClassInfo k_TTableSoHeadDBClass;
extern const TzvTableClassInfo k_TTableSOLineDBClass;
extern const TzvTableClassInfo k_TTableSOPostedHeadPrescriptionClass;
extern const TzvTableClassInfo k_TTableSOPostedLinePrescriptionClass;

// "SOPHEAD.DAT", table id 8962: the posted sales invoices.
class _TTableSoPostedHead : public _TTableSoHead {
public:
  explicit _TTableSoPostedHead(TzvDatabase* database = nullptr);
  TzvTableClass DetailTableClass() const override { return &k_TTableSoPostedLineClass; }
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

// "SOPLBQ.DAT", table id 8984: the lines of those documents; their prices are final.
class _TTableSOPostedLineBQ : public _TTableSoLine {
public:
  explicit _TTableSOPostedLineBQ(TzvDatabase* database = nullptr);
  TzvTableClass HeadTableClass() const override { return &k_TTableSoPostedHeadBQClass; }

protected:
  std::unique_ptr<_TTableSoLineExtended> MakeExtendedTable() override;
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
};

}  // namespace zv
