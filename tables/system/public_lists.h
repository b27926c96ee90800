// The table classes of the public reference lists (COMMON folder, country subfolder, shared by all
// companies) and of the member-payment bank transfer (company folder). Most lists only check that
// a record has its key and its name; the national register refuses over-long keys, the
// municipality list adapts to the installation's country, the tax-form codes default and bound
// their column and page, the withholding-tax parameters check year and amounts, and the transfer
// lines close their payment journal when its last line is paid.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tables/record_table.h"
#include "tables/system/public_list_layouts.h"

namespace zv {

// The table a field's value points to (its view id).
struct TFieldViewId {
  const char* Field;
  int32_t ViewId;
};

// What a key-and-name list checks: the key field must not be blank, nor the name field (nor, when
// AltNameField is set, both the name and that field together).
struct TKeyNameRule {
  const char* KeyField;
  const char* KeyText;
  int32_t KeyTextNo;
  const char* NameField = nullptr;  // none: the key is all there is to check
  const char* NameText = nullptr;
  int32_t NameTextNo = 0;
  const char* AltNameField = nullptr;
  bool KeyRightJustified = false;  // numbers kept right-justified sort as numbers
  std::span<const TFieldViewId> ViewIds = {};  // fields pointing at other lists
};

// Runs the rule on the table's current record: a blank key reports KeyText on the key field, then
// a blank name NameText on the name field; raises the engine's validation error 10033 for the
// first broken rule unless the database gathers the messages.
void CheckKeyAndName(TzvTable& table, const TKeyNameRule& rule);

// The keys every reference list of codes and names shares, for code handed any of them by id.
struct TzvKeyNameListKeys {
  static constexpr int kByRecordId = 0;
  static constexpr int kByCode = 1;
};

// A reference list whose validation is its key-and-name rule.
template <class TObject>
class TzvKeyNameList : public TzvRecordTable<TObject> {
public:
  static constexpr int kByRecordId = TzvKeyNameListKeys::kByRecordId;
  static constexpr int kByCode = TzvKeyNameListKeys::kByCode;

  TzvKeyNameList(TzvDatabase* database, const TzvTableLayout& layout, const TKeyNameRule& rule)
      : TzvRecordTable<TObject>(database, layout), fRule(rule) {}
  void Validate(std::vector<std::string>* warningMessage) override {
    TzvRecordTable<TObject>::Validate(warningMessage);
    CheckKeyAndName(*this, fRule);
  }

protected:
  void DoCreateFields() override {
    TzvRecordTable<TObject>::DoCreateFields();
    if (fRule.KeyRightJustified) this->FieldByNameZv(fRule.KeyField)->StringRJust = true;
    for (const TFieldViewId& v : fRule.ViewIds) this->FieldByNameZv(v.Field)->Viewid = v.ViewId;
  }

private:
  const TKeyNameRule& fRule;
};

#define ZV_KEY_NAME_LIST(Cls, Object)                        \
  extern const TzvTableClassInfo k##Cls##Class;              \
  class Cls : public TzvKeyNameList<Object> {                \
  public:                                                    \
    explicit Cls(TzvDatabase* database = nullptr);           \
  };

ZV_KEY_NAME_LIST(_TTableCountry, CountryObject)
ZV_KEY_NAME_LIST(_TTablePostCodes, PostCodeObject)
ZV_KEY_NAME_LIST(_TTableBank, BankObject)
ZV_KEY_NAME_LIST(_TTableIstarf95, Istarf95Object)
ZV_KEY_NAME_LIST(_TTableIsat95, Isat95Object)
ZV_KEY_NAME_LIST(_TTableIsat2008, ISAT2008Object)
ZV_KEY_NAME_LIST(_TTableIsced, IscedObject)
ZV_KEY_NAME_LIST(_TTableTitle, TitleObject)
ZV_KEY_NAME_LIST(_TTableLifeyrissjodir, LifeyrissjodirObject)
ZV_KEY_NAME_LIST(_TTableStettarfelog, StettarfelogObject)
ZV_KEY_NAME_LIST(_TTableTaxAuthorities, TaxAuthoritiesObject)
ZV_KEY_NAME_LIST(_TTableTaxCollectors, TaxCollectorsObject)
ZV_KEY_NAME_LIST(_TTableSyslur, SyslaObject)

extern const TzvTableClassInfo k_TTableNationClass;
extern const TzvTableClassInfo k_TTableCountyClass;
extern const TzvTableClassInfo k_TTableBankTransactionKeyClass;
extern const TzvTableClassInfo k_TTableRSK104Class;
extern const TzvTableClassInfo k_TTableRSK408Class;
extern const TzvTableClassInfo k_TTableStadgreidsluforsendurClass;
extern const TzvTableClassInfo k_TTableHoliDaysClass;
extern const TzvTableClassInfo k_TTableSalCodesClass;
extern const TzvTableClassInfo k_TTableBankJournalClass;
extern const TzvTableClassInfo k_TTableBATransSetupClass;

// The copy of the national register. Index 1 is PersIdNumber, index 7 SpousePersIdNumber.
class _TTableNation : public TzvRecordTable<NationObject> {
public:
  static constexpr int kByPersIdNumber = 1;

  explicit _TTableNation(TzvDatabase* database = nullptr);
  // On index 1 or 7 a first key value longer than 10 characters is no national id: answers false
  // at once, without a search. Otherwise the engine's search.
  bool Findkey(const std::vector<Variant>& keyValues) override;
};

// Municipalities. On an Icelandic installation Province and Population are hidden, on a Swedish
// one TaxAuthority.
class _TTableCounty : public TzvKeyNameList<CountyObject> {
public:
  explicit _TTableCounty(TzvDatabase* database = nullptr);

protected:
  void InternalOpen() override;
};

// Bank transaction keys; file, folder and id only.
class _TTableBankTransactionKey : public TzvRecordTable<BankTransactionKeyObject> {
public:
  explicit _TTableBankTransactionKey(TzvDatabase* database = nullptr);
};

// The codes of tax form 1.04; LinkToAnotherCode points into the list itself. A new code is on
// column 1 of page 2; the code must be given, the
// column lie in 1..3 and the page in 1..8 (the field reported is that of the last broken rule).
class _TTableRSK104 : public TzvRecordTable<RSK104Object> {
public:
  explicit _TTableRSK104(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// The codes of tax form 4.08; file, folder and id only. The table registry names no class for
// the file, so the layout names none either.
class _TTableRSK408 : public TzvRecordTable<RSK408Object> {
public:
  explicit _TTableRSK408(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableRSK408Class; }
};

// The withholding-tax parameters of one tax year (Ar, four digits). The year must be a number
// other than 0; before 2010 the single tax percent is required; children's percent, personal
// allowances, children's limit, usage ratio and pension ceiling must be above zero; seamen's
// allowances may be zero, never negative. The field reported is that of the last broken rule.
class _TTableStadgreidsluforsendur : public TzvRecordTable<StadgreidsluforsendurObject> {
public:
  static constexpr int kByAr = 1;

  explicit _TTableStadgreidsluforsendur(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Holidays: a legal date and a name. Index 1 is HoliDay.
class _TTableHoliDays : public TzvRecordTable<HoliDaysObject> {
public:
  static constexpr int kByHoliDay = 1;

  explicit _TTableHoliDays(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// The codes of the dues-remittance format; file, folder and id only.
class _TTableSalCodes : public TzvRecordTable<SALCodesObject> {
public:
  explicit _TTableSalCodes(TzvDatabase* database = nullptr);
};

// The bank's transactions of a member-payment transfer (company folder); file and id only.
class _TTableBankJournal : public TzvRecordTable<BankJournalObject> {
public:
  explicit _TTableBankJournal(TzvDatabase* database = nullptr);
};

// The transfer lines of a posted member-payment journal (company folder). Index 1 starts with
// PaymentHeadRecordId. Editing a line so that no line of its journal is left unpaid sets the
// posted payment head's JournalStatus to 3, in the same transaction as the line: a failure to
// close the head leaves the line as it was. Inserting a line never touches the head.
class _TTableBATransSetup : public TzvRecordTable<BATransSetupObject> {
public:
  static constexpr int kByPaymentHeadRecordIdRecordPaid = 1;

  explicit _TTableBATransSetup(TzvDatabase* database = nullptr);
  ~_TTableBATransSetup() override;
  // A second object of this class on the same database, made and opened on first use; it is
  // this table's own.
  TzvTable& GetTableBATransSetupLookup();
  // The posted member-payment heads, made and opened on first use; this table's own.
  TzvTable& GetTableMEPostedPaymentHead();

protected:
  void InternalPost() override;

private:
  std::unique_ptr<TzvTable> fLookup;
  std::unique_ptr<TzvTable> fPostedPaymentHead;
};

}  // namespace zv
