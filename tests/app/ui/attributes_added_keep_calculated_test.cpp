// File > Import > Attributes..., answered No, adds the file's attributes to
// those held: the project's calculated attributes (definitions, values and
// limits) stay unless the file carries calculated attributes of its own.
// Answered Yes, the file's calculated attributes replace them, none when it
// carries none. Each case starts from the project stored with calculated
// Carbon, imports a file the program exported (no calculated section) or
// one with calculated Soot, and is stored under its own name and opened
// again.
#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "platform/textio.h"
#include "store/CProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(KELVO_BIN_DIR) / "examples";

// A numeric attribute, then a calculated one with a limit over 1-100 and a
// value for fire in class 1100.
std::string FileWithCalculated(const char* numeric, const char* calculated, const char* limit, const char* value) {
    return std::string(" 1, 2,\"") + numeric + "\", \"" + calculated +
           "\"\r\n 1, 2,\"Numerical\", \"Calculated\"\r\n 1, 2,\"m\", \"t\"\r\n 1, 1100,  5, \"\"\r\n"
           " 1, -9999, 1, 1, 100\r\n 1, -999, " + calculated + ", " + limit + "\r\n"
           " 1, distid, -, 1, 1100\r\n 1, FIRE, -, -, " + value + "\r\n";
}

// The project's calculated attributes: name, values, limits.
std::string Calculated() {
    std::string all;
    for (const auto& a : *gProject()->AttCalcs()) {
        all += a->Name() + ":";
        for (const auto& v : a->Values()) all += " " + textio::DoubleText(v->value());
        for (const auto& l : a->Limits())
            all += " [" + std::to_string(l->StepStart()) + "-" + std::to_string(l->StepEnd()) + " " +
                   textio::DoubleText(l->Minimum()) + ".." + textio::DoubleText(l->Maximum()) + "]";
        all += "\n";
    }
    return all;
}

class AttributesAdded : public KelvoApp {
protected:
    void Import(const fs::path& att, int answer) {
        host.files.answers = {att.string()};
        host.messages.answers = {answer};
        Menu("MenuFileImportAttrs");
        host.messages.answers.clear();
        ASSERT_TRUE(host.files.answers.empty()) << Shown();
    }
};

TEST_F(AttributesAdded, KeepTheCalculatedAttributesWhenTheFileCarriesNone) {
    NewExampleModel();
    host.files.answers = {(kExamples / "savanna.ic").string()};
    Menu("MenuFileImportIC");
    const fs::path held = dir / "held.ATT";
    WriteFileBytes(held, FileWithCalculated("Height", "Carbon", "0, 5", "2.5"));
    Import(held, mb::Yes);
    const std::string carbon = "Carbon: 2.5 [1-100 0..5]\n";
    ASSERT_EQ(Calculated(), carbon) << Shown();
    SaveAs(QStringLiteral("Held"));

    // What File > Export > Attributes writes carries no calculated section.
    const fs::path exported = dir / "exported.ATT";
    host.files.answers = {exported.string()};
    Menu("MenuFileExportAttrs");
    ASSERT_TRUE(fs::exists(exported)) << Shown();
    const fs::path soot = dir / "soot.ATT";
    WriteFileBytes(soot, FileWithCalculated("Depth", "Soot", "1, 9", "7"));
    const std::string sooty = "Soot: 7 [1-100 1..9]\n";

    struct Case {
        const char* name;   // the project's name too
        int answer;   // to "overwrite these attributes"
        fs::path file;
        std::string calculated;   // after the import, and after a save and open
    };
    const Case cases[] = {
        {"ReplacedByNone", mb::Yes, exported, ""},
        {"ReplacedBySoot", mb::Yes, soot, sooty},
        {"AddedNone", mb::No, exported, carbon},
        {"AddedSoot", mb::No, soot, sooty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackTo(QStringLiteral("Held"));
        if (HasFatalFailure()) return;
        ASSERT_EQ(Calculated(), carbon);
        Import(c.file, c.answer);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Calculated(), c.calculated) << Shown();
        // The attributes added are in no one file: the save asks for one.
        host.files.answers = {(dir / (std::string(c.name) + ".ATT")).string()};
        SaveAs(QString::fromLatin1(c.name));
        host.files.answers.clear();
        ASSERT_EQ(model().gProjectName, c.name) << Shown();
        ASSERT_FALSE(statusStrip().Modified()) << Shown();
        Reopen();
        ASSERT_EQ(model().gProjectName, c.name) << Shown();
        EXPECT_EQ(Calculated(), c.calculated) << Shown();
    }
}

}  // namespace
