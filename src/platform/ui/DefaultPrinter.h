#pragma once
// The printer that commands printing without a print dialog use: the
// system's default printer, unless a setup was installed (a test sends the
// pages to a PDF file this way).
#include <QPrinter>
#include <functional>
#include <memory>

std::unique_ptr<QPrinter> MakeDefaultPrinter();
// Applied to every printer MakeDefaultPrinter makes; nullptr removes it.
void SetDefaultPrinterSetup(std::function<void(QPrinter&)> setup);
