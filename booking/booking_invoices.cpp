// The second step of billing events, courses and conferences: the invoice service gathers the
// bookings' unbilled sale lines by customer and sales person and writes each group as an unposted
// sales head with its lines, marking every sale line with the head that bills it.
#include <algorithm>
#include <vector>

#include "booking/billing_tables.h"
#include "booking/invoice_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_format.h"
#include "foundation/format.h"
#include "foundation/integer_list.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/company_services.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using namespace rbrow;

namespace {

// Only the value 1 turns the period text on; other values leave it off.
constexpr int32_t kSettingBookingPeriodOnInvoice = 25753;  // "EM-SHOWBOOKINGDATEPERIODONINVOICE"

std::string BookingInvoicesTrimmed(const std::string& text) { return _BOff_(text, ' '); }
// The format ddddd is the short date without the time, so two times on one day give the same text.
// The period text on the invoice line relies on this.
std::string BookingInvoicesDateText(double v) { return FormatDateTime("ddddd", v); }
std::string TrimmedLeft(const std::string& text) {
  // Only leading blanks go; text of nothing but blanks becomes empty.
  const size_t at = text.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace

// Opens nothing: each table is created by the accessor that first asks for it.
TEMInvoiceServiceTableImpl::TBillingTables::TBillingTables(TzvDefaultDatabase& db) : fDb(db) {}
TEMInvoiceServiceTableImpl::TBillingTables::~TBillingTables() = default;

// Creation and opening are tested separately, so a table that was closed in between is opened
// again on the same object.
_TTableSoHead& TEMInvoiceServiceTableImpl::TBillingTables::SoHead() {
  if (!fSoHead) fSoHead = std::make_unique<_TTableSoHead>(&fDb);
  if (!fSoHead->Active()) fSoHead->Open();
  return *fSoHead;
}

_TTableSoLine& TEMInvoiceServiceTableImpl::TBillingTables::SoLine() {
  if (!fSoLine) {
    fSoLine = std::make_unique<_TTableSoLine>(&fDb);
    // Set once, before the first opening. The prices on a sales line come from the sale line it
    // bills and are written explicitly by CreateBookingInvoices.
    fSoLine->fFindNewPrices = false;
  }
  if (!fSoLine->Active()) {
    fSoLine->Open();
    // The line table is tied to the head table after each opening, and asking for SoHead() here
    // makes sure that the head table is open by then.
    fSoLine->ActiveMaster(&SoHead());
    // The invoice text is written to MemoText later. The field is looked up softly here, so its
    // absence does not stop the opening.
    if (TzvField* memo = static_cast<TzvField*>(fSoLine->FindField("MemoText"))) memo->SetActive(true);
  }
  return *fSoLine;
}

// ---- gathering

std::unique_ptr<TCustomerAbstractList> TEMInvoiceServiceTableImpl::GetBookingInvoiceLines(
    const TIntegerList& bookingRecIDList) {
  // Reads the unbilled sale lines of the bookings and writes nothing. Groups are formed across
  // bookings: lines of two bookings with the same customer and sales person share one group and so
  // end on one sales head. It takes no locks itself; CreateBookingInvoices locks the bookings
  // before calling it.
  _TTableEMBookingSaleLines& lines = Billing().SaleLines();
  auto groups = std::make_unique<TCustomerAbstractList>();
  TzvTableState state(lines);
  // The index is set once for the whole run, while each booking sets its own range through the
  // inner state below.
  state.Index(kEMSaleLinesByBooking);
  for (int b = 0; b < bookingRecIDList.Count(); ++b) {
    const int32_t bookingId = bookingRecIDList.GetItem(b);
    EMBookingExists(fDb, bookingId, true);
    // The lookup leaves the shared table on the booking it found. The fields are copied at once
    // because later lookups may move that table.
    TzvTable& booking = fDb.SharedTable(IDTABLEEMBOOKING);
    const std::string bookingNumber = S(booking, "BookingNumber");
    const int32_t bookingType = I(booking, "BookingType");
    const std::string course = S(booking, "Courses");
    std::string courseReference;
    // Only a seminar with a course has a course reference; for other bookings it stays empty. The
    // lookup comes last in the condition because the next statement reads the record it found.
    if (bookingType == kEMKindSeminar && !BookingInvoicesTrimmed(course).empty() && EMCourseExists(fDb, course, false))
      courseReference = S(fDb.SharedTable(IDTABLEEMCOURSES), "Reference");

    TzvTableState ranged(lines);
    ranged.Range({Variant(bookingId)}, {Variant(bookingId)});
    for (lines.First(); !lines.Eof(); lines.Next()) {
      // Lines billed already are passed over, which is what keeps a second run from billing them
      // again.
      if (InvoiceExists(lines)) continue;
      const int32_t origin = I(lines, "Origin");
      const int32_t originLine = I(lines, "OriginLineID");
      const std::string customer = S(lines, "Customer");
      // These defaults hold for a line that comes from neither a course nor a resource booking: no
      // period on the invoice and record id 0.
      bool periodOnInvoice = false;
      int32_t recordId = 0;
      std::string participantName, participantNumber;
      if (origin == kEMSaleLineFromCourse) {
        periodOnInvoice = true;
        recordId = I(lines, "ParticipantRecordID");
        if (originLine != 0) {
          // A missing participant ends the whole gathering with an error instead of leaving out
          // the line. The customer's number and name are added to the message when known, so that
          // the user can find the line.
          if (!EMParticipantExists(fDb, originLine, false)) {
            std::string message = zvFormatString("Finn ekki þátttakanda með auðkennið %s", {N(originLine)}, 3031249);
            if (!BookingInvoicesTrimmed(customer).empty()) {
              message += "\n" + BookingInvoicesTrimmed(customer);
              const std::string name = CustomerName(fDb, customer);
              if (!name.empty()) message += " - " + name;
            }
            throw Exception(message);
          }
          TzvTable& people = fDb.SharedTable(IDTABLEEMPARTICIPANTS);
          participantName = S(people, "ParticipantName");
          participantNumber = S(people, "Participants");
        }
      } else if (origin == kEMSaleLineFromResourceBooking) {
        const std::string groupId = S(lines, "ResourceGroupId");
        // The order of the conditions matters: the group lookup has to succeed before its flag is
        // read from the shared group table.
        periodOnInvoice = !BookingInvoicesTrimmed(groupId).empty() && EMResourceGroupExists(fDb, groupId, 0, false) &&
                          B(fDb.SharedTable(IDTABLEEMRESOURCEGROUP), "DatePeriodOnInvoice");
        recordId = originLine;
      }

      const std::string salesPerson = S(lines, "SalesPerson");
      // The key is customer and sales person together, so one customer served by two sales persons
      // gets two groups.
      TInvoiceLineAbstractList* group = groups->GetCustomerByNumber(customer, salesPerson);
      if (group == nullptr) {
        auto made = std::make_unique<TInvoiceLineAbstractList>();
        made->SetNumber(customer);
        made->CustomerNumber = customer;
        made->SalesPerson = salesPerson;
        // Reference and exchange come from the first line that opens the group. If bookings A and
        // B fall into one group and A is read first, the head refers to A, and each line still
        // carries its own booking number.
        made->SetReference(bookingNumber);
        made->Exchange = D(lines, "Exchange");
        group = made.get();
        groups->Add(std::move(made));
      }
      auto item = std::make_unique<TInvoiceLineListItem>();
      item->SetNumber(N(originLine));
      item->SetRecordId(recordId);
      item->SetQuantity(D(lines, "Quantity"));
      item->SetDateTimeFrom(D(lines, "DateFrom"));
      item->SetDateTimeTo(D(lines, "DateTo"));
      item->SetReference(courseReference);
      item->ItemCode = S(lines, "ItemCode");
      item->ItemPriceWithoutTax = D(lines, "ItemPrice");
      item->ItemPriceWithTax = D(lines, "ItemPriceWithTax");
      item->ItemPriceForeignWithoutTax = D(lines, "ItemPriceForeign");
      item->ItemPriceForeignWithTax = D(lines, "ItemPriceForeignWithTax");
      item->CostPriceWithoutTax = item->CostPriceWithTax = D(lines, "CostPriceWithoutTax");
      item->CurrencyCode = S(lines, "CurrencyCode");
      item->Exchange = D(lines, "Exchange");
      item->ItemDiscountPercent = BilledDiscountPercent(fDb, lines);
      item->DatePeriodOnInvoice = periodOnInvoice;
      // The sale line's own record id travels with the item. The selection is tested against it,
      // and it is the key for marking the line as billed.
      item->BookingSaleLineID = I(lines, "RecordId");
      item->BookingNumber = bookingNumber;
      item->BookingType = bookingType;
      item->ParticipantNumber = participantNumber;
      item->ParticipantName = participantName;
      item->Origin = origin;
      group->Add(std::move(item));
    }
  }
  return groups;
}

// ---- writing

std::unique_ptr<TIntegerList> TEMInvoiceServiceTableImpl::CreateBookingInvoices(
    int32_t bookingRecID, const TIntegerList* selectedBookingSaleLineRecIDList) {
  // A single booking goes through the list version, so locking, grouping and marking are the same
  // for both.
  TIntegerList one;
  one.Add(bookingRecID);
  return CreateBookingInvoices(one, selectedBookingSaleLineRecIDList);
}

std::unique_ptr<TIntegerList> TEMInvoiceServiceTableImpl::CreateBookingInvoices(
    const TIntegerList& bookingRecIDList, const TIntegerList* selectedBookingSaleLineRecIDList) {
  // Answers the ids of the heads that kept at least one line; the list may be empty but is not
  // null. Without a selection every unbilled line of the bookings is taken. Locks, heads, lines
  // and marks share one transaction, so an error in any group takes back the groups before it.
  auto result = std::make_unique<TIntegerList>();
  RunInTransaction(&fDb, [&] {
    _TTableSoHead& head = Billing().SoHead();
    _TTableSoLine& soLines = Billing().SoLine();
    _TTableEMBookingSaleLines& saleLines = Billing().SaleLines();
    const std::string defaultSalesPerson = fDb.GetGeCtrlString(setting::kEmDefaultCourseSalesPersonNumber);
    const bool showPeriod = fDb.GetGeCtrlNumber(kSettingBookingPeriodOnInvoice) == 1;
    // The bookings are locked before their lines are read, in one order, so that two desks billing
    // one booking at once bill its lines once: the second reads them billed.
    std::vector<int32_t> locking(bookingRecIDList.Count());
    // Only this copy is sorted. The gathering gets the caller's order, which decides whose number
    // a shared group has as its reference.
    for (int b = 0; b < bookingRecIDList.Count(); ++b) locking[static_cast<size_t>(b)] = bookingRecIDList.GetItem(b);
    std::sort(locking.begin(), locking.end());
    for (int32_t bookingId : locking)
      if (EMBookingExists(fDb, bookingId, false)) LockedForInvoice(fDb.SharedTable(IDTABLEEMBOOKING));
    std::unique_ptr<TCustomerAbstractList> groups = GetBookingInvoiceLines(bookingRecIDList);

    // Marks (or, with 0, unmarks) one sale line by its record id.
    auto mark = [&](int32_t saleLineId, int32_t headId) {
      TzvTableState state(saleLines);
      state.Index(kEMSaleLinesById);
      // A sale line that can no longer be found is left out without an error.
      if (!saleLines.Findkey({Variant(saleLineId)})) return;
      saleLines.Edit();
      TzvTableState undo;
      // Cancels the edit if a field or the post raises, so that the shared table is not left in
      // edit state for its next user. KeepChanges ends that duty after a successful post.
      undo.OnExit([&] { if (saleLines.State() == dsEdit) saleLines.Cancel(); });
      SetI(saleLines, "SoHeadRecId", headId);
      // Head id and status change together: an id goes with the unposted status and 0 with the not
      // invoiced status.
      SetI(saleLines, "InvoiceStatus", headId == 0 ? kEMSaleLineNotInvoiced : kEMSaleLineUnpostedInvoice);
      saleLines.Post();
      undo.KeepChanges();
    };

    for (int g = 0; g < groups->Count(); ++g) {
      auto* group = dynamic_cast<TInvoiceLineAbstractList*>(groups->GetItems(g));
      if (group == nullptr) continue;
      std::string salesPerson = group->SalesPerson;
      // The group's own sales person comes first, then the default from the settings, then that of
      // the current user.
      if (salesPerson.empty()) salesPerson = defaultSalesPerson;
      if (salesPerson.empty()) salesPerson = UserSalesPersonNumber(fDb);

      // The head is posted before it is known whether any line will follow, because the lines need
      // its record id. A head left without lines is deleted at the end of the loop.
      head.Insert();
      SOHeadObject& h = head.Obj();
      h.SalesType->SetAsInteger(_cbSOSalesOrder);
      h.Origin->SetAsInteger(_cbOriginBookingSystem);
      h.Customer->SetAsString(group->CustomerNumber);
      h.CName->SetAsString(CustomerName(fDb, group->CustomerNumber));
      h.HStatus->SetAsInteger(_cbSOInProcess);
      h.SalesPerson->SetAsString(salesPerson);
      h.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
      // A zero exchange is not written, so the head keeps the one it already has.
      if (NotZero(group->Exchange)) h.Exchange->SetAsFloat(group->Exchange);
      h.Reference->SetAsString(group->Reference());
      head.Post();
      const int32_t headId = h.RecordId->AsInteger();
      // The currency is not set here but read back from the posted head; the choice of price on
      // each line depends on it.
      const std::string headCurrency = h.CurrencyCode->AsString();
      const std::string customerNumber = BookingInvoicesTrimmed(group->CustomerNumber);

      // The two are counted apart because a stay fee is marked but gets no sales line: a group of
      // two stay fees ends with written 0 and two ids in marked.
      int written = 0;
      std::vector<int32_t> marked;
      for (int i = 0; i < group->Count(); ++i) {
        auto* item = dynamic_cast<TInvoiceLineListItem*>(group->GetItems(i));
        if (item == nullptr) continue;
        // An unselected line is neither written nor marked, so it stays unbilled for a later run.
        if (selectedBookingSaleLineRecIDList != nullptr &&
            selectedBookingSaleLineRecIDList->IndexOf(item->BookingSaleLineID) < 0)
          continue;
        // A stay fee item gets no line on the invoice, yet its sale line is marked with the head
        // like the others. The item lookup has to come first, as it places the shared item table
        // that the class is read from.
        const bool stayFee = ItemCodeExists(fDb, item->ItemCode, false) &&
                             I(fDb.SharedTable(IDTABLEINITEMS), "ItemClass") == _cbHotelStayFeeItem;
        if (!stayFee) {
          soLines.Insert();
          TzvTableState giveBack;
          // Cancels a half-filled insert when a field or the post raises.
          giveBack.OnExit([&] { if (soLines.State() == dsInsert) soLines.Cancel(); });
          SOLineObject& l = soLines.Obj();
          l.HeadId->SetAsInteger(headId);
          l.ItemCode->SetAsString(item->ItemCode);
          // The foreign price is used only when both sides are foreign: the line's currency and
          // that of the head. A line in a foreign currency on a head in the local currency is
          // billed at its local price.
          if (IsForeignCurrency(fDb, item->CurrencyCode) && !IsLocalCurrency(fDb, headCurrency))
            l.UnitPriceForeignWithTax->SetAsFloat(item->ItemPriceForeignWithTax);
          else
            l.UnitPriceWithTax->SetAsFloat(item->ItemPriceWithTax);
          l.Quantity->SetAsFloat(item->Quantity());
          l.DiscountPercent->SetAsFloat(item->ItemDiscountPercent);
          l.Reference->SetAsString(item->Reference());
          l.CostPrice->SetAsFloat(item->CostPriceWithoutTax);
          std::string text;
          const bool named = !item->ParticipantNumber.empty() || !item->ParticipantName.empty();
          // The participant is named only when he is not the customer being billed. Both numbers
          // are trimmed before the comparison, so padding does not make them differ.
          if (named && StringMin(BookingInvoicesTrimmed(item->ParticipantNumber), customerNumber) != 0) {
            text = item->ParticipantName;
            if (!item->ParticipantNumber.empty()) {
              if (!text.empty()) text += " - ";
              // The number is put in brackets without its leading blanks, so a number stored as 42
              // with blanks before it reads [42].
              text += Format(" [%s]", TrimmedLeft(item->ParticipantNumber));
            }
          }
          const double from = item->DateTimeFrom(), to = item->DateTimeTo();
          // The period needs all of these: both dates, the setting, and the line's own permission
          // from the gathering step.
          if (NotZero(from) && NotZero(to) && showPeriod && item->DatePeriodOnInvoice) {
            if (!text.empty()) text += ", ";
            text += BookingInvoicesDateText(from);
            // A line that starts and ends on one day shows a single date: 45000.375 to 45000.75
            // gives the same text twice, so the second is left out.
            if (BookingInvoicesDateText(to) != BookingInvoicesDateText(from)) text += " - " + BookingInvoicesDateText(to);
          }
          soLines.FieldByNameZv("MemoText")->SetAsString(text);
          soLines.Post();
          giveBack.KeepChanges();
          ++written;
        }
        // Marked only after the sales line is posted. The id is remembered so that the mark can be
        // taken back if the head is dropped.
        mark(item->BookingSaleLineID, headId);
        marked.push_back(item->BookingSaleLineID);
      }

      if (written > 0) {
        result->Add(headId);
        continue;
      }
      // The head table may have moved while the lines were written, so the head is found again by
      // its id; deleting at the current position could remove another head.
      if (head.Eof() || head.FieldByNameZv("RecordId")->AsInteger() != headId) {
        head.SetIndexNumber(_TTableSoHead::kByRecordId);
        if (!head.Findkey({Variant(headId)})) continue;
      }
      head.Delete();
      // Head ids are given again (highest + 1): lines left marked with this one would pass for
      // billed on whatever head takes its id next.
      for (int32_t id : marked) mark(id, 0);
    }
  });
  return result;
}

}  // namespace zv
