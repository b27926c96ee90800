// The tables behind the consolidation of several companies' ledgers into one (company folder):
// named lists of companies and their members, reusable import set-ups whose journal texts carry
// placeholders, and the record of each import run (a header per run, a detail row per company).
// A list's companies follow a change of its number and go when the list goes; detail tables
// follow their master's current record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GECONSOLIDATIONCOMPANYLIST_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Number, idtZString, 11)                     \
  F(Name, idtZString, 51)

#define ZV_GECONSOLIDATIONCOMPANIES_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(ConsolidationCompanyListNumber, idtZString, 11) \
  F(CompanyNumber, idtZString, 9)               \
  F(ImportReference, idtZString, 21)

// How accounts, references and dimensions are mapped, and how the journal is named and described.
#define ZV_CONSOLIDATION_MAPPING_FIELDS(F)      \
  F(AccountNumberMappingId, idtLongInt, 4)      \
  F(ReferenceMappingId, idtLongInt, 4)          \
  F(ReferenceMappingText, idtZString, 51)       \
  F(Dim1MappingId, idtLongInt, 4)               \
  F(Dim1MappingText, idtZString, 51)            \
  F(Dim2MappingId, idtLongInt, 4)               \
  F(Dim2MappingText, idtZString, 51)            \
  F(Dim3MappingId, idtLongInt, 4)               \
  F(Dim3MappingText, idtZString, 51)            \
  F(JournalText, idtZString, 61)                \
  F(JournalDescription, idtZString, 61)

#define ZV_GECONSOLIDATIONSETUP_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(TextId, idtZString, 21)                     \
  ZV_CONSOLIDATION_MAPPING_FIELDS(F)

#define ZV_GECONSOLIDATIONIMPORTHEADER_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(AccountPeriod, idtZString, 5)                \
  F(CompanyList, idtZString, 11)                 \
  F(EndMonth, idtLongInt, 4)                     \
  F(SetUpId, idtLongInt, 4)                      \
  ZV_CONSOLIDATION_MAPPING_FIELDS(F)             \
  F(StopOnCompanyImportError, idtBoolean, 1)     \
  F(CompanyCount, idtLongInt, 4)                 \
  F(ImportedCompanyCount, idtLongInt, 4)         \
  F(Deleted, idtBoolean, 1)

#define ZV_GECONSOLIDATIONIMPORTDETAIL_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(HeaderRecId, idtLongInt, 4)                  \
  F(JournalHeadRecId, idtLongInt, 4)             \
  F(CompanyNumber, idtZString, 9)                \
  F(ImportReference, idtZString, 21)             \
  F(ImportedRecordCount, idtLongInt, 4)          \
  F(Error, idtBoolean, 1)                        \
  F(ErrorMessage, idtZString, 256)               \
  F(Posted, idtBoolean, 1)                       \
  F(PostedJournalHeadRecId, idtLongInt, 4)

extern const TzvTableLayout kConsolidationCompanyListLayout;   // GECONSCL, 10338
extern const TzvTableLayout kConsolidationCompaniesLayout;     // GECONSCO, 10339
extern const TzvTableLayout kConsolidationSetupLayout;         // GECONSSU, 10340
extern const TzvTableLayout kConsolidationImportHeaderLayout;  // GECONSIH, 10341
extern const TzvTableLayout kConsolidationImportDetailLayout;  // GECONSID, 10342

ZV_LAYOUT_OBJECT(GEConsolidationCompanylistObject, kConsolidationCompanyListLayout,
                        ZV_GECONSOLIDATIONCOMPANYLIST_FIELDS)
ZV_LAYOUT_OBJECT(GEConsolidationCompaniesObject, kConsolidationCompaniesLayout,
                        ZV_GECONSOLIDATIONCOMPANIES_FIELDS)
ZV_LAYOUT_OBJECT(GEConsolidationSetupObject, kConsolidationSetupLayout, ZV_GECONSOLIDATIONSETUP_FIELDS)
ZV_LAYOUT_OBJECT(GEConsolidationImportHeaderObject, kConsolidationImportHeaderLayout,
                        ZV_GECONSOLIDATIONIMPORTHEADER_FIELDS)
ZV_LAYOUT_OBJECT(GEConsolidationImportDetailObject, kConsolidationImportDetailLayout,
                        ZV_GECONSOLIDATIONIMPORTDETAIL_FIELDS)

extern const TzvTableClassInfo k_TTableConsolidationCompanyListClass;
extern const TzvTableClassInfo k_TTableConsolidationCompaniesClass;
extern const TzvTableClassInfo k_TTableGEConsolidationSetupClass;
extern const TzvTableClassInfo k_TTableGEConsolidationImportHeaderClass;
extern const TzvTableClassInfo k_TTableGEConsolidationImportDetailClass;

// A detail table that follows a master's current record: ranged on its key `byMaster` to the
// master's key field and put on its first row whenever the master scrolls. The master's own
// after-scroll handler is kept and still called; it is given back when the master is unset or the
// detail goes.
class TzvConsolidationDetail {
public:
  TzvConsolidationDetail(TzvTable& detail, int byMaster, const char* masterKeyField);
  ~TzvConsolidationDetail();
  TzvConsolidationDetail(const TzvConsolidationDetail&) = delete;
  TzvConsolidationDetail& operator=(const TzvConsolidationDetail&) = delete;
  // Links the detail to the master (none: unlinks it). The master must outlive the link.
  void SetMasterTable(TzvTable* master);
  TzvTable* MasterTable() const { return fMaster; }

private:
  void Follow();

  TzvTable& fDetail;
  int fByMaster;
  const char* fMasterKeyField;
  TzvTable* fMaster = nullptr;
  std::function<void(TDataSet&)> fKeptAfterScroll;
};

// A named list of companies. Index 1 is Number. Its post validates the record (raising), carries
// a change of Number to the list's companies and writes the list in one transaction; its delete
// deletes the list's companies (each after its CanDelete) and the list in one transaction. Either
// fails whole: the list keeps its number and its companies.
class _TTableConsolidationCompanyList : public TzvRecordTable<GEConsolidationCompanylistObject> {
public:
  explicit _TTableConsolidationCompanyList(TzvDatabase* database = nullptr);
  // Number is required, then Name.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Moves every company row of the list's number before the edit (empty for a new list) to the
  // new number, when the two differ (exactly), and fires the list's after-scroll handling. Rows
  // are found in one pass and moved by record id, so a change of letter case alone moves each
  // row once. Raises what posting a row raises.
  void OnNumberFieldChange(TzvField& field);

protected:
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  std::string fNumberBeforeEdit;
};

// The companies of a list. Index 1 starts with ConsolidationCompanyListNumber (selected at
// creation); CompanyNumber names a company of the installation (view id 12036).
class _TTableConsolidationCompanies : public TzvRecordTable<GEConsolidationCompaniesObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByConsolidationCompanyListNumberCompanyNumber = 1;

  explicit _TTableConsolidationCompanies(TzvDatabase* database = nullptr);
  // Follows the company list's current record (none: stops following).
  void SetMasterTable(TzvTable* master) { fDetail.SetMasterTable(master); }
  // CompanyNumber is required; otherwise the company must exist ("Fyrirtæki %s finnst ekki.",
  // reported on no field).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // With a master, a new row belongs to the master's list.
  void DoOnNewRecord() override;

private:
  TzvConsolidationDetail fDetail;
};

// Import set-ups. Index 1 is TextId (selected at creation). JournalText and JournalDescription are
// stored with the placeholders "<compId>" and "<reference>" and shown with "<fyrirtæki>" and
// "<tilvísun>".
class _TTableGEConsolidationSetup : public TzvRecordTable<GEConsolidationSetupObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByTextId = 1;

  explicit _TTableGEConsolidationSetup(TzvDatabase* database = nullptr);
  // TextId, then JournalText, then JournalDescription are required.
  void Validate(std::vector<std::string>* warningMessage) override;
  // The journal's name (JournalDescription) and line text (JournalText) with the placeholders in
  // Icelandic.
  void GetJournalName(std::string& text);
  void GetJournalRecText(std::string& text);
  // The display and entry forms of JournalText and JournalDescription: shown with the Icelandic
  // words, stored with the placeholders (every occurrence, case-sensitive).
  void OnGetJournalFieldsText(TzvField& field, std::string& text);
  void OnSetJournalFieldsText(TzvField& field, const std::string& text);
};

// Import runs. Index 1 is selected at creation. The calculated SetupText ("Uppsetning") is the
// trimmed TextId of the set-up whose RecordId is SetUpId, '' when there is none.
class _TTableGEConsolidationImportHeader : public TzvRecordTable<GEConsolidationImportHeaderObject> {
public:
  static constexpr int kByAccountPeriodCompanyList = 1;

  explicit _TTableGEConsolidationImportHeader(TzvDatabase* database = nullptr);
  // The display form of JournalText and JournalDescription, with the Icelandic placeholder words.
  void OnGetJournalFieldsText(TzvField& field, std::string& text);

protected:
  void DoOnLookupfields() override;
};

// The companies of an import run. Index 1 starts with HeaderRecId, index 2 with
// JournalHeadRecId.
class _TTableGEConsolidationImportDetail : public TzvRecordTable<GEConsolidationImportDetailObject> {
public:
  static constexpr int kByHeaderRecIdCompanyNumber = 1;
  static constexpr int kByJournalHeadRecId = 2;

  explicit _TTableGEConsolidationImportDetail(TzvDatabase* database = nullptr);
  // Follows the import header's current record (none: stops following).
  void SetMasterTable(TzvTable* master) { fDetail.SetMasterTable(master); }
  // Marks the row of the journal posted with the posted journal's id; false, changing nothing,
  // when no row carries the journal. Leaves index 2 selected.
  bool UpdatePostedJournal(int32_t journalHeadRecId, int32_t postedJournalHeadRecId);

private:
  TzvConsolidationDetail fDetail;
};

}  // namespace zv
