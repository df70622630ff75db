/*
 * Holds what the text-file readers and writers share: one TextFileState instance and the
 * installable hooks, which fall back to a default instance. It also holds the helpers around file
 * handling. The default hook bodies act on the model and the model windows, and the save prompt
 * loops on the host's file dialog and MsgBox. Failures are turned into user text by combining a
 * reader's error number, line and token.
 */
#include "core/TextFileContext.h"

#include <filesystem>
#include <system_error>

#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace {

ITextFileHooks& DefaultHooks() {
    static ITextFileHooks hooks;
    return hooks;
}

ITextFileHooks* gHooks = nullptr;

}  // namespace

TextFileState& textFiles() {
    static TextFileState s;
    return s;
}

// A default-constructed state puts every file name, flag and the class-code array back to its
// initial value.
void ResetTextFiles() { textFiles() = TextFileState(); }

bool ITextFileHooks::ConfirmSubstantialChange() {
    // During a bulk load the question is skipped and the change goes ahead.
    if (model().gBulkLoad) return true;
    // Only Cancel stops; any other answer goes on.
    return MsgBox("You are about to make a substantial change to the components of your project.",
                  mb::OKCancel | mb::Exclamation) != mb::Cancel;
}

void ITextFileHooks::EndSetLocations() {
    // The model's mode is cleared before the menu check is removed.
    model().gSetLocMode = 0;
    modelWindows().UncheckSetLocations();
}

ITextFileHooks& textFileHooks() { return gHooks ? *gHooks : DefaultHooks(); }

void SetTextFileHooks(ITextFileHooks* hooks) { gHooks = hooks; }

std::string PromptSavePath(FileDialogRequest& req, const std::function<std::string(const std::string&)>& refuse) {
    for (;;) {
        const std::string chosen = host().files->ShowSave(req);
        // Kept even when empty, so a cancel leaves req.fileName empty and a dialog shown again
        // starts from the last choice.
        req.fileName = chosen;
        if (chosen.empty()) return chosen;
        // A refusal shows its reason and then the dialog again, before any question about
        // overwriting.
        if (const std::string why = refuse ? refuse(chosen) : std::string(); !why.empty()) {
            MsgBox(why, mb::Exclamation);
            continue;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(chosen, ec);
        // A missing file, one whose size cannot be read, or an empty file is taken without asking.
        if (ec || size == 0) return chosen;
        // Any answer but No takes the file; No shows the dialog again.
        if (MsgBox("Do you wish to overwrite the file:\n" + chosen + "?", mb::YesNo, "Warning") !=
            mb::No)
            return chosen;
    }
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    // Concatenated directly when the folder already ends in a separator, so none is doubled;
    // otherwise operator/ inserts the platform's separator.
    if (last == '/' || last == '\\') return folder + name;
    return (std::filesystem::path(folder) / name).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // equivalent needs both files to exist; when one is missing it sets ec and gives false, and
    // the spelt-out comparison below decides.
    if (fs::equivalent(a, b, ec)) return true;
    const auto full = [](const std::string& p) {
        std::error_code e;
        const fs::path whole = fs::weakly_canonical(fs::absolute(p, e), e);
        // If making the path absolute or canonical fails, only the lexical normalisation of the
        // text as given is compared.
        return e ? fs::path(p).lexically_normal() : whole;
    };
    return full(a) == full(b);
}

double NumberField(const std::string& text) {
    // The text is checked first, so non-number text, an empty field included, raises a type
    // mismatch instead of reaching Val.
    if (!textio::IsNumberText(text))
        throw KelvoError(kelvo_err::TypeMismatch, "Kelvo", "Type mismatch");
    return textio::Val(text);
}

std::string DescribeError(long number, const std::string& description) {
    // For example, number 13 with "Type mismatch" gives "Type mismatch (13)".
    return description + " (" + std::to_string(number) + ")";
}

std::string FailurePlace(const std::string& path, int line, long number, const std::string& token,
                         const std::string& field) {
    std::string s = "File '" + path + "', line " + std::to_string(line);
    if (!field.empty()) s += ", field " + field;
    const std::string value = "'" + token + "'";
    switch (number) {
    case kelvo_err::Overflow:
        return s + ": " + value + " is too large.";
    case kelvo_err::TypeMismatch:
        // An empty token means the field itself was missing, not malformed.
        return s + (token.empty() ? ": a number is missing." : ": " + value + " is not a number.");
    case kelvo_err::SubscriptOutOfRange:
        return s + ": " + value + " is out of range.";
    case kelvo_err::InputPastEnd:
        return s + ": the file ends before all its values were read.";
    case ErrUnknownDistCode:
        return s + ": " + value + " is not a transition type code of the project.";
    // Any other error number gives only the place, ending in a full stop.
    default:
        return s + ".";
    }
}
