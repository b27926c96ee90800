// Person links: deleting the links of a person, deleting one link with its mirror row, and writing
// a link in both directions, on the shared person-link table.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_state.h"
#include "tables/ge/person_links.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "foundation/text_helpers.h"
#include "tables/ge/person_link.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

namespace {

// Deletes every row of the current range; the range stays set.
void PersonLinksDeleteRange(TzvTable& table) {
  for (table.First(); !table.Eof();) table.Delete();
}

// Finds the row of the id on index 0 and deletes it; false when there is none.
bool DeleteById(_TTableGePersonLink& links, int32_t recordId) {
  links.SetIndexNumber(_TTableGePersonLink::kByRecordId);
  if (!links.Findkey({Variant(recordId)})) return false;
  links.Delete();
  return true;
}

// Finds the row of (from, to) on index 5 and deletes it.
void DeleteLink(_TTableGePersonLink& links, int32_t fromType, const std::string& fromNumber,
                int32_t toType, const std::string& toNumber) {
  links.SetIndexNumber(_TTableGePersonLink::kByFromPersonTypeFromNumberToPersonType);
  if (links.Findkey({Variant(fromType), Variant(fromNumber), Variant(toType), Variant(toNumber)}))
    links.Delete();
}

// Writes the link (from, to) anew: a row already there is replaced; the values fill the fields
// after ToNumber in record order.
void CreateLink(_TTableGePersonLink& links, int32_t fromType, const std::string& fromNumber,
                int32_t toType, const std::string& toNumber, const std::vector<Variant>& values) {
  DeleteLink(links, fromType, fromNumber, toType, toNumber);
  links.Insert();
  GePersonLinkObject& o = links.Obj();
  o.FromPersonType->SetAsInteger(fromType);
  o.FromNumber->SetAsString(fromNumber);
  o.ToPersonType->SetAsInteger(toType);
  o.ToNumber->SetAsString(toNumber);
  TzvFieldList& fields = links.zvFieldList();
  int next = 0;
  while (next < fields.Count() && fields.Fields(next)->FieldName() != "ToNumber") ++next;
  ++next;
  for (const Variant& value : values) {
    // The closing field of the layout is never written: more values than link fields is a
    // caller's mistake, refused rather than dropped.
    if (next >= fields.Count() - 1)
      throw Exception("Tengingu persónu fylgja fleiri gildi en hún hefur reiti fyrir.");
    fields.Fields(next++)->SetAsVariant(value);
  }
  links.Post();
}

// The links of the persons held until the transaction ends: every write of a person's links takes
// the lock of each person it touches (numbers compared as the keys compare them, without padding or
// case), always in one order, so no two users wait on each other. Of two users writing one link at
// once, the second then replaces what the first wrote instead of adding it beside it; and a
// person's links deleted while another user links him go whole or stay whole, never one direction.
class TPersonLinkHolds {
public:
  TPersonLinkHolds(TzvTable& links, std::vector<std::pair<int32_t, std::string>> persons) {
    std::vector<std::string> values;
    for (const auto& [type, number] : persons)
      values.push_back("person links " + std::to_string(type) + "/" + ISLUppercaseString(_BOff_(number)));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (const std::string& value : values) fHolds.push_back(std::make_unique<TKeyValueHold>(links, value));
  }

private:
  std::vector<std::unique_ptr<TKeyValueHold>> fHolds;
};

}  // namespace

void TableDeleteGePersonLink(TzvDefaultDatabase& db, int32_t personType,
                             const std::string& number) {
  _TTableGePersonLink& links = *GetGePersonLinkTable(db);
  TzvTableState undo;
  undo.OnExit([&] { links.CancelRange(); });
  RunInTransaction(&db, [&] {
    const TPersonLinkHolds hold(links, {{personType, number}});
    for (int index : {5, 6}) {
      links.SetIndexNumber(index);
      links.SetRange({Variant(personType), Variant(number)});
      PersonLinksDeleteRange(links);
    }
    links.CancelRange();
  });
  undo.KeepChanges();
}

void TableDeleteGePersonLink(TzvDefaultDatabase& db, const GePersonLinkObject& obj) {
  // The object may be the shared table's own record, which moves below: its values are taken first.
  const int32_t recordId = obj.RecordId->AsInteger();
  const int32_t relationId = obj.RelationRecordId->AsInteger();
  const int32_t fromType = obj.FromPersonType->AsInteger();
  const std::string fromNumber = obj.FromNumber->AsString();
  const int32_t toType = obj.ToPersonType->AsInteger();
  const std::string toNumber = obj.ToNumber->AsString();
  _TTableGePersonLink& links = *GetGePersonLinkTable(db);
  links.CancelRange();
  RunInTransaction(&db, [&] {
    const TPersonLinkHolds hold(links, {{fromType, fromNumber}, {toType, toNumber}});
    if (relationId != 0) {
      links.SetIndexNumber(_TTableGePersonLink::kByRecordId);
      if (!links.Findkey({Variant(relationId)})) {
        // The mirror is gone already: the link itself still goes, or it could never be deleted.
        DeleteById(links, recordId);
        return;
      }
      const int32_t mirrorOf = links.Obj().RelationRecordId->AsInteger();
      links.Delete();
      if (mirrorOf != recordId) throw Exception("Ósamræmi á milli vísana á recordid á venslum!");
      DeleteById(links, mirrorOf);
      return;
    }
    DeleteLink(links, fromType, fromNumber, toType, toNumber);
    DeleteLink(links, toType, toNumber, fromType, fromNumber);
  });
}

void TableInsertGePersonLink(TzvDefaultDatabase& db, int32_t fromPersonType,
                             const std::string& fromNumber, int32_t toPersonType,
                             const std::string& toNumber, const std::vector<Variant>& values) {
  _TTableGePersonLink& links = *GetGePersonLinkTable(db);
  links.CancelRange();
  TzvTableState undo;
  undo.OnExit([&] { if (links.State() == dsInsert || links.State() == dsEdit) links.Cancel(); });
  RunInTransaction(&db, [&] {
    const TPersonLinkHolds hold(links, {{fromPersonType, fromNumber}, {toPersonType, toNumber}});
    CreateLink(links, fromPersonType, fromNumber, toPersonType, toNumber, values);
    CreateLink(links, toPersonType, toNumber, fromPersonType, fromNumber, values);
  });
  undo.KeepChanges();
}

}  // namespace zv
