#pragma once
// The batch run from the command line (-batch).
#include <string>

#include "core/Startup.h"

namespace exit_code {
// A batch that stopped on an error; the projects before it were run and saved.
constexpr int BatchFailed = 3;
}  // namespace exit_code

// With FromCommandLine true: loads, runs and saves every project of the open
// database, writing the detailed output into OutputFolder (one set of files
// when SingleFile, the verbose form when Verbose). Nobody is asked anything.
// An error ends the batch: it goes to the host's messages (standard error in
// batch mode) and the result is exit_code::BatchFailed. A project that cannot
// be loaded, or whose run refused to start or failed, is reported the same
// way and the batch goes on with the others, but the result is still
// exit_code::BatchFailed; otherwise exit_code::BatchDone.
int RunBatch(bool& FromCommandLine, bool& SingleFile, bool& Verbose, std::string& OutputFolder);

// Makes RunBatch the batch run of a -batch start (SetBatchRunner).
void InstallBatchRunner();
