/*
 * Fills small registers and a few sample documents for one demo company, writing each row through
 * its table class. Rows that stand alone go through one helper, which opens a table, inserts,
 * fills and posts, then drops the table. The colour group and the receipt head are written by
 * hand, the first because its type is set on the table, the second because its record id is needed
 * by the receipt line. The receipt, its line and the slip share one amount, so they have to be
 * changed together.
 */
#include "tools/install/demo/in/registers_and_documents.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/group_tables.h"
#include "tables/ge/office_records.h"
#include "tables/ge/task_services.h"
#include "tables/in/item_groups.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Writes one row of the table class through the table, filled by fill.
template <class T, class Fill>
void RegistersWrite(TzvDefaultDatabase& db, Fill fill) {
  // The table object lives only for this call and nothing is returned, so the helper suits rows
  // whose record id no one needs afterwards. The fill gets the table itself, not its record
  // object, and can therefore reach fields by name too.
  T t(&db);
  t.Open();
  t.Insert();
  fill(t);
  t.Post();
}

// Sets a field by its name on any table, for filling a row without the typed record object.
void Set(TzvTable& t, const char* field, const Variant& value) { t.FieldByNameZv(field)->SetAsVariant(value); }

void FillRegisters(TzvDefaultDatabase& db) {
  _TTableGeGroups groups(&db);
  groups.Open();
  // The group type belongs to the table, not to the row: it is set before the insert, and the row
  // below gives only code, description and colour.
  groups.SetGroupType(kDemoColourGroupType);
  groups.Insert();
  groups.Obj().Group->SetAsString(kDemoColourGroup);
  groups.Obj().Description->SetAsString(kDemoColourGroupName);
  groups.Obj().Color->SetAsInteger(kDemoColourGroupColour);
  groups.Post();

  RegistersWrite<_TTableInGroup>(db, [](TzvTable& t) {
    Set(t, "GroupId", std::string("MATV"));
    Set(t, "Description", std::string("Matvara"));
  });
  RegistersWrite<_TTableGEGroupCat>(db, [](_TTableGEGroupCat& t) {
    t.Obj().TheSystemId->SetAsInteger(1);
    t.Obj().TheId->SetAsString("STARF");
    t.Obj().TheDescription->SetAsString("Starfshópar");
    t.Obj().IsLinkedToMember->SetAsBoolean(true);
  });
  RegistersWrite<_TTableGeLetterTemplates>(db, [](_TTableGeLetterTemplates& t) {
    t.Obj().BelongsToModule->SetAsInteger(1);
    t.Obj().Filename->SetAsString("innheimtubref.docx");
    t.Obj().Description->SetAsString("Innheimtubréf");
  });
}

void FillDocuments(TzvDefaultDatabase& db) {
  const uint32_t day = PackDate(2024, 3, 5);
  // This table stays open to the end of the function, since the receipt line below reads the
  // head's RecordId from it after the post.
  _TTableGEPostedReceiveHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().ReceiveNumber->SetAsString("M-1");
  head.Obj().Number->SetAsString("1001");
  head.Obj().Name->SetAsString("Fiskbúðin ehf.");
  // The receipt dates are written as integers holding the packed date, not a day number; the
  // line's ReceiptDate takes the same value.
  head.Obj().ReceiveDate->SetAsInteger(static_cast<int32_t>(day));
  head.Obj().TotalAmount->SetAsFloat(2480);
  head.Post();
  RegistersWrite<_TTableGEPostedReceiveLine>(db, [&](_TTableGEPostedReceiveLine& t) {
    t.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    t.Obj().ItemCode->SetAsString("KAFFI-1");
    t.Obj().Description->SetAsString("Kaffi, 1 kg");
    t.Obj().Quantity->SetAsFloat(2);
    // The single line carries the whole receipt: its 2480 for a quantity of 2, or 1240 each,
    // equals the head's TotalAmount.
    t.Obj().Amount->SetAsFloat(2480);
    t.Obj().ReceiptDate->SetAsInteger(static_cast<int32_t>(day));
  });
  RegistersWrite<_TTableGeSlips>(db, [](_TTableGeSlips& t) {
    t.Obj().SlipNumber->SetAsString("F-77");
    t.Obj().SlipName->SetAsString("Kvittun");
    t.Obj().SlipAmount->SetAsFloat(2480);
  });
  RegistersWrite<_TTableGeEDILogOut>(db, [](_TTableGeEDILogOut& t) {
    t.Obj().TypeOfEDI->SetAsInteger(1);
    t.Obj().RecordNumber->SetAsString("1001");
    t.Obj().Voucher->SetAsString("R-1001");
  });
  CreateInvoiceEmailTaskJob(db, 1);
}

}  // namespace

void FillRegistersAndDocumentsCompany(TzvDemoContext& context) {
  FillRegisters(context.Database);
  FillDocuments(context.Database);
}

}  // namespace zv
