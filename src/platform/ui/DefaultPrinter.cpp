/*
 * Keeps one printer setup in a function-local static; SetDefaultPrinterSetup replaces it, and
 * MakeDefaultPrinter applies it to each high-resolution printer it creates.
 */
#include "platform/ui/DefaultPrinter.h"

namespace {
std::function<void(QPrinter&)>& Setup() {
    static std::function<void(QPrinter&)> setup;
    return setup;
}
}  // namespace

std::unique_ptr<QPrinter> MakeDefaultPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (Setup()) Setup()(*printer);
    return printer;
}

void SetDefaultPrinterSetup(std::function<void(QPrinter&)> setup) { Setup() = std::move(setup); }
