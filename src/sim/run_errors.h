#pragma once
// The run-time errors that a run raises from its own arithmetic and
// indexing, with the runtime's descriptions.
#include "platform/kelvo_error.h"

namespace sim {

inline constexpr long kDivisionByZero = 11;

inline const char* RunErrorText(long number) {
    switch (number) {
    case kelvo_err::Overflow: return "Overflow";
    case kelvo_err::TypeMismatch: return "Type mismatch";
    case kDivisionByZero: return "Division by zero";
    default: return "Subscript out of range";
    }
}

[[noreturn]] inline void RaiseRunError(long number, const char* source = "modSimulation") {
    throw KelvoError(number, source, RunErrorText(number));
}

}  // namespace sim
