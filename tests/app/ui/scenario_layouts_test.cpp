// File > Import > Scenario... reads a scenario file in either layout, the
// one the program's project export writes (classes by their code) and the
// older one (classes by stage and cover type, probabilities in percent),
// whatever was read or written before in the session.
#include <filesystem>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// The exported file's grazing line (class 1100) with probability 0.3.
std::string GrazingAt30(std::string scn) {
    const std::size_t at = scn.find("GRAZ Grazing");
    const std::size_t prob = scn.find(".1", at);
    EXPECT_NE(prob, std::string::npos) << scn;
    if (prob != std::string::npos) scn.replace(prob, 2, ".3");
    return scn;
}

// The same file in the older layout: each class named by its stage and
// cover type, each probability in percent. The example's class codes are
// one digit of stage followed by the cover-type code.
std::string OlderLayout(const std::string& scn) {
    std::string out;
    int line = 0;
    for (std::size_t from = 0; from < scn.size();) {
        std::size_t end = scn.find("\r\n", from);
        if (end == std::string::npos) end = scn.size();
        std::string text = scn.substr(from, end - from);
        from = end + 2;
        std::string rest = text;
        const std::string first = NextToken(rest), second = NextToken(rest), third = NextToken(rest);
        if (++line > 2 && first == "1" && second == "Savanna") {
            // Set, set name, class code, count.
            std::string cover = third.substr(1);
            const int16_t coverNumber = GetCoverTypeNumber(cover);
            text = "     1 Savanna  " + third.substr(0, 1) + " Stage " + std::to_string(coverNumber) + " Cover " + rest;
        } else if (line > 2 && !third.empty() && (third[0] == '.' || third[0] == '0')) {
            // Type code, type name, probability, ages and TSD.
            text = "       " + first + " " + second + " " + std::to_string(textio::Val(third) * 100) + " " + rest;
        }
        out += text + "\r\n";
    }
    return out;
}

class ScenarioLayouts : public KelvoApp {
protected:
    // The README's example saved as "Alpha" and exported as a project file.
    ScenarioLayouts() {
        NewExampleModel();
        SaveAs(QStringLiteral("Alpha"));
        ExportProject();
        exported = ReadFileBytes(dir / "Alpha" / "Alpha.SCN");
    }
    void ExportProject() {
        host.files.answers = {(dir / "Alpha.PRJ").string()};
        Menu("MenuFileExportProjectfiles");
    }
    // The probability of the first pathway of the class in the first region.
    static double Probability(const std::string& code) {
        for (int c = 1; c <= model().gNumClasses; ++c)
            if (model().gStateClassCodes(0, c).toText() == code) return model().gPathProb(1, 1, c, 1).toNumber();
        ADD_FAILURE() << "no class " << code;
        return 0;
    }

    std::string exported;
};

// Each layout's file, imported right after the program started and opened
// the project, after a pathway import, and after a project file export:
// read without a message, its probabilities in the model.
TEST_F(ScenarioLayouts, EitherLayoutIsReadWhateverCameBefore) {
    ASSERT_NE(exported.find("1100"), std::string::npos) << exported;
    const struct {
        const char* name;
        std::function<void()> before;
    } sessions[] = {
        {"StartUpAndOpen",
         [this] {
             Restart();
             OpenProject(QStringLiteral("Alpha"));
         }},
        {"AfterPathwayImport",
         [this] {
             host.files.answers = {(kExamples / "savanna.PVT").string(), (kExamples / "savanna.SCN").string(),
                                   (kExamples / "savanna.LOC").string()};
             Menu("MenuFileImportPVT");
         }},
        {"AfterProjectExport", [this] { ExportProject(); }},
    };
    const struct {
        const char* name;
        bool older;
    } layouts[] = {{"Newer", false}, {"Older", true}};
    for (const auto& s : sessions) {
        for (const auto& l : layouts) {
            SCOPED_TRACE(std::string(s.name) + " " + l.name);
            BackTo(QStringLiteral("Alpha"));
            s.before();
            if (HasFatalFailure()) return;
            ASSERT_EQ(model().gNumClasses, 4) << Shown();
            ASSERT_DOUBLE_EQ(Probability("1100"), 0.1);
            const std::string file = l.name + std::string(".SCN");
            WriteFileBytes(dir / file, l.older ? OlderLayout(GrazingAt30(exported)) : GrazingAt30(exported));
            host.messages.shown.clear();
            host.files.answers = {(dir / file).string()};
            Menu("MenuFileImportScen");
            EXPECT_EQ(Shown(), "[You are about to make a substantial change to the components of your project.] ");
            EXPECT_DOUBLE_EQ(Probability("1100"), 0.3);
            EXPECT_DOUBLE_EQ(Probability("3300"), 0.005);
            EXPECT_EQ(statusStrip().SCNLabel(), "SCN: " + file);
            EXPECT_TRUE(statusStrip().Modified());
        }
    }
}

}  // namespace
