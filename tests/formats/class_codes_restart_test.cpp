// Every file written right after a pathway import names a class by the code
// a project load gives it (the stage followed by the cover-type code), not by
// the pathway file's own codes: after a restart the files read back whole.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/ModelChecks.h"
#include "core/schema/SchemaCatalog.h"
#include "formats/AttributeFiles.h"
#include "formats/DefinitionCommands.h"
#include "formats/InitialConditions.h"
#include "formats/LocationFile.h"
#include "formats/ModelExports.h"
#include "formats/ScenarioFile.h"
#include "pathway_fixture.h"
#include "platform/textio.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/SaveProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = KELVO_TEST_DATA "/examples";

// The example's classes by the code a load gives them: "Vol" of each, a
// category, a picture and a descriptive text naming them so.
const char* const kAttributes =
    " 1, 4,\"Vol\", \"Kind\", \"Photo\", \"Notes\"\r\n"
    " 1, 4,\"Numerical\", \"Level/group\", \"Picture filename\", \"Text filename\"\r\n"
    " 1, 4,\"m3\", \"\", \"\", \"\"\r\n"
    " 1, 1100,  12.5, \"Grass\", \"g.jpg\", \"@\"\r\n"
    " 1, 1200,  3, \"Shrub\", \"\", \"@\"\r\n"
    " 1, 2300,  40, \"Pole\", \"p.jpg\", \"\"\r\n"
    " 1, 3300,  250, \"Old\", \"\", \"@\"\r\n";
const char* const kDescriptors =
    " 1, 1100 1 \r\n\"Open grass\"\r\n"
    " 1, 1200 1 \r\n\"Shrubs\"\r\n"
    " 1, 3300 2 \r\n\"Old pines\"\r\n";

class ClassCodesAcrossARestart : public FormatsTest {
protected:
    ClassCodesAcrossARestart() {
        SetTextFileHooks(&phooks);
        const fs::path db = dir / "Codes.mdb";
        const fs::path blank = fs::path(KELVO_BIN_DIR) / "Kelvo_Blank.mdb";
        if (fs::exists(blank)) fs::copy_file(blank, db);
        else schema::CreateBlankDatabase(db);
        gDB().OpenDB(db.string());
    }
    ~ClassCodesAcrossARestart() override {
        gDB().CloseDB();
        gProject().reset();
    }

    std::string Said() const {
        std::string all;
        for (const ShownMessage& s : host_.messages.shown) all += s.prompt + "\n";
        return all;
    }

    // The README's first model: the example's definitions, pathway,
    // scenario, location and initial conditions; then the attributes.
    void FirstModel() {
        // From a fresh start: tests make it more than once.
        ResetModel();
        ResetRunSettings();
        ResetTextFiles();
        dialogs().answers = {(kExamples / "distcode.txt").string()};
        ASSERT_TRUE(ImportAllDefinitionFiles()) << Said();
        auto& names = m.ScenarioHeader.FileNames;
        names[1] = (kExamples / "savanna.PVT").string();
        names[2] = (kExamples / "savanna.SCN").string();
        names[3] = (kExamples / "savanna.LOC").string();
        long result = -1;
        ImportPVT(result);
        ASSERT_EQ(result, 0) << Said();
        // The pathway file's own codes, which the files written must not use.
        ASSERT_EQ(textFiles().PVTClassCodes(1, 1), "1001");
        textFiles().gICFileName = (kExamples / "savanna.ic").string();
        InitialConditionsRead ic;
        ASSERT_TRUE(ReadInitialConditions(ic)) << Said();
        ApplyInitialConditions(ic);
        m.gICSetUp = true;
        m.gProjectName = "Savanna";
        gProject() = std::make_shared<CProject>();

        const std::string des = Write("in.DES", kDescriptors);
        std::string att = kAttributes;
        for (size_t at; (at = att.find('@')) != std::string::npos;) att.replace(at, 1, des);
        m.gAttFileName = Write("in.ATT", att);
        m.gBulkLoad = true;
        ASSERT_TRUE(ReadAttributeFile()) << Said();
        m.gBulkLoad = false;
        ASSERT_EQ(Attributes(), kExpectedAttributes);
        ASSERT_TRUE(SaveProjectToDB(true)) << Said();
        projectID = m.gProjectID;
        shown().clear();
    }

    // A fresh start of the program that opens the project saved.
    void Restart() {
        ResetModel();
        ResetRunSettings();
        ResetTextFiles();
        ResetStatusStrip();
        gProject().reset();
        m.gProjectID = projectID;
        LoadProjectFromDB();
        ASSERT_EQ(m.gProjectName, "Savanna") << Said();
        ASSERT_EQ(Codes(), "1100;1200;2300;3300;");
        shown().clear();
    }

    static std::string Codes() {
        std::string codes;
        for (int c = 1; c <= model().gNumClasses; ++c) codes += model().gStateClassCodes(0, c).toText() + ";";
        return codes;
    }
    static std::string CodeOf(int c) {
        const Model& m = model();
        return StateClassCode(m.gClassStage(m.gCurPVT, c), GetCoverTypeCode(m.gClassCover(m.gCurPVT, c)));
    }

    // Every attribute value by the class's code: class slots differ between
    // an import and a load.
    static std::string Attributes() {
        std::map<std::string, std::string> byClass;
        const CProject& p = *gProject();
        for (const auto* set : {p.AttrNumerics().get(), p.AttrCategoricals().get(), p.AttrPictures().get(),
                                p.AttrText().get()})
            for (const auto& a : *set)
                for (const auto& v : a->Values())
                    byClass[CodeOf(v->StateClassID())] += a->Name() + "=" + v->Text() + " ";
        std::string all;
        for (const auto& [code, values] : byClass) all += code + ": " + values + "\n";
        return all;
    }
    static constexpr const char* kExpectedAttributes =
        "1100: Vol=12.5 Kind=Grass Photo=g.jpg Notes=Open grass \n"
        "1200: Vol=3 Kind=Shrub Photo= Notes=Shrubs \n"
        "2300: Vol=40 Kind=Pole Photo=p.jpg Notes= \n"
        "3300: Vol=250 Kind=Old Photo= Notes=Old pines \n";

    // The initial conditions and diagram slots of each class by its code.
    static std::string Placement() {
        const Model& m = model();
        std::string all;
        for (int c = 1; c <= m.gNumClasses; ++c) {
            all += CodeOf(c) + " slot " + std::to_string(m.gClassSlot(c)) + ":";
            for (int k = 1; k <= m.gICCount(1, c); ++k)
                all += " " + textio::DoubleText(m.gICProportion(1, c, k)) + "@" + std::to_string(m.gICAges(1, c, 0, k)) +
                       "-" + std::to_string(m.gICAges(1, c, 1, k));
            all += "\n";
        }
        return all + "area " + textio::DoubleText(m.gRegionArea(1));
    }

    // The project's save of changed attributes: the attribute file named in
    // its dialog, the descriptors answered as given.
    void SaveWithAttributes(int descriptors, const std::string& des = "") {
        fs::remove(dir / "Savanna.ATT");
        if (!des.empty()) fs::remove(des);
        textFiles().gAttributesChanged = true;
        msgs().answers = {descriptors};
        dialogs().answers = {Path("Savanna.ATT")};
        if (!des.empty()) dialogs().answers.push_back(des);
        bool ask = textFiles().gAttFileSaveAs;
        std::string folder = textFiles().gExportFolder;
        ASSERT_EQ(SaveAttributeFile(ask, folder), AttributeFilesWrite::Written) << Said();
        ASSERT_TRUE(SaveProjectToDB(false)) << Said();
        ASSERT_TRUE(dialogs().answers.empty()) << Said() << dialogs().answers.front();
        shown().clear();
    }

    // What the load reads of the attribute file it names (the readers are
    // the windows' to install).
    void LoadAttributes() {
        ASSERT_EQ(m.gAttFileName, Path("Savanna.ATT"));
        m.gBulkLoad = true;
        EXPECT_TRUE(ReadAttributeFile()) << Said();
        m.gBulkLoad = false;
    }

    // The first text attribute's text of each class, by the class's code.
    static std::string Notes() {
        std::map<std::string, std::string> byClass;
        for (const auto& v : gProject()->AttrText()->Item(1)->Values()) byClass[CodeOf(v->StateClassID())] = v->Text();
        std::string all;
        for (const auto& [code, text] : byClass) all += code + "=" + text + "|";
        return all;
    }
    static void SetNote(const std::string& code, const std::string& text) {
        for (const auto& v : gProject()->AttrText()->Item(1)->Values())
            if (CodeOf(v->StateClassID()) == code) v->Text(text);
    }

    PathwayHooks phooks;
    int32_t projectID = 0;
};

}  // namespace

// Each writer right after the import; its file read back after a restart.
TEST_F(ClassCodesAcrossARestart, EveryFileWrittenReadsBackAfterARestart) {
    struct Case {
        const char* name;
        std::function<void()> write, readBack;
    };
    const Case cases[] = {
        {"attribute and descriptor files",
         [this] {
             msgs().answers = {mb::Yes};  // the descriptors too
             dialogs().answers = {Path("out.ATT"), Path("out.DES")};
             bool ask = true;
             std::string folder;
             ASSERT_EQ(SaveAttributeFile(ask, folder), AttributeFilesWrite::Written) << Said();
         },
         [this] {
             m.gAttFileName = Path("out.ATT");
             m.gBulkLoad = true;
             EXPECT_TRUE(ReadAttributeFile()) << Said();
             m.gBulkLoad = false;
             EXPECT_EQ(Attributes(), kExpectedAttributes);
         }},
        {"the pathway file set (pathway, scenario, location and attribute files)",
         [this] {
             fs::create_directories(dir / "set");
             textFiles().gExportFolder = (dir / "set").string();
             textFiles().gAttributesChanged = true;
             msgs().answers = {mb::No};  // the texts stay in the descriptor file read
             ExportPVTFiles();
             textFiles().gExportFolder.clear();
             ASSERT_TRUE(fs::exists(dir / "set" / "Savanna.ATT")) << Said();
         },
         [this] {
             auto& names = m.ScenarioHeader.FileNames;
             names[1] = (dir / "set" / "Savanna.PVT").string();
             names[2] = (dir / "set" / "Savanna.SCN").string();
             names[3] = (dir / "set" / "Savanna.LOC").string();
             long result = -1;
             ImportPVT(result);
             ASSERT_EQ(result, 0) << Said();
             // The pathway file's codes are the classes' codes.
             for (int c = 1; c <= m.gNumClasses; ++c) EXPECT_EQ(textFiles().PVTClassCodes(1, c), CodeOf(c));
             EXPECT_EQ(m.gPathProb(1, 1, 4, 1).toNumber(), .005);
             m.gAttFileName = (dir / "set" / "Savanna.ATT").string();
             m.gBulkLoad = true;
             EXPECT_TRUE(ReadAttributeFile()) << Said();
             m.gBulkLoad = false;
             EXPECT_EQ(Attributes(), kExpectedAttributes);
         }},
        {"initial conditions and location files",
         [this] {
             ASSERT_TRUE(SaveInitialConditions(dir.path().string(), 0));
             textFiles().gExportFolder = dir.path().string();
             SaveLocationFile();
             textFiles().gExportFolder.clear();
         },
         [this] {
             const std::string loaded = Placement();
             m.gClassSlot = MArray<int16_t, 1>(MaxClassSlots);
             m.gSlotClass = MArray<int16_t, 1>(MaxClassSlots);
             m.ScenarioHeader.FileNames[3] = Path("Savanna.LOC");
             m.gBulkLoad = true;
             ReadLocationFile();
             m.gBulkLoad = false;
             textFiles().gICFileName = Path("Savanna.IC");
             InitialConditionsRead ic;
             ASSERT_TRUE(ReadInitialConditions(ic)) << Said();
             ApplyInitialConditions(ic);
             EXPECT_EQ(Placement(), loaded);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstModel();
        if (HasFatalFailure()) return;
        c.write();
        Restart();
        if (HasFatalFailure()) return;
        c.readBack();
        EXPECT_EQ(Said(), "");
    }
}

// The exports nothing reads back name the classes as after a reload.
TEST_F(ClassCodesAcrossARestart, ExportsAreTheSameAfterTheImportAndAfterARestart) {
    FirstModel();
    ASSERT_FALSE(HasFatalFailure());
    auto exports = [] {
        // The scenario's header is not stored with the project.
        model().ScenarioHeader.ScenarioTitle = "Savanna";
        model().ScenarioHeader.LastYear = 100;
        CheckClasses();
        UpdateCurrentSetPathwayAges();
        textio::TextWriter pdx, psc, tx1, tx2, tx3;
        WritePDXLines(pdx);
        WritePSCLines(psc);
        WriteDovraLines(tx1, tx2, tx3);
        return pdx.str() + psc.str() + tx1.str() + tx2.str() + tx3.str();
    };
    const std::string imported = exports();
    EXPECT_NE(imported.find("1100"), std::string::npos) << imported;
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(exports(), imported);
}

// A scenario written in the session of the import is read again in that
// session, while the pathway file's codes are still held.
TEST_F(ClassCodesAcrossARestart, AScenarioWrittenAfterTheImportIsReadInTheSameSession) {
    FirstModel();
    ASSERT_FALSE(HasFatalFailure());
    textFiles().gExportFolder = dir.path().string();
    ASSERT_TRUE(SaveScenarioFile());
    textFiles().gExportFolder.clear();
    const std::string scn = ReadFileBytes(dir / "Savanna.SCN");
    EXPECT_NE(scn.find("Savanna              3300 1"), std::string::npos) << scn;
    m.gPathProb(1, 1, 4, 1) = Variant(.5);
    ReadScenarioFile();
    EXPECT_EQ(m.gPathProb(1, 1, 4, 1).toNumber(), .005);
    EXPECT_EQ(Said(), "");
}

// Attribute and descriptor files that name classes as the pathway file does
// (1001, ...), imported in the session of the pathway import: the save's
// attribute file names only descriptor files the next load reads, so every
// attribute opens after a restart, and every text when the descriptors
// were saved.
TEST_F(ClassCodesAcrossARestart, ADescriptorFileInThePathwayFilesCodesDoesNotStopTheNextOpen) {
    const struct {
        const char* name;
        int descriptors;
        const char* notes;
    } cases[] = {
        {"DescriptorsSaved", mb::Yes, "1100=Open grass|1200=Shrubs|2300=|3300=Old pines|"},
        {"DescriptorsNotSaved", mb::No, "1100=|1200=|2300=|3300=|"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FirstModel();
        if (HasFatalFailure()) return;
        const std::string des =
            Write("pvt.DES", " 1, 1001 1 \r\n\"Open grass\"\r\n 1, 2001 1 \r\n\"Shrubs\"\r\n 1, 3003 2 \r\n\"Old pines\"\r\n");
        const std::string att = Write("pvt.ATT", " 1, 2,\"Vol\", \"Notes\"\r\n 1, 2,\"Numerical\", \"Text filename\"\r\n"
                                                 " 1, 2,\"m3\", \"\"\r\n"
                                                 " 1, 1001,  12.5, \"" + des + "\"\r\n 1, 2001,  3, \"" + des + "\"\r\n"
                                                 " 1, 3002,  40, \"\"\r\n 1, 3003,  250, \"" + des + "\"\r\n");
        msgs().answers = {mb::Yes};  // replace the attributes held
        dialogs().answers = {att};
        ASSERT_TRUE(ReadAttributeFile()) << Said();
        const std::string imported = "1100: Vol=12.5 Notes=Open grass \n1200: Vol=3 Notes=Shrubs \n"
                                     "2300: Vol=40 Notes= \n3300: Vol=250 Notes=Old pines \n";
        ASSERT_EQ(Attributes(), imported);
        SaveWithAttributes(k.descriptors, k.descriptors == mb::Yes ? Path("Savanna.DES") : "");
        if (HasFatalFailure()) return;
        Restart();
        if (HasFatalFailure()) return;
        LoadAttributes();
        if (HasFatalFailure()) return;
        EXPECT_EQ(Said(), "");
        EXPECT_EQ(gProject()->AttrNumerics()->Count(), 1);
        EXPECT_EQ(Notes(), k.notes);
    }
}

// A project an earlier build saved with an attribute file naming, at every
// class, a descriptor file in the pathway file's codes: its load says which
// class it does not know, once, and keeps every other attribute.
TEST_F(ClassCodesAcrossARestart, AnEarlierBuildsDescriptorFileInThePathwayFilesCodesLeavesTheOtherAttributes) {
    FirstModel();
    if (HasFatalFailure()) return;
    SaveWithAttributes(mb::No);
    if (HasFatalFailure()) return;
    const std::string des =
        Write("pvt.DES", " 1, 1001 1 \r\n\"Open grass\"\r\n 1, 2001 1 \r\n\"Shrubs\"\r\n");
    Write("Savanna.ATT", " 1, 2,\"Vol\", \"Notes\"\r\n 1, 2,\"Numerical\", \"Text filename\"\r\n"
                         " 1, 2,\"m3\", \"\"\r\n"
                         " 1, 1100,  12.5, \"" + des + "\"\r\n 1, 1200,  3, \"" + des + "\"\r\n"
                         " 1, 2300,  40, \"" + des + "\"\r\n 1, 3300,  250, \"" + des + "\"\r\n");
    Restart();
    if (HasFatalFailure()) return;
    LoadAttributes();
    ASSERT_EQ(host_.messages.shown.size(), 1u) << Said();
    EXPECT_NE(Said().find("is not defined."), std::string::npos) << Said();
    EXPECT_NE(Said().find("1001"), std::string::npos) << Said();
    EXPECT_EQ(Attributes(), "1100: Vol=12.5 Notes= \n1200: Vol=3 Notes= \n2300: Vol=40 Notes= \n3300: Vol=250 Notes= \n");
}

// A text of any shape given to one class, beside a plain text for the next:
// each comes back as given through the project's save and a restart, an
// export, and its import into a new project.
TEST_F(ClassCodesAcrossARestart, EveryTextComesBackThroughSaveRestartExportAndImport) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Plain", "Open grass"},
        {"TwoLines", "Open grass\r\nafter fire"},
        {"ThreeLines", "one\r\ntwo\r\nthree"},
        {"EndingInAQuote", "the \"open\" grass\""},
        {"ALoneQuote", "\""},
        {"WithCommas", "grass, forbs, and shrubs"},
        {"Empty", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        FirstModel();
        if (HasFatalFailure()) return;
        SetNote("1100", k.text);
        SetNote("1200", "pine text");
        const std::string expected = "1100=" + k.text + "|1200=pine text|2300=|3300=Old pines|";
        SaveWithAttributes(mb::Yes, Path("Savanna.DES"));
        if (HasFatalFailure()) return;
        Restart();
        if (HasFatalFailure()) return;
        LoadAttributes();
        if (HasFatalFailure()) return;
        EXPECT_EQ(Said(), "");
        EXPECT_EQ(Notes(), expected) << ReadFileBytes(dir / "Savanna.DES");

        // File > Export > Attributes, then a new project of the same files
        // and File > Import > Attributes of the export.
        msgs().answers = {mb::Yes};
        dialogs().answers = {Path("out.ATT"), Path("out.DES")};
        textFiles().gAttFileSaveAs = true;
        MenuFileExportAttrs_Click();
        ASSERT_TRUE(dialogs().answers.empty()) << Said();
        FirstModel();
        if (HasFatalFailure()) return;
        msgs().answers = {mb::Yes};  // replace the attributes held
        dialogs().answers = {Path("out.ATT")};
        ASSERT_TRUE(ReadAttributeFile()) << Said();
        EXPECT_EQ(Notes(), expected) << ReadFileBytes(dir / "out.DES");
        shown().clear();
    }
}
