#pragma once
// Reports a failure of an attribute-collection member through the shared
// error report.
#include <string>

#include "platform/kelvo_error.h"

void ReportAttrError(const KelvoError& e, const std::string& object, const std::string& procedure);
