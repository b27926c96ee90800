// The installation's report definitions and their stored report files (COMMON folder, per
// country), the twins of each company's: a report knows whether a file is stored for it and takes
// its files along when it is deleted.
#pragma once

#include <memory>
#include <string>

#include "tables/base/small_bases.h"

namespace zv {

extern const TzvTableLayout kReportsLayout;      // REPORT, table id 12137
extern const TzvTableLayout kReportsBlobLayout;  // REBLOB, table id 12138, variable length

extern const TzvTableClassInfo k_TTableReportsClass;
extern const TzvTableClassInfo k_TTableReportsBlobClass;

// "REBLOB.DAT": stored report files, ReportNumber = the report's Number. Index 2 starts with
// ReportNumber.
class _TTableReportsBlob : public _TTableBaseReportsBlob {
public:
  explicit _TTableReportsBlob(TzvDatabase* database = nullptr);
};

// "REPORT.DAT": report definitions. Index 1 is Number. Shows HasReport ("Hefur skýrslu"): whether
// a file is stored for the report. Keeps its own report-file table on its database, made on first
// need.
class _TTableReports : public _TTableBaseReports {
public:
  explicit _TTableReports(TzvDatabase* database = nullptr);
  ~_TTableReports() override;
  // Makes and opens the report-file table, or moves it to this table's database.
  void CreateExtraFiles();

protected:
  void DoOnLookupfields() override;
  // The report's files and the report, in one transaction; a failure leaves all of them.
  void InternalDelete() override;

private:
  std::unique_ptr<_TTableReportsBlob> fBlobTable;
};

}  // namespace zv
