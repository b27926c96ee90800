// Writes through the tables, so that the report's sums and the receipts' archive agree with them.
#include "tools/install/demo/rc/deposits.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/rc/rc_barcodes.h"
#include "tables/rc/rc_receipts.h"
#include "tables/rc/rc_reports.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Opens a table object of its own for one record, lets fill set the fields between Insert and
// Post, and ends the object with the call. A record whose id or master link is needed afterwards
// can't be written this way, so the report head, the batch and the receipts keep their own tables.
template <class T, class Fill>
void Write(TzvDefaultDatabase& db, Fill fill) {
  T t(&db);
  t.Open();
  t.Insert();
  fill(t.Obj());
  t.Post();
}

struct DemoBarcode {
  const char* Barcode;
  const char* Description;
  const char* Material;
  const char* Deposit;
};

// Used by position further down: entry 0 is the barcode of the batch line, and entries 0 and 1 are
// on the report. Reordering the rows changes those records too.
constexpr DemoBarcode kBarcodes[] = {
    {"5690527000015", "Gosdós 33 cl", "AL", "D1"},
    {"5690527000022", "Plastflaska 50 cl", "PL", "D1"},
    {"5690527000039", "Glerflaska 33 cl", "GL", "D2"},
};

// Writes the code tables before the barcodes, because each barcode names codes from them: a
// material, a deposit, a sorting station and a volume.
void FillBarcodes(TzvDefaultDatabase& db) {
  // Only the first element spells out std::pair: the list takes its element type from it, and the
  // bare braces after it convert to that type. The other lists here rely on the same rule.
  for (const auto& [id, text] : {std::pair{"AL", "Ál"}, {"PL", "Plast"}, {"GL", "Gler"}}) {
    Write<_TTableGeReBarcodeMaterial>(db, [&](GeReBarcodeMaterialObject& o) {
      o.MaterialId->SetAsString(id);
      o.Description->SetAsString(text);
      // "H" plus the material id, such as "HAL" for "AL", is built in three places: here, in the
      // sorting record below and on each barcode. They must stay alike for the codes to meet.
      o.DefaultHLZSortingCode->SetAsString(std::string("H") + id);
    });
    Write<_TTableGeReBarcodeHLZSort>(db, [&](GeReBarcodeHLZMaterialObject& o) {
      o.HLZMaterialId->SetAsString(std::string("H") + id);
      o.Description->SetAsString(std::string("Röðun ") + text);
      o.MaterialId->SetAsString(id);
    });
  }
  for (const auto& [id, text] : {std::pair{"M1", "Umsýslugjald dósa og flaskna"}, {"M2", "Umsýslugjald glers"}})
    Write<_TTableGeReBarcodeManagement>(db, [&](GeReBarcodeManagementObject& o) {
      o.ManagementFeeId->SetAsString(id);
      o.Description->SetAsString(text);
    });
  for (const auto& [id, text, fee] : {std::tuple{"D1", "Skilagjald 18 kr.", ""}, {"D2", "Skilagjald glers", "M2"}})
    Write<_TTableGeReBarcodeDeposit>(db, [&](GeReBarcodeDepositObject& o) {
      o.DepositFeeId->SetAsString(id);
      o.Description->SetAsString(text);
      o.ManageFeeId->SetAsString(fee);
    });
  // One row for each pair, since a deposit can cover several materials: D1 stands for both
  // aluminium and plastic.
  for (const auto& [deposit, material] : {std::pair{"D1", "AL"}, {"D1", "PL"}, {"D2", "GL"}})
    Write<_TTableGeReBarcodeLinkDeposit>(db, [&](GeReBarcodeLinkDepositObject& o) {
      o.DepositId->SetAsString(deposit);
      o.MaterialId->SetAsString(material);
    });
  // Glass has no row here: its fee M2 is named on deposit D2 above, while AL and PL are tied to
  // M1.
  for (const char* material : {"AL", "PL"})
    Write<_TTableGeReBarcodeLinkManage>(db, [&](GeReBarcodeLinkManageObject& o) {
      o.MaterialId->SetAsString(material);
      o.ManagementFeeId->SetAsString("M1");
    });
  Write<_TTableGeReBarcodeColour>(db, [](GeReBarcodeColourObject& o) {
    o.ColourId->SetAsString("GR");
    o.Description->SetAsString("Grænn");
  });
  Write<_TTableGeReBarcodeVolume>(db, [](GeReBarcodeVolumeObject& o) {
    o.VolumeId->SetAsString("33");
    o.Description->SetAsString("33 cl");
    o.MilliLiters->SetAsInteger(330);
  });
  Write<_TTableGeReBarcodeIngredient>(db, [](GeReBarcodeIngredientObject& o) {
    o.IngredientId->SetAsString("GOS");
    o.Description->SetAsString("Gosdrykkur");
  });
  // Each barcode is checked as its screen checks it, which also fills its management fee.
  _TTableGeReBarcodes barcodes(&db);
  barcodes.Open();
  for (const DemoBarcode& b : kBarcodes) {
    barcodes.Insert();
    GeReBarcodesObject& o = barcodes.Obj();
    o.Barcode->SetAsString(b.Barcode);
    o.Description->SetAsString(b.Description);
    o.Owner->SetAsString(kDemoDepositParty);
    o.TypeOfMaterial->SetAsString(b.Material);
    o.DepositPriceId->SetAsString(b.Deposit);
    o.HLZSortingStationId->SetAsString(std::string("H") + b.Material);
    o.VolumeId->SetAsString("33");
    std::vector<std::string> faults;
    // The verdict is stored inverted and doesn't stop the post: a barcode that fails is still
    // written, marked NotValid, and its fault texts are dropped. The check comes after the other
    // fields, which it needs to see.
    o.NotValid->SetAsBoolean(!barcodes.ValidateInput(faults));
    barcodes.Post();
  }
}

// A GUID drawn from the step's generator: the same seed, the same report.
std::string DemoGuid(TzvDemoContext& context) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string guid;
  // Dashes go in before digits 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and 12 and a
  // text of 36 characters. Each digit takes one draw, so a draw added earlier in the step changes
  // the GUID.
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
    guid += kHex[context.Draw(16)];
  }
  return guid;
}

// Writes the party, its web user and the period first, then the report head that names party and
// period, and last the head's lines.
void FillReport(TzvDefaultDatabase& db, TzvDemoContext& context) {
  Write<_TTableGeReDMCustomers>(db, [](GeReDMCustomersObject& o) {
    o.Number->SetAsString(kDemoDepositParty);
    o.Email->SetAsString("skil@example.is");
  });
  Write<_TTableGeReDMWEBUsers>(db, [](GeReDMWEBUsersObject& o) {
    o.CustomerNumber->SetAsString(kDemoDepositParty);
    o.User->SetAsString("skil2020");
    o.Password->SetAsString("Sýnilykilorð-2020");
  });
  Write<_TTableGeReDMPeriod>(db, [](GeReDMPeriodObject& o) {
    o.Period->SetAsString(kDemoDepositPeriod);
    o.Description->SetAsString("Janúar 2024");
    o.Open->SetAsBoolean(true);
  });
  _TTableGeReDMHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().CustomerNumber->SetAsString(kDemoDepositParty);
  head.Obj().Period->SetAsString(kDemoDepositPeriod);
  head.Obj().ReportNo->SetAsInteger(1);
  head.Obj().GuidValue->SetAsString(DemoGuid(context));
  head.Post();
  _TTableGeReDMLine lines(&db);
  lines.Open();
  // The head is the master of the lines while they are inserted, so no head id is set on them by
  // hand. It must be posted before this, and it is detached again after the last line.
  lines.ActiveMaster(&head);
  // The third barcode is not in kBarcodes, so the report also has a line that the register filled
  // above doesn't know.
  for (const auto& [barcode, quantity] :
       {std::pair{kBarcodes[0].Barcode, 1200.0}, {kBarcodes[1].Barcode, 800.0}, {"5690000000000", 40.0}}) {
    lines.Insert();
    lines.Obj().Barcode->SetAsString(barcode);
    lines.Obj().Quantity->SetAsFloat(quantity);
    lines.Validate(nullptr);
    lines.Post();
  }
  lines.ActiveMaster(nullptr);
}

void FillMachine(TzvDefaultDatabase& db) {
  Write<_TTableRecMMachine>(db, [](RecMMachineObject& o) {
    o.Number->SetAsString(kDemoDepositMachine);
    o.Name->SetAsString("Skilavél 1");
    o.FilePath->SetAsString("C:\\Skilavel1");
  });
  // The ids 1, 3 and 5 are the ones whose counters the batch below fills.
  for (const auto& [id, text] : {std::pair{"1", "Plast"}, {"3", "Ál"}, {"5", "Gler"}})
    Write<_TTableRecMSortCodes>(db, [&](RecMSortObject& o) {
      o.SortId->SetAsString(id);
      o.Description->SetAsString(text);
    });
  _TTableRecMBatchHead batches(&db);
  batches.Open();
  batches.Insert();
  RecMHeadObject& b = batches.Obj();
  b.BatchNumber->SetAsString(kDemoDepositBatch);
  b.ZvMachineNumber->SetAsString(kDemoDepositMachine);
  b.ZvMachineName->SetAsString("Skilavél 1");
  // The counters must add up by hand: 12 + 30 + 4 = 46 readable pieces, and the one not readable
  // makes the total 47. The receipts below use the same 46.
  b.RcDepositCode1->SetAsInteger(12);
  b.RcDepositCode3->SetAsInteger(30);
  b.RcDepositCode5->SetAsInteger(4);
  b.RcNotReadable->SetAsInteger(1);
  b.RcTotal->SetAsInteger(47);
  batches.Post();
  _TTableRecMBatchLine lines(&db);
  lines.Open();
  lines.Insert();
  // b still refers to the record of the open batch table, so its id can be read after the post.
  lines.Obj().HeadId->SetAsInteger(b.RecordId->AsInteger());
  lines.Obj().BatchNumber->SetAsString(kDemoDepositBatch);
  lines.Obj().ItemBarCode->SetAsString(kBarcodes[0].Barcode);
  // Agrees with the counter of code 3, "Ál": entry 0 of kBarcodes is the aluminium one. The other
  // counters get no line.
  lines.Obj().Quantity->SetAsFloat(30);
  lines.Post();
}

void FillReceipts(TzvDefaultDatabase& db) {
  Write<_TTableGEReceiveUserGroups>(db, [](GEReceiveUserGroupsObject& o) {
    o.UserGroup->SetAsString("MOTT");
    o.Description->SetAsString("Móttaka");
    o.AllowMoneyPaymentMode->SetAsBoolean(true);
  });
  Write<_TTableGEReceiveUsers>(db, [](GEReceiveUsersObject& o) {
    o.UserId->SetAsString("jon");
    o.UserGroup->SetAsString("MOTT");
    o.AllowMoneyPaymentMode->SetAsBoolean(true);
    o.MaximumMoneyAmount->SetAsFloat(50000);
    o.PrintReceive->SetAsBoolean(true);
  });
  _TTableGeReceiveHead receipts(&db);
  receipts.Open();
  // One lines table serves both receipts; what ties a line to its receipt is the HeadId set on it,
  // taken from the head after its post.
  _TTableGeReceiveLine lines(&db);
  lines.Open();
  for (int n = 1; n <= 2; ++n) {
    receipts.Insert();
    GEReceiveHeadObject& h = receipts.Obj();
    h.ReceiveNumber->SetAsInteger(n);
    h.Name->SetAsString(n == 1 ? "Anna Jónsdóttir" : "Baldur Pétursson");
    h.BatchNumber->SetAsString(n == 1 ? kDemoDepositBatch : "");
    h.TotalQuantity->SetAsFloat(46);
    // The totals are written, not summed from the lines, so they must be kept equal: 30 + 12 + 4 =
    // 46 pieces, and 540 + 216 + 72 = 828 = 46 * 18.
    h.TotalReturnAmount->SetAsFloat(46 * 18);
    h.TotalAmount->SetAsFloat(46 * 18);
    receipts.Post();
    for (const auto& [item, quantity] : {std::pair{"DOS", 30.0}, {"PLAST", 12.0}, {"GLER", 4.0}}) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(h.RecordId->AsInteger());
      lines.Obj().ItemCode->SetAsString(item);
      lines.Obj().Quantity->SetAsFloat(quantity);
      lines.Obj().ReturnUnitPrice->SetAsFloat(18);
      lines.Obj().ReturnAmount->SetAsFloat(quantity * 18);
      lines.Post();
    }
  }
  // The second receipt was given by mistake: deleted, it lives on in the archive.
  receipts.Delete();
}

}  // namespace

// Each group runs in a transaction of its own. The barcodes come first because the report and the
// batch use them, and the machine's batch comes before the receipts because the first receipt
// names it.
void FillDepositsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  RunInTransaction(&db, [&] { FillBarcodes(db); });
  RunInTransaction(&db, [&] { FillReport(db, context); });
  RunInTransaction(&db, [&] { FillMachine(db); });
  RunInTransaction(&db, [&] { FillReceipts(db); });
}

}  // namespace zv
