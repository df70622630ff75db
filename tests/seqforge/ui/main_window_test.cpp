// The Seqforge window on the offscreen platform: load a YSG and a YTM file,
// generate and save an MCM file through scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/scripted_host.h"
#include "seqforge/ui/Main.h"
#include "support/test_support.h"
#include "support/typing.h"

using namespace seqforge;

namespace {

std::string Data(const std::string& name) {
    return std::string(KELVO_TEST_DATA) + "/seqforge/" + name;
}

// Shows the window and loads fire.YSG and fire.YTM through File > New YSG.
void LoadFireFiles(Main& w, ScriptedHost& host) {
    w.show();
    host.files.answers = {Data("fire.YSG"), Data("fire.YTM")};
    w.MenuFileNewYSG->trigger();
}

}  // namespace

TEST(SeqforgeWindow, StartsEmptyWithTheParameterEntriesDisabled) {
    ScriptedHost host;
    Main w;
    EXPECT_EQ(w.windowTitle(), "Seqforge File");
    EXPECT_EQ(w.vsGrid->columnCount(), 0);
    ASSERT_EQ(w.vsGrid->rowCount(), 7);
    EXPECT_EQ(w.vsGrid->verticalHeaderItem(0)->text(), "Random ");
    EXPECT_EQ(w.vsGrid->verticalHeaderItem(6)->text(), " Pre/Post years");
    EXPECT_FALSE(w.MenuFileLoadParam->isEnabled());
    EXPECT_FALSE(w.MenuFileSaveParam->isEnabled());
    EXPECT_FALSE(w.MenuFileSaveMCM->isEnabled());
    EXPECT_TRUE(w.txtYears->text().isEmpty());
    EXPECT_TRUE(w.txtMC->text().isEmpty());
}

TEST(SeqforgeWindow, LoadGenerateAndSaveAnMcmFile) {
    ScriptedHost host;
    TempDir dir;
    Main w;
    LoadFireFiles(w, host);
    EXPECT_EQ(host.messages.lastPrompt(), "YSG and YTM information successfully read!");
    ASSERT_EQ(w.vsGrid->columnCount(), 2);
    EXPECT_EQ(w.vsGrid->horizontalHeaderItem(0)->text(), "Fire");
    EXPECT_EQ(w.vsGrid->horizontalHeaderItem(1)->text(), "Insects");
    EXPECT_TRUE(w.MenuFileSaveParam->isEnabled());
    EXPECT_FALSE(w.MenuFileSaveMCM->isEnabled());

    // Insects in outbreak mode through the grid: every year Normal.
    const char* insects[] = {"No", "1", "1", "1", "1", "5", "0"};
    for (int r = 0; r < 7; ++r) w.vsGrid->item(r, 1)->setText(insects[r]);
    EXPECT_EQ(w.logic().grid().cell(RowRandom, 2), "No");
    EXPECT_EQ(w.logic().grid().cell(RowLastOutbreak, 2), "5");

    w.txtYears->setText("3.5");
    w.txtMC->setText("2");
    w.cmdGenerate->click();
    EXPECT_TRUE(w.MenuFileSaveMCM->isEnabled());
    EXPECT_EQ(w.txtYears->text(), "3.5");

    const std::string out = (dir / "fire.MCM").string();
    host.files.answers = {out};
    w.MenuFileSaveMCM->trigger();
    EXPECT_EQ(host.files.requests.back().fileName, "fire.MCM");
    const std::string bytes = ReadFileBytes(out);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), " 3  1 ");
    // The Insects block: code 1002 and 1003 at Normal, 1 and 1, each year.
    EXPECT_NE(bytes.find(" 2 \"Insects\"  2 \r\n 0      1002    1003 \r\n 1      1       1 \r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("-999\r\n 3  2 \r\n"), std::string::npos);

    // Parameters saved from the window.
    host.files.answers = {(dir / "fire.PAR").string()};
    w.MenuFileSaveParam->trigger();
    EXPECT_NE(ReadFileBytes(dir / "fire.PAR").find("\"\",\"No\""), std::string::npos);
}

// Save MCM reads the two boxes as they are when it is chosen: fewer years
// or sequences than generated are written as typed; more are not there to
// write, which the user is told.
TEST(SeqforgeWindow, SaveMcmWritesTheYearsAndSequencesTypedSinceTheGeneration) {
    ScriptedHost host;
    TempDir dir;
    Main w;
    LoadFireFiles(w, host);
    TypeIntoBox(w.txtYears, QStringLiteral("5"));
    TypeIntoBox(w.txtMC, QStringLiteral("3"));
    Click(w.cmdGenerate);
    ASSERT_TRUE(w.MenuFileSaveMCM->isEnabled()) << host.messages.lastPrompt();

    struct Case {
        const char* years;
        const char* mc;
        const char* firstLine;   // the years written, in the header of section 1
        int sections;
        bool told;
    } const cases[] = {
        {"2", "1", " 2  1 ", 1, false},
        {"12", "2", " 5  1 ", 2, true},
        {"4", "7", " 4  1 ", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years + std::string("/") + c.mc);
        TypeIntoBox(w.txtYears, QString::fromLatin1(c.years));
        TypeIntoBox(w.txtMC, QString::fromLatin1(c.mc));
        host.messages.shown.clear();
        const std::string out = (dir / "typed.MCM").string();
        host.files.answers = {out};
        w.MenuFileSaveMCM->trigger();
        EXPECT_EQ(host.messages.shown.size(), c.told ? 1u : 0u) << host.messages.lastPrompt();
        if (c.told) {
            EXPECT_EQ(host.messages.lastPrompt().rfind("The last generation made 5 years and 3 sequences", 0), 0u);
        }
        const std::string bytes = ReadFileBytes(out);
        EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), c.firstLine);
        int ends = 0;
        for (auto at = bytes.find("-999\r\n"); at != std::string::npos; at = bytes.find("-999\r\n", at + 1)) ++ends;
        EXPECT_EQ(ends, c.sections);
    }
    // The boxes keep what was typed.
    EXPECT_EQ(w.txtYears->text(), "4");
    EXPECT_EQ(w.txtMC->text(), "7");
}

TEST(SeqforgeWindow, EditingAParameterOfARandomColumnAsksFirst) {
    ScriptedHost host;
    Main w;
    w.show();
    host.files.answers = {Data("fire.YSG"), Data("fire.YTM")};
    w.MenuFileAddYSG->trigger();
    ASSERT_EQ(w.vsGrid->columnCount(), 2);
    w.vsGrid->item(0, 0)->setText("Yes");

    host.messages.shown.clear();
    host.messages.answers = {mb::No};
    w.vsGrid->setCurrentCell(2, 0);
    w.vsGrid->editItem(w.vsGrid->item(2, 0));
    EXPECT_EQ(host.messages.shown.size(), 1u);
    const QModelIndex cell = w.vsGrid->model()->index(2, 0);
    EXPECT_EQ(w.vsGrid->indexWidget(cell), nullptr);
    EXPECT_EQ(w.vsGrid->item(0, 0)->text(), "Yes");

    host.messages.answers = {mb::Yes};
    w.vsGrid->editItem(w.vsGrid->item(2, 0));
    EXPECT_EQ(host.messages.shown.size(), 2u);
    EXPECT_NE(w.vsGrid->indexWidget(cell), nullptr);
    EXPECT_EQ(w.vsGrid->item(0, 0)->text(), "No");
    EXPECT_EQ(w.logic().grid().cell(RowRandom, 1), "No");
}

namespace {

// Parameters typed into the grid's cells and the two boxes, then Generate
// and Save MCM: the file holds what was typed; a cell that is no whole
// number is named and nothing is generated.
struct TypedParameters {
    const char* name;
    const char* cells[7];   // the Insects column, top to bottom ("" leaves the cell)
    const char* refusal;
    const char* mcmStart;   // the Insects block of the file
};

TEST(SeqforgeWindow, ParametersTypedIntoTheGridReachTheFile) {
    const TypedParameters cases[] = {
        {"OutbreakEveryYear", {"N", "1", "1", "1", "1", "5", "0"}, "",
         " 2 \"Insects\"  2 \r\n 0      1002    1003 \r\n 1      1       1 \r\n"},
        {"LetterInAWholeNumber", {"N", "1", "1", "x", "1", "5", "0"},
         "The value \"x\" in row Min interval of Insects is not a whole number between -32768 and 32767.", ""},
    };
    for (const TypedParameters& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        TempDir dir;
        Main w;
        w.show();
        w.activateWindow();
        host.files.answers = {Data("fire.YSG"), Data("fire.YTM")};
        w.MenuFileNewYSG->trigger();
        ASSERT_EQ(w.vsGrid->columnCount(), 2);
        for (int r = 0; r < 7; ++r) {
            if (!*c.cells[r]) continue;
            TypeIntoCell(w.vsGrid, r, 1, QString::fromLatin1(c.cells[r]));
        }
        TypeIntoBox(w.txtYears, "3");
        TypeIntoBox(w.txtMC, "2");
        host.messages.shown.clear();
        Click(w.cmdGenerate);
        if (*c.refusal) {
            EXPECT_EQ(host.messages.lastPrompt(), c.refusal);
            EXPECT_FALSE(w.MenuFileSaveMCM->isEnabled());
            continue;
        }
        EXPECT_EQ(w.logic().grid().cell(RowRandom, 2), "No");
        const std::string out = (dir / "fire.MCM").string();
        host.files.answers = {out};
        w.MenuFileSaveMCM->trigger();
        EXPECT_NE(ReadFileBytes(out).find(c.mcmStart), std::string::npos) << ReadFileBytes(out);
    }
}

}  // namespace

namespace {

// Notes what the two boxes say whenever a message comes up.
class BoxesAtMessages : public ScriptedMessages {
public:
    explicit BoxesAtMessages(Main& w) : w_(w) {}
    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        seen.push_back(w_.txtYears->text().toStdString() + "|" + w_.txtMC->text().toStdString());
        return ScriptedMessages::MsgBox(prompt, style, title);
    }
    std::vector<std::string> seen;

private:
    Main& w_;
};

}  // namespace

// A count below 1 is rewritten into its box, and the box says so while the
// message about it is up; a box that is no number is left as typed.
TEST(SeqforgeWindow, ACountBelowOneIsInItsBoxBeforeTheMessage) {
    const struct Case {
        const char* years;
        const char* mc;
        const char* message;
        const char* boxes;   // years|sequences while the message is up
    } cases[] = {
        {"-3.5", "2", "You must enter a positive number of years", "-4|2"},
        {"0.4", "2", "You must enter a positive number of years", "0|2"},
        {"3", "-0.5", "You must enter a number 1 or greater for the number of sequences to create.", "3|-1"},
        {"x", "2", "You must enter a positive number of years", "x|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.years) + "/" + c.mc);
        ScriptedHost host;
        Main w;
        LoadFireFiles(w, host);
        BoxesAtMessages messages(w);
        host.messages.shown.clear();
        Host h = ::host();
        h.messages = &messages;
        InstallHost(h);
        TypeIntoBox(w.txtYears, QString::fromLatin1(c.years));
        TypeIntoBox(w.txtMC, QString::fromLatin1(c.mc));
        Click(w.cmdGenerate);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, c.message);
        EXPECT_EQ(messages.seen, std::vector<std::string>{c.boxes});
        const std::string after = w.txtYears->text().toStdString() + "|" + w.txtMC->text().toStdString();
        EXPECT_EQ(after, c.boxes);
        EXPECT_FALSE(w.MenuFileSaveMCM->isEnabled());
        h.messages = &host.messages;
        InstallHost(h);
    }
}
