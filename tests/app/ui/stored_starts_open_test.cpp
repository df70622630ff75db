// Every project an earlier build stored opens: such a build stored starts of
// the area-limit intervals that fall (a break point typed above the end, a
// multiplier file's interval line "20 1 40 100"). File > Open and the batch
// read them in rising order, each interval with the limits stored with it,
// say so once naming the project, table and field, and the next save stores
// that order. The project here is the store's fixture with its interval
// rows written directly, as that build wrote them.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "store/stored_project.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNote = "The starts of the area-limit intervals";

// A limit as "min:max", "-" for none of the two; -1 is none.
std::string Limit(double lo, double hi) {
    if (lo == -1 && hi == -1) return "-";
    const auto one = [](double v) { return v == -1 ? std::string("-") : std::to_string(static_cast<long>(v)); };
    return one(lo) + ":" + one(hi);
}

// The starts and, by interval, the limits of groups 1 (Fires) and 2
// (Herbivory): "starts 1 20 40 | Fires -:1020 -:1040 | Herbivory - 540:-".
std::string Described(const std::vector<long>& starts, const std::vector<std::string> (&limits)[2]) {
    std::string text = "starts";
    for (long s : starts) text += " " + std::to_string(s);
    const char* names[] = {"Fires", "Herbivory"};
    for (int g = 0; g < 2; ++g) {
        text += std::string(" | ") + names[g];
        for (const std::string& l : limits[g]) text += " " + l;
    }
    return text;
}

// What the open project holds.
std::string Held() {
    const Model& m = model();
    std::vector<long> starts;
    std::vector<std::string> limits[2];
    for (int i = 0; i <= m.gNumIntervals; ++i) starts.push_back(m.gIntervalStarts.at(i));
    for (int g = 1; g <= 2; ++g)
        for (int i = 1; i <= m.gNumIntervals; ++i)
            limits[g - 1].push_back(Limit(m.gGroupAreaLimits.at(g, 2 * i - 1), m.gGroupAreaLimits.at(g, 2 * i)));
    return Described(starts, limits);
}

std::vector<std::string> Lines(const std::string& rows) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = rows.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(rows.substr(at, end - at));
    return lines;
}

// What the database holds for the project, read the same way: the starts in
// the order of their keys, each limit under its interval number.
std::string Stored(const fs::path& db) {
    std::vector<long> starts;
    for (const std::string& s :
         Lines(stored::Select(db, "SELECT StepStart FROM AreaLimitByGroupTimestep ORDER BY AreaLimitByGroupTimestepID")))
        starts.push_back(std::stol(s));
    std::vector<std::string> limits[2];
    for (auto& l : limits) l.assign(starts.empty() ? 0 : starts.size() - 1, "-");
    for (const std::string& row : Lines(stored::Select(
             db, "SELECT pg.ProbabilisticTransitionGroup, al.TimestepNum, al.AreaMin, al.AreaMax FROM AreaLimitByGroup al"
                 " JOIN ProbabilisticTransitionGroup pg"
                 "   ON pg.ProbabilisticTransitionGroupID = al.ProbabilisticTransitionGroupID"))) {
        std::vector<std::string> v;
        for (std::size_t at = 0, end; (end = row.find('|', at)) != std::string::npos; at = end + 1)
            v.push_back(row.substr(at, end - at));
        limits[std::stoi(v[0]) - 1].at(std::stoul(v[1]) - 1) = Limit(std::stod(v[2]), std::stod(v[3]));
    }
    return Described(starts, limits);
}

struct Starts {
    const char* name;
    std::vector<long> stored;     // in the order of their keys
    std::string read;             // what the load reads, with the limits below
    bool falls;
};

// Group 1 is limited in every interval to 1000 plus the interval's start,
// group 2 in the last stored interval from 500 plus its start: a limit read
// shows the start it was stored with.
const Starts kStarts[] = {
    {"Rising", {1, 20, 40, 100}, "starts 1 20 40 100 | Fires -:1020 -:1040 -:1100 | Herbivory - - 600:-", false},
    {"Equal", {1, 20, 20, 40}, "starts 1 20 20 40 | Fires -:1020 -:1020 -:1040 | Herbivory - - 540:-", false},
    // A multiplier file's interval line: the first interval starts at its
    // end, so that none loses its limits.
    {"Falling", {20, 1, 40, 100}, "starts 1 1 40 100 | Fires -:1001 -:1040 -:1100 | Herbivory - - 600:-", true},
    // A break point typed above the end of 100.
    {"BeyondTheEnd", {1, 20, 40, 150, 100},
     "starts 1 20 40 100 150 | Fires -:1020 -:1040 -:1100 -:1150 | Herbivory - - 600:- -", true},
    {"FallingTwice", {1, 60, 20, 100, 40},
     "starts 1 20 40 60 100 | Fires -:1020 -:1040 -:1060 -:1100 | Herbivory - 540:- - -", true},
};

enum class Road { Open, Batch };

struct Case {
    Starts starts;
    bool limits;
    Road road;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.starts.name; }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Starts& s : kStarts)
        for (bool limits : {true, false})
            for (Road road : {Road::Open, Road::Batch}) cases.push_back({s, limits, road});
    return cases;
}

// What is read without group limits: the same starts, no limit anywhere.
std::string WithoutLimits(const std::string& read) {
    std::string text = read.substr(0, read.find(" |"));
    // A blank before each start; one start more than intervals.
    const auto intervals = std::count(text.begin(), text.end(), ' ') - 1;
    for (const char* group : {" | Fires", " | Herbivory"}) {
        text += group;
        for (auto i = 0; i < intervals; ++i) text += " -";
    }
    return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class StoredStarts : public KelvoApp {
protected:
    // The store's fixture as project "Law" with these interval rows.
    fs::path Earlier(const std::vector<long>& starts, bool limits) {
        const fs::path db = dir / "earlier.mdb";
        fs::copy_file(stored::kData / "one_project.mdb", db);
        fs::permissions(db, fs::perms::owner_read | fs::perms::owner_write);
        std::string sql = "UPDATE Project SET Name = 'Law'; DELETE FROM AreaLimitByGroup;"
                          " DELETE FROM AreaLimitByGroupTimestep;";
        for (long s : starts)
            sql += "INSERT INTO AreaLimitByGroupTimestep (ProjectID, StepStart) VALUES (1, " + std::to_string(s) + ");";
        const auto group = [](int code) {
            return "(SELECT ProbabilisticTransitionGroupID FROM ProbabilisticTransitionGroup WHERE ProjectID = 1"
                   " AND ProbabilisticTransitionGroup = " + std::to_string(code) + ")";
        };
        const std::size_t n = starts.size() - 1;
        for (std::size_t i = 1; limits && i <= n; ++i) {
            const std::string number = std::to_string(i), start = std::to_string(starts[i]);
            sql += "INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax) VALUES (" +
                   group(1) + ", " + number + ", -1, 1000 + " + start + ");";
            if (i == n)
                sql += "INSERT INTO AreaLimitByGroup (ProbabilisticTransitionGroupID, TimestepNum, AreaMin, AreaMax)"
                       " VALUES (" + group(2) + ", " + number + ", 500 + " + start + ", -1);";
        }
        stored::Exec(db, sql);
        return db;
    }
    // File > Properties > Database, choosing db.
    void UseDatabase(const fs::path& db) {
        host.files.answers = {db.string()};
        Menu("MenuFilePropDatabase");
    }
    // File > Open of "Law", which opens unmodified and says nothing.
    void OpensAsStored(const std::string& expected) {
        host.messages.shown.clear();
        OpenProject(QStringLiteral("Law"));
        ASSERT_EQ(model().gProjectName, "Law") << Shown();
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(statusStrip().Modified());
        EXPECT_EQ(Held(), expected);
    }
};

class StoredStartsLaw : public StoredStarts, public ::testing::WithParamInterface<Case> {};

TEST_P(StoredStartsLaw, OpensWithEachLimitAtItsOwnStartAndTheSaveStoresTheOrder) {
    const Case& c = GetParam();
    const std::string expected = c.limits ? c.starts.read : WithoutLimits(c.starts.read);
    const fs::path db = Earlier(c.starts.stored, c.limits);

    if (c.road == Road::Open) {
        UseDatabase(db);
        host.messages.shown.clear();
        OpenProject(QStringLiteral("Law"));
        ASSERT_EQ(model().gProjectName, "Law") << Shown();
        ASSERT_NE(model().gProjectID, 0) << Shown();
        EXPECT_EQ(Held(), expected);
        // Said once, and nothing else.
        EXPECT_EQ(shown().size(), c.starts.falls ? 1u : 0u) << Shown();
        EXPECT_EQ(Count(Shown(), kNote), c.starts.falls ? 1u : 0u) << Shown();
        EXPECT_EQ(statusStrip().Modified(), c.starts.falls) << "the next save must store the order";
        Menu("MenuSave");
        EXPECT_FALSE(statusStrip().Modified());
        CloseProject();
    } else {
        const stored::Batch batch = stored::RunBatch(dir, db);
        EXPECT_EQ(batch.exitCode, 0) << batch.said;
        EXPECT_EQ(Count(batch.said, kNote), c.starts.falls ? 1u : 0u) << batch.said;
        UseDatabase(db);
    }
    EXPECT_EQ(Stored(db), expected);
    OpensAsStored(expected);
}

INSTANTIATE_TEST_SUITE_P(Earlier, StoredStartsLaw, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::string(c.starts.name) + (c.limits ? "WithLimits" : "WithoutLimits") +
                                    (c.road == Road::Open ? "Open" : "Batch");
                         });

// The note, in the windows and in the batch's output: the project, table
// and field, the starts as stored and as read.
TEST_F(StoredStarts, TheNoteNamesTheProjectTableAndFieldAndBothOrders) {
    const std::string note =
        "The starts of the area-limit intervals (project 'Law', table AreaLimitByGroupTimestep, field StepStart) fall:"
        " 1, 20, 40, 150, 100. They are read in rising order, 1, 20, 40, 100, 150, each interval with the limits stored"
        " with it; the next save stores this order.";
    const fs::path db = Earlier({1, 20, 40, 150, 100}, true);
    const fs::path copy = dir / "batch.mdb";
    fs::copy_file(db, copy);

    UseDatabase(db);
    host.messages.shown.clear();
    OpenProject(QStringLiteral("Law"));
    ASSERT_EQ(shown().size(), 1u) << Shown();
    EXPECT_EQ(shown().front().prompt, note);

    const stored::Batch batch = stored::RunBatch(dir, copy);
    EXPECT_NE(batch.said.find(note), std::string::npos) << batch.said;
}

}  // namespace
