#include "sim/multiplier_files.h"

#include <optional>

#include "core/TextFileContext.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "platform/host.h"

namespace {

// The failure last reported by the read in progress.
std::optional<MultiplierFileFailure>& lastFailure() {
    static std::optional<MultiplierFileFailure> failure;
    return failure;
}
// The file it refused.
std::string& lastRefused() {
    static std::string path;
    return path;
}

// A file the project names that its reader refused is not the project's any
// more: no save or export names it again, so that it is not refused again.
void ForgetRefusedFile(const std::string& path) {
    Model& m = model();
    for (int slot = 1; slot <= m.gProjectFiles.UBound(); ++slot)
        if (m.gProjectFiles(slot) == path) m.gProjectFiles(slot).clear();
    if (m.gMultFileName == path) m.gMultFileName.clear();
}

std::string Where(const MultiplierFilePlace& place, const KelvoError& cause) {
    if (place.line < 0) return "File '" + place.path + "': " + cause.description + ".";
    if (place.line == 0) return "File '" + place.path + "' could not be opened: " + cause.description + ".";
    if (!place.token.empty()) return FailurePlace(place.path, place.line, cause.number, place.token);
    return "File '" + place.path + "', line " + std::to_string(place.line) + ": " + cause.description + ".";
}

}  // namespace

void ReportMultiplierFile(const std::string& shown, int style, const std::string& title,
                          const MultiplierFilePlace& place, const KelvoError& cause) {
    MsgBox(shown, style, title);
    lastRefused() = place.path;
    lastFailure().emplace(cause.number, title,
                          std::string("The ") + place.kind + " file the project names cannot be read. " +
                              Where(place, cause));
}

void MultiplierFileOutcome(const std::function<bool()>& read) {
    lastFailure().reset();
    struct Forget {
        ~Forget() { lastFailure().reset(); }
    } forget;
    const bool ok = read();
    if (ok || !lastFailure()) return;
    // Read while loading a project or a project file: the project named it.
    if (model().gBulkLoad && !lastRefused().empty()) ForgetRefusedFile(lastRefused());
    if (!runSettings().gBatchRunning) return;
    const MultiplierFileFailure failure = *lastFailure();
    throw failure;
}
