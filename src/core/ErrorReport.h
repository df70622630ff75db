#pragma once
// The error report that every handler shows, in one wording.
#include <exception>
#include <string>

#include "platform/kelvo_error.h"

// "Error (n) occurred in Module.Proc():" CR LF description.
std::string ErrorReportText(long number, const std::string& description,
                            const std::string& ModuleName, const std::string& ProcName);

// Shows the report with the warning icon, OK alone and the program's title.
void ShowError(const KelvoError& ErrObj, const std::string& ModuleName,
               const std::string& ProcName);
// Any other exception is reported as the KelvoError it stands for.
void ShowError(const std::exception& ErrObj, const std::string& ModuleName,
               const std::string& ProcName);

// The report for an error that escaped a window's event handler, named after
// the window: the program shows it and goes on.
void ShowEscapedError(const std::exception& ErrObj, const std::string& windowName);

// The error number and description an exception from the library stands for:
// a KelvoError as it is, running out of memory as error 7, anything else as an
// internal error (51) with its own text.
KelvoError AsKelvoError(const std::exception& e);
