#include "attributes/attr_report.h"

#include "platform/host.h"

// Stand-in until the shared error report is on this branch.
void ReportAttrError(const KelvoError& e, const std::string& object, const std::string& procedure) {
    MsgBox("Error (" + std::to_string(e.number) + ") occurred in " + object + "." + procedure +
               "():\r\n" + e.description,
           mb::Exclamation);
}
