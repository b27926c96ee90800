#include "tables/ap/ap_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/company_table.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPTransFields[] = {ZV_APTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeySegmentDecl kAPTransKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "Origin", kdDuplicates | kdModifiable},
    {1, "HeadId", kdDuplicates | kdModifiable},
    {1, "SequenceNumber", kdDuplicates | kdModifiable},
    {2, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {2, "JournalDate", kdDuplicates | kdModifiable},
    {2, "Origin", kdDuplicates | kdModifiable},
    {2, "HeadId", kdDuplicates | kdModifiable},
    {2, "SequenceNumber", kdDuplicates | kdModifiable},
    {3, "Dim1", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {3, "JournalDate", kdDuplicates | kdModifiable},
    {3, "Origin", kdDuplicates | kdModifiable},
    {3, "HeadId", kdDuplicates | kdModifiable},
    {3, "SequenceNumber", kdDuplicates | kdModifiable},
    {4, "JournalDate", kdDuplicates | kdModifiable},
    {4, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {4, "Origin", kdDuplicates | kdModifiable},
    {4, "HeadId", kdDuplicates | kdModifiable},
    {4, "SequenceNumber", kdDuplicates | kdModifiable},
    {5, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {5, "JournalDate", kdDuplicates | kdModifiable},
    {6, "JournalDate", kdDuplicates | kdModifiable},
    {6, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {7, "ABSAmount", kdDuplicates | kdModifiable},
    {7, "JournalDate", kdDuplicates | kdModifiable},
    {8, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {8, "Voucher", kdDuplicates | kdModifiable | kdAltCollate},
    {8, "JournalDate", kdDuplicates | kdModifiable},
    {8, "Origin", kdDuplicates | kdModifiable},
    {8, "HeadId", kdDuplicates | kdModifiable},
    {8, "SequenceNumber", kdDuplicates | kdModifiable},
    {9, "Dim1", kdDuplicates | kdModifiable | kdAltCollate},
    {9, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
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
    {13, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {13, "InvoiceNumber", kdDuplicates | kdModifiable | kdAltCollate},
    {13, "JournalDate", kdDuplicates | kdModifiable},
    {14, "Vendor", kdDuplicates | kdModifiable | kdAltCollate},
    {14, "SettledType", kdDuplicates | kdModifiable},
    {14, "JournalDate", kdDuplicates | kdModifiable},
    {15, "Reference", kdDuplicates | kdModifiable | kdAltCollate},
    {16, "RecordModified", kdDuplicates | kdModifiable},
};
std::unique_ptr<TzvTable> MakeAPTrans() { return std::make_unique<_TTableAPTrans>(); }

}  // namespace

const TzvTableLayout kAPTransLayout{"APTRANS", IDTABLEAPTRANSACTIONS, "Lánardrottnahreyfingar", 0,
                                    kAPTransFields, 106, kAPTransKeys};

const TzvTableClassInfo k_TTableAPTransClass{"_TTableAPTrans", &kTzvTableClass, MakeAPTrans};

_TTableAPTrans::_TTableAPTrans(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "APTRANS.DAT", IDTABLEAPTRANSACTIONS);
}

void _TTableAPTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APTransObject& o = *fObj;
  // Vendor numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
}

void _TTableAPTrans::ActivateViewFilter(const std::string& currencyCode) {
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
