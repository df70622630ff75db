// A class's text, typed in Class Properties' text editor, kept by the save
// and read back after the next start of the program.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "app_fixture.h"
#include "attributes/CAttrs.h"
#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "diagram/DiagramState.h"
#include "diagram/ui/SPD.h"
#include "diagram/ui/frmTextEdit.h"
#include "editors/classprops/ui/SourceFrm.h"
#include "store/CProject.h"
#include "support/mouse_input.h"

namespace {

namespace fs = std::filesystem;

class ClassTexts : public KelvoApp {
protected:
    // The class slot of the class whose code a load gives it.
    static int ClassOf(const std::string& code) {
        for (int c = 1; c <= model().gNumClasses; ++c)
            if (model().gStateClassCodes(0, c).toText() == code) return c;
        ADD_FAILURE() << "no class " << code;
        return 1;
    }

    // The class's text as the text editor shows it.
    QString TextShown(const std::string& code) {
        SourceFrm* w = OpenClassProperties(code);
        if (!w) return {};
        QString text;
        OnModal<frmTextEdit>([&text](frmTextEdit& d) {
            text = d.txtEditText->toPlainText();
            Click(d.cmdCancel);
        });
        Click(w->cmdText);
        Click(w->cmdCancel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return text;
    }

    static std::string Note(const std::string& code) {
        for (const auto& v : gProject()->AttrText()->Item(1)->Values())
            if (v->StateClassID() == ClassOf(code)) return v->Text();
        return "(none)";
    }
};

// The example model with a text attribute whose descriptor file, named as
// the pathway file names the classes, holds texts for A and D only. B's
// text is typed in its Text editor (two lines, Enter between them); the
// project saved with its descriptors; after the next start every text shows.
// An import of a file of no attribute then changes nothing.
TEST_F(ClassTexts, ATextTypedForAClassThatHadNoneShowsAfterTheNextStart) {
    NewExampleModel();
    host.messages.shown.clear();
    const fs::path des = dir / "savanna.DES";
    WriteFileBytes(des, " 1, 1001 1 \r\n\"Open grass\"\r\n 1, 3003 1 \r\n\"Old pines\"\r\n");
    const fs::path att = dir / "savanna.ATT";
    WriteFileBytes(att, " 1, 1,\"Notes\"\r\n 1, 1,\"Text filename\"\r\n 1, 1,\"\"\r\n"
                        " 1, 1001,\"" + des.string() + "\"\r\n 1, 2001,\"\"\r\n 1, 3002,\"\"\r\n"
                        " 1, 3003,\"" + des.string() + "\"\r\n");
    host.files.answers = {att.string()};
    Menu("MenuFileImportAttrs");
    ASSERT_EQ(Complaints(), "");
    EXPECT_EQ(TextShown("1200"), QString());

    SourceFrm* b = OpenClassProperties("1200");
    ASSERT_NE(b, nullptr);
    OnModal<frmTextEdit>([](frmTextEdit& d) {
        Activate(d.txtEditText);
        d.txtEditText->setFocus();
        TypeKeys(d.txtEditText, QStringLiteral("bee text"));
        PressKey(d.txtEditText, Qt::Key_Return);
        TypeKeys(d.txtEditText, QStringLiteral("and \"more\", too"));
        Click(d.cmdOK);
    });
    Click(b->cmdText);
    Click(b->cmdOK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Note("1200"), "bee text\r\nand \"more\", too");
    EXPECT_EQ(TextShown("1200"), QStringLiteral("bee text\nand \"more\", too"));

    // The save asks for the attribute file, then whether the descriptors go too.
    host.files.answers = {(dir / "Savanna.ATT").string(), (dir / "Savanna.DES").string()};
    host.messages.answers = {mb::Yes};
    SaveAs(QStringLiteral("Savanna"));
    ASSERT_TRUE(host.files.answers.empty()) << Shown();
    host.messages.shown.clear();

    Restart();
    if (HasFatalFailure()) return;
    OpenProject(QStringLiteral("Savanna"));
    ASSERT_EQ(model().gProjectName, "Savanna") << Shown();
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(TextShown("1100"), QStringLiteral("Open grass"));
    EXPECT_EQ(TextShown("1200"), QStringLiteral("bee text\nand \"more\", too"));
    EXPECT_EQ(TextShown("2300"), QString());
    EXPECT_EQ(TextShown("3300"), QStringLiteral("Old pines"));

    // File > Import > Attributes of a file of no attribute takes none away.
    const fs::path none = dir / "none.ATT";
    WriteFileBytes(none, " 1, 0,\r\n 1, 0,\r\n 1, 0,\r\n 1, 1100,\r\n");
    host.messages.shown.clear();
    host.messages.answers = {mb::Yes};  // overwrite the attributes held
    host.files.answers = {none.string()};
    Menu("MenuFileImportAttrs");
    EXPECT_EQ(host.messages.lastPrompt(),
              "Error reading initial section of attributes file. Please check filename or structure.");
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(TextShown("1200"), QStringLiteral("bee text\nand \"more\", too"));
}

}  // namespace
