#pragma once
// The readers of the files a project names, called by the project load
// while gBulkLoad is set: each reads the path stored with the project,
// without a file dialog. The subsystems that own those file formats plug
// their readers in; a reader left empty reads nothing.
//
// Slots of gProjectFiles: 1 year sequence groups (.YSG), 2 year-type
// multipliers (.YTM), 4 multiplier sequence (.MSE), 5 multiplier sequence
// (.NSE), 7 multiplier sequence (MCM), 8 trend rules (.TRD), 9 landscape
// feedback definitions (.LCF), 10 landscape feedback multipliers (.LFM).
#include <functional>
#include <string>

#include "core/TextFileContext.h"

struct ProjectFileReaders {
    // ReadAttributeFile: the attribute file (.ATT) named in gAttFileName.
    std::function<void()> attributeFile;
    // MenuVarTrendOpen_Click: the trend file of slot 8.
    std::function<void()> trendFile;
    // MenuVarLCFOpen_Click: the landscape feedback definition file of slot 9
    // and multiplier file of slot 10, each when named.
    std::function<void()> feedbackFiles;
    // ReadMultiplierFile: the transition multiplier file (.mlt) named in
    // gMultFileName, into gProbMult and gGroupAreaLimits.
    std::function<void()> multiplierFile;
    // MenuVarOpen_Click: the annual multiplier files, those named of slot 1,
    // slot 2 and the sequence of slot 4 or, when that is empty, slot 5.
    std::function<void()> annualFiles;

    // Not readers of a project's files, but the same plug from the formats
    // into the store. ImportAllDefinitionFiles (File > New's definition
    // files): false when cancelled or when some file was missing or
    // refused; empty reads nothing and counts as cancelled.
    std::function<bool()> allDefinitionFiles;
    // SaveAttributeFile (a save writing changed attributes); empty writes
    // nothing.
    std::function<AttributeFilesWrite(bool& askName, std::string& folder)> saveAttributeFile;
};

ProjectFileReaders& projectFileReaders();
