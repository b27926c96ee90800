// The bookings' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/em/bookings.h"
#include "tools/install/demo/em/course_invoices.h"
#include "tools/install/demo/em/courses.h"
#include "tools/install/demo/em/hotel_bookings.h"
#include "tools/install/demo/em/hotel_invoices.h"
#include "tools/install/demo/em/hotel_price_setups.h"
#include "tools/install/demo/em/hotel_quotation.h"
#include "tools/install/demo/em/hotel_room_items.h"
#include "tools/install/demo/em/hotel_stays.h"
#include "tools/install/demo/em/hotel_statistics.h"
#include "tools/install/demo/em/participants_and_sale_lines.h"
#include "tools/install/demo/em/periods_prices_and_setups.h"
#include "tools/install/demo/em/supporters_and_bookings.h"
#include "tools/install/demo/em/rooms.h"
#include "tools/install/demo/em/resource_booking_stay_setups.h"
#include "tools/install/demo/em/resource_bookings.h"
#include "tools/install/demo/em/waiting_list_and_register_invoice.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Later entries lean on earlier ones: "bookings" posts the hotel HOT1 that the hotel steps look
// up, "courses and seminars" makes the course that "seminar invoiced per payer" needs, and the
// invoiced hotel stay is found by the name of a stay checked out earlier. Several steps return
// quietly when such a record is absent, so a wrong order shows up as missing demo data and not as
// an error. The second place is null except for the hotel statistics, which pass two functions.
// The braces hold step titles of other modules, so a title changed there must change here too.
constexpr TzvDemoStep kSteps[] = {
    {"supporters and bookings", nullptr, FillSupportersAndBookingsCompany},
    {"bookings", nullptr, FillBookingsCompany, {"received e-documents"}},
    {"hotel rooms and room bookings", nullptr, FillRoomsCompany, {"supporters and appeals"}},
    {"participants and sale lines", nullptr, FillParticipantsAndSaleLinesCompany, {"items, units, barcodes, item vendors and prices"}},
    {"booking periods, prices and set-ups", nullptr, FillPeriodsPricesAndSetupsCompany},
    {"resource bookings and reservations", nullptr, FillResourceBookingsCompany},
    {"hotel room items", nullptr, FillHotelRoomItemsCompany, {"items, units, barcodes, item vendors and prices"}},
    {"courses and seminars", nullptr, FillCoursesCompany, {"terms, ledger codes and customers"}},
    {"waiting list and register invoice", nullptr, FillWaitingListAndRegisterInvoiceCompany, {"terms, ledger codes and customers"}},
    {"hotel price set-ups", nullptr, FillHotelPriceSetupsCompany, {"price calculations, price rules and mix and match"}},
    {"hotel bookings with rooms, set-ups and guests", nullptr, FillHotelBookingsCompany},
    {"countries, beds, guests' countries and visit reasons and hotel stays", FillHotelStatisticsInstallation,
     FillHotelStatisticsCompany, {"public lists, printers and consolidation"}},
    {"hotel stays paid ahead, at check-out and on account, checked in and out", nullptr, FillHotelStaysCompany,
     {"terms, ledger codes and customers"}},
    {"seminar invoiced per payer", nullptr, FillCourseInvoicesCompany},
    {"set-ups of the resource bookings' hotel stays", nullptr, FillResourceBookingStaySetupsCompany},
    {"hotel quotation with a double room and a room package", nullptr, FillHotelQuotationCompany,
     {"sales invoices, quotes, misc values and margin rules", "bills of materials"}},
    {"hotel stays invoiced as a sales order and at the point of sale", nullptr, FillHotelInvoicesCompany},
};

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives this
// one external linkage so that code elsewhere can refer to it by name. The step table itself stays
// private and is reached through this object.
extern const TzvDemoModule kEmDemo{"em", kSteps};

}  // namespace zv
