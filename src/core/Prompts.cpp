/*
 * Two prompt loops over the host's dialogs. PromptSaveFile repeats the Save As dialog, checks the
 * file can be written and asks before overwriting, until a file is accepted and opened.
 * InputPositiveNumber repeats an input box until the answer is empty or reads back as a number of
 * the kind asked for.
 */
#include "core/Prompts.h"

#include <cmath>
#include <filesystem>

#include "core/SharedRoutines.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace {

[[noreturn]] void RaiseFileAccess(const std::string& path) {
    throw KelvoError(kelvo_err::PathFileAccess, "PromptSaveFile",
                     "Path/File access error: " + path);
}

}  // namespace

bool PromptSaveFile(FileDialogRequest& FileDialog, std::ofstream& FileNum) {
    // Closing any earlier file first leaves FileNum closed on every false return.
    if (FileNum.is_open()) FileNum.close();
    try {
        for (;;) {
            const std::string chosen = host().files->ShowSave(FileDialog);
            if (chosen.empty()) {
                FileDialog.fileName.clear();
                return false;
            }
            FileDialog.fileName = chosen;
            // Opening for appending both creates a missing file and proves
            // that the file can be written before anything is asked.
            {
                std::ofstream probe(chosen, std::ios::binary | std::ios::app);
                if (!probe) RaiseFileAccess(chosen);
            }
            std::error_code ec;
            const auto size = std::filesystem::file_size(chosen, ec);
            bool ask = false;
            // A file that is empty or whose size cannot be read is taken without asking; answering
            // No shows the dialog again.
            if (!ec && size >= 1) {
                ask = host().messages->MsgBox("Do you wish to overwrite the file:\n" + chosen + "?",
                                              mb::YesNo, "Warning") == mb::No;
            }
            if (ask) continue;
            // trunc empties the file just accepted.
            FileNum.open(chosen, std::ios::binary | std::ios::trunc);
            if (!FileNum) RaiseFileAccess(chosen);
            return true;
        }
    } catch (...) {
        FileDialog.fileName.clear();
        throw;
    }
}

bool InputPositiveNumber(const std::string& Prompt, const std::string& DefaultText,
                         std::string& Answer, int16_t NumberKind) {
    for (;;) {
        const auto entered = host().messages->InputBox(Prompt, "", DefaultText);
        // Blanks at either end are trimmed.
        Answer = NzTrim(entered, "");
        if (Answer.empty()) break;
        const double v = textio::Val(Answer);
        bool refused;
        // Text that is no number also reads as 0, so a zero is taken only as the exact text "0";
        // "0.0" and "abc" are refused.
        if (v == 0.0) {
            refused = Answer != "0";
        } else {
            // The text must equal the way CStrDouble writes the value, so forms it writes
            // otherwise are refused. NumberKind 0 also refuses fractions such as "2.5", and any
            // NumberKind of 0 or more refuses negatives.
            refused = (NumberKind >= 0 && v < 0) || Answer != textio::CStrDouble(v) ||
                      (NumberKind == 0 && v != std::floor(v));
        }
        if (!refused) break;
        host().messages->MsgBox("Invalid response. You must enter a positive number.",
                                mb::Exclamation, "Error");
    }
    return !Answer.empty();
}
