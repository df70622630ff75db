#include "sim/multiplier_files.h"

#include "core/TextFileContext.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"

void ReportMultiplierFile(const std::string& shown, int style, const std::string& title,
                          const MultiplierFilePlace& place, const KelvoError& cause) {
    if (!runSettings().gBatchRunning) {
        MsgBox(shown, style, title);
        return;
    }
    std::string where;
    if (place.line <= 0)
        where = "File '" + place.path + "' could not be opened: " + cause.description + ".";
    else if (!place.token.empty())
        where = FailurePlace(place.path, place.line, cause.number, place.token);
    else
        where = "File '" + place.path + "', line " + std::to_string(place.line) + ": " + cause.description + ".";
    throw MultiplierFileFailure(cause.number, title,
                                std::string("The ") + place.kind + " file the project names cannot be read. " + where);
}
