/*
 * Implements the detailed-output settings. Every per-file setting is an array reached through
 * Slot, which checks the file number. The folder accessors turn an empty stored folder into a
 * default under the program's "output" folder. That default is built from the project name at the
 * moment of each call, so an empty outputFolder_ keeps following the name.
 */
#include "store/CDetailedOutput.h"

#include <filesystem>
#include <system_error>

#include "core/model/Model.h"
#include "platform/kelvo_error.h"
#include "platform/textio_routines.h"

namespace {

// Uses the folder of the running executable, read through /proc/self/exe. When that link cannot be
// read, it falls back to the current working directory, then appends "output".
std::filesystem::path OutputRoot() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return folder / "output";
}

}  // namespace

// Numbers 0..kSlots-1 map to themselves. Any other number throws before an array is touched, so a
// setter given a bad number changes nothing.
int CDetailedOutput::Slot(int fileType) {
    if (fileType < 0 || fileType >= kSlots)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "CDetailedOutput", "Subscript out of range");
    return fileType;
}

bool CDetailedOutput::Enabled(int fileType) const { return enabled_[Slot(fileType)]; }
void CDetailedOutput::Enabled(int fileType, bool v) { enabled_[Slot(fileType)] = v; }

int16_t CDetailedOutput::timestepInterval(int fileType) const {
    const int16_t v = timestepInterval_[Slot(fileType)];
    // A fresh object's arrays start at 0, so until a positive interval is set every file reports
    // 1.
    return v > 0 ? v : int16_t(1);
}
void CDetailedOutput::timestepInterval(int fileType, int16_t v) { timestepInterval_[Slot(fileType)] = v; }

bool CDetailedOutput::Minimized(int fileType) const { return minimized_[Slot(fileType)]; }
void CDetailedOutput::Minimized(int fileType, bool v) { minimized_[Slot(fileType)] = v; }

std::string CDetailedOutput::DefaultFolder() {
    return (OutputRoot() / MakeSafeFileName(model().gProjectName)).string();
}

std::string CDetailedOutput::DefaultBatchFolder() { return (OutputRoot() / "batch").string(); }

std::string CDetailedOutput::outputFolder() const {
    // Single-file batch mode ignores outputFolder_ completely.
    if (singleFileBatch_) return sfBatchOutputDir_.empty() ? DefaultBatchFolder() : sfBatchOutputDir_;
    return outputFolder_.empty() ? DefaultFolder() : outputFolder_;
}

// The comparison uses the default for the project name at the time of the call.
void CDetailedOutput::outputFolder(const std::string& v) { outputFolder_ = v == DefaultFolder() ? "" : v; }

std::string CDetailedOutput::outputFolderSetting() const {
    // The stored folder can equal the default when the project's name changed after it was set; it
    // then reads as "".
    return outputFolder_ == DefaultFolder() ? "" : outputFolder_;
}
