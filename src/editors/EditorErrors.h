#pragma once
// Runs an event handler's work; a failure is shown through the shared error
// report under the window's and the handler's names, and the handler ends.
#include <exception>

#include "core/ErrorReport.h"

template <class F>
bool HandleErrors(const char* form, const char* proc, F&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ShowError(e, form, proc);
        return false;
    }
}
