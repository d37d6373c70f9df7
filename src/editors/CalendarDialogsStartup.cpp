// Registrations of the calendar dialogs with the lower layers, made before main() runs. A start-up
// source of plumewick_app: every program that links it links this file's object.
#include "editors/cal_DatePickerController.h"

namespace {

[[maybe_unused]] const bool sCalendarDialogsRegistered = [] {
    cal_DatePickerController::installWindowService();
    return true;
}();

} // namespace
