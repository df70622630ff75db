// The folders of src/ form the stacks written in README.md ("Stack:" lines,
// bottom first). A file may include its own folder and the folders below it
// in a stack they share; logic never includes a window (a ui/ header),
// except in the programs at the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Stack = std::vector<std::string>;

struct Violation {
    fs::path file;
    int line = 0;
    std::string message;
};

// The stacks of the layer order: every line "Stack: `a` < `b` < ...".
std::vector<Stack> ReadStacks(const fs::path& readme) {
    std::vector<Stack> stacks;
    std::ifstream in(readme);
    const std::regex name("`([^`]+)`");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Stack:", 0) != 0) continue;
        Stack s;
        for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it)
            s.push_back((*it)[1]);
        if (!s.empty()) stacks.push_back(s);
    }
    return stacks;
}

bool IsWindowFile(const std::string& rel) {
    return ("/" + rel).find("/ui/") != std::string::npos;
}

class IncludeChecker {
public:
    IncludeChecker(fs::path src, std::vector<Stack> stacks)
        : src_(std::move(src)), stacks_(std::move(stacks)) {}

    std::vector<Violation> Check() const {
        std::vector<Violation> found;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(src_)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) CheckFile(f, found);
        return found;
    }

private:
    // The stack entry that holds a file: the longest one its path starts with.
    std::string FolderOf(const std::string& rel) const {
        std::string best;
        for (const auto& s : stacks_)
            for (const auto& folder : s)
                if (rel.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
        return best;
    }

    // The programs at the top of a stack build windows themselves.
    bool IsTop(const std::string& folder) const {
        return std::any_of(stacks_.begin(), stacks_.end(),
                           [&](const Stack& s) { return s.back() == folder; });
    }

    // "" when a may include b; otherwise why not.
    std::string Refusal(const std::string& a, const std::string& b) const {
        if (a == b) return {};
        bool related = false;
        for (const auto& s : stacks_) {
            const auto ia = std::find(s.begin(), s.end(), a);
            const auto ib = std::find(s.begin(), s.end(), b);
            if (ia == s.end() || ib == s.end()) continue;
            if (ib < ia) return {};
            related = true;
        }
        return related ? b + " stands above " + a : a + " and " + b + " share no stack";
    }

    void CheckFile(const fs::path& file, std::vector<Violation>& found) const {
        const std::string rel = fs::relative(file, src_).generic_string();
        const std::string from = FolderOf(rel);
        if (from.empty()) {
            found.push_back({file, 1, "the folder of " + rel + " is in no stack of README.md"});
            return;
        }
        static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string name = m[2];
            // Quoted names are looked for beside the file first, as the compiler does.
            fs::path target;
            if (m[1] == "\"" && fs::exists(file.parent_path() / name))
                target = file.parent_path() / name;
            else if (fs::exists(src_ / name))
                target = src_ / name;
            else
                continue;  // not one of ours
            const std::string targetRel =
                fs::relative(fs::weakly_canonical(target), fs::weakly_canonical(src_)).generic_string();
            const std::string to = FolderOf(targetRel);
            std::string why;
            if (to.empty())
                why = "the folder of " + targetRel + " is in no stack of README.md";
            else if (IsWindowFile(targetRel) && !IsWindowFile(rel) && !IsTop(from))
                why = "logic includes a window header";
            else
                why = Refusal(from, to);
            if (!why.empty()) found.push_back({file, n, "includes " + name + ": " + why});
        }
    }

    fs::path src_;
    std::vector<Stack> stacks_;
};

fs::path SourceRoot() { return fs::path(KELVO_TEST_DATA).parent_path(); }

}  // namespace

TEST(IncludeOrder, EveryIncludeOfSrcGoesDownTheStack) {
    const auto stacks = ReadStacks(SourceRoot() / "README.md");
    ASSERT_FALSE(stacks.empty()) << "README.md holds no \"Stack:\" line";
    for (const Violation& v : IncludeChecker(SourceRoot() / "src", stacks).Check())
        ADD_FAILURE_AT(v.file.string().c_str(), v.line) << v.message;
}

// The checker itself, on a small tree: what it must refuse and what it must let through.
TEST(IncludeOrder, CheckerRefusesWhatTheOrderForbids) {
    TempDir dir;
    const fs::path src = dir / "src";
    {
        std::ofstream readme(dir / "README.md");
        readme << "Some text naming `core` in passing.\n"
                  "Stack: `platform` < `core` < `run` < `multipliers/annual` < `app`\n"
                  "Stack: `platform` < `seqforge` < `app`\n";
    }
    struct File {
        const char* path;
        std::vector<const char*> includes;  // one line each, from line 1
    };
    const File files[] = {
        {"platform/p.h", {"<string>"}},
        {"core/c.h", {"\"platform/p.h\""}},
        {"core/same.cpp", {"\"c.h\"", "\"core/c.h\""}},
        {"core/up.cpp", {"\"core/c.h\"", "\"run/r.h\""}},
        {"core/ui/w.h", {"\"core/c.h\""}},
        {"core/ui/up.cpp", {"\"run/r.h\""}},
        {"run/r.h", {"\"core/c.h\"", "<core/c.h>"}},
        {"run/logic.cpp", {"\"run/ui/v.h\""}},
        {"run/ui/v.h", {"\"core/ui/w.h\"", "\"run/r.h\""}},
        {"multipliers/annual/m.h", {"\"run/r.h\""}},
        {"seqforge/s.h", {"\"platform/p.h\"", "\"core/c.h\""}},
        {"core/side.cpp", {"\"seqforge/s.h\""}},
        {"app/main.cpp", {"\"seqforge/s.h\"", "\"multipliers/annual/m.h\"", "\"run/ui/v.h\""}},
        {"extra/x.h", {}},
        {"core/odd.cpp", {"\"extra/x.h\""}},
    };
    for (const File& f : files) {
        fs::create_directories((src / f.path).parent_path());
        std::ofstream out(src / f.path);
        for (const char* inc : f.includes) out << "#include " << inc << "\n";
    }

    std::set<std::string> found;
    for (const Violation& v : IncludeChecker(src, ReadStacks(dir / "README.md")).Check())
        found.insert(fs::relative(v.file, src).generic_string() + ":" + std::to_string(v.line));
    const std::set<std::string> expected = {
        "core/up.cpp:2",     // a lower folder includes a higher one
        "core/ui/up.cpp:1",  // windows, too, look only down
        "run/logic.cpp:1",   // logic includes a window of its own folder
        "seqforge/s.h:2",    // folders on different stacks
        "core/side.cpp:1",
        "extra/x.h:1",       // a folder in no stack
        "core/odd.cpp:1",
    };
    EXPECT_EQ(found, expected);
}
