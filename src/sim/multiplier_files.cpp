/*
 * Carries a multiplier-file reader's last reported failure from ReportMultiplierFile to
 * MultiplierFileOutcome through function-local statics. The report shows the message and records
 * the path and the failure. The outcome clears that record and runs the reader. On a false result
 * that has a report, it adds the path to the innermost live RefusedFiles and, in a batch, throws.
 * RefusedFiles objects nest as a stack through outer_, each constructor pushing itself and each
 * destructor putting back the one it replaced.
 */
#include "sim/multiplier_files.h"

#include <optional>

#include "core/TextFileContext.h"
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

RefusedFiles*& noting() {
    static RefusedFiles* refused = nullptr;
    return refused;
}

std::string Where(const MultiplierFilePlace& place, const KelvoError& cause) {
    // A reader's own message may end its last sentence already.
    const std::string said = cause.description.ends_with('.') ? cause.description : cause.description + ".";
    // A negative line means the failure belongs to no line, and 0 means the file would not open; a
    // known token hands the whole text to FailurePlace.
    if (place.line < 0) return "File '" + place.path + "': " + said;
    if (place.line == 0) return "File '" + place.path + "' could not be opened: " + said;
    if (!place.token.empty()) return FailurePlace(place.path, place.line, cause.number, place.token);
    return "File '" + place.path + "', line " + std::to_string(place.line) + ": " + said;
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
        // Resets on every exit, including the throw below, so no report carries over to the next
        // read.
        ~Forget() { lastFailure().reset(); }
    } forget;
    const bool ok = read();
    if (ok || !lastFailure()) return;
    if (noting() && !lastRefused().empty()) noting()->paths_.push_back(lastRefused());
    if (!runSettings().gBatchRunning) return;
    const MultiplierFileFailure failure = *lastFailure();
    throw failure;
}

RefusedFiles::RefusedFiles() : outer_(noting()) { noting() = this; }

RefusedFiles::~RefusedFiles() { noting() = outer_; }
