// The e-documents' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/edocs/received_edocuments.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"received e-documents", nullptr, FillEdocumentsCompany},
};

}  // namespace

extern const TzvDemoModule kEdocsDemo{"edocs", kSteps};

}  // namespace zv
