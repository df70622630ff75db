#pragma once
// A multiplier file (or the attribute file) that a project names, read the
// same way in the windows and in a batch: the reader shows its messages as
// it goes (a batch's host writes them to standard error) and makes its own
// retries. Only the final outcome decides: a read that ends in failure
// leaves the windows as the reader left them, and in a batch it ends the
// project, which is neither run on without the file nor saved.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kelvo_error.h"

struct MultiplierFileFailure : KelvoError {
    using KelvoError::KelvoError;
};

// What went wrong, and where: `line` 0 when the file could not be opened,
// -1 when the failure belongs to no line.
struct MultiplierFilePlace {
    MultiplierFilePlace(const char* kind_, std::string path_, int line_ = 0, std::string token_ = {})
        : kind(kind_), path(std::move(path_)), line(line_), token(std::move(token_)) {}
    const char* kind;   // "year sequence group (.YSG)"
    std::string path;
    int line;
    std::string token;  // the value at fault, when known
};

// A reader's failure: shows `shown` (style and title as the reader's
// message box) and keeps the file, the line and the cause for the outcome
// of the read.
void ReportMultiplierFile(const std::string& shown, int style, const std::string& title,
                          const MultiplierFilePlace& place, const KelvoError& cause);

// Runs `read` (a reader with its retries; false when it ended in failure)
// and takes its final outcome. In a batch a failure raises a
// MultiplierFileFailure naming the file, the line and the cause last
// reported; a false without a report (a cancelled dialog) is no failure.
// The windows go on without the file, which the project still names: a load
// changes no name, so that the file mended or put back is read again.
void MultiplierFileOutcome(const std::function<bool()>& read);

// The files whose read ended in failure while it lives, for a command that
// gives up the names of the files it could not read (a project file import,
// which makes a new project of what it read).
class RefusedFiles {
public:
    RefusedFiles();
    ~RefusedFiles();
    RefusedFiles(const RefusedFiles&) = delete;
    RefusedFiles& operator=(const RefusedFiles&) = delete;
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    friend void MultiplierFileOutcome(const std::function<bool()>& read);
    RefusedFiles* outer_;
    std::vector<std::string> paths_;
};
