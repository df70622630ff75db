#pragma once
// Writing several files as one: all of them whole, or none.
#include <filesystem>
#include <vector>

namespace textio {

// While one lives, every file that this thread opens with TextWriter for
// output (not for appending) is written beside its target under a name of
// its own; Commit() puts each in place of its target, and a staging given
// up without Commit() removes them. A command that writes several files
// leaves all of them whole, or none of them and the targets as they were.
class StagedFiles {
public:
    StagedFiles();
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Raises KelvoError 75 when a file cannot be put in place; the files
    // not yet in place are removed.
    void Commit();
    // Removes every file written so far; the targets are untouched.
    void Discard();

    // The staging of this thread, null when none lives.
    static StagedFiles* Current();
    // Where a file for target is written while staged (the same place for
    // a target opened twice).
    std::filesystem::path Stage(const std::filesystem::path& target);

private:
    struct File {
        std::filesystem::path written, target;
    };
    std::vector<File> files_;
    StagedFiles* outer_;
};

}  // namespace textio
