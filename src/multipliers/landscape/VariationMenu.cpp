#include "multipliers/landscape/VariationMenu.h"

#include <string>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "formats/TextFileContext.h"
#include "multipliers/landscape/LCFFile.h"
#include "multipliers/landscape/TrendFile.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"
#include "store/ProjectFiles.h"

namespace landscape {

namespace {

constexpr const char* kLandscapeTitle = "ERROR: Landscape variation file";

struct UnknownLandscapeCode {
    std::string code;
};

// One record; `warned` keeps the 3.0 layout warning to once per command.
void ReadLandscapeRecord(std::string rest, bool& warned) {
    Model& m = model();
    const std::string code = NextToken(rest, " ");
    const int16_t number = GetTransTypeNumber(code);
    if (number < 0) throw UnknownLandscapeCode{code};
    const int t = m.gTransTypeIndex.at(number);
    if (!m.gTransTypeInUse.InRange(t) || m.gTransTypeInUse(t) < 1) return;
    for (int k = 1; !rest.empty(); ++k) {
        const double v = textio::Val(NextToken(rest, " "));
        if (k <= 6) {
            if (v >= 0) m.gLandscapeMults.at(t, k) = v;
            continue;
        }
        if (!warned) {
            MsgBox("You have a landscape multiplier file from Version 3.0. Please note "
                   "that the breakpoints have changed in this version.",
                   mb::OKOnly, "Warning: Landscape Multiplier file");
            warned = true;
        }
        if (v >= 0 && m.gLandscapeMults.at(t, 6).isEmpty()) m.gLandscapeMults(t, 6) = v;
        break;
    }
}

}  // namespace

void MenuVarLandscapeOpen_Click() {
    Model& m = model();
    m.gLandscapeMults.Redim(m.gNumTransTypes, 6);
    m.gLandscapeBreaks.Redim(6);
    for (int b = 1; b <= 6; ++b) m.gLandscapeBreaks(b) = static_cast<int16_t>((b - 1) * 20);
    if (!m.gBulkLoad) {
        FileDialogRequest req;
        req.filter = "LCM files (*.LCM)|*.LCM|All files (*.*)|*.*";
        req.title = "Open Landscape Condition Multipliers";
        req.fileName = textFiles().gFileBaseName + ".LCM";
        const std::string chosen = host().files->ShowOpen(req);
        if (chosen.empty()) return;
        m.gProjectFiles.at(6) = chosen;
    }
    const std::string path = m.gProjectFiles.at(6);
    int record = 0;
    bool warned = false;
    try {
        auto in = textio::TextReader::FromFile(path);
        while (!in.Eof()) {
            std::string line = in.InputText();
            ++record;
            std::string rest = NextToken(line, "\n");
            if (rest.empty()) break;
            ReadLandscapeRecord(rest, warned);
        }
    } catch (const UnknownLandscapeCode& u) {
        MsgBox("\r\nThe following probabilistic transition code in " + path +
                   " is not defined in this project.\r\n\r\n     Disturbance Code\r\n     " + u.code +
                   "\r\n\r\nPlease fix the files and import the project again.",
               mb::OKOnly | mb::Exclamation, kLandscapeTitle);
    } catch (const KelvoError&) {
        MsgBox(record == 0 ? "Error opening the landscape variation file: " + path + "."
                           : "Error reading file " + path + " at line " + std::to_string(record) + ".",
               mb::OKOnly | mb::Exclamation, kLandscapeTitle);
    }
}

void InstallLandscapeFileReaders() {
    ProjectFileReaders& readers = projectFileReaders();
    readers.trendFile = MenuVarTrendOpen_Click;
    readers.feedbackFiles = MenuVarLCFOpen_Click;
}

}  // namespace landscape
