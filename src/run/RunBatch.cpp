/*
 * Connects the -batch start to the shared batch run: the flags become a BatchRequest, and the run
 * uses a plain IRunWindow with the installed project access. Its count of refused projects becomes
 * the exit code.
 */
#include "run/RunBatch.h"

#include "core/ErrorReport.h"
#include "platform/host.h"
#include "run/RunCommands.h"

int RunBatch(bool& FromCommandLine, bool& SingleFile, bool& Verbose, std::string& OutputFolder) {
    IRunWindow noWindow;
    BatchRequest request;
    request.commandLine = FromCommandLine;
    request.singleFile = SingleFile;
    request.verbose = Verbose;
    request.outputFolder = OutputFolder;
    try {
        const int refused = RunBatch(noWindow, projectAccess(), request);
        // A refused count of one or more, such as 1, gives BatchFailed.
        return refused > 0 ? exit_code::BatchFailed : exit_code::BatchDone;
    } catch (const std::exception& ex) {
        const KelvoError e = AsKelvoError(ex);
        MsgBox(RunCommandErrorText(e.number, e.description), mb::Exclamation | mb::OKOnly);
        return exit_code::BatchFailed;
    }
}

void InstallBatchRunner() {
    SetBatchRunner([](bool& FromCommandLine, bool& SingleFile, bool& Verbose, std::string& OutputFolder) {
        return RunBatch(FromCommandLine, SingleFile, Verbose, OutputFolder);
    });
}
