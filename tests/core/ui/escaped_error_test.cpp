// An error escaping an event handler is reported and the program goes on.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <new>

#include "core/ErrorReport.h"
#include "platform/scripted_host.h"
#include "platform/ui/GuardedApplication.h"

namespace {

// A window whose box fails on the key "!" and types every other key.
class frmFaulty : public QWidget {
    Q_OBJECT
public:
    // Each case assigns its own thrower here before any key is typed, so the filter always has
    // something to call on "!".
    std::function<void()> fail;
    QLineEdit* box = new QLineEdit(this);
    // Filtering the box's own events lets the window see every key press before the line edit
    // handles it.
    frmFaulty() { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The throw leaves from inside Qt's event dispatch; the test expects the guarded
        // application to catch it there and report it instead of ending the run.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "!") fail();
        // When fail throws, this return is never reached and the "!" is not delivered, which is
        // why the box ends with "ab".
        return false;
    }
};

struct EscapeCase {
    const char* name;
    std::function<void()> fail;
    std::string report;
};

TEST(EscapedError, IsReportedAndTheWindowGoesOnWorking) {
    // KelvoError keeps its own number 13, bad_alloc becomes 7 with fixed text, and any other
    // library exception or non-exception value becomes 51.
    const EscapeCase cases[] = {
        {"KelvoErrorKeepsItsNumber", [] { throw KelvoError(13, "x", "Type mismatch"); },
         "Error (13) occurred in frmFaulty.EventHandler():\r\nType mismatch"},
        {"LibraryError", [] { throw std::out_of_range("bad index"); },
         "Error (51) occurred in frmFaulty.EventHandler():\r\nbad index"},
        {"OutOfMemory", [] { throw std::bad_alloc(); },
         "Error (7) occurred in frmFaulty.EventHandler():\r\nOut of memory"},
        {"NotAnException", [] { throw 42; },
         "Error (51) occurred in frmFaulty.EventHandler():\r\nUnknown error"},
    };
    // The report routine is swapped in for the whole loop and the previous one is put back
    // afterwards, so later tests keep theirs.
    const auto previous = GuardedApplication::SetEscapeReport(ShowEscapedError);
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scripted host per case records only that case's messages.
        ScriptedHost host;
        frmFaulty window;
        window.fail = c.fail;
        window.show();
        // "a" before and "b" after the failing key prove that keys still reach the box once the
        // error has been reported.
        QTest::keyClicks(window.box, "a!b");
        ASSERT_EQ(host.messages.shown.size(), 1u);
        EXPECT_EQ(host.messages.shown[0].prompt, c.report);
        EXPECT_EQ(host.messages.shown[0].style, mb::Exclamation | mb::OKOnly);
        EXPECT_EQ(window.box->text(), "ab");
    }
    GuardedApplication::SetEscapeReport(previous);
}

}  // namespace

#include "escaped_error_test.moc"
