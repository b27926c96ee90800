// The five lists of a municipal property-fee assessment as the property register delivers them
// (fee types, fees per property and payer, properties, payer changes, due dates), parsed into
// item lists, checked against their own total rows, and kept beside the assessment as files or
// blobs. How the lists are fetched from the register is not part of this unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/gl/gl_property_fee_journals.h"

namespace zv {

class TzvDefaultDatabase;
class _TTableGLFastAL;
class _TTableGLFastGD;

using TCsvLines = std::vector<std::string>;

struct TgjoldtegItem {
  std::string gjoldteg_gtcode, gjoldteg_txt, gjoldteg_bcode;
};

struct TgItem {
  std::string g_bcode, g_fnr, g_enr, g_kt, g_tgcode;
  double g_ihg = 0, g_afs = 0;
  std::string g_teg, G_tas;
};

struct TfItem {
  std::string f_bcode, f_fnr, f_heiti, f_gh, f_hnr, f_heinum, f_alteg, f_epilog, f_skfl;
};

// Why the review of a payer change refuses, warns about, or only shows a line.
enum TErrorReason : uint8_t { _ErrorReasonNone, _DeleteWillFail, _InsertWillFail, _ChangesBalanceNotZero };
enum TWarningReason : uint8_t {
  _WarningReasonNone,
  _AssetHasNoFastGDRecs,
  _AssetDebitedThisFastGDRecIsMissing,
  _AssetDebitedSomeFastGDRecsAreMissing
};
enum TSkipReason : uint8_t { _SkipReasonNone, _DisplayOnlyLineDetected, _InOutLineDetected, _SkipLineWithWarning };

// One payer-change line, with the marks the review of payer changes leaves on it.
struct TgbrItem {
  std::string gbr_bcode, gbr_fnr, gbr_enr, gbr_kt;
  double gbr_skt = 0;
  int32_t gbr_inout = 0;
  double gbr_eignahlf = 0;
  uint32_t gbr_kdagur = 0, gbr_fdagur = 0;
  bool LineIsAnnotated = false, LineHasError = false;
  TErrorReason ErrorReason = _ErrorReasonNone;
  bool LineHasWarning = false;
  TWarningReason WarningReason = _WarningReasonNone;
  bool LineHasPairLine = false, SkipThisSpecialLine = false;
  TSkipReason SkipReason = _SkipReasonNone;
  double HeildarSkattHlutfallBreytingar = 0;
};

struct TdItem {
  std::string d_bcode, d_fnr, d_enr, d_kt;
  double d_totgjold = 0;
  std::string d_gregla;
  int32_t d_fjgjd = 0, d_nrgj = 0;
  uint32_t d_gd = 0, d_ed = 0;
  double d_gr = 0;
};

// A payer to be created as a customer.
struct TCustItem {
  std::string Number, Name, Addr1, Zip, ZipName;
};

enum TChangeAction : uint8_t { _Insert, _Delete, _Modify };

// One allocation of a fee to a due date, or a change to a stored one (ChangeRecId: the stored
// record's id, -1 while not known).
struct TAllocItem {
  std::string Number, AssetId, OwnerNumber, CustomerNumber;
  double SumAmount = 0;
  std::string RuleId;
  int32_t DueDateCount = 0, DueDateNumber = 0;
  uint32_t DueDate = 0, DeadLineDate = 0;
  double Amount = 0;
  std::string Text, FullText;
  int32_t FullLength = 0;
  std::string CustName;
  TChangeAction ChangeAction = _Insert;
  std::string ChangeComment;
  int32_t ChangeRecId = -1;
  double NewRecSkattHlutfall = 0, HeildarSkattHlutfallBreytingar = 0;
};

struct TDueDateSumItem {
  uint32_t DueDate = 0;
  double AmountSum = 0;
};

// Holds the parsed lists of one assessment and stores the raw lists beside it. The storage is
// chosen by company setting 16410: 0 none, 1 files in the folder of setting 20670, 2 blobs in the
// company's memo tables.
class TFastegjController {
public:
  explicit TFastegjController(TzvDefaultDatabase& db);
  ~TFastegjController();

  // Parses the five lists in the order fee types, g, f, gbr, d: checks each header line, splits
  // the g and d lists' total rows off, groups the payer changes of a later assessment per property
  // and runs the integrity check (warnings only). Raises zv::Exception for a wrong header, an
  // empty list, or a number column that is not a number (naming list, line and column); the lists
  // parsed so far stay.
  void ProcessAll5CsvStringLists(const TCsvLines& SL_gjoldteg, const TCsvLines& SL_gbr, const TCsvLines& SL_g,
                                 const TCsvLines& SL_f, const TCsvLines& SL_d);

  // Store, restore and ask for the five raw lists of an assessment (ALRecId: its record id in the
  // assessment table). Files are written in Windows-1252 under a temporary name and renamed when
  // complete; read back in Windows-1252, or UTF-8/UTF-16 after a byte-order mark. An assessment
  // number that is not seven digits, an invalid setting, or text that does not convert raises
  // zv::Exception before anything is written.
  void SaveAll5CsvStringLists(const std::string& ALNumber, int32_t ALRecId, const TCsvLines& SL_gjoldteg,
                              const TCsvLines& SL_gbr, const TCsvLines& SL_g, const TCsvLines& SL_f,
                              const TCsvLines& SL_d);
  void LoadAll5CsvStringLists(const std::string& ALNumber, int32_t ALRecId, TCsvLines& SL_gjoldteg,
                              TCsvLines& SL_gbr, TCsvLines& SL_g, TCsvLines& SL_f, TCsvLines& SL_d);
  bool All5SavedStringListsExist(const std::string& ALNumber, int32_t ALRecId);

  // The assessment number of the first record of the g, f, gbr or d list, in that order; '' when
  // none has records.
  std::string CurrentlyLoadedAlagningNr() const;
  // Sequence "001": the year's initial assessment.
  bool CurrentlyLoadedAlagningIsUpphafsAlagning() const;
  // No payer comes in or leaves: every payer change has in/out 0. Without payer changes, true
  // only when no due dates were delivered either.
  bool CurrentlyLoadedAlagningIsManadarAlagning() const;
  // The year's initial assessment of a seven-character number (year + "001"); '' otherwise.
  static std::string NumerVidkomandiUpphafsAlagningar(const std::string& AlagnNr);
  // The property's name from the property list ("... ekki til?!" when it is not listed).
  std::string FindAssetName(const std::string& AssetId) const;
  // The text of a fee type delivered for the loaded assessment; '' when there is none.
  std::string FindTaxDescription(const std::string& TaxCode) const;
  double FindTaxAmount(const std::string& AssetId, const std::string& SSNo) const;
  double FindDiscount(const std::string& AssetId, const std::string& SSNo) const;

  // Why a booking line cannot be booked: the department's then the account's message; '' when
  // both exist.
  std::string ErrorCheckDim1AndAccount(const std::string& Dim1, const std::string& GLAccount);
  // The revenue lines: one per fee type's total row (sorted by code), the discount and the interim
  // offset, summing to zero; a line without setup carries its reason in ErrorMsg.
  void MakeBookingSumsListFromRawData();
  // Books BookingSumList as one new journal; the writer's errors pass to the caller.
  void SaveBookingSumsListToGL(uint32_t aDate, const std::string& aVoucher);
  // The payers of the due dates and of incoming payer changes (not skipped) that are no customer
  // yet, sorted by number, named from the national register where it knows them.
  void MakeNewCustListFromRawData();
  // Creates CustList's customers, all or none; a failure is shown and nothing stays.
  void SaveCustListToARCust();
  // Write the owner and the fee history under the year's initial assessment, all or none; a
  // failure is shown with the reporting warning and answers false.
  bool SaveGbrToGLFastEGTable();
  bool SaveGToGLFastSkTable();

  // Whether that due date of the assessment the lookup table stands on is debited; the first due
  // date not yet debited (0 when all are).
  bool DueDateIsDebited(uint32_t DueDate);
  uint32_t NextDueDateToBeDebited();
  // Every stored allocation of the property has a debited due date (true when there is none).
  bool AssetIsFullyDebited(const std::string& AlNumber, const std::string& AssetId);
  // Puts the lookup table on an assessment; false when there is none.
  bool FindAssessment(const std::string& number);
  // The allocations of the due-date list (initial or monthly assessment) with the due-date sums.
  // A monthly assessment's instalments that collide with stored ones take the stored amounts over
  // in whole units. More than 12 due dates or sums that do not add up are shown, and such a list
  // is kept for display but refused by the save.
  void MakeAllocListFromRawData();
  // Writes AllocList, all or none; a failure (or a refused list) is shown.
  void SaveAllocListToGLFastGD();

  // The review of a change assessment's payer changes (marks on every line) and the re-allocation
  // it leads to; see the payer-change unit.
  void AnnotateRawGbr(const std::string& UpphafsAlagning_Number);
  bool RawGbrIsAnnotated() const;
  bool RawGbrIsErrorFree() const;
  bool RawGbrIsWarningFree() const;
  bool MakeAllocChangesListFromRawData();
  // Applies AllocList, all or none. Lines the review marked with an error are refused here.
  void SaveAllocChangesListToGLFastGD();

  std::vector<TgjoldtegItem> gjoldtegList;
  std::vector<TgItem> gList, gList_Summur;
  std::vector<TfItem> fList;
  std::vector<TgbrItem> gbrList;
  std::vector<TdItem> dList, dList_Summur;
  std::vector<TBookingSumItem> BookingSumList;
  std::vector<TCustItem> CustList;
  std::vector<TAllocItem> AllocList;
  std::vector<TDueDateSumItem> DueDatesSumList;

  uint32_t fBookingSumsDate = 0;
  std::string fBookingSumsVoucher;
  bool fBookingSumsSavePerformed = false, fCustSavePerformed = false, fAllocationSavePerformed = false,
       fAllocationChangesSavePerformed = false;

private:
  void Defrag_Gbr();
  void IntegrityCheckRawData();
  _TTableGLFastGD& FastGD();
  _TTableGLFastAL& FastALLookup();
  std::string BadReportingDataWarningMessage() const;
  std::string AllocationText(TAllocItem& item, int& cut) const;
  // An allocation item of a due-date line, stored under N, with its text (cut counts the names
  // shortened).
  TAllocItem AllocItemOfDueDateLine(const TdItem& d, const std::string& N, int& cut) const;
  // Inserts the item as a stored allocation.
  static void InsertAllocation(_TTableGLFastGD& table, const TAllocItem& item);
  // Payer changes.
  bool AnnarGreidandiHefurTekidVidRununni(const std::string& N, const TgbrItem& line);
  void YfirfaraBreytingarFyrirEign(const std::string& N, size_t First, size_t Last);
  bool PayerHasAllocations(const std::string& N, const TgbrItem& line);
  // The steps of the re-allocation, in their order: the changed fees of the due-date lines
  // (found stored: modified; not yet stored: deferred), the deletions of the leaving payers'
  // instalments not yet debited (their due dates added to dueDates), the incoming payers' new
  // instalments taking over the deleted ones of each due date, the new instalments cut to their
  // payers' shares and rounded (a rounding difference shown), and the changes of instalments not
  // yet stored (false when one is left that nothing resolves). prepaid is set where a prepaid
  // instalment was met.
  void AddChangedFeesToAllocChanges(const std::string& N, bool& prepaid);
  void AddLeavingPayersToAllocChanges(const std::string& N, std::vector<uint32_t>& dueDates, bool& prepaid);
  void AddIncomingPayersToAllocChanges(const std::string& N, const std::vector<uint32_t>& dueDates);
  void ShareAndRoundAllocChangeInserts();
  bool ResolveAllocChangesOfMissingInstalments(const std::string& N);

  TzvDefaultDatabase& fDb;
  std::unique_ptr<_TTableGLFastGD> fGLFastGDTable;
  std::unique_ptr<_TTableGLFastAL> fGLFastALTableLookup;
  // Why the allocation list may not be saved ('' when it may).
  std::string fAllocRefusal;
};

// The text of one list file in Windows-1252 (lines ended by CR LF), and back: Windows-1252, or
// UTF-8/UTF-16 after a byte-order mark. A line that does not convert raises zv::Exception naming
// the list and the line.
std::string PropertyFeeListToFileText(const TCsvLines& lines, const std::string& listName);
TCsvLines PropertyFeeListFromFileText(const std::string& bytes, const std::string& listName);

}  // namespace zv
