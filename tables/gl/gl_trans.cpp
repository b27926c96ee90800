#include "tables/gl/gl_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/company_table.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGLTransFields[] = {ZV_GLTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kGLTransKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Origin", kdDuplicates | kdModifiable},
    {1, "HeadId", kdDuplicates | kdModifiable},
    {1, "SequenceNumber", kdDuplicates | kdModifiable},
    {2, "PeriodId", kdDuplicates | kdModifiable},
    {2, "Account", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Account", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "JournalDate", kdDuplicates | kdModifiable},
    {4, "JournalDate", kdDuplicates | kdModifiable},
    {4, "Account", kdDuplicates | kdModifiable | kdAltCollate},
    {4, "Code", kdDuplicates | kdModifiable},
    {5, "PeriodId", kdDuplicates | kdModifiable},
    {5, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
};

std::unique_ptr<TzvTable> MakeGlTGrans() { return std::make_unique<_TTableGlTGrans>(); }

}  // namespace

const TzvTableLayout kGLTransLayout{"GLTRANS", IDTABLEGLTRANSACTIONS, "Fjárhagsfærslur", 0,
                                    kGLTransFields, 0, kGLTransKeys};

const TzvTableClassInfo k_TTableGlTGransClass{"_TTableGlTGrans", &kTzvTableClass, MakeGlTGrans};

_TTableGlTGrans::_TTableGlTGrans(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GLTRANS.DAT", IDTABLEGLTRANSACTIONS);
}

void _TTableGlTGrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Vouchers and sub-ledger accounts are numbers kept as text: right-justified they sort as numbers.
  fObj->Voucher->StringRJust = true;
  fObj->SubAccount->StringRJust = true;
}

}  // namespace zv
