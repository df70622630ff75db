/*
 * Writes a log as one quoted, comma-separated line per entry through a single owned output stream.
 * OpenLog builds the stream from the trimmed path, Log appends entries and counts errors and
 * warnings, and CloseLog drops the stream. Log needs a successful OpenLog first, and a second
 * OpenLog is refused while a stream is held.
 */
#include "sim/CLogFile.h"

#include "core/TrimBlanks.h"
#include "core/ErrorReport.h"
#include "platform/kelvo_error.h"

void CLogFile::FilePath(const std::string& path) { filePath_ = TrimBlanks(path); }

int32_t CLogFile::OpenLog(bool append) {
    // A second open keeps the current stream and its counts as they are.
    if (stream_) return olrAlreadyOpen;
    if (filePath_.empty()) return olrNoPath;
    auto mode = std::ios::binary | (append ? std::ios::app : std::ios::trunc);
    auto stream = std::make_unique<std::ofstream>(filePath_, std::ios::out | mode);
    if (!stream->is_open()) {
        ShowError(KelvoError(kelvo_err::PathNotFound, "CLogFile",
                                   "Path not found: " + filePath_),
                        "CLogFile", "OpenLog");
        return olrFailed;
    }
    stream_ = std::move(stream);
    // Only a truncating open resets the counts, so appended sessions keep adding to them.
    if (!append) {
        warnings_ = 0;
        errors_ = 0;
    }
    return olrOK;
}

int32_t CLogFile::CloseLog() {
    if (!stream_) return -1;
    stream_.reset();
    return 0;
}

int32_t CLogFile::Log(int32_t type, const std::string& text1, const std::string& text2) {
    if (!stream_)
        throw KelvoError(91, "CLogFile", "Object variable or With block variable not set");
    const char* word = "UNKNOWN";
    switch (type) {
    case letError: word = "ERROR"; ++errors_; break;
    case letWarning: word = "WARNING"; ++warnings_; break;
    case letInfo: word = "INFO"; break;
    default: break;
    }
    *stream_ << '"' << word << "\",\"" << text1 << "\",\"" << text2 << "\"\r\n";
    // A failed write leaves the stream in a failed state and is raised as a file-access error.
    if (!*stream_)
        throw KelvoError(kelvo_err::PathFileAccess, "CLogFile", "Path/File access error");
    return 0;
}
