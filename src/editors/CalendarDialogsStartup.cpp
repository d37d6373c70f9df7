// Registrations of the calendar dialogs with the lower layers, made before main() runs. An interface
// source of plumewick_app: every program that links it compiles this file into its own objects.
#include "editors/cal_DatePickerController.h"
#include "editors/cal_MinimonthStyleSuiteEditor.h"

namespace {

[[maybe_unused]] const bool sCalendarDialogsRegistered = [] {
    cal_DatePickerController::installWindowService();
    cal_MinimonthStyleSuiteEditor::installDocumentService();
    return true;
}();

} // namespace
