// The fixed-asset movements: the asset transactions, the asset journals (head and lines) and the
// depreciation runs (heads and lines). The tables store what their users enter; the only rule
// here is that an older depreciation-line definition gains the RegNumber field at its end.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

// A forward declaration is enough, because the header uses the type only by reference.
class TTableTabFiler;

// Each entry gives a field's name, type and size in bytes, and the list is expanded twice: into
// the layout's field declarations and into the members of FATransObject. Adding, moving or
// resizing an entry therefore changes both the stored record and the object. The entries here take
// 257 bytes after the common header. Origin, HeadId, SequenceNumber, AssetNumber and JournalDate
// are also named as text in the key list, so renaming one of them must be repeated there.
#define ZV_FATRANS_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Origin, idtCombo, 1)                    \
  F(HeadId, idtLongInt, 4)                  \
  F(SequenceNumber, idtLongInt, 4)          \
  F(AssetNumber, idtZString, 21)            \
  F(Description, idtZString, 51)            \
  F(DepreciationType, idtCombo, 1)          \
  F(JournalDate, idtDate, 4)                \
  F(Amount, idtDouble, 8)                   \
  F(Depreciation, idtDouble, 8)             \
  F(AccountPeriod, idtZString, 7)           \
  F(FixedAssetPersIdNumber, idtZString, 11) \
  F(FixedAssetPostpGainLoss, idtBoolean, 1) \
  F(FixedAssetPostpGroup, idtZString, 11)   \
  F(FixedAssetTaxInOut, idtBoolean, 1)      \
  F(Voucher, idtZString, 11)                \
  F(JournalType, idtCombo, 1)               \
  F(Code, idtCombo, 1)                      \
  F(Reference, idtZString, 13)              \
  F(JournalHType, idtCombo, 1)              \
  F(DebCred, idtCombo, 1)                   \
  F(InputAmount, idtDouble, 8)              \
  F(ABSAmount, idtDouble, 8)                \
  F(Dim1, idtZString, 11)                   \
  F(Dim2, idtZString, 11)                   \
  F(Dim3, idtZString, 11)                   \
  F(CurrencyCode, idtZString, 5)            \
  F(Exchange, idtDouble, 8)                 \
  F(CurAmount, idtDouble, 8)                \
  F(LedgerAccount, idtZString, 21)          \
  F(TransactionDate, idtDate, 4)            \
  F(DoNotUseEndField, idtByte, 1)

// The head of an asset journal; its entries take 26 bytes after the head header. AccountPeriod and
// JournalType form index 1, which allows duplicates, so the pair does not identify a single
// journal.
#define ZV_FAJHEAD_FIELDS(F)       \
  ZV_HEAD_RECORD_HEADER(F)         \
  F(AccountPeriod, idtZString, 7)  \
  F(JournalType, idtCombo, 1)      \
  F(UseRatio, idtBoolean, 1)       \
  F(NumberOfMonths, idtLongInt, 4) \
  F(Ratio, idtDouble, 8)           \
  F(CalcBase, idtLongInt, 4)       \
  F(DoNotUseEndField, idtByte, 1)

// The lines of an asset journal, 156 bytes after the line header. HeadId and SequenceNumber, which
// index 0 uses, are not listed here and so must come from ZV_LINE_RECORD_HEADER. AssetNumber and
// JournalDate have the same types and sizes as in ZV_FATRANS_FIELDS; keep them equal, so that a
// value that fits in one table fits in the other.
#define ZV_FAJLINE_FIELDS(F)                \
  ZV_LINE_RECORD_HEADER(F)                  \
  F(AssetNumber, idtZString, 21)            \
  F(Description, idtZString, 51)            \
  F(DepreciationType, idtCombo, 1)          \
  F(JournalDate, idtDate, 4)                \
  F(Amount, idtDouble, 8)                   \
  F(CumulatedValue, idtDouble, 8)           \
  F(CumulatedDepreciation, idtDouble, 8)    \
  F(InDepreciationReport, idtBoolean, 1)    \
  F(FixedAssetPersIdNumber, idtZString, 11) \
  F(FixedAssetPostpGainLoss, idtBoolean, 1) \
  F(FixedAssetPostpGroup, idtZString, 11)   \
  F(FixedAssetTaxInOut, idtBoolean, 1)      \
  F(ARAPNumber, idtZString, 13)             \
  F(DeprPercentage, idtDouble, 8)           \
  F(Depreciation, idtDouble, 8)             \
  F(DoNotUseEndField, idtByte, 1)

// The head of a depreciation run. The thirteen FraviksVerdbrSt fields from JanFra to JanTil follow
// the calendar, with January at both ends, so code that walks them by month must treat the two
// January fields separately. Many amounts carry the same names as in the lines, but the spelling
// is not always identical: VerdBreyting here is Verdbreyting in ZV_FYLINE_FIELDS, and as C++
// members the two are different names. The closing entry is called Filler, where the other lists
// end with DoNotUseEndField.
#define ZV_FYHEAD_FIELDS(F)                 \
  ZV_HEAD_RECORD_HEADER(F)                  \
  F(Audkenni, idtZString, 21)               \
  F(Kennitala, idtZString, 11)              \
  F(Lysing, idtZString, 51)                 \
  F(FyrningarAr, idtLongInt, 4)             \
  F(FyrningarAdferd, idtCombo, 1)           \
  F(SkattalegurVerdbrStudull, idtDouble, 8) \
  F(FraviksVerdbrStudull, idtDouble, 8)     \
  F(FraviksVerdbrStGrunnverd, idtDouble, 8) \
  F(FraviksVerdbrStLokaverd, idtDouble, 8)  \
  F(FraviksVerdbrStMedalverd, idtDouble, 8) \
  F(FraviksTimabil, idtLongInt, 4)          \
  F(TofluId, idtZString, 11)                \
  F(FraviksVerdbrStJanFra, idtDouble, 8)    \
  F(FraviksVerdbrStFeb, idtDouble, 8)       \
  F(FraviksVerdbrStMar, idtDouble, 8)       \
  F(FraviksVerdbrStApr, idtDouble, 8)       \
  F(FraviksVerdbrStMai, idtDouble, 8)       \
  F(FraviksVerdbrStJun, idtDouble, 8)       \
  F(FraviksVerdbrStJul, idtDouble, 8)       \
  F(FraviksVerdbrStAgu, idtDouble, 8)       \
  F(FraviksVerdbrStSep, idtDouble, 8)       \
  F(FraviksVerdbrStOkt, idtDouble, 8)       \
  F(FraviksVerdbrStNov, idtDouble, 8)       \
  F(FraviksVerdbrStDes, idtDouble, 8)       \
  F(FraviksVerdbrStJanTil, idtDouble, 8)    \
  F(FyrningaGrunnur, idtDouble, 8)          \
  F(FengnarFyrn, idtDouble, 8)              \
  F(FramrGrunnur, idtDouble, 8)             \
  F(FramrFyrningar, idtDouble, 8)           \
  F(VerdBreyting, idtDouble, 8)             \
  F(AlmennFyrn, idtDouble, 8)               \
  F(AlmFyrnAMedalVerdlagi, idtDouble, 8)    \
  F(AdrarFyrn, idtDouble, 8)                \
  F(FengnarFyrnSamtals, idtDouble, 8)       \
  F(BokfaertVerd, idtDouble, 8)             \
  F(BokfaertVerdSidastaArs, idtDouble, 8)   \
  F(SoluverdSeldrarEignar, idtDouble, 8)    \
  F(BokfaertVerdVegnaSolu, idtDouble, 8)    \
  F(SoluhagnadurSoluTap, idtDouble, 8)      \
  F(TegundTengingar, idtCombo, 1)           \
  F(DagsetningFra, idtDate, 4)              \
  F(DagsetningTil, idtDate, 4)              \
  F(SleppaStudlaToflu, idtBoolean, 1)       \
  F(FyrningarReportType, idtCombo, 1)       \
  F(Innskattur, idtDouble, 8)               \
  F(BokfaertIUpphafiArs, idtDouble, 8)      \
  F(Utskattur, idtDouble, 8)                \
  F(FrestadurSoluhagnadur, idtDouble, 8)    \
  F(FyrningarReportSubType, idtCombo, 1)    \
  F(ReportCalcMethod, idtCombo, 1)          \
  F(ReportMultRatio, idtDouble, 8)          \
  F(NumberOfMonths, idtLongInt, 4)          \
  F(FoundPrice, idtDouble, 8)               \
  F(TotalDepreciation, idtDouble, 8)        \
  F(DisableTaxCalc, idtBoolean, 1)          \
  F(Filler, idtByte, 1)

// The lines of a depreciation run. Both EignaNumer and FixedAssetNumber are 21-byte texts, but
// index 1 is built on EignaNumer, so a search by FixedAssetNumber has no index to use. RegNumber
// is the field that AddRegNumberDefinition appends where a definition lacks it; its type and size
// here must agree with the ones used there.
#define ZV_FYLINE_FIELDS(F)                                       \
  ZV_LINE_RECORD_HEADER(F)                                        \
  F(TegundFyrningar, idtZString, 11)                              \
  F(Lysing, idtZString, 51)                                       \
  F(FyrningaGrunnur, idtDouble, 8)                                \
  F(FengnarFyrn, idtDouble, 8)                                    \
  F(FramrGrunnur, idtDouble, 8)                                   \
  F(FramrFyrningar, idtDouble, 8)                                 \
  F(Verdbreyting, idtDouble, 8)                                   \
  F(FyrnProsenta, idtDouble, 8)                                   \
  F(AlmennFyrn, idtDouble, 8)                                     \
  F(AlmFyrnAMedalVerdlagi, idtDouble, 8)                          \
  F(AdrarFyrn, idtDouble, 8)                                      \
  F(FengnarFyrnSamtals, idtDouble, 8)                             \
  F(BokfaertVerd, idtDouble, 8)                                   \
  F(KaupDags, idtDate, 4)                                         \
  F(SoluOnytDags, idtDate, 4)                                     \
  F(Fullfyrnt, idtBoolean, 1)                                     \
  F(FramreiknudLina, idtBoolean, 1)                               \
  F(BokfaertVerdSidastaArs, idtDouble, 8)                         \
  F(SoluverdSeldrarEignar, idtDouble, 8)                          \
  F(BokfaertVerdVegnaSolu, idtDouble, 8)                          \
  F(SoluhagnadurSoluTap, idtDouble, 8)                            \
  F(EignaNumer, idtZString, 21)                                   \
  F(FraviksVerdbrStudull, idtDouble, 8)                           \
  F(FraviksVerdbrStGrunnverd, idtDouble, 8)                       \
  F(FraviksVerdbrStLokaverd, idtDouble, 8)                        \
  F(FraviksVerdbrStMedalverd, idtDouble, 8)                       \
  F(ManFjoldiFraviksadferdar, idtLongInt, 4)                      \
  F(KennitalaSeljanda, idtZString, 11)                            \
  F(KennitalaKaupanda, idtZString, 11)                            \
  F(Innskattur, idtDouble, 8)                                     \
  F(Utskattur, idtDouble, 8)                                      \
  F(BokfaertIUpphafiArs, idtDouble, 8)                            \
  F(FrestadurSoluhagnadur, idtDouble, 8)                          \
  F(FlokkurFrestunar, idtZString, 11)                             \
  F(KennitalaEiganda, idtZString, 11)                             \
  F(ArKeypt, idtLongInt, 4)                                       \
  F(TegundEignar, idtZString, 11)                                 \
  F(SerialCounter, idtLongInt, 4)                                 \
  F(TegundUppruna, idtCombo, 1)                                   \
  F(TegundAfdrifa, idtCombo, 1)                                   \
  F(FixedAssetRecordId, idtLongInt, 4)                            \
  F(OrgDeprPercentage, idtDouble, 8)                              \
  F(FoundPrice, idtDouble, 8)                                     \
  F(TotalDepreciation, idtDouble, 8)                              \
  F(FixedAssetNumber, idtZString, 21)                             \
  F(InnskattsKvodTegund, idtZString, 11)                          \
  F(InnskattsKvodUpphaed, idtDouble, 8)                           \
  F(InnskattsKvodArtal, idtLongInt, 4)                            \
  F(InnskattsKvodStada, idtZString, 11)                           \
  F(RegNumber, idtZString, 8) \
  F(DoNotUseEndField, idtByte, 1)

// The layouts are declared ahead of the object types because the ZV_LAYOUT_OBJECT lines below name
// them. The definitions are in the source file, next to the key lists.
extern const TzvTableLayout kGLFATransactionsLayout;  // FATRANS, table id 8211
extern const TzvTableLayout kGLFAJournalHeadLayout;   // FAJHEAD, table id 8209
// Its first index starts with HeadId, so the lines of one journal lie together in sequence order.
extern const TzvTableLayout kGLFAJournalLineLayout;   // FAJLINE, table id 8210
extern const TzvTableLayout kFAFyrnHeadsLayout;       // FYHEAD, table id 4181
// The one layout of the five whose table class also adjusts the definition after creation.
extern const TzvTableLayout kFAFyrnLinesLayout;       // FYLINE, table id 4182

// Each line builds an object type with one member per field of the list, tied to the layout of the
// same table. The list and the layout must belong together: the layout's field array is expanded
// from that very macro, so naming another list here would make members and stored fields disagree.
ZV_LAYOUT_OBJECT(FATransObject, kGLFATransactionsLayout, ZV_FATRANS_FIELDS)
ZV_LAYOUT_OBJECT(FAJournalHeadObject, kGLFAJournalHeadLayout, ZV_FAJHEAD_FIELDS)
ZV_LAYOUT_OBJECT(FAJournalLineObject, kGLFAJournalLineLayout, ZV_FAJLINE_FIELDS)
ZV_LAYOUT_OBJECT(FYHeadObject, kFAFyrnHeadsLayout, ZV_FYHEAD_FIELDS)
ZV_LAYOUT_OBJECT(FYLineObject, kFAFyrnLinesLayout, ZV_FYLINE_FIELDS)

extern const TzvTableClassInfo k_TTableGLFATransactionsClass;
// These class descriptions are what the layouts point to in their Class member. They also let
// other code name a table type without creating a table, as the check before an asset is deleted
// does with the transactions class.
extern const TzvTableClassInfo k_TTableGLFAJournalHeadClass;
extern const TzvTableClassInfo k_TTableGLFAJournalLineClass;
extern const TzvTableClassInfo k_TTableFAFyrnHeadsClass;
// Pointed to by kFAFyrnLinesLayout, and so the link from that layout to the class with the
// RegNumber step.
extern const TzvTableClassInfo k_TTableFAFyrnLinesClass;

// "FATRANS.DAT": index 1 (Origin, HeadId, SequenceNumber), 2 (AssetNumber, JournalDate).
class _TTableGLFATransactions : public TzvRecordTable<FATransObject> {
public:
  // Must follow the position of the AssetNumber, JournalDate key in kTransKeys. The asset table
  // uses this index with the asset number alone, which works because AssetNumber is the key's
  // first field; putting JournalDate first would break that search.
  static constexpr int kByAssetNumberJournalDate = 2;

  // Binds the database to the FATRANS layout and does nothing else. The constructors of the five
  // classes are explicit, so a database pointer is not silently turned into a table.
  explicit _TTableGLFATransactions(TzvDatabase* database = nullptr);
};

// "FAJHEAD.DAT": index 1 (AccountPeriod, JournalType).
class _TTableGLFAJournalHead : public TzvRecordTable<FAJournalHeadObject> {
public:
  // Passes the FAJHEAD layout on. The layout must be the one FAJournalHeadObject was declared
  // with, since the base class is given the object type as template argument and the layout at run
  // time.
  explicit _TTableGLFAJournalHead(TzvDatabase* database = nullptr);
};

// "FAJLINE.DAT": index 0 (HeadId, SequenceNumber), 1 (AssetNumber, JournalDate).
class _TTableGLFAJournalLine : public TzvRecordTable<FAJournalLineObject> {
public:
  // No constants name the indexes of this class; code that selects one has to use 0 or 1 as
  // counted in kJournalLineKeys.
  explicit _TTableGLFAJournalLine(TzvDatabase* database = nullptr);
};

// "FYHEAD.DAT": index 1 (FyrningarAr, Audkenni).
class _TTableFAFyrnHeads : public TzvRecordTable<FYHeadObject> {
public:
  // The index on year and Audkenni allows duplicates, so finding a run by those two values may
  // leave more than one candidate; RecordId is the unique key.
  explicit _TTableFAFyrnHeads(TzvDatabase* database = nullptr);
};

// "FYLINE.DAT": index 0 (HeadId, SequenceNumber), 1 (EignaNumer).
class _TTableFAFyrnLines : public TzvRecordTable<FYLineObject> {
public:
  // Constructing the table does not add RegNumber; that waits for AfterCreateTableDefFile, when
  // there is a definition to extend.
  explicit _TTableFAFyrnLines(TzvDatabase* database = nullptr);

protected:
  // Runs the base step and then AddRegNumberDefinition, ignoring its answer, since a definition
  // that already has the field needs no further work. An override in a derived class must call
  // this one to keep the field.
  void AfterCreateTableDefFile(TTableTabFiler& reader) override;
};

// Appends the text field RegNumber (8 bytes, at the end of the fields defined) to a
// depreciation-line definition that lacks it, names compared case-insensitively; answers whether
// it did.
bool AddRegNumberDefinition(TTableTabFiler& reader);

}  // namespace zv
