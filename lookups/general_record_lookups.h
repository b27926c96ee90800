// Lookups of the general module's company tables that hang on other records or serve other
// modules: calendar and card types, reason codes, report definitions, job requests, memos and
// files attached to records, key links, payment batches, currency links, persons, shares, free
// values, value changes, control strings, opening-balance heads and budgets. Each seeks through
// the facade's shared table of its register (by table id), reads fields by name and leaves the
// table on the record found; the notes say where a range stays set.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TFieldsBaseObject;

// Existence by code (index 1), raising '<caption> "<key>" er ekki til.' when raiseIfNot is set.
bool GeCalendarTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool GeCardTypeExists(TzvDefaultDatabase& db, const std::string& cardTypeShortName, bool raiseIfNot);
// The caption is the display label of the CodeId field.
bool GeReasonCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// A report definition by Number (index 2).
bool GeReportExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot);
// Whether the report exists and has a stored body. Never raises for a miss.
bool GeReportBlobExists(TzvDefaultDatabase& db, int32_t number);
// A job request by type and id (index 1); the caption is the type's long display text.
bool GeRequestExists(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId, bool raiseIfNot);
// Whether a job request (type 1) has project transactions. Never raises for a miss.
bool GeRequestHasTransactions(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId);

// Whether the record has a memo: misc id exact, page id 0 for any page. Never raises.
bool GeMemoExists(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                  int32_t pageId);
bool GeMemoHeadExists(TzvDefaultDatabase& db, const std::string& idString, int32_t recordId,
                      int32_t miscId);
// Whether the record has a linked file: misc id 0 for any, file id -1 for any. Never raises.
bool GeFileLinkExists(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                      int32_t fileId);
// A key link of the unit (SystemUnit, KeyFrom); the message key is '<unit>:<key>'.
bool GeLinksExists(TzvDefaultDatabase& db, int32_t systemUnit, const std::string& keyFrom, bool raiseIfNot);

// Payment batches: by number (index 1); whether a source record is in a batch of the type (the
// line range stays set); whether a batch line or source has a link (the first range stays set).
bool GePaymentBatchExists(TzvDefaultDatabase& db, const std::string& batchNumber, bool raiseIfNot);
bool GePaymentBatchLineExists(TzvDefaultDatabase& db, int32_t paymentBatchType, int32_t linkId);
bool GePaymentBatchLineLinkExists(TzvDefaultDatabase& db, int32_t paymentBatchType,
                                  int32_t paymentBatchLineId);
bool GePaymentBatchSourceLineLinkExists(TzvDefaultDatabase& db, int32_t paymentBatchType,
                                        int32_t sourceId);
// The batch's RecordId, 0 when there is none.
int32_t GetPaymentBatchRecordID(TzvDefaultDatabase& db, const std::string& batchNumber);
// The LineId of the batch's line paying that transfer (bank numbers compared without leading
// zeros, id and reference exactly, the amount within 1E-16), 0 when none; the range stays set.
int32_t GetPaymentBatchLineID(TzvDefaultDatabase& db, int32_t batchRecordId, const std::string& bankCode,
                              const std::string& bankAccGroup, const std::string& bankAccount,
                              const std::string& ssNumber, const std::string& reference, double amount);
bool GeCurrencyLinkExists(TzvDefaultDatabase& db, int32_t currencyLinkType, const std::string& currencyCode);

// Persons by type and number (index 1); FullName. Never raise.
bool GePersonExists(TzvDefaultDatabase& db, int32_t personType, const std::string& number);
std::string GePersonName(TzvDefaultDatabase& db, int32_t personType, const std::string& number);
// Shareholders and shares. Never raise; an empty national id is a miss.
bool GeSharesHeadExists(TzvDefaultDatabase& db, int32_t headId);
bool GeSharesNameExists(TzvDefaultDatabase& db, const std::string& name);
bool GeSharesSSNExists(TzvDefaultDatabase& db, const std::string& ssNumber);
bool GeSharesShareExists(TzvDefaultDatabase& db, const std::string& shareId);
// The shareholder (HeadId) of the share, -1 when the share is not found.
int32_t GeSharesGetShareholder(TzvDefaultDatabase& db, const std::string& shareId);

// A free value (index 1); the miss message is 'GeMisc færsla er ekki til' alone.
bool GeMiscRecordExists(TzvDefaultDatabase& db, int32_t tableId, int32_t headRecordId, int32_t seqNum,
                        bool raiseIfNot);
// Writes one free value with the values of obj from the field after the record stamps, through
// the free-value table's own defaults and validation; its errors pass on.
void CreateGeMiscRecord(TzvDefaultDatabase& db, TFieldsBaseObject& obj);
// Whether a value change of the table, field, type and key exists; the range stays set. The
// miss message is 'Fann ekki færslu í gildisbreytingartöflu' alone.
bool GeValueChangeExists(TzvDefaultDatabase& db, int32_t tableId, int32_t valueType,
                         const std::string& tableFieldName, const std::string& key, bool raiseIfNot);
// Whether the company has a row of the control string (by its key name).
bool GeControlStringExists(TzvDefaultDatabase& db, int32_t value, bool raiseIfNot);
bool GeSaldoHeadExists(TzvDefaultDatabase& db, int32_t geSaldoType);
// A budget of the module and year (index 3); the message key is the year.
bool GEBudgetExists(TzvDefaultDatabase& db, int32_t scheduleYear, int32_t moduleId, bool raiseIfNot);

// Names; '' on a miss.
std::string GeCalendarTypeName(TzvDefaultDatabase& db, const std::string& number);
std::string GetGECardTypeName(TzvDefaultDatabase& db, const std::string& cardTypeShortName);
std::string GeReasonCodeName(TzvDefaultDatabase& db, const std::string& number);
std::string GeReportName(TzvDefaultDatabase& db, int32_t number);
// The form type that GeReportNumber reads as "of any form type".
inline constexpr int32_t kAnyFormType = -1;
// The report's Number by name (index 3) or, for a form type other than kAnyFormType, by form type
// and name (index 6); 0 when there is none.
int32_t GeReportNumber(TzvDefaultDatabase& db, const std::string& name, int32_t formType);
std::string GeRequestName(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId);

}  // namespace zv
