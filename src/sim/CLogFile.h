#pragma once
// A plain text log of typed entries, one line each:
//   "TYPE","first text","second text"
// counting the errors and warnings written since it was last opened afresh.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

enum LogEntryType : int32_t { letError = 1, letWarning = 2, letInfo = 4 };

enum OpenLogResult : int32_t {
    olrOK = 0,
    olrAlreadyOpen = -1,
    olrNoPath = -2,
    olrFailed = -3,   // the file could not be opened (reported to the user)
};

class CLogFile {
public:
    CLogFile() = default;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile() = default;   // the stream closes itself

    // Opens FilePath, creating it; append keeps the lines and the counts,
    // otherwise the file starts empty and the counts start at 0.
    int32_t OpenLog(bool append);
    int32_t CloseLog();
    // Writes one entry; the log must be open.
    int32_t Log(int32_t type, const std::string& text1, const std::string& text2);

    void FilePath(const std::string& path);
    const std::string& FilePath() const { return filePath_; }
    int32_t Warnings() const { return warnings_; }
    int32_t Errors() const { return errors_; }
    bool IsOpen() const { return stream_ != nullptr; }

private:
    std::string filePath_;
    std::unique_ptr<std::ofstream> stream_;
    int32_t warnings_ = 0;
    int32_t errors_ = 0;
};
