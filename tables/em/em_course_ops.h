// The database's operations on courses run as seminar bookings: the booking and its schedule made
// from a course and a span, the course's resources checked and booked, the participants' sale
// lines, enrolling and removing students, the full-course test, the course sample and a
// participant's course amount. Each works on the database it is given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TMessageListStringList;
struct TSampleCollection;

// A seminar booking of the course over the span (packed dates): a new one (recordId 0) or the one
// of that record id rebuilt, with one schedule row per teaching day; the booking's dates are the
// first and last teaching day (the span when none teaches). A rebuilt booking loses its old rows.
// Answers the booking's record id, 0 for an unknown course. Resources are booked after the commit
// when asked.
int32_t CreateEMBookingForCourse(TzvDefaultDatabase& db, const std::string& course, int32_t recordId,
                                 uint32_t dateFrom, uint32_t dateTo, bool bookResources);
// Books each of the course's resource links for every schedule row of the booking through the
// resource booking service. Answers false (the result carries nothing).
bool BookResourcesForCourseBookings(TzvDefaultDatabase& db, int32_t bookingRecId);
bool BookResourcesForCourseBookings(TzvDefaultDatabase& db, const std::string& bookingNumber);
// Warns (kind 2) of each teaching slot of the span where a link's group has fewer free units than
// the link needs, or its resource is booked; true when the course exists and nothing warned.
bool CheckResourceAvailabilityForCourseBooking(TzvDefaultDatabase& db, const std::string& course, uint32_t dateFrom,
                                               uint32_t dateTo, TMessageListStringList& messageList);
// One uninvoiced sale line of the course's item per participant with a payer (or a number), for
// that payer and participant, in one transaction; waiting and cancelled participants get none.
// Answers the lines made.
int32_t CreateEMBookingSaleLinesForCourse(TzvDefaultDatabase& db, const std::string& bookingNumber);

// Enrols a participant on the seminar; a finished course refuses. The discount given replaces the
// one the row took from the person only when it is higher.
void EnrollInCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                    const std::string& participantNumber, int32_t payerType, const std::string& payerNumber,
                    const std::string& salesPerson, double discount, int32_t participantStatus);
void EnrollInCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                    const std::string& participantNumber, int32_t payerType, const std::string& payerNumber,
                    const std::string& salesPerson, double discount, int32_t participantStatus);
bool IsParticipantInCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                           const std::string& participantNumber);
bool IsParticipantInCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                           const std::string& participantNumber);
// Deletes the participant through the participants table (its uninvoiced line goes with it and the
// waiting list moves up); true when one was found. A finished course refuses.
bool RemoveParticipantFromCourse(TzvDefaultDatabase& db, int32_t bookingRecId, int32_t participantType,
                                 const std::string& participantNumber);
bool RemoveParticipantFromCourse(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                                 const std::string& participantNumber);
// Whether the booking (which must exist) has a maximum and its participant count reaches it.
bool IsEMCourseFull(TzvDefaultDatabase& db, int32_t bookingRecId);
// The registered and invited participants of the booking, each once, linked to its course.
std::unique_ptr<TSampleCollection> GetCourseBookingSample(TzvDefaultDatabase& db, int32_t bookingRecId);
// Payments are not kept per participant: nothing is done.
void SetEMParticipantPaymentStatus(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                   const std::string& participantNumber, double paymentAmount,
                                   int32_t skipTransactionRecId);
// The course item's first price with and without VAT less the participant's discount (a percent
// of the price with VAT, or with discount type 1 an amount); zeros without booking, course or item.
void GetEMParticipantCourseAmount(TzvDefaultDatabase& db, const std::string& bookingNumber, int32_t participantType,
                                  const std::string& participantNumber, double& amountWithoutTax,
                                  double& amountWithTax, double& discount);

}  // namespace zv
