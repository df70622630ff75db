#pragma once
// The project file (.PRJ): the root of the text file set. One "Key: value"
// line per setting: the names of the project's other text files and the
// run, graph and multiplier settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace textio {
class TextReader;
class TextWriter;
}  // namespace textio

// What a project file holds, as read; nothing of it has reached the model.
struct ProjectFileSettings {
    std::string definitionFiles[6];  // 1..5: distcode, distgrp, cover, coverc, structur
    std::string pathwayFiles[4];     // 1 pathway, 2 scenario, 3 location
    std::optional<std::string> attFile, icFile, multFile;
    std::string projectFiles[11];    // 1..10 by file slot
    std::string outputFiles[4];      // 1..3
    std::string graphFlags;
    std::optional<std::string> graphBand;
    std::optional<std::string> meanTimeIntervals;  // GMInt, an empty value already replaced
    std::string disabledGroups;
    bool doVariation = false, doLandscape = false, doLCF = false, doTrend = false, useMult = false;
    int16_t tsd = 0, mc = 0, mcSeq = 0, region = 0;
    bool timesRead = false;
    int16_t times[8] = {};           // 1..7
    std::optional<std::string> multOptions;
    int32_t size = 0;
    std::optional<std::string> batch;
};

// Reads the lines up to the first blank line or the end. Raises KelvoError
// for a line without a colon, a Boolean or number that does not read, more
// than seven "Times" values or three "PFormatOut" names, and an empty file.
// years is the number of timesteps an empty "GMInt" value stands for.
ProjectFileSettings ParseProjectFile(textio::TextReader& in, int16_t years);

// The 38 lines of the open project's file; tsdGroup is the group written.
void WriteProjectFileLines(textio::TextWriter& out, int16_t tsdGroup);

// The associated TSD groups used by the transitions of the current pathway
// set, in the order first met (class by class, pathway by pathway).
std::vector<int16_t> GetTSDGroupsUsed();

// File > Export > Project > "&PRJ...": the open project as a text file set
// in a new folder named after the project.
void MenuFileExportProjectfiles_Click();
// File > Import > Project > "&PRJ...": a project file and every file it
// names become a new, modified project, made from File > New's start and
// the files named: nothing of the project open before goes into it.
void MenuFileImportProjectPRJ_Click();
// Asks for the project file unless bulk loading, reads it and the files it
// names. Returns false when nothing changed: a cancel, a project file that
// does not read, or an import refused before its pathway set came in (by
// the pathway, scenario or location file, or a region the scenario lacks),
// each failure reported here; the open project then stays as it was.
// Once the pathway set is in, the open project is given up and the result is
// true: a named file its reader refuses is reported by that reader and is
// not the new project's.
bool ReadProjectFile();
