/*
 * Builds the report text in one place and shows it in a message box. Any other exception is first
 * turned into a KelvoError, so every report shares one wording and one numbering.
 */
#include "core/ErrorReport.h"

#include <new>

#include "platform/host.h"

std::string ErrorReportText(long number, const std::string& description,
                            const std::string& ModuleName, const std::string& ProcName) {
    return "Error (" + std::to_string(number) + ") occurred in " + ModuleName + "." + ProcName +
           "():\r\n" + description;
}

void ShowError(const KelvoError& ErrObj, const std::string& ModuleName,
               const std::string& ProcName) {
    MsgBox(ErrorReportText(ErrObj.number, ErrObj.description, ModuleName, ProcName),
           mb::Exclamation | mb::OKOnly);
}

void ShowError(const std::exception& ErrObj, const std::string& ModuleName,
               const std::string& ProcName) {
    ShowError(AsKelvoError(ErrObj), ModuleName, ProcName);
}

// Example: a std::runtime_error escaping window frmMain becomes error 51 and reads "Error (51)
// occurred in frmMain.EventHandler():", followed by its what() text on the next line.
void ShowEscapedError(const std::exception& ErrObj, const std::string& windowName) {
    ShowError(ErrObj, windowName, "EventHandler");
}

KelvoError AsKelvoError(const std::exception& e) {
    if (const auto* k = dynamic_cast<const KelvoError*>(&e)) return *k;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return KelvoError(7, "Kelvo", "Out of memory");
    return KelvoError(51, "Kelvo", e.what());
}
