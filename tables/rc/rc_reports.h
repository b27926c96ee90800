// Deposit management reports: reporting parties report, per period, quantities of deposit
// containers by barcode. The lines keep a running quantity per barcode, period and total type in
// the sum table; a report can be copied or reversed whole. The parties, their web logins and the
// periods are kept beside them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_REDMCUST_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 13)                 \
  F(Email, idtZString, 101)                 \
  F(EmailConfirmed, idtBoolean, 1)          \
  F(PhoneMobile, idtZString, 21)            \
  F(CustomerType, idtLongInt, 4)            \
  F(Origin, idtLongInt, 4)                  \
  F(CustomerStatus, idtLongInt, 4)          \
  F(DoNotUseEndField, idtByte, 101)

#define ZV_REDMWEB_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(CustomerNumber, idtZString, 13)         \
  F(User, idtZString, 51)                   \
  F(Password, idtZString, 51)               \
  F(Origin, idtLongInt, 4)                  \
  F(CustomerStatus, idtLongInt, 4)          \
  F(PermissionGroup, idtLongInt, 4)         \
  F(Email, idtZString, 101)                 \
  F(EmailConfirmed, idtBoolean, 1)          \
  F(PhoneMobile, idtZString, 21)            \
  F(DoNotUseEndField, idtByte, 101)

#define ZV_REDMHEAD_FIELDS(F)               \
  ZV_HEAD_RECORD_HEADER(F)                  \
  F(ReportNo, idtLongInt, 4)                \
  F(CustomerNumber, idtZString, 13)         \
  F(Period, idtZString, 13)                 \
  F(GuidValue, idtZString, 37)              \
  F(Email, idtZString, 101)                 \
  F(PhoneMobile, idtZString, 21)            \
  F(ReportType, idtLongInt, 4)              \
  F(Origin, idtLongInt, 4)                  \
  F(Invoiced, idtBoolean, 1)                \
  F(InvoiceNumber, idtLongInt, 4)           \
  F(InvoicedByUser, idtZString, 21)         \
  F(InvoicedAtDate, idtTimeStamp, 8)        \
  F(ReversalRecordId, idtLongInt, 4)        \
  F(CopyRecordId, idtLongInt, 4)            \
  F(Deleted, idtBoolean, 1)                 \
  F(Notification, idtZString, 31)           \
  F(DoNotUseEndField, idtByte, 101)

#define ZV_REDMLINE_FIELDS(F)               \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(Barcode, idtZString, 21)                \
  F(Quantity, idtDouble, 8)                 \
  F(DepositUnitPrice, idtDouble, 8)         \
  F(ManagementUnitPrice, idtDouble, 8)      \
  F(BorrowedFromCustomer, idtZString, 13)   \
  F(BarcodeNotRegistered, idtBoolean, 1)    \
  F(NotValid, idtBoolean, 1)                \
  F(Origin, idtLongInt, 4)                  \
  F(DoNotUseEndField, idtByte, 51)

#define ZV_REDMPERI_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Period, idtZString, 13)                 \
  F(Description, idtZString, 51)            \
  F(DateFrom, idtDateTime, 8)               \
  F(DateTo, idtDateTime, 8)                 \
  F(Open, idtBoolean, 1)                    \
  F(DoNotUseEndField, idtByte, 107)

#define ZV_REDMSUM_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Barcode, idtZString, 21)                \
  F(Period, idtZString, 13)                 \
  F(TotalType, idtLongInt, 4)               \
  F(Quantity, idtDouble, 8)                 \
  F(DepositAmount, idtDouble, 8)            \
  F(ManagementAmount, idtDouble, 8)         \
  F(DoNotUseEndField, idtByte, 101)

extern const TzvTableLayout kGeReDMCustomersLayout;  // REDMCUST, table id 10377, 351 bytes
extern const TzvTableLayout kGeReDMWEBUsersLayout;   // REDMWEB, table id 10378, 453 bytes
extern const TzvTableLayout kGeReDMHeadLayout;       // REDMHEAD, table id 10387, 474 bytes
extern const TzvTableLayout kGeReDMLineLayout;       // REDMLINE, table id 10384, 217 bytes
extern const TzvTableLayout kGeReDMPeriodLayout;     // REDMPERI, table id 10385, 290 bytes
extern const TzvTableLayout kGeReDMSumLayout;        // REDMSUM, table id 10386, 265 bytes

ZV_LAYOUT_OBJECT(GeReDMCustomersObject, kGeReDMCustomersLayout, ZV_REDMCUST_FIELDS)
ZV_LAYOUT_OBJECT(GeReDMWEBUsersObject, kGeReDMWEBUsersLayout, ZV_REDMWEB_FIELDS)
ZV_LAYOUT_OBJECT(GeReDMHeadObject, kGeReDMHeadLayout, ZV_REDMHEAD_FIELDS)
ZV_LAYOUT_OBJECT(GeReDMLineObject, kGeReDMLineLayout, ZV_REDMLINE_FIELDS)
ZV_LAYOUT_OBJECT(GeReDMPeriodObject, kGeReDMPeriodLayout, ZV_REDMPERI_FIELDS)
ZV_LAYOUT_OBJECT(GeReDMSumObject, kGeReDMSumLayout, ZV_REDMSUM_FIELDS)

extern const TzvTableClassInfo k_TTableGeReDMCustomersClass;
extern const TzvTableClassInfo k_TTableGeReDMWEBUsersClass;
extern const TzvTableClassInfo k_TTableGeReDMHeadClass;
extern const TzvTableClassInfo k_TTableGeReDMLineClass;
extern const TzvTableClassInfo k_TTableGeReDMPeriodClass;
extern const TzvTableClassInfo k_TTableGeReDMSumClass;

// Index 1 of the parties is Number; of the web users CustomerNumber (3 is Password, 4 (User,
// Password)); of the sums (Barcode, Period, TotalType).
constexpr int kReDMByNumber = 1;
constexpr int kReDMSumByBarcodePeriodType = 1;
// Total types of the sums: the quantities of deleted reports, and of report lines.
constexpr int32_t kReDMDeletedTotal = 0;
constexpr int32_t kReDMLineTotal = 2;
// Report types: a copy, and a reversal.
constexpr int32_t kReDMCopyReport = 0;
constexpr int32_t kReDMReversalReport = 3;

// Where a report's lines count in the running sums: its period, and whether it is marked deleted.
struct TReDMReportPlace {
  std::string Period;
  bool Deleted = false;
};

// A reporting party. A new Number brings the customer's e-mail and mobile; it must be a debtor,
// and an e-mail given must be well formed.
class _TTableGeReDMCustomers : public TzvRecordTable<GeReDMCustomersObject> {
public:
  explicit _TTableGeReDMCustomers(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoFieldChange(TzvField& field) override;
};

// A party's web login. The password is looked up by the web service (indexes 3 and 4), so it is
// kept as given; it is a secret field, never exported, logged or traced.
class _TTableGeReDMWEBUsers : public TzvRecordTable<GeReDMWEBUsersObject> {
public:
  explicit _TTableGeReDMWEBUsers(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTableGeReDMPeriod : public TzvRecordTable<GeReDMPeriodObject> {
public:
  explicit _TTableGeReDMPeriod(TzvDatabase* database = nullptr);
};

class _TTableGeReBarcodes;

// Running quantities per (Barcode, Period, TotalType); written only through the report lines and
// heads. BarcodeDescription shows the barcode's description from the register.
class _TTableGeReDMSum : public TzvRecordTable<GeReDMSumObject> {
public:
  explicit _TTableGeReDMSum(TzvDatabase* database = nullptr);
  ~_TTableGeReDMSum() override;
  // Adds the quantity to the row of the key (made when missing), in a transaction of its own
  // nested in the caller's. The row is read under its lock, held until the transaction ends
  // (waiting while another user holds it), so that two users adding to one sum both count; a row
  // not there yet is made while the company's record is held until the transaction ends, so that
  // of two users making it the second waits and adds to it.
  void AddQuantity(const std::string& barcode, const std::string& period, int32_t totalType, double quantity);

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<_TTableGeReBarcodes> fTableGeReBarcodes;
};

class _TTableGeReDMLine;

// A report. Posting an edited report moves its lines' sums: a change of Deleted adds the
// quantities to the deleted total of the period when set and takes them out when cleared; a
// change of Period moves the line totals (and the deleted total of a deleted report) to the new
// period. Deleting it deletes its lines, each taking its quantity out of the sums. The post, the
// delete and a copy hold the report's row lock until their transaction ends (taken before any
// sum's), as every line's change does: the lines moved are those stored, and nobody changes them
// meanwhile. A report another user deleted raises the refusal in words.
class _TTableGeReDMHead : public TzvRecordTable<GeReDMHeadObject, _BaseHeadTable> {
public:
  explicit _TTableGeReDMHead(TzvDatabase* database = nullptr);
  bool DetailNeedRefresh() override { return false; }

  // A new report with this one's party, period and lines: a copy (type 0, CopyRecordId) or a
  // reversal (type 3, quantities negated, linked both ways). Answers the new report's RecordId.
  int32_t CopyReport();
  int32_t ReverseReport();
  int32_t CopyFromTo(int32_t reportType, int32_t sign);
  // Validates and posts every line of the report again (after the barcode register changed).
  void ValidateLinesBeforeDisplay();
  // Deletes the report's lines, when no line table is linked as detail.
  void InternalDeleteLines();
  // A line moved from report `from` to report `to`: the report in edit, when it is one of them,
  // counts it out (from) or in (to, with its next line number taken by the line).
  void CountMovedLine(int32_t from, int32_t to);
  // A line this report is posted with that moved from or to it is counted out or in.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The report's own row, locked through it (opened on first use).
  std::unique_ptr<_TTableGeReDMHead> fLockedReport;
};

// A report line: a barcode and a quantity. Its quantity counts in the line total of its barcode
// and its report's period, and while the report is marked deleted in the deleted total too;
// validation flags a barcode that is not registered or belongs to another party (the line may
// still be posted) and refuses an empty one. BarcodeDescription
// shows the barcode's description, or "-- Ekki á skrá --" for one not registered. A post or delete
// first holds the reports it counts in (both, in the order of their ids, for a line moved to
// another report) under their row locks until the transaction ends and reads them as stored, then
// adds to the sums in their key order; a report another user deleted refuses the post. A line
// given another report leaves its report's line count and joins the other's, under the place and
// the line number that report gives a new line (its own may be taken there).
class _TTableGeReDMLine : public TzvRecordTable<GeReDMLineObject, _BaseLineTable> {
public:
  explicit _TTableGeReDMLine(TzvDatabase* database = nullptr);
  ~_TTableGeReDMLine() override;

  // The report of the line (a head of its own, positioned on HeadId, when none is linked).
  _TTableGeReDMHead* GetMasterTable();
  // Adds the quantity to one sum row (under the row's lock).
  void InternalLinesToSumUpdate(const std::string& barcode, const std::string& period, int32_t totalType,
                                double quantity);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  _TTableGeReDMSum& SumTable();
  // Where the report counts the line once this transaction ends, read under the report's lock:
  // as stored, or, for a linked report in edit that the line's post writes first, as edited.
  // Nothing when the report is not there.
  std::optional<TReDMReportPlace> PlaceOfReport(int32_t headId);
  // A line given another report: under both reports' locks, it takes the place after that
  // report's last line and the number that report gives its next line, and each report not
  // posted with the line (see RefresHeadFields) is counted out or in here.
  void MoveToReport(int32_t from, int32_t to);

  std::unique_ptr<_TTableGeReDMSum> fSumTable;
  std::unique_ptr<_TTableGeReBarcodes> fTableGeReBarcodes;
  std::unique_ptr<_TTableGeReDMHead> fLockedReport;
};

}  // namespace zv
