/*
 * Copies one inventory journal, open or posted, into a new open one by reading it through the
 * journal tables and writing it back through them. The head goes first, then the lines in the
 * order they are read, each with its serial numbers and variations.
 */
#include "tables/ij/in_journal_copy.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"

namespace zv {

int32_t CopyInJHead(TzvDefaultDatabase& db, int32_t recordId, bool fromPosted) {
  // Every table works on the database the copy was asked of, so a copy asked of another company's
  // facade stays in that company.
  _TTableInJournalHead target(&db);
  _TTableInJournalLine targetLines(&db);
  std::unique_ptr<_TTableInJournalHead> source =
      fromPosted ? std::make_unique<_TTableInPostedJournalHead>(&db) : std::make_unique<_TTableInJournalHead>(&db);
  std::unique_ptr<_TTableInJournalLine> sourceLines =
      fromPosted ? std::make_unique<_TTableInPostedJournalLine>(&db) : std::make_unique<_TTableInJournalLine>(&db);
  target.Open();
  targetLines.Open();
  source->Open();
  sourceLines->Open();
  targetLines.ActiveMaster(&target);
  sourceLines->ActiveMaster(source.get());

  source->SetIndexNumber(_TTableInJournalHead::kByRecordId);
  if (!source->Findkey({Variant(recordId)})) return -1;

  target.Insert();
  target.AssignObjValues(source->Obj(), true);
  // The head is posted before the loop because each copied line takes its HeadId from this
  // record's RecordId, so the new head must be stored first.
  target.Post();

  for (sourceLines->First(); !sourceLines->Eof(); sourceLines->Next()) {
    targetLines.Append();
    targetLines.AssignObjValues(sourceLines->Obj(), target.Obj(), sourceLines.get());
    targetLines.Post();
  }
  return target.Obj().RecordId->AsInteger();
}

}  // namespace zv
