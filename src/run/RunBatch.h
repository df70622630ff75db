#pragma once
// The batch run over every project of the open database.
#include <string>

// With FromCommandLine true: loads, runs and saves every project of the open
// database, writing the detailed output into OutputFolder (one set of files
// when SingleFile, the verbose form when Verbose). Reports its own failures
// and returns.
void RunBatch(bool& FromCommandLine, bool& SingleFile, bool& Verbose, std::string& OutputFolder);
