// The five lists of a municipal property-fee assessment as the property register delivers them
// (fee types, fees per property and payer, properties, payer changes, due dates), parsed into
// item lists, checked against their own total rows, and kept beside the assessment as files or
// blobs. How the lists are fetched from the register is not part of this unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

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

struct TgbrItem {
  std::string gbr_bcode, gbr_fnr, gbr_enr, gbr_kt;
  double gbr_skt = 0;
  int32_t gbr_inout = 0;
  double gbr_eignahlf = 0;
  uint32_t gbr_kdagur = 0, gbr_fdagur = 0;
};

struct TdItem {
  std::string d_bcode, d_fnr, d_enr, d_kt;
  double d_totgjold = 0;
  std::string d_gregla;
  int32_t d_fjgjd = 0, d_nrgj = 0;
  uint32_t d_gd = 0, d_ed = 0;
  double d_gr = 0;
};

// Holds the parsed lists of one assessment and stores the raw lists beside it. The storage is
// chosen by company setting 16410: 0 none, 1 files in the folder of setting 20670, 2 blobs in the
// company's memo tables.
class TFastegjController {
public:
  explicit TFastegjController(TzvDefaultDatabase& db);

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

  std::vector<TgjoldtegItem> gjoldtegList;
  std::vector<TgItem> gList, gList_Summur;
  std::vector<TfItem> fList;
  std::vector<TgbrItem> gbrList;
  std::vector<TdItem> dList, dList_Summur;

private:
  void Defrag_Gbr();
  void IntegrityCheckRawData();

  TzvDefaultDatabase& fDb;
};

// The text of one list file in Windows-1252 (lines ended by CR LF), and back: Windows-1252, or
// UTF-8/UTF-16 after a byte-order mark. A line that does not convert raises zv::Exception naming
// the list and the line.
std::string PropertyFeeListToFileText(const TCsvLines& lines, const std::string& listName);
TCsvLines PropertyFeeListFromFileText(const std::string& bytes, const std::string& listName);

}  // namespace zv
