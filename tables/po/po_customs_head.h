// Customs declarations of a company, import and export: a head with its lines, the head's free
// code/value entries (the misc list, held in memory with the head and written with its post), the
// lines' own misc values and the lines' connections (invoice and container numbers). One head,
// line and connection logic serves both kinds; a TzvCustomsKind names where they differ (files,
// number series, settings, texts). The tariff numbers and their rate and fee records are the
// common customs lists (tables/ge/customs_lists.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_class.h"
#include "tables/base/head_line_base.h"
#include "tables/base/undo_on_rollback.h"
#include "tables/po/po_customs_records.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

class TzvDefaultDatabase;
class InItemObject;

// Where the export declaration differs from the import one. Settings are company control values,
// strings and numbers apart; 0 means the kind has no such setting.
struct TzvCustomsKind {
  bool Export = false;
  int32_t Series = 0;  // the head's ReportFixedNumber
  // String settings: the defaults of a new head.
  int32_t CashController = 0, ReportNumber = 0, VYKey = 0, CountryCode = 0, TermOfDelivery = 0, PaymentTerm = 0;
  // Number settings.
  int32_t InsurancePercent = 0, LineWeight = 0, LineDescription = 0, UniteCustNumbers = 0, PrintUnits = 0,
          LineChangeToFOB = 0, DefaultPPCode = 0, DefaultPLCode = 0;
  // UniteCustNumbers and PrintUnits are on for the value 1 only (else for any non-zero value).
  bool OnlyOneCounts = false;
  // Text numbers of the shipment-number error and of the deletion refusal.
  int32_t ShipmentText = 0, DeleteText = 0;
  TzvTableClass HeadMiscClass = nullptr, LineMiscClass = nullptr, ConnectionClass = nullptr, HeadClass = nullptr;
};

extern const TzvCustomsKind kImportCustoms;
extern const TzvCustomsKind kExportCustoms;

// The customs exchange sets CustomReportStatus to _cbPOCustomReportEDISent and then
// _cbPOCustomReportEDIFinished; neither is deleted. A line's connection has a ConnectionType of
// TComboBox_CustomsConnectionType. The names below stay for the demo declarations that use them.
inline constexpr int32_t kCustomsStatusSent = _cbPOCustomReportEDISent;
inline constexpr int32_t kCustomsStatusFinished = _cbPOCustomReportEDIFinished;
inline constexpr int32_t kConnectionInvoice = _cbCustomsInvoice;
inline constexpr int32_t kConnectionContainer = _cbCustomsContainer;
// The misc list's EUR entry: TypeOfId 1, Code "EUR"; its MiscCode is the EUR text.
inline constexpr int32_t kMiscEuroType = 1;

// One entry of a head's misc list. ReadFromDB: the entry has its record (SequenceNumber);
// Deleted: taken off the list, its record goes with the next post; Changed: its values differ
// from its record's.
struct TzvCustomsMiscEntry {
  int32_t HeadId = 0;
  int32_t SequenceNumber = 0;
  int32_t TypeOfId = 0;
  std::string Code;
  std::string MiscCode;
  int32_t MiscDate = 0;
  std::string MiscCurrencyCode;
  double MiscAmount = 0;
  bool MiscNotSendToCustom = false;
  bool ReadFromDB = false;
  bool Deleted = false;
  bool Changed = false;
};

extern const TzvTableClassInfo k_TzvCustomsHeadBaseClass;
extern const TzvTableClassInfo k_TzvCustomsLineBaseClass;
extern const TzvTableClassInfo k_TTableCustomHeadClass;
extern const TzvTableClassInfo k_TTableCustomLineClass;
extern const TzvTableClassInfo k_TTableCustomHeadMiscClass;
extern const TzvTableClassInfo k_TTableCustomLineMiscClass;
extern const TzvTableClassInfo k_TTableCustomLineConnectionClass;
extern const TzvTableClassInfo k_TTableExportHeadClass;
extern const TzvTableClassInfo k_TTableExportLineClass;
extern const TzvTableClassInfo k_TTableExportHeadMiscClass;
extern const TzvTableClassInfo k_TTableExportLineMiscClass;
extern const TzvTableClassInfo k_TTableExportLineConnectionClass;

// A declaration head. Post and delete run in one transaction with the misc records and (on
// delete) the lines; on any error everything is rolled back and the error raised again. The misc
// list is reloaded on every scroll. Used on the thread of its database.
class TzvCustomsHeadBase : public _BaseHeadTable {
public:
  ~TzvCustomsHeadBase() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TzvCustomsHeadBaseClass); }
  const TzvCustomsKind& Kind() const { return fKind; }

  // The misc list: entries taken off (Deleted) stay in it until the next post.
  const std::vector<TzvCustomsMiscEntry>& MiscObj() const { return fMisc; }
  // Reads the head's misc records into a fresh list.
  void FillMisc();
  // Appends an entry (TypeOfId, Code) unless a live one has them (codes compared without case).
  void AddMiscCode(int32_t typeOfId, const std::string& code);
  // The EUR text: the MiscCode of the first live entry (1, exactly "EUR"); empty without one.
  std::string GetEuroString() const;
  // Sets the EUR text; an empty one takes the entry off the list.
  void SetEuroString(const std::string& value);

  // The common tariff rate and fee records, the head's own object (open while the head is).
  TzvTable& CustMiscTable();

  bool DetailNeedRefresh() override { return false; }
  // The line counter and next sequence number, the head's next fixed line number, the running
  // totals of net weight, FOB, CIF and duty (an edited line's old values off, its new ones on) and
  // CustomReportStatus back to 0.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override;
  using TzvTable::CanDelete;
  bool CanDelete(std::string& errorText) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  TzvCustomsHeadBase(TzvDatabase* database, const TzvCustomsKind& kind);
  void DoCreateFields() override;
  void DoOnNewRecord() override;
  void DoAfterScroll() override;
  void InternalOpen() override;
  void InternalInsert() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Writes the list's new, changed and deleted entries; the sequence numbers given to new entries
  // go to `stamped` (list position, number) so that the list takes them only after the commit.
  void PostMiscObj(std::vector<std::pair<size_t, int32_t>>& stamped);
  // A post nested in a transaction that was rolled back after all wrote nothing: its new entries
  // are new again, its changed ones changed and its deleted ones back in the list to be deleted.
  void UndoMiscPost(int32_t headId, const std::vector<int32_t>& stamped, const std::vector<int32_t>& rewritten,
                    const std::vector<TzvCustomsMiscEntry>& removed);

  const TzvCustomsKind& fKind;
  std::vector<TzvCustomsMiscEntry> fMisc;
  // The head whose misc list holds work undone by a rollback: reading that head again keeps it.
  int32_t fMiscRedoHeadId = 0;
  TzvUndoOnRollback fUndo;
  std::unique_ptr<TzvTable> fHeadMisc;
  std::unique_ptr<TzvTable> fCustMisc;
};

// The import declaration head ("CUSTHEAD.DAT", table id 9474). Its lookup fields Vendor_ and
// VendorName_ come from the goods receipt that carries the declaration's number (posted receipts
// first); a change of CurrencyCode or ReportDate sets CustRate from the customs rate.
class _TTableCustomHead : public TzvCustomsHeadBase {
public:
  explicit _TTableCustomHead(TzvDatabase* database = nullptr);
  ~_TTableCustomHead() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableCustomHeadClass); }
  CustomHeadObject& Obj();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalOpen() override;

private:
  std::unique_ptr<CustomHeadObject> fObj;
  std::unique_ptr<TzvTable> fPostedReceipts;
  std::unique_ptr<TzvTable> fOpenReceipts;
};

// The export declaration head ("EXPOHEAD.DAT", table id 9008): the boxes of the export form as
// field tags, and SumQuantity, the sum of its lines' quantities, computed on every scroll.
class _TTableExportHead : public TzvCustomsHeadBase {
public:
  explicit _TTableExportHead(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableExportHeadClass); }
  ExportHeadObject& Obj();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoAfterScroll() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<ExportHeadObject> fObj;
  int32_t fSumHeadId = 0;
  double fSumQuantity = 0;
};

// A declaration line. A new item, tariff number, country or rate code brings the rate code, duty
// percent and quantity duty from the tariff's rate records, and a new item the description and
// packaging fees; a new quantity the net weight in whole units. Deleting a line deletes its misc
// values and its connections in the line's transaction.
class TzvCustomsLineBase : public _BaseLineTable {
public:
  ~TzvCustomsLineBase() override;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TzvCustomsLineBaseClass); }
  const TzvCustomsKind& Kind() const { return fKind; }

  TzvCustomsHeadBase* GetMasterTable();
  // The line's item (the private items table on it; an empty record when there is none). Raises
  // "fInItemsTable = NIL, need <class>.Open first" on a table never opened.
  InItemObject& GetInitemsobj();
  // For a line in insert state: the head's next fixed line number.
  void AddFixedFieldsFromHead(TzvTable& head);
  // Copies another line's values from the first field after RecordModified on, then the head's.
  void AssignObjValues(TzvTable& from, TzvTable& head);
  void DeleteAllMiscLines(int32_t headId, int32_t sequenceNumber);
  void DeleteAllLineConnections(int32_t headId, int32_t sequenceNumber);

  // The tariff steps: whether (tariff number, rate code) is a rate record (the rate table then
  // stands on it); the rate code a line gets; the duty of the line's rate code.
  bool IsLegalCustRateCode(const std::string& tariffNumber, const std::string& rateCode);
  std::string FindCustRateCode();
  void SetCustRatePercent();
  void RestCustItemCode();
  void RestItemCode();

protected:
  TzvCustomsLineBase(TzvDatabase* database, const TzvCustomsKind& kind);
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoFieldChange(TzvField& field) override;
  void DoOnLookupfields() override;
  void InternalOpen() override;
  void InternalDelete() override;
  // The line's FixedLineSeqNumber is the head's own counter, drawn with the fixed line number.
  void TakeLineNumbers(_BaseHeadTable& head) override { AddFixedFieldsFromHead(head); }

private:
  TzvField& F(const char* name);
  void DeleteRange(TzvTable& table, int32_t headId, int32_t sequenceNumber);

  const TzvCustomsKind& fKind;
  std::unique_ptr<TzvTable> fLineMisc;
  std::unique_ptr<TzvTable> fConnections;
  std::unique_ptr<TzvTable> fItems;
};

// The import declaration line ("CUSTLINE.DAT", table id 9475).
class _TTableCustomLine : public TzvCustomsLineBase {
public:
  explicit _TTableCustomLine(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableCustomLineClass); }
  CustomLineObject& Obj();

protected:
  void DoCreateFields() override;

private:
  std::unique_ptr<CustomLineObject> fObj;
};

// The export declaration line ("EXPOLINE.DAT", table id 9009): its customs procedure must exist.
class _TTableExportLine : public TzvCustomsLineBase {
public:
  explicit _TTableExportLine(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableExportLineClass); }
  ExportLineObject& Obj();
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;

private:
  std::unique_ptr<ExportLineObject> fObj;
};

// The misc tables: plain records. The head misc tables stamp sequence numbers on index 0.
class _TTableCustomHeadMisc : public TzvRecordTable<CustomHeadMiscObject> {
public:
  explicit _TTableCustomHeadMisc(TzvDatabase* database = nullptr);
};
class _TTableCustomLineMisc : public TzvRecordTable<CustomLineMiscObject> {
public:
  explicit _TTableCustomLineMisc(TzvDatabase* database = nullptr);
};
class _TTableExportHeadMisc : public TzvRecordTable<ExportHeadMiscObject> {
public:
  explicit _TTableExportHeadMisc(TzvDatabase* database = nullptr);
};
class _TTableExportLineMisc : public TzvRecordTable<ExportLineMiscObject> {
public:
  explicit _TTableExportLineMisc(TzvDatabase* database = nullptr);
};

// A line's connection. Validation upper-cases ExtraInfo; a container number (type 4) must pass
// its check; an invoice number (type 3) must not be blank.
class TzvCustomsConnectionBase : public TzvTable {
public:
  using TzvTable::TzvTable;
  void Validate(std::vector<std::string>* warningMessage) override;
};
class _TTableCustomLineConnection : public TzvRecordTable<CustomLineConnectionObject, TzvCustomsConnectionBase> {
public:
  explicit _TTableCustomLineConnection(TzvDatabase* database = nullptr);
};
class _TTableExportLineConnection : public TzvRecordTable<ExportLineConnectionObject, TzvCustomsConnectionBase> {
public:
  explicit _TTableExportLineConnection(TzvDatabase* database = nullptr);
};

// The database's shared objects of the declaration tables.
_TTableCustomHead* GetCustomHeadTable(TzvDefaultDatabase& db);
_TTableCustomLine* GetCustomLineTable(TzvDefaultDatabase& db);
_TTableCustomLineConnection* GetCustomLineConnectionTable(TzvDefaultDatabase& db);
_TTableExportHead* GetExportHeadTable(TzvDefaultDatabase& db);
_TTableExportLine* GetExportLineTable(TzvDefaultDatabase& db);
_TTableExportLineConnection* GetExportLineConnectionTable(TzvDefaultDatabase& db);

}  // namespace zv
