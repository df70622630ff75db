#pragma once
// An Open dialog that also takes a name no file has yet, for a command that
// makes the file it names; it asks nothing about an existing one. A host
// whose file dialogs can do this implements it beside IFileDialogs.
#include <string>

#include "platform/host.h"

class INewFileDialog {
public:
    virtual ~INewFileDialog() = default;
    virtual std::string ShowOpenOrNew(const FileDialogRequest& req) = 0;
};

// The installed host's new-file Open; its plain Open when it has none.
inline std::string ShowOpenOrNew(const FileDialogRequest& req) {
    if (auto* d = dynamic_cast<INewFileDialog*>(host().files)) return d->ShowOpenOrNew(req);
    return host().files->ShowOpen(req);
}
