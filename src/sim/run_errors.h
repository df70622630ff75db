#pragma once
// The run-time errors that a run raises from its own arithmetic and
// indexing, with the runtime's descriptions.
#include "platform/kelvo_error.h"

namespace sim {

inline constexpr long kDivisionByZero = 11;

[[noreturn]] inline void RaiseRunError(long number, const char* source = "modSimulation") {
    switch (number) {
    case kelvo_err::Overflow: throw KelvoError(number, source, "Overflow");
    case kelvo_err::TypeMismatch: throw KelvoError(number, source, "Type mismatch");
    case kDivisionByZero: throw KelvoError(number, source, "Division by zero");
    default: throw KelvoError(number, source, "Subscript out of range");
    }
}

}  // namespace sim
