#include "tables/ar/ar_trans.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/company_table.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARTransFields[] = {ZV_ARTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kARTransKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Origin", kdDuplicates | kdModifiable},
    {1, "HeadId", kdDuplicates | kdModifiable},
    {1, "SequenceNumber", kdDuplicates | kdModifiable},
    {2, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {2, "JournalDate", kdDuplicates | kdModifiable},
    {2, "Origin", kdDuplicates | kdModifiable},
    {2, "HeadId", kdDuplicates | kdModifiable},
    {2, "SequenceNumber", kdDuplicates | kdModifiable},
    {3, "Dim1", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "JournalDate", kdDuplicates | kdModifiable},
    {3, "Origin", kdDuplicates | kdModifiable},
    {3, "HeadId", kdDuplicates | kdModifiable},
    {3, "SequenceNumber", kdDuplicates | kdModifiable},
    {4, "JournalDate", kdDuplicates | kdModifiable},
    {4, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {4, "Origin", kdDuplicates | kdModifiable},
    {4, "HeadId", kdDuplicates | kdModifiable},
    {4, "SequenceNumber", kdDuplicates | kdModifiable},
    {5, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {5, "JournalDate", kdDuplicates | kdModifiable},
    {6, "JournalDate", kdDuplicates | kdModifiable},
    {6, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {7, "ABSAmount", kdDuplicates | kdModifiable},
    {7, "JournalDate", kdDuplicates | kdModifiable},
    {8, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {8, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {8, "JournalDate", kdDuplicates | kdModifiable},
    {8, "Origin", kdDuplicates | kdModifiable},
    {8, "HeadId", kdDuplicates | kdModifiable},
    {8, "SequenceNumber", kdDuplicates | kdModifiable},
    {9, "Dim1", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "JournalDate", kdDuplicates | kdModifiable},
    {9, "Origin", kdDuplicates | kdModifiable},
    {9, "HeadId", kdDuplicates | kdModifiable},
    {9, "SequenceNumber", kdDuplicates | kdModifiable},
    {10, "Dim1", kdDuplicates | kdModifiable | kdAltCollate},
    {10, "JournalDate", kdDuplicates | kdModifiable},
    {11, "Dim2", kdDuplicates | kdModifiable | kdAltCollate},
    {11, "JournalDate", kdDuplicates | kdModifiable},
    {12, "Dim3", kdDuplicates | kdModifiable | kdAltCollate},
    {12, "JournalDate", kdDuplicates | kdModifiable},
    {13, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {13, "InvoiceNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {13, "JournalDate", kdDuplicates | kdModifiable},
    {14, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {14, "SettledType", kdDuplicates | kdModifiable},
    {14, "JournalDate", kdDuplicates | kdModifiable},
    {15, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
    {15, "StatementNumber", kdDuplicates | kdModifiable},
    {15, "JournalDate", kdDuplicates | kdModifiable},
    {16, "RecordModified", kdDuplicates | kdModifiable},
    {17, "Reference", kdDuplicates | kdModifiable | kdAltCollate},
    {17, "Customer", kdDuplicates | kdModifiable | kdAltCollate},
};
std::unique_ptr<TzvTable> MakeARTrans() { return std::make_unique<_TTableARTrans>(); }

}  // namespace

const TzvTableLayout kARTransLayout{"ARTRANS", IDTABLEARTRANSACTIONS, "Skuldunautahreyfingar", 0,
                                    kARTransFields, 77, kARTransKeys};

const TzvTableClassInfo k_TTableARTransClass{"_TTableARTrans", &kTzvTableClass, MakeARTrans};

_TTableARTrans::_TTableARTrans(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "ARTRANS.DAT", IDTABLEARTRANSACTIONS);
}

void _TTableARTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARTransObject& o = *fObj;
  // Customer numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Dim3->Viewid = 11012;
  // An entry carries its own posting group only where a claim may have several.
  if (GLSveitMultiCustLedgerCodes(GetDefaultDatabase(*this)))
    o.CustLedgerCode->Viewid = 8450;
  else
    HideField(o.CustLedgerCode);
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
  // The exchange-difference bookkeeping belongs to the revaluation run, not to a person.
  for (TzvField* f : {o.FixedFiller, o.ExchAdjusted, o.LastExchAdj, o.ExchStatus}) HideField(f);
}

void _TTableARTrans::ActivateViewFilter(const std::string& currencyCode) {
  fViewFilterCurrencyCode = currencyCode;
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    accept = fObj->SettledType->AsInteger() != _cbFullySettled &&
             (fViewFilterCurrencyCode.empty() ||
              StringMin(fObj->CurrencyCode->AsString(), fViewFilterCurrencyCode) == 0);
  });
  if (Active()) {
    fObj->CurrencyCode->SetActive(true);
    fObj->SettledType->SetActive(true);
  }
}

}  // namespace zv
