#pragma once
// The one error type of the program: a number, the object or module that
// raised it, and a description, as the error report shows them.
#include <stdexcept>
#include <string>

struct KelvoError : std::runtime_error {
    long number;
    std::string source;
    std::string description;

    KelvoError(long num, std::string src, std::string desc)
        : std::runtime_error(desc), number(num), source(std::move(src)),
          description(std::move(desc)) {}
};

// Runtime error numbers that callers test for.
namespace kelvo_err {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long InputPastEnd = 62;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long DialogCancel = 32755;
}  // namespace kelvo_err
