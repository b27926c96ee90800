/*
 * Answers existence, name and id questions about the general module's records through the shared
 * table of each register. Plain code lookups go through LookupExists with a fixed caption, while
 * those whose message is built otherwise seek and throw by themselves. Where only the front of a
 * key is known, the code goes to the nearest record and then compares its fields. The tables are
 * shared state: a call changes their index, position and sometimes range, so a field must be read
 * before anything else moves the same table. The name functions therefore seek first and read
 * straight after.
 */
#include "lookups/general_record_lookups.h"

#include <cmath>
#include <vector>

#include "dataset/variant.h"
#include "engine/field_list.h"
#include "engine/record_object.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/lookup_family.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kCalendarType{"Dagatalstegund", 3025476};
// The card type's caption shares its text number with the calendar type's.
constexpr TzvLookupCaption kCardType{"Kortategund", 3025476};
constexpr TzvLookupCaption kReport{"Skýrsla", 3028836};
constexpr TzvLookupCaption kLinks{"Tengiskránúmer", 3021366};
constexpr TzvLookupCaption kPaymentBatch{"Greiðslubunki", 3023652};
constexpr TzvLookupCaption kControlString{"Stýristrengur", 3021408};
constexpr TzvLookupCaption kBudget{"Áætlun", 3021396};

// Index of the key links that leads with (SystemUnit, KeyFrom), as the key-link services use it.
constexpr int kLinksUnitKeyIndex = 4;

// The pointer from FieldByName is dereferenced at once, so the name must be a field the table has.
TzvField& GeneralRecordLookupsF(TzvTable& t, std::string_view name) { return *t.zvFieldList().FieldByName(name); }

TzvTable& Reports(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEREPORTS); }
TzvTable& Requests(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEREQUEST); }
TzvTable& Batches(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEPAYMENTBATCH); }
TzvTable& Shareholders(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGESHARESHEAD); }
TzvTable& Shares(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGESHARESLINE); }

// A seek that never raises for a miss.
bool Seek(TzvTable& t, int indexNumber, const std::vector<Variant>& key) {
  // The index comes first because the key values are matched against the fields of the current
  // index, in that index's order.
  t.SetIndexNumber(indexNumber);
  return t.Findkey(key);
}

// The nearest record at or after the key; false at the end of the table.
bool Nearest(TzvTable& t, int indexNumber, const std::vector<Variant>& key) {
  t.SetIndexNumber(indexNumber);
  t.FindNearest(key, true);
  // True says only that some record lies at or after the key, not that it matches. Each caller
  // must compare the key fields itself.
  return !t.Eof();
}

int32_t Int(TzvTable& t, std::string_view name) { return GeneralRecordLookupsF(t, name).AsInteger(); }

// Makes "0115" and "115" compare as equal when both sides pass through it.
std::string NoLeadingZeros(const std::string& s) { return _BOff(s, U'0'); }

}  // namespace

bool GeCalendarTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGECALENDARTYPES), 1, number, raiseIfNot, kCalendarType);
}

bool GeCardTypeExists(TzvDefaultDatabase& db, const std::string& cardTypeShortName, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGECARDTYPES), 1, cardTypeShortName, raiseIfNot, kCardType);
}

bool GeReasonCodeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEGEREASONCODES);
  if (Seek(t, 1, {Variant(number)})) return true;
  // The caption is taken from the table at run time, which is why this lookup does not use
  // LookupExists with a constant caption as its neighbours do.
  if (raiseIfNot) throw Exception(notexistsText(GeneralRecordLookupsF(t, "CodeId").DisplayLabel(), number));
  return false;
}

bool GeReportExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot) {
  return LookupExists(Reports(db), 2, number, raiseIfNot, kReport);
}

bool GeReportBlobExists(TzvDefaultDatabase& db, int32_t number) {
  if (!GeReportExists(db, number, false)) return false;
  TzvTable& t = db.SharedTable(IDTABLEGEREPORTSBLOB);
  // With bodies stored for reports 499 and 510, a search for 500 stops on 510; the comparison of
  // ReportNumber turns that into a miss.
  return Nearest(t, 2, {Variant(number)}) && Int(t, "ReportNumber") == number;
}

bool GeRequestExists(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId, bool raiseIfNot) {
  if (Seek(Requests(db), 1, {Variant(aType), Variant(reqId)})) return true;
  // The caption depends on the request type, so it is fetched from the combo texts only when the
  // message is needed.
  if (raiseIfNot) throw Exception(notexistsText(GetComboValuesByKey(kComboKeyGeRequestType, aType), reqId));
  return false;
}

bool GeRequestHasTransactions(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId) {
  // The request is sought before the type is tested, so the shared request table moves even when
  // the type rules out transactions.
  if (!GeRequestExists(db, aType, reqId, false) || aType != _cbRequestTypeJob) return false;
  TzvTable& t = db.SharedTable(IDTABLEPJTRANSACTIONS);
  // The nearest transaction may belong to a later request, so its JobRequestId must still agree; a
  // StringMin result of 0 counts as agreement.
  return Nearest(t, 15, {Variant(reqId)}) && StringMin(GeneralRecordLookupsF(t, "JobRequestId").AsString(), reqId) == 0;
}

bool GeMemoExists(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                  int32_t pageId) {
  TzvTable& t = db.SharedTable(IDTABLEGEMEMO);
  t.SetMaxReadRecordCount(1);
  // Page 0 serves as a low starting point. If the record's only memo is page 3, asking for page 0
  // stops there and is accepted, while asking for page 2 stops there too but fails the page
  // comparison below.
  if (!Nearest(t, 1, {Variant(tableId), Variant(tableRecordId), Variant(miscId), Variant(pageId)}))
    return false;
  return Int(t, "TableId") == tableId && Int(t, "TableRecordId") == tableRecordId &&
         Int(t, "MiscId") == miscId && (pageId == 0 || Int(t, "PageId") == pageId);
}

bool GeMemoHeadExists(TzvDefaultDatabase& db, const std::string& idString, int32_t recordId,
                      int32_t miscId) {
  return Seek(db.SharedTable(IDTABLEGEMEMOHEAD), 1, {Variant(idString), Variant(recordId), Variant(miscId)});
}

bool GeFileLinkExists(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                      int32_t fileId) {
  TzvTable& t = db.SharedTable(IDTABLEGEFILELINKS);
  t.SetMaxReadRecordCount(1);
  if (!Nearest(t, 1, {Variant(tableId), Variant(tableRecordId), Variant(miscId), Variant(fileId)}))
    return false;
  // The table and record must agree in every case, since the nearest link may belong to the next
  // record. With misc id 0 and file id -1, a first link of misc 2 and file 9 is accepted; with
  // misc id 1 it is refused.
  return Int(t, "TableId") == tableId && Int(t, "TableRecordId") == tableRecordId &&
         (miscId == 0 || Int(t, "MiscId") == miscId) && (fileId == -1 || Int(t, "FileId") == fileId);
}

bool GeLinksExists(TzvDefaultDatabase& db, int32_t systemUnit, const std::string& keyFrom, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGELINKS), kLinksUnitKeyIndex,
                      {Variant(systemUnit), Variant(keyFrom)}, raiseIfNot, kLinks,
                      std::to_string(systemUnit) + ":" + keyFrom);
}

bool GePaymentBatchExists(TzvDefaultDatabase& db, const std::string& batchNumber, bool raiseIfNot) {
  return LookupExists(Batches(db), 1, batchNumber, raiseIfNot, kPaymentBatch);
}

// One source record can have lines in several batches, so each line of the link id is followed to
// its head until the type fits. If link 40 has lines under head 7 of type 1 and head 9 of type 2,
// a search for type 2 passes the first and returns on the second. The line table then stands on
// that line and the batch table on its head.
bool GePaymentBatchLineExists(TzvDefaultDatabase& db, int32_t paymentBatchType, int32_t linkId) {
  TzvTable& lines = db.SharedTable(IDTABLEGEPAYMENTBATCHLINE);
  TzvTable& heads = Batches(db);
  lines.SetIndexNumber(5);
  lines.SetRange({Variant(linkId)}, {Variant(linkId)});
  // Set once before the loop, because the loop only seeks heads by RecordId and does not change
  // the index.
  heads.SetIndexNumber(0);
  for (lines.First(); !lines.Eof(); lines.Next())
    if (heads.Findkey({Variant(Int(lines, "HeadId"))}) && Int(heads, "BatchType") == paymentBatchType)
      return true;
  return false;
}

bool GePaymentBatchLineLinkExists(TzvDefaultDatabase& db, int32_t paymentBatchType,
                                  int32_t paymentBatchLineId) {
  const std::vector<Variant> key{Variant(paymentBatchType), Variant(paymentBatchLineId)};
  // The same key as both bounds limits the range to exact matches; the final true keeps that range
  // set afterwards.
  return LookupRangeExists(db.SharedTable(IDTABLEGEPAYMENTBATCHLINELINK), 2, key, key, true);
}

bool GePaymentBatchSourceLineLinkExists(TzvDefaultDatabase& db, int32_t paymentBatchType,
                                        int32_t sourceId) {
  return Seek(db.SharedTable(IDTABLEGEPAYMENTBATCHLINELINK), 1,
              {Variant(paymentBatchType), Variant(sourceId)});
}

int32_t GetPaymentBatchRecordID(TzvDefaultDatabase& db, const std::string& batchNumber) {
  TzvTable& t = Batches(db);
  return Seek(t, 1, {Variant(batchNumber)}) ? Int(t, "RecordId") : 0;
}

int32_t GetPaymentBatchLineID(TzvDefaultDatabase& db, int32_t batchRecordId, const std::string& bankCode,
                              const std::string& bankAccGroup, const std::string& bankAccount,
                              const std::string& ssNumber, const std::string& reference, double amount) {
  TzvTable& t = db.SharedTable(IDTABLEGEPAYMENTBATCHLINE);
  t.SetIndexNumber(0);
  // The range limits the walk to the lines of one batch, as index 0 leads with the batch's record
  // id. The index must be chosen before the range is set.
  t.SetRange({Variant(batchRecordId)}, {Variant(batchRecordId)});
  auto same = [&](std::string_view field, const std::string& value) {
    return NoLeadingZeros(GeneralRecordLookupsF(t, field).AsString()) == NoLeadingZeros(value);
  };
  for (t.First(); !t.Eof(); t.Next()) {
    // The first line that agrees on all six values wins. The tolerance is far below a cent:
    // doubles near 1500 lie about 2.3E-13 apart, so amounts of that size must in practice be
    // equal.
    if (same("BankCode", bankCode) && same("BankAccGroup", bankAccGroup) &&
        same("BankAccount", bankAccount) && GeneralRecordLookupsF(t, "SSNumber").AsString() == ssNumber &&
        GeneralRecordLookupsF(t, "Reference").AsString() == reference &&
        std::fabs(static_cast<long double>(GeneralRecordLookupsF(t, "Amount").AsFloat()) - amount) <= 1E-16L)
      return Int(t, "LineId");
  }
  return 0;
}

bool GeCurrencyLinkExists(TzvDefaultDatabase& db, int32_t currencyLinkType, const std::string& currencyCode) {
  return Seek(db.SharedTable(IDTABLEGECURRENCYLINK), 2, {Variant(currencyLinkType), Variant(currencyCode)});
}

bool GePersonExists(TzvDefaultDatabase& db, int32_t personType, const std::string& number) {
  return Seek(db.SharedTable(IDTABLEGEPERSON), 1, {Variant(personType), Variant(number)});
}

std::string GePersonName(TzvDefaultDatabase& db, int32_t personType, const std::string& number) {
  return LookupText(GePersonExists(db, personType, number), db.SharedTable(IDTABLEGEPERSON), "FullName");
}

bool GeSharesHeadExists(TzvDefaultDatabase& db, int32_t headId) {
  return Seek(Shareholders(db), 0, {Variant(headId)});
}

bool GeSharesNameExists(TzvDefaultDatabase& db, const std::string& name) {
  return Seek(Shareholders(db), 2, {Variant(name)});
}

bool GeSharesSSNExists(TzvDefaultDatabase& db, const std::string& ssNumber) {
  // An empty key could otherwise find a shareholder stored without a national id.
  if (ssNumber.empty()) return false;
  return Seek(Shareholders(db), 3, {Variant(ssNumber)});
}

bool GeSharesShareExists(TzvDefaultDatabase& db, const std::string& shareId) {
  return Seek(Shares(db), 1, {Variant(shareId)});
}

int32_t GeSharesGetShareholder(TzvDefaultDatabase& db, const std::string& shareId) {
  // The share table still stands on the row GeSharesShareExists found, so HeadId is that share's.
  return GeSharesShareExists(db, shareId) ? Int(Shares(db), "HeadId") : -1;
}

bool GeMiscRecordExists(TzvDefaultDatabase& db, int32_t tableId, int32_t headRecordId, int32_t seqNum,
                        bool raiseIfNot) {
  if (Seek(db.SharedTable(IDTABLEGEMISC), 1, {Variant(tableId), Variant(headRecordId), Variant(seqNum)}))
    return true;
  if (raiseIfNot) throw Exception(zvFormatString("GeMisc færsla er ekki til", {}, 3048017));
  return false;
}

void CreateGeMiscRecord(TzvDefaultDatabase& db, TFieldsBaseObject& obj) {
  TzvTable& t = db.SharedTable(IDTABLEGEMISC);
  // Insert opens the new row, AssignValues fills it and Post writes it, so the order is fixed. No
  // test for an existing row is made here; GeMiscRecordExists answers that.
  t.Insert();
  t.AssignValues(obj, -1);
  t.Post();
}

bool GeValueChangeExists(TzvDefaultDatabase& db, int32_t tableId, int32_t valueType,
                         const std::string& tableFieldName, const std::string& key, bool raiseIfNot) {
  // The index takes the field name before the value type, the reverse of the parameter order, so
  // the two must not be swapped to match the signature.
  const std::vector<Variant> k{Variant(tableId), Variant(tableFieldName), Variant(valueType), Variant(key)};
  if (LookupRangeExists(db.SharedTable(IDTABLEGEVALUECHANGE), 1, k, k, true)) return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Fann ekki færslu í gildisbreytingartöflu", {}, 3021407));
  return false;
}

bool GeControlStringExists(TzvDefaultDatabase& db, int32_t value, bool raiseIfNot) {
  // The key name goes through the zero-terminated form of 41 bytes the record field holds.
  char buffer[41] = {};
  // The buffer holds at most 40 bytes of the key name and the closing zero; its size is passed
  // along as the limit.
  ShortStringToZeroTermString(GetControlStringKey(value), buffer, sizeof buffer);
  // The row is sought by the key name, but the message shows the number: a miss for value 12
  // reports "12".
  return LookupExists(db.SharedTable(IDTABLEGECONTROLSTRINGS), 1, {Variant(std::string(buffer))},
                      raiseIfNot, kControlString, std::to_string(value));
}

bool GeSaldoHeadExists(TzvDefaultDatabase& db, int32_t geSaldoType) {
  // Index 1 goes on to the account period: the first head of the type answers.
  TzvTable& t = db.SharedTable(IDTABLEGESALDOHEAD);
  // If only heads of type 4 are stored, asking for type 3 stops on one of them and the comparison
  // makes it a miss.
  return Nearest(t, 1, {Variant(geSaldoType)}) && Int(t, "SaldoType") == geSaldoType;
}

bool GEBudgetExists(TzvDefaultDatabase& db, int32_t scheduleYear, int32_t moduleId, bool raiseIfNot) {
  // The key runs module first and year second, the other way round from the parameters.
  return LookupExists(db.SharedTable(IDTABLEGEBUDGETHEAD), 3, {Variant(moduleId), Variant(scheduleYear)},
                      raiseIfNot, kBudget, std::to_string(scheduleYear));
}

std::string GeCalendarTypeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(GeCalendarTypeExists(db, number, false), db.SharedTable(IDTABLEGECALENDARTYPES),
                    "Description");
}

std::string GetGECardTypeName(TzvDefaultDatabase& db, const std::string& cardTypeShortName) {
  TzvTable& t = db.SharedTable(IDTABLEGECARDTYPES);
  // This seek repeats the one in GeCardTypeExists, so the index and key of the two must be kept in
  // step.
  return LookupText(Seek(t, 1, {Variant(cardTypeShortName)}), t, "CardTypeName");
}

std::string GeReasonCodeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(GeReasonCodeExists(db, number, false), db.SharedTable(IDTABLEGEREASONCODES),
                    "Description");
}

std::string GeReportName(TzvDefaultDatabase& db, int32_t number) {
  return LookupText(GeReportExists(db, number, false), Reports(db), "Name");
}

int32_t GeReportNumber(TzvDefaultDatabase& db, const std::string& name, int32_t formType) {
  TzvTable& t = Reports(db);
  // Only -1 drops the form type from the key: form type 0 is sought as (0, name) on index 6, not
  // as "any".
  const bool found = formType == kAnyFormType ? Seek(t, 3, {Variant(name)})
                                    : Seek(t, 6, {Variant(formType), Variant(name)});
  return found ? Int(t, "Number") : 0;
}

std::string GeRequestName(TzvDefaultDatabase& db, int32_t aType, const std::string& reqId) {
  return LookupText(GeRequestExists(db, aType, reqId, false), Requests(db), "Description");
}

}  // namespace zv
