/*
 * Carries out CRM operations that span several records: two-way relations between parties, samples
 * built from a collection, contact logging, and the removal of a party's or an attribute's rows.
 * Most of the work goes through the facade's shared tables, whose index and current record may
 * have been moved by other code, so a function sets its index before it seeks. Changes that must
 * stand or fall together run in one transaction; CreateSampleLog opens none. Relations and named
 * samples are looked for under a key hold before they are made, so simultaneous users do not
 * create them twice.
 */
#include "tables/ar/cr_services.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/cr_attribute_link.h"
#include "tables/ar/cr_attributes.h"
#include "tables/ar/cr_samples.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/person_link.h"
#include "tables/ge/range_walk.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

// The facade's shared table of the class when the work is on its own database, else a table of
// that class made on the other database for the call.
template <class T>
class TableFor {
public:
  // Database() must be the database the table works on, because DeletePartyRows opens its
  // transaction there. A caller that passes its own database thus gets the deletes done on it. The
  // table made for the call lives as long as this object, so no reference from operator* may
  // outlast it.
  TableFor(TzvDefaultDatabase& db, int32_t tableId, TzvDatabase* yourDatabase) {
    if (yourDatabase == nullptr || yourDatabase == &db) {
      fTable = &db.SharedTable(tableId);
      fDatabase = &db;
    } else {
      fOwn = std::make_unique<T>(yourDatabase);
      fOwn->Open();
      fTable = fOwn.get();
      fDatabase = yourDatabase;
    }
  }
  TzvTable& operator*() { return *fTable; }
  TzvDatabase* Database() { return fDatabase; }

private:
  std::unique_ptr<T> fOwn;
  TzvTable* fTable = nullptr;
  TzvDatabase* fDatabase = nullptr;
};

// The index passed in must begin with the kind and then the number. With both ends of the range
// equal, it covers every row of the party whatever the later key parts hold, such as the sample id
// in the sample lines.
void DeletePartyRows(TzvTable& table, TzvDatabase* database, int index, int32_t kind, const std::string& number) {
  RunInTransaction(database, [&] {
    table.SetIndexNumber(index);
    table.SetRange({Variant(kind), Variant(number)}, {Variant(kind), Variant(number)});
    DeleteRange(table, [] {});
  });
}

// The name must be that of a field in the table, since the pointer found is dereferenced at once.
TzvField& F(TzvTable& t, const char* name) { return *t.FieldByNameZv(name); }

}  // namespace

// A relation is two rows, one seen from each party, that name each other in RelationRecordId. If
// the first gets id 41, it is written with partner 0, the second gets id 42 with partner 41, and
// the first is then edited to partner 42. Both rows carry the same percentage, while the two
// relation texts change places.
void CreateCRMLinkRelation(TzvDefaultDatabase& db, int32_t fromType, int32_t toType, const std::string& fromNumber,
                           const std::string& toNumber, const std::string& relationFrom,
                           const std::string& relationTo, double percentagePart) {
  TzvTable& links = db.SharedTable(IDTABLEGEPERSONLINK);
  auto write = [&](int32_t aType, const std::string& aNumber, int32_t bType, const std::string& bNumber,
                   const std::string& own, const std::string& other, int32_t partner) {
    links.Insert();
    F(links, "FromPersonType").SetAsInteger(aType);
    F(links, "FromNumber").SetAsString(aNumber);
    F(links, "ToPersonType").SetAsInteger(bType);
    F(links, "ToNumber").SetAsString(bNumber);
    F(links, "ExtraLinkNumber").SetAsString(own);
    F(links, "RelationLinkType").SetAsString(other);
    F(links, "Percentagepart").SetAsFloat(percentagePart);
    F(links, "RelationRecordId").SetAsInteger(partner);
    links.Post();
    // Read after Post, which is where a new row gets its id.
    return F(links, "RecordId").AsInteger();
  };
  RunInTransaction(&db, [&] {
    // Asked under a hold of the two parties, the same from either side: of two users making one
    // relation at once the later one finds it made.
    const std::string one = std::to_string(fromType) + "/" + _BOff_(fromNumber);
    // Padding is stripped so that one number written two ways gives one hold. The smaller text
    // comes first: "0/100" with "1/200" makes the same key whichever party the call starts from.
    const std::string other = std::to_string(toType) + "/" + _BOff_(toNumber);
    const TKeyValueHold hold(links, "relation " + std::min(one, other) + " " + std::max(one, other));
    // The types are narrowed to one byte for the question, so they must lie within 0 to 255. A
    // relation that exists is left as it is, its percentage included.
    if (CRMLinkRelationExists(db, static_cast<uint8_t>(fromType), static_cast<uint8_t>(toType), fromNumber, toNumber,
                              relationFrom, relationTo))
      return;
    const int32_t first = write(fromType, fromNumber, toType, toNumber, relationFrom, relationTo, 0);
    const int32_t second = write(toType, toNumber, fromType, fromNumber, relationTo, relationFrom, first);
    links.SetIndexNumber(_TTableGePersonLink::kByRecordId);
    // The table stands on the second row after the writes, so the first has to be found again
    // before its edit. Raising here undoes both rows.
    if (!links.Findkey({Variant(first)})) throw Exception("Linkur týndur");
    links.Edit();
    F(links, "RelationRecordId").SetAsInteger(second);
    links.Post();
  });
}

// The row of recordId gets relationFrom as its own text, and its partner gets the two texts the
// other way round. An unknown recordId changes nothing and raises nothing.
void ChangeCRMLinkRelation(TzvDefaultDatabase& db, int32_t recordId, const std::string& relationFrom,
                           const std::string& relationTo, double percentagePart) {
  TzvTable& links = db.SharedTable(IDTABLEGEPERSONLINK);
  links.SetIndexNumber(_TTableGePersonLink::kByRecordId);
  if (!links.Findkey({Variant(recordId)})) return;
  auto change = [&](const std::string& own, const std::string& other) {
    links.Edit();
    F(links, "ExtraLinkNumber").SetAsString(own);
    F(links, "RelationLinkType").SetAsString(other);
    F(links, "Percentagepart").SetAsFloat(percentagePart);
    links.Post();
  };
  // Raising inside the transaction would roll the removal back, so the flag carries the case out
  // and the exception follows the commit. The caller gets an error although the deletion stands.
  bool orphan = false;
  RunInTransaction(&db, [&] {
    change(relationFrom, relationTo);
    // Taken before the next seek, while the table is still on the row just changed.
    const int32_t partner = F(links, "RelationRecordId").AsInteger();
    if (!links.Findkey({Variant(partner)})) {
      // The lone link is removed and the removal kept before the caller hears of it.
      links.Findkey({Variant(recordId)});
      links.Delete();
      orphan = true;
      return;
    }
    change(relationTo, relationFrom);
  });
  if (orphan) throw Exception(zvFormatString("Linkur týndur - munaðarlaus felldur", {}, 3028824));
}

// Returns the head's RecordId, or 0 with nothing written for a null or empty collection. A named
// sample that exists gets the new description and only the parties it lacks: with customers 100
// and 200 stored, a collection of 200 and 300 adds one line, and the line of 200 keeps its old
// amounts.
int32_t MakeCRMSample(TzvDefaultDatabase& db, const TSampleCollection* collection) {
  if (collection == nullptr || collection->Items.empty()) return 0;
  TzvTable& heads = db.SharedTable(IDTABLECRSAMPLEHEAD);
  TzvTable& lines = db.SharedTable(IDTABLECRSAMPLELINE);
  int32_t headId = 0;
  RunInTransaction(&db, [&] {
    // A named sample is looked for under a hold of its name: of two users making it at once the
    // later one adds to the sample the first made.
    std::optional<TKeyValueHold> hold;
    if (!collection->SampleName.empty()) hold.emplace(heads, "sample " + _BOff_(collection->SampleName));
    heads.SetIndexNumber(_TTableCRSampleHead::kBySample);
    const bool existed = !collection->SampleName.empty() && heads.Findkey({Variant(collection->SampleName)});
    if (existed) heads.Edit();
    else heads.Insert();
    std::string name = collection->SampleName;
    // At most 8 characters of the user id and 12 digits of time make 20, which fits the 21-byte
    // zero-terminated Sample field. The day stands before the month: user SALES on 5 March 2024 at
    // 14:07:09 gives "SALES240503140709".
    if (name.empty()) name = Utf8Copy(db.UserId(), 1, 8) + FormatDateTime("yyddmmhhnnss", LocalNow());
    F(heads, "Sample").SetAsString(name);
    F(heads, "Description").SetAsString(collection->SampleDescription);
    heads.Post();
    headId = F(heads, "RecordId").AsInteger();
    for (const TSampleItem& item : collection->Items) {
      const std::string member = _BOff(item.Number);
      // Only an existing sample is searched. In a new one each item becomes a line, even when a
      // party is listed twice.
      if (existed) {
        lines.SetIndexNumber(_TTableCRSampleLine::kBySampleRecordIdMemberTypeMember);
        if (lines.Findkey({Variant(headId), Variant(item.NumberType), Variant(member)})) continue;
      }
      lines.Insert();
      F(lines, "SampleRecordId").SetAsInteger(headId);
      // Must come before Member: the line table empties Member when the type changes.
      F(lines, "MemberType").SetAsInteger(item.NumberType);
      F(lines, "Member").SetAsString(member);
      F(lines, "TurnOver").SetAsFloat(item.TurnOver);
      F(lines, "CalcAmount").SetAsFloat(item.CalcAmount);
      F(lines, "Customer").SetAsString(item.Customer);
      F(lines, "Fund").SetAsString(item.Fund);
      F(lines, "Grant").SetAsString(item.Grant);
      F(lines, "GrantAmount").SetAsFloat(item.GrantAmount);
      F(lines, "TaxAmount").SetAsFloat(item.TaxAmount);
      F(lines, "PersonalAllowanceAmount").SetAsFloat(item.PersonalAllowanceAmount);
      F(lines, "UnusedPersonalAllowanceAmount").SetAsFloat(item.UnusedPersonalAllowanceAmount);
      F(lines, "PaymentAmount").SetAsFloat(item.PaymentAmount);
      F(lines, "ActualPaymentDate").SetAsInteger(static_cast<int32_t>(item.ActualPaymentDate));
      F(lines, "ApplicationNumber").SetAsInteger(item.ApplicationNumber);
      F(lines, "CommentIsEmail").SetAsBoolean(item.CommentIsEmail);
      F(lines, "Comment").SetAsString(item.Comment);
      F(lines, "DateFrom").SetAsInteger(static_cast<int32_t>(item.DateFrom));
      F(lines, "DateTo").SetAsInteger(static_cast<int32_t>(item.DateTo));
      F(lines, "AdvancePaid").SetAsFloat(item.AdvancePaid);
      F(lines, "MembershipFee").SetAsFloat(item.MembershipFee);
      F(lines, "LinkType").SetAsInteger(item.LinkType);
      F(lines, "LinkNumber").SetAsString(item.LinkNumber);
      lines.Post();
    }
  });
  return headId;
}

// The rows are logged on the party's own record with the person link type, not on the sample.
// DeleteCRSampleActionLogg reads the CRM link type, so deleting the sample leaves them in place.
// All rows of a call share one time, and a failure midway does not itself undo the rows posted
// before it.
void CreateSampleLog(TzvDefaultDatabase& db, const TSampleCollection& collection, bool isEMail,
                     const std::string& detail) {
  const TDateTime now = LocalNow();
  _TTableGeActionLogg log(&db);
  log.Open();
  for (const TSampleItem& item : collection.Items) {
    int32_t recordId = 0;
    switch (item.NumberType) {
      case _cbCRMLTProspects:
        // The existence check also serves as the seek: the RecordId is read from the shared
        // table's current record straight after it, so nothing may move that table in between.
        if (CRProspectExists(db, item.Number, false))
          recordId = F(db.SharedTable(IDTABLECRMPROSPECTS), "RecordId").AsInteger();
        break;
      case _cbCRMLTCustomers:
      // Beneficiaries are looked up among the customers and logged under the customer's record.
      case _cbCRMLTBeneficiary:
        if (CustomerExists(db, item.Number, false))
          recordId = F(db.SharedTable(IDTABLEARCUSTOMERS), "RecordId").AsInteger();
        break;
      default: break;
    }
    // Still 0 when the party was not found or its type is not handled above; such an item gets no
    // row and the rest go on.
    if (recordId == 0) continue;
    GeActionLoggObject& o = log.Obj();
    log.Insert();
    o.LinkType->SetAsInteger(_cbGeActionLoggLinkTypePerson);
    o.LinkId->SetAsInteger(recordId);
    o.LinkLineId->SetAsInteger(0);
    o.ActionDate->SetAsDateTime(now);
    o.ActionType->SetAsInteger(isEMail ? _cbGeActionLoggActionTypeEMail : _cbGeActionLoggActionTypeLetter);
    o.ActionSubType->SetAsInteger(_cbGeActionLoggActionSubTypeNone);
    o.User->SetAsString(db.UserId());
    o.Detail->SetAsString(detail);
    log.Post();
  }
}

void DeleteCRSampleLine(TzvDefaultDatabase& db, int32_t memberType, const std::string& member,
                        TzvDatabase* yourDatabase) {
  TableFor<_TTableCRSampleLine> lines(db, IDTABLECRSAMPLELINE, yourDatabase);
  // The number is stripped because lines store Member stripped; a padded number would match none
  // of them.
  DeletePartyRows(*lines, lines.Database(), _TTableCRSampleLine::kByMemberTypeMemberSampleRecordId, memberType, _BOff(member));
}

void DeleteCRAttributeLink(TzvDefaultDatabase& db, int32_t linkType, const std::string& number,
                           TzvDatabase* yourDatabase) {
  TableFor<_TTableCRAttributeLink> links(db, IDTABLECRMATTRIBUTELINK, yourDatabase);
  // Unlike the sample lines, the number is passed on as given, so the caller must supply it in the
  // form the links store.
  DeletePartyRows(*links, links.Database(), _TTableCRAttributeLink::kByCRMLinkTypeCRMNumber, linkType, number);
}

// Links and possible values go before the head they belong to, all in one transaction. An unknown
// recordId deletes nothing. The head table is not moved while the other two are emptied, so the
// final Delete still acts on the head that was found.
void DeleteCRAttribute(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& heads = db.SharedTable(IDTABLECRMATTRIBUTEHEAD);
  TzvTable& links = db.SharedTable(IDTABLECRMATTRIBUTELINK);
  TzvTable& values = db.SharedTable(IDTABLECRMATTRIBUTELINE);
  RunInTransaction(&db, [&] {
    heads.SetIndexNumber(_TTableCRAttributeHead::kByRecordId);
    if (!heads.Findkey({Variant(recordId)})) return;
    // Both indexes used here begin with the head id, so a range on that one part takes in all the
    // rows under the attribute.
    links.SetIndexNumber(_TTableCRAttributeLink::kByHeadIdCRMNumberCRMLinkType);
    links.SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(links, [] {});
    values.SetIndexNumber(_TTableCRAttributeLine::kByHeadIdSequenceNumber);
    values.SetRange({Variant(recordId)}, {Variant(recordId)});
    DeleteRange(values, [] {});
    heads.Delete();
  });
}

void CRAttributePossibleValueSetValue(_TTableCRAttributeLine& table, int32_t inputType, const Variant& value) {
  CRAttributePossibleValueIndex(inputType);
  TzvField* f = CRAttributeValueField(table, inputType);
  switch (inputType) {
    case _cbCRString: f->SetAsString(value.ToString()); break;
    case _cbCRInteger: f->SetAsInteger(value.ToInt32()); break;
    case _cbCRFloat: f->SetAsFloat(value.ToDouble()); break;
    default:
      // Types other than the three above take a date. A date or floating value goes in with its
      // time of day, so 45000.5 keeps its half day, while a whole number such as 45000 is stored
      // as an integer.
      if (value.VarType() == varDate || value.IsFloatKind()) f->SetAsDateTime(value.ToDouble());
      else f->SetAsInteger(value.ToInt32());
      break;
  }
}

Variant CRAttributePossibleValueGetValue(_TTableCRAttributeLine& table, int32_t inputType) {
  CRAttributePossibleValueIndex(inputType);
  TzvField* f = CRAttributeValueField(table, inputType);
  switch (inputType) {
    case _cbCRString: return Variant(f->AsString());
    case _cbCRInteger: return Variant(f->AsInteger());
    case _cbCRFloat: return Variant(f->AsFloat());
    // Counterpart of the default case in the setter: what was stored there, even from a whole
    // number, is handed back as a date.
    default: return Variant::OfDate(f->AsDateTime());
  }
}

}  // namespace zv
