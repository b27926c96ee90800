/*
 * Gives the tariff code tables their common behaviour: the tariff's own fields are locked, a new
 * code gets its category, and the category's description is shown as a calculated field. The
 * lookup and the post both use one category table, held by the code table and opened on first
 * need. Both set its index and search it anew, so neither depends on where the other left it.
 */
#include "tables/ge/customs_code_base.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "tables/base/base_transaction.h"
#include "tables/system/custom_code_categories.h"

namespace zv {

const TzvTableClassInfo k_TTableBaseCustCodeClass{"_TTableBaseCustCode", &kTzvTableClass, nullptr};

// No layout is passed to the base here; a derived table attaches its own with UseLayout.
_TTableBaseCustCode::_TTableBaseCustCode(TzvDatabase* database) : TzvRecordTable(database) {
  AddLookupField("CategoryDesc", zvFormatString("Yfirflokkur - lýsing", {}, 3044910), ftString, 620,
                 nullptr, false, 0, 0);
}

_TTableBaseCustCode::~_TTableBaseCustCode() = default;

void _TTableBaseCustCode::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  CustCodeObject& o = *fObj;
  // The public tariff's own values: the company keeps only its exemption, category and term.
  for (TzvField* f : {o.CustNumber, o.Description, o.MiscInfoText, o.TollKrit,
                      o.GefaUppfastanumerOkutaekja, o.GefaUppEiningartolu, o.GefaUppLitra,
                      o.GefaUppNettovikt, o.ErProsentuBindingSamkvaemtGATT, o.ProsentuBinding,
                      o.ErMagnBindingSamkvaemtGATT, o.MagnBinding, o.AlagningargrunnurMagn,
                      o.PPpercent, o.PLpercent})
    if (f) f->SetSystemState(f->SystemState() | sfsReadOnly);
  // Found by the name given in the constructor, so the two strings must stay the same.
  fCategoryDesc = FieldByNameZv("CategoryDesc");
  if (fCategoryDesc) fCategoryDesc->SetActive(true);
  // Lookups resolve a category through the category table.
  if (o.Category) o.Category->Viewid = IDTABLECUSTOMCODECATEGORIES;
}

void _TTableBaseCustCode::CreateAssociatedTables() {
  if (!fTableCustomCodeCategories) fTableCustomCodeCategories = std::make_unique<_TTableCustomCodeCategories>();
  if (!fTableCustomCodeCategories->Active()) {
    fTableCustomCodeCategories->SetDatabase(Database());
    fTableCustomCodeCategories->Open();
  }
}

void _TTableBaseCustCode::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  CreateAssociatedTables();
  TzvField* desc = fCategoryDesc;
  if (desc == nullptr || !desc->Active()) return;
  auto& categories = static_cast<_TTableCustomCodeCategories&>(*fTableCustomCodeCategories);
  categories.SetIndexNumber(_TTableCustomCodeCategories::kByKey);
  if (categories.Findkey({Variant(Obj().Category->AsString())}))
    desc->SetAsString(categories.Obj().Description->AsString());
}

void _TTableBaseCustCode::InternalPost() {
  CreateAssociatedTables();
  RunInTransaction(Database(), [&] {
    // A category is filled in on insert alone, so a later edit keeps the category the company has
    // chosen.
    if (State() == dsInsert) {
      auto& categories = static_cast<_TTableCustomCodeCategories&>(*fTableCustomCodeCategories);
      categories.SetIndexNumber(_TTableCustomCodeCategories::kByKey);
      // For example, the code "03021100" is cut to "0302"; if a category has that key, it becomes
      // the Category. Without a match the Category stays as it was entered.
      if (categories.Findkey({Variant(Utf8Cut(Obj().CustNumber->AsString(), 4))}))
        Obj().Category->SetAsString(categories.Obj().Key->AsString());
    }
    // The base post comes last, so the category found above is part of the record it writes.
    TzvRecordTable::InternalPost();
  });
}

}  // namespace zv
