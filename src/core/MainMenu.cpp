/*
 * Holds the main window's menu tree as one flat ordered table, and the rule that enables or shows
 * entries from the project, results and run states and the Variation setting. It also lists the
 * menus greyed while class locations are set, and the words each command uses when a window
 * refuses a change. CommandGate builds its menu state from MenuStateTable, adds settings of its
 * own, and walks MainMenuEntries backwards by depth to find the menus above an entry. Two string
 * helpers end the file: InStrLast finds the last match of a text, and BrowserProgram uses it to
 * take the program path out of a command line.
 */
#include "core/MainMenu.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

// Built once on the first call and returned by reference, so a caller may keep the reference for
// the program's run.
const std::vector<MenuEntry>& MainMenuEntries() {
    // Each row's third value is its depth: 0 for a menu on the bar, 1 for its entries, and 2 or
    // more for the entries of a submenu. A submenu's rows follow their parent directly, and a
    // row's parent is the nearest earlier row of smaller depth. UnderHelp and CommandReachable
    // find parents only this way, so moving a row moves it under another menu. Names can repeat
    // with different second values (menuFileRegDBLast 0 to 3, mnuPopupRedisp 0 and 1), and a
    // lookup by name, as in CommandReachable, stops at the first of them.
    static const std::vector<MenuEntry> entries = {
        {"MenuFile", -1, 0, "&File", "", false, false},
        {"MenuFileNew", -1, 1, "&New", "Ctrl+N", false, false},
        {"MenuFileOpenProject", -1, 1, "&Open...", "Ctrl+O", false, false},
        {"MenuFileCloseProject", -1, 1, "&Close", "", false, false},
        {"mnuSepSave", -1, 1, "-", "", false, false},
        {"MenuSave", -1, 1, "&Save", "Ctrl+S", false, false},
        {"MenuSaveAs", -1, 1, "Save &As...", "Ctrl+A", false, false},
        {"mnuSepImp", -1, 1, "-", "", false, false},
        {"MenuFileImport", -1, 1, "&Import", "", false, false},
        {"MenuFileImportProject", -1, 2, "&Project", "", false, false},
        {"MenuFileImportProjectMDB", -1, 3, "&MDB...", "", false, false},
        {"MenuFileImportProjectPRJ", -1, 3, "&PRJ...", "", false, false},
        {"MenuFileImportDef", -1, 2, "&Definitions", "", false, false},
        {"MenuFileImportDefAll", -1, 3, "&All files...", "", false, false},
        {"MenuFileImportDefDists", -1, 3, "&Disturbances...", "", false, false},
        {"MenuFileImportDefCover", -1, 3, "&Cover types...", "", false, false},
        {"MenuFileImportDefStage", -1, 3, "&Structural stages...", "", false, false},
        {"MenuFileImportTrans", -1, 2, "Transitions", "", false, false},
        {"MenuFileImportTransProb", -1, 3, "&Probabilistic...", "", false, false},
        {"MenuFileImportTransDeterm", -1, 3, "&Deterministic...", "", false, false},
        {"MenuFileImportSep1", -1, 2, "-", "", false, false},
        {"MenuFileImportPVT", -1, 2, "P&VT...", "", false, false},
        {"MenuFileImportScen", -1, 2, "&Scenario...", "", false, false},
        {"MenuFileImportIC", -1, 2, "&Initial Conditions...", "", false, false},
        {"MenuFileImportMults", -1, 2, "&Multipliers", "", false, false},
        {"MenuFileImportMultsTransition", -1, 3, "&Transition...", "", false, false},
        {"MenuFileImportMultsTemp", -1, 3, "Temporal", "", false, false},
        {"MenuFileImportMultsTempCSV", -1, 4, "CSV...", "", false, false},
        {"MenuFileImportMultsTempMCM", -1, 4, "MCM...", "", false, false},
        {"MenuFileImportAttrs", -1, 2, "&Attributes...", "", false, false},
        {"MenuFileExport", -1, 1, "&Export", "", false, false},
        {"MenuFileExportProject", -1, 2, "&Project", "", false, false},
        {"MenuFileExportProjectMDB", -1, 3, "&MDB...", "", false, false},
        {"MenuFileExportProjectfiles", -1, 3, "&PRJ...", "", false, false},
        {"MenuFileExportDef", -1, 2, "&Definitions...", "", false, false},
        {"MenuFileExportTrans", -1, 2, "Transitions", "", false, false},
        {"MenuFileExportTransProb", -1, 3, "Probabilistic...", "", false, false},
        {"MenuFileExportTransDeterm", -1, 3, "Deterministic...", "", false, false},
        {"MenuFileExportSep1", -1, 2, "-", "", false, false},
        {"MenuFileExportIC", -1, 2, "&Initial Conditions...", "", false, false},
        {"MenuFileExportMults", -1, 2, "&Multipliers", "", false, false},
        {"MenuFileExportMultsTransition", -1, 3, "T&ransition...", "", false, false},
        {"MenuFileExportMultsTemporal", -1, 3, "&Temporal...", "", false, false},
        {"MenuFileExportAttrs", -1, 2, "&Attributes...", "", false, false},
        {"MenuFileExportProb", -1, 2, "P&robabilities...", "", false, false},
        {"MenuFileExportDovra", -1, 2, "&Dovra...", "", false, false},
        {"MenuFileExportComma", -1, 2, "&Comma-delimited ...", "", false, false},
        {"mnuSepProp", -1, 1, "-", "", false, false},
        {"MenuFileProperties", -1, 1, "&Properties", "", false, false},
        {"MenuFilePropDefinitions", -1, 2, "&Definitions...", "", false, false},
        {"MenuFilePropMngRegion", -1, 2, "&Regions...", "", false, false},
        {"menuSepProp", -1, 2, "-", "", false, false},
        {"MenuFilePropAssociated", -1, 2, "&Associated Filenames", "", false, false},
        {"MenuFilePropProject", -1, 2, "Project &Name and Description", "", false, false},
        {"MenuFilePropWord", -1, 2, "&Word Report Template ...", "", true, false},
        {"MenuFilePropDatabase", -1, 1, "&Database ...", "", false, false},
        {"mnuSep6", -1, 1, "-", "", true, false},
        {"menuFileRegDBLast", 0, 1, "&1.", "", true, false},
        {"menuFileRegDBLast", 1, 1, "&2.", "", true, false},
        {"menuFileRegDBLast", 2, 1, "&3.", "", true, false},
        {"menuFileRegDBLast", 3, 1, "&4.", "", true, false},
        {"menuSep1", -1, 1, "-", "", false, false},
        {"MenuFileExit", -1, 1, "E&xit", "Ctrl+X", false, false},

        {"MenuDiagram", -1, 0, "&Diagram", "", false, false},
        {"MenuRedraw", -1, 1, "&Redisplay Pathways...", "", false, false},
        {"mnuSepD1", -1, 1, "-", "", false, false},
        {"MenuDiagramEditPathwaysDeterm", -1, 1, "&Deterministic Transitions", "", false, false},
        {"MenuDiagramEditPathwaysProb", -1, 1, "&Probabilistic Transitions", "", false, false},
        {"MenuChange", -1, 1, "&Class Properties...", "", false, false},
        {"mnuSep5", -1, 1, "-", "", false, false},
        {"MenuDAdd", -1, 1, "&New Class...", "", false, false},
        {"MenuDCopy", -1, 1, "C&opy Class...", "", false, false},
        {"MenuDelete", -1, 1, "De&lete Class...", "", false, false},
        {"MenuEdit", -1, 1, "&Edit Class Cover and Stage...", "", false, false},
        {"mnuSep13", -1, 1, "-", "", false, false},
        {"MenuDSetLoc", -1, 1, "&Set Locations...", "", false, false},
        {"MenuPSPD", -1, 1, "&Print diagram", "", true, false},

        {"MenuVar", -1, 0, "&Variation", "", false, false},
        {"MenuChProb", -1, 1, "&Change  probabilities", "", true, true},
        {"MenuVarYSG", -1, 1, "Define &YSG", "", false, false},
        {"MenuVarTypeMult", -1, 1, "&Define type multipliers", "", false, false},
        {"MenuVarAnnual", -1, 1, "&Annual multipliers", "", false, false},
        {"MenuVarTempSeq", -1, 1, "&Sequencing...", "", false, false},
        {"MenuVarOpen", -1, 1, "&Open variation files", "", false, false},
        {"mnuSep20", -1, 1, "-", "", false, false},
        {"MenuVarLandscape", -1, 1, "&Landscape-based multipliers", "", true, false},
        {"MenuVarLandscapeOpen", -1, 1, "Open landscape &multiplier file", "", false, false},
        {"MenuVarLandscapeEdit", -1, 1, "&Edit landscape multipliers", "", false, false},
        {"mnuSep41", -1, 1, "-", "", false, false},
        {"MenuVarLCFOpen", -1, 1, "Open landscape feed&back files", "", false, false},
        {"MenuVarLCFDef", -1, 1, "Define landscape feedback &group", "", false, false},
        {"MenuVarLCFEdit", -1, 1, "Edit &feedback multipliers", "", false, false},
        {"mnuSep40", -1, 1, "-", "", false, false},
        {"MenuVarTrendOpen", -1, 1, "Open trend &information", "", false, false},
        {"MenuVarTrendEdit", -1, 1, "Edit &trend multipliers", "", false, false},

        {"MenuRun", -1, 0, "&Run", "", false, false},
        {"MenuRunSettings", -1, 1, "&Settings...", "", false, false},
        {"MenuRunStartModel", -1, 1, "Start &Model", "", false, false},
        {"mnuRunSep2", -1, 1, "-", "", false, false},
        {"MenuRunGraphResults", -1, 1, "Graph Results", "", false, false},
        {"MenuRunViewFinal", -1, 1, "Final Conditions", "", false, false},
        {"MenuRunSep", -1, 1, "-", "", false, false},
        {"MenuRunBatchRun", -1, 1, "&Batch Run...", "", false, false},

        {"MenuResults", -1, 0, "R&esults", "", true, false},
        {"mnuSep3", -1, 1, "-", "", false, false},
        {"MenuPrint", -1, 1, "&Export", "", false, false},
        {"MenuPGraphs", -1, 2, "&Graphs (to printer)", "", false, false},
        {"MenuPtoFile", -1, 2, "Individual &Results", "", false, false},
        {"MenuPAllResults", -1, 2, "&All results", "", false, false},
        {"MenuPFinal", -1, 2, "&Final state", "", false, false},

        {"mnuWindow", -1, 0, "&Window", "", false, false},
        {"mnuWArrange", -1, 1, "&Cascade", "", false, false},

        {"MenuHelp", -1, 0, "&Help", "", false, false},
        {"MenuHelpContents", -1, 1, "&Contents...", "F1", false, false},
        {"mnuSep7", -1, 1, "-", "", false, false},
        {"MenuHelpWeb", -1, 1, "Kelvo on the &Web", "", false, false},
        {"MenuAbout", -1, 1, "&About Kelvo", "", false, false},

        {"mnuPopupClass", -1, 0, "Class Popup", "", true, false},
        {"mnuPopupClassProperties", -1, 1, "Class &Properties", "", false, false},
        {"mnuPopupClassSep1", -1, 1, "-", "", false, false},
        {"mnuPopupShowClass", -1, 1, "Show &Class Pathways", "", false, false},
        {"mnuPopupShowAll", -1, 1, "Show &All Pathways", "", false, false},
        {"mnuPopupClassSep2", -1, 1, "-", "", false, false},
        {"mnuPopupRedisp", 0, 1, "&Redisplay Pathways...", "", false, false},
        {"mnuPopupRedisp", 1, 1, "&Redisplay Pathways...", "", false, false},
    };
    return entries;
}

// Names only the entries whose state follows from the four inputs; an entry left out keeps what it
// had. CommandGate appends Exit, the other bar menus and the location-mode menus itself.
std::vector<MenuSetting> MenuStateTable(bool ProjectOpen, bool ResultsValid, bool Running,
                                        bool HideVariationMenu) {
    // N means nothing runs. MenuRedraw and MenuVarTypeMult read ProjectOpen without N, so the
    // table leaves them lit during a run; CommandReachable still refuses them then, since under a
    // run it lets only Help through.
    const bool N = !Running;
    // P means a project is open and nothing runs. Example: open and running gives P false, so
    // Close, Save and Save As grey for the length of the run.
    const bool P = ProjectOpen && N;
    // R also needs the results to be valid as the caller reports them. With no project open, R is
    // false whatever ResultsValid says.
    const bool R = ResultsValid && ProjectOpen && N;
    const auto E = MenuProperty::Enabled;
    // This is a list, not a map. MenuVar appears twice, once for Visible from HideVariationMenu
    // and once for Enabled, and CommandReachable reads only the Enabled rows.
    return {
        {"MenuFileNew", E, N},
        {"MenuFileOpenProject", E, N},
        {"MenuFileCloseProject", E, P},
        {"MenuSave", E, P},
        {"MenuSaveAs", E, P},
        {"MenuFileImport", E, N},
        {"MenuFileImportDef", E, !P},
        {"MenuFileImportTrans", E, N},
        {"MenuFileImportPVT", E, P},
        {"MenuFileImportScen", E, P},
        {"MenuFileImportIC", E, P},
        {"MenuFileImportAttrs", E, P},
        {"MenuFileImportMults", E, P},
        {"MenuFileExport", E, N},
        {"MenuFileExportProjectfiles", E, P},
        {"MenuFileExportProjectMDB", E, N},
        {"MenuFileExportDef", E, P},
        {"MenuFileExportTrans", E, P},
        {"MenuFileExportIC", E, P},
        {"MenuFileExportMults", E, P},
        {"MenuFileExportAttrs", E, P},
        {"MenuFileExportProb", E, P},
        {"MenuFileExportDovra", E, P},
        {"MenuFileExportComma", E, P},
        {"MenuFileProperties", E, P},
        {"MenuFilePropDatabase", E, N},
        {"MenuDiagram", E, P},
        {"MenuRedraw", E, ProjectOpen},
        {"MenuVar", MenuProperty::Visible, !HideVariationMenu},
        {"MenuVar", E, P},
        {"MenuVarTypeMult", E, ProjectOpen},
        {"MenuRun", E, N},
        {"MenuRunSettings", E, P},
        {"MenuRunStartModel", E, P},
        {"MenuRunGraphResults", E, R},
        {"MenuRunViewFinal", E, R},
        {"MenuRunBatchRun", E, N},
        {"mnuWindow", E, P},
        // Help stays usable while a run goes on.
        {"MenuHelp", E, true},
    };
}

// CommandGate disables these while model().gSetLocMode is -1 and appends them after every other
// setting. CommandReachable keeps the last Enabled setting per name, so these win over the table.
const std::vector<std::string>& SetLocationMenus() {
    static const std::vector<std::string> names = {"MenuFile", "MenuVar",  "MenuRun",  "MenuRedraw", "MenuDAdd",
                                                   "MenuDelete", "MenuEdit", "MenuChange", "MenuDCopy", "MenuPSPD"};
    return names;
}

// Returns nothing when the command writes nothing the model windows guard, and CommandAllowed then
// skips asking them; otherwise it returns the text that names the command in a refusal.
std::optional<std::string> MenuCommandWrites(const std::string& entry) {
    // They read the model or the results and write at most files of their own.
    static const std::set<std::string> harmless = {
        "MenuFileExportProjectfiles", "MenuFileExportDef", "MenuFileExportTransProb",
        "MenuFileExportTransDeterm", "MenuFileExportIC", "MenuFileExportMultsTransition",
        "MenuFileExportMultsTemporal", "MenuFileExportAttrs", "MenuFileExportProb",
        "MenuFileExportDovra", "MenuFileExportComma", "MenuFilePropMngRegion",
        "MenuRedraw", "MenuPSPD", "MenuRunStartModel", "MenuRunGraphResults",
        "MenuRunViewFinal", "MenuPGraphs", "MenuPtoFile", "MenuPAllResults",
        "MenuPFinal", "mnuWArrange", "MenuHelpContents", "MenuHelpWeb",
        "MenuAbout", "mnuPopupShowClass", "mnuPopupShowAll", "mnuPopupRedisp",
    };
    // The harmless set is checked before the words map, so an entry placed in both would count as
    // harmless.
    if (harmless.count(entry)) return std::nullopt;
    // Several entries share words (Close and Exit, Save and Save As, the two temporal imports), so
    // a refusal reads the same whichever of them was chosen.
    static const std::map<std::string, std::string> words = {
        {"MenuFileNew", "creating the new project"},
        {"MenuFileOpenProject", "opening the new project"},
        {"MenuFileCloseProject", "closing this project"},
        {"MenuFileExit", "closing this project"},
        {"MenuSave", "saving the project"},
        {"MenuSaveAs", "saving the project"},
        {"MenuFileImportProjectMDB", "importing projects"},
        {"MenuFileImportProjectPRJ", "importing the project"},
        {"MenuFileImportDefAll", "importing the definitions"},
        {"MenuFileImportDefDists", "importing the disturbances"},
        {"MenuFileImportDefCover", "importing the cover types"},
        {"MenuFileImportDefStage", "importing the structural stages"},
        {"MenuFileImportTransProb", "importing the probabilistic transitions"},
        {"MenuFileImportTransDeterm", "importing the deterministic transitions"},
        {"MenuFileImportPVT", "importing the PVT"},
        {"MenuFileImportScen", "importing the scenario"},
        {"MenuFileImportIC", "importing the initial conditions"},
        {"MenuFileImportMultsTransition", "importing the transition multipliers"},
        {"MenuFileImportMultsTempCSV", "importing the temporal multipliers"},
        {"MenuFileImportMultsTempMCM", "importing the temporal multipliers"},
        {"MenuFileImportAttrs", "importing the attributes"},
        {"MenuFileExportProjectMDB", "exporting projects"},
        {"MenuFilePropDefinitions", "changing the definitions"},
        {"MenuFilePropAssociated", "changing the associated file names"},
        {"MenuFilePropProject", "changing the project's name and description"},
        {"MenuFilePropWord", "choosing the report template"},
        {"MenuFilePropDatabase", "opening another database"},
        {"menuFileRegDBLast", "opening another database"},
        {"MenuDiagramEditPathwaysDeterm", "editing the deterministic transitions"},
        {"MenuDiagramEditPathwaysProb", "editing the probabilistic transitions"},
        {"MenuChange", "editing the class properties"},
        {"mnuPopupClassProperties", "editing the class properties"},
        {"MenuDAdd", "adding a class"},
        {"MenuDCopy", "copying a class"},
        {"MenuDelete", "deleting a class"},
        {"MenuEdit", "editing a class's cover and stage"},
        {"MenuDSetLoc", "setting the class locations"},
        {"MenuChProb", "changing the probabilities"},
        {"MenuVarYSG", "defining the YSG"},
        {"MenuVarTypeMult", "defining the type multipliers"},
        {"MenuVarAnnual", "editing the annual multipliers"},
        {"MenuVarTempSeq", "editing the multiplier sequencing"},
        {"MenuVarOpen", "opening the variation files"},
        {"MenuVarLandscape", "changing the landscape multipliers"},
        {"MenuVarLandscapeOpen", "opening the landscape multiplier file"},
        {"MenuVarLandscapeEdit", "editing the landscape multipliers"},
        {"MenuVarLCFOpen", "opening the landscape feedback files"},
        {"MenuVarLCFDef", "defining the landscape feedback group"},
        {"MenuVarLCFEdit", "editing the feedback multipliers"},
        {"MenuVarTrendOpen", "opening the trend information"},
        {"MenuVarTrendEdit", "editing the trend multipliers"},
        {"MenuRunSettings", "changing the run settings"},
        {"MenuRunBatchRun", "running a batch"},
    };
    // An entry in neither list, such as a bar menu, a submenu parent or a name not in the table,
    // gets an empty string rather than nothing. CommandAllowed then still asks the windows, with
    // empty words unless the road passes its own.
    const auto it = words.find(entry);
    return it != words.end() ? it->second : std::string();
}

// Returns the 1-based position of the last match of search within the first start characters of
// text, or 0 when there is none; a negative start means the whole text. Example:
// InStrLast("a/b/c", "/", -1, false) returns 4, while with start 3 only "a/b" is searched and it
// returns 2.
int InStrLast(const std::string& text, const std::string& search, int start, bool ignoreCase) {
    if (start < 0) start = static_cast<int>(text.size());
    // A start past the end is clamped to the text's length. A match must lie wholly within the
    // first start characters, not merely begin there.
    const std::string hay = text.substr(0, std::min<size_t>(text.size(), start));
    // An empty search string returns 0 for any text and start.
    if (search.empty()) return 0;
    // When ignoring case, each byte is folded through tolower. The cast to unsigned char keeps
    // bytes above 127 from reaching tolower as negative values.
    auto eq = [ignoreCase](char a, char b) {
        return ignoreCase ? std::tolower(static_cast<unsigned char>(a)) ==
                                std::tolower(static_cast<unsigned char>(b))
                          : a == b;
    };
    // find_end gives the start of the last match, or hay.end() when there is none, which the next
    // line turns into 0.
    const auto it = std::find_end(hay.begin(), hay.end(), search.begin(), search.end(), eq);
    return it == hay.end() ? 0 : static_cast<int>(it - hay.begin()) + 1;
}

// Takes the program part of a command line. A quoted command gives the text inside its first pair
// of quotes; an unquoted one gives everything up to the first blank after the last slash or
// backslash, which keeps blanks inside folder names.
std::string BrowserProgram(const std::string& command) {
    // A leading quote with no closing quote falls through to the unquoted rule, with the quote
    // kept in the result.
    if (!command.empty() && command[0] == '"') {
        const auto close = command.find('"', 1);
        // Example: "C:\Program Files\app.exe" %1, quotes included, gives C:\Program Files\app.exe.
        if (close != std::string::npos) return command.substr(1, close - 1);
    }
    // p is the 1-based position of the last separator of either kind, or 0 with none; max takes
    // whichever comes later.
    const int p = std::max(InStrLast(command, "\\", -1, false), InStrLast(command, "/", -1, false));
    if (p > 0) {
        // p - 1 is the separator's 0-based index, so the search for a blank starts there. Example:
        // for C:\Program Files\x\app.exe -url the last backslash is at index 18, so p is 19. The
        // first blank from there is at 26, giving C:\Program Files\x\app.exe; the blank inside
        // Program Files lies before the separator and is passed over.
        const auto blank = command.find(' ', p - 1);
        if (blank != std::string::npos) return command.substr(0, blank);
    }
    // Reached with no separator at all, or with no blank after the last one; the command is then
    // returned whole, any arguments included.
    return command;
}
