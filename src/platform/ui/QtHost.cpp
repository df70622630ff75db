/*
 * Puts the host's interfaces onto Qt widgets and QSettings. QtMessages builds a fresh modal box
 * for each call, centred on the window ActiveWindow finds, and maps the box's buttons back to mb
 * answer values; only the notice window is kept and reused. The file dialogs share
 * PrepareFileDialog and Run, which turn a request into a non-native dialog and record the chosen
 * folder in LastFileDialogFolder for the next dialog that has no folder of its own. Each settings
 * call opens its own QSettings object, and QtProgress creates its window on any call and deletes
 * it on Hide.
 */
#include "platform/ui/QtHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include "platform/ui/Progress.h"
#include "platform/ui/frmMsgBoxReminder.h"
#include "platform/ui/frmNagMsg.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// An empty title falls back to kProgramTitle, so no box gets a blank caption.
QString TitleOr(const std::string& title) { return Q(title.empty() ? kProgramTitle : title); }
// The window a box or dialog centres on. Right after a file dialog closes
// no window may be active yet; the open modal dialog or the program's main
// window then stands in, so that no box lands in the middle of the screen.
QWidget* ActiveWindow() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) return w;
    return nullptr;
}

}  // namespace

// --- message boxes -----------------------------------------------------------

QtMessages::~QtMessages() = default;

int QtMessages::MsgBox(const std::string& prompt, int style, const std::string& title) {
    QMessageBox box(ActiveWindow());
    box.setWindowTitle(TitleOr(title));
    box.setText(Q(prompt));
    // Masks the icon bits out of style and compares them with mb's icon values; a combination that
    // matches none of them shows no icon.
    const int icon = style & 112;
    box.setIcon(icon == mb::Exclamation   ? QMessageBox::Warning
                : icon == mb::Critical    ? QMessageBox::Critical
                : icon == mb::Question    ? QMessageBox::Question
                : icon == mb::Information ? QMessageBox::Information
                                          : QMessageBox::NoIcon);
    struct Button {
        QMessageBox::StandardButton which;
        int answer;
    };
    std::vector<Button> set;
    // The low bits pick the button set, and any value other than the three listed gives OK alone;
    // each entry pairs a Qt button with the answer number returned for it.
    switch (style & 7) {
    case mb::OKCancel: set = {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}}; break;
    case mb::YesNoCancel:
        set = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No},
               {QMessageBox::Cancel, mb::Cancel}};
        break;
    case mb::YesNo: set = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}; break;
    default: set = {{QMessageBox::Ok, mb::OK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& b : set) buttons |= b.which;
    box.setStandardButtons(buttons);
    // The default button is the one whose answer equals mb::DefaultAnswer(style); if no button in
    // the set has that answer, none is marked.
    const int def = mb::DefaultAnswer(style);
    for (const auto& b : set)
        if (b.answer == def) box.setDefaultButton(b.which);
    box.exec();
    // clickedButton is null when the box closed without a button; the loop then finds nothing and
    // the default answer is returned.
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& b : set)
        if (clicked && clicked == box.button(b.which)) return b.answer;
    return def;
}

std::optional<std::string> QtMessages::InputBox(const std::string& prompt,
                                                const std::string& title,
                                                const std::string& defaultText) {
    QInputDialog dlg(ActiveWindow());
    dlg.setWindowTitle(TitleOr(title));
    dlg.setLabelText(Q(prompt));
    dlg.setTextValue(Q(defaultText));
    // Returning nullopt on Cancel or close lets the caller tell a dismissed box from one accepted
    // with empty text.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue().toStdString();
}

int QtMessages::MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                               const std::string& remindCaption, bool& remindAgain) {
    frmMsgBoxReminder box(ActiveWindow());
    box.setRemindAgainCaption(Q(remindCaption));
    // remindAgain goes in as the check box's starting state and comes back holding what the user
    // left it at.
    box.setRemindAgain(remindAgain);
    box.setParentForm(ActiveWindow());
    const int answer = box.MsgBox(Q(prompt), style, TitleOr(title));
    remindAgain = box.RemindAgain();
    return answer;
}

frmNagMsg* QtMessages::nagWindow() {
    // Created without a parent, so nag_ is its only owner and no window's deletion takes it along.
    if (!nag_) nag_ = std::make_unique<frmNagMsg>();
    return nag_.get();
}

bool QtMessages::NagMsg(const std::string& message) {
    frmNagMsg* w = nagWindow();
    w->lblMessage->setText(Q(message));
    // adjustSize fits the reused window to this message's length; exec returns once OK hides the
    // window, and only then is the check box read.
    w->adjustSize();
    w->exec();
    return w->chkNoNag->isChecked();
}

// --- file dialogs ------------------------------------------------------------

QStringList ConvertFilter(const std::string& filter) {
    // Parts alternate between a description and its patterns, and a trailing lone part has no
    // partner and is dropped; e.g. "Databases (*.mdb)|*.mdb;*.MDB|All files (*.*)|*.*" yields
    // "Databases (*.mdb *.MDB)" and "All files (*)".
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    // Strips a parenthesised pattern list already at the end of a description, so it is not shown
    // twice once the converted list is appended.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        desc.remove(trailingPatterns);
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        out << desc.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

// The program's files come from systems that do not care about the case of
// a name: "X.MDB" is a database like "x.mdb".
void PrepareFileDialog(QFileDialog& dlg, const FileDialogRequest& req) {
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // Clearing QDir::CaseSensitive from the dialog's filter makes the name filters match names in
    // either case.
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    if (!req.title.empty()) dlg.setWindowTitle(Q(req.title));
    const QStringList filters = ConvertFilter(req.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1 and is clamped into range: 0 selects the first filter, and 5
        // with two filters selects the second.
        const int index = std::clamp(req.filterIndex, 1, static_cast<int>(filters.size()));
        dlg.selectNameFilter(filters[index - 1]);
    }
    if (!req.defaultExt.empty()) dlg.setDefaultSuffix(Q(req.defaultExt));
    // The folder of the proposed file, else the caller's, else the last one
    // used: never wherever the program happens to run.
    const QFileInfo proposed(Q(req.fileName));
    QString folder;
    // Only a proposed name containing '/' names a folder; a bare name such as "x.mdb" leaves the
    // folder to initDir or the last folder used.
    if (!req.fileName.empty() && Q(req.fileName).contains(QLatin1Char('/'))) folder = proposed.absolutePath();
    else if (!req.initDir.empty()) folder = Q(req.initDir);
    else folder = LastFileDialogFolder();
    if (!folder.isEmpty()) dlg.setDirectory(folder);
    // Only the name part is preselected, because the folder has already been set.
    if (!req.fileName.empty()) dlg.selectFile(proposed.fileName());
}

QString& LastFileDialogFolder() {
    // A function-local static shared by every dialog; it starts empty, and an empty folder is
    // never passed to setDirectory.
    static QString folder;
    return folder;
}

namespace {

std::string Run(QFileDialog& dlg) {
    // Cancel and an empty selection both return an empty string.
    if (dlg.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty()) return {};
    // In Directory mode the choice is itself the folder to remember; otherwise the chosen file's
    // folder is stored.
    LastFileDialogFolder() = dlg.fileMode() == QFileDialog::Directory ? chosen.first()
                                                                       : QFileInfo(chosen.first()).absolutePath();
    return chosen.first().toStdString();
}

}  // namespace

std::string QtFileDialogs::ShowOpen(const FileDialogRequest& req) {
    QFileDialog dlg(ActiveWindow());
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dlg, req);
    return Run(dlg);
}

std::string QtFileDialogs::ShowOpenOrNew(const FileDialogRequest& req) {
    QFileDialog dlg(ActiveWindow());
    // An Open that takes any name and, being an Open, asks no overwrite question.
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    PrepareFileDialog(dlg, req);
    return Run(dlg);
}

std::string QtFileDialogs::ShowSave(const FileDialogRequest& req) {
    QFileDialog dlg(ActiveWindow());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The program asks its own question before it overwrites a file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    PrepareFileDialog(dlg, req);
    return Run(dlg);
}

std::string QtFileDialogs::BrowseForFolder(const std::string& title, const std::string& startDir) {
    QFileDialog dlg(ActiveWindow());
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setWindowTitle(Q(title));
    // An empty startDir falls back to the last folder chosen in any file dialog.
    const QString start = startDir.empty() ? LastFileDialogFolder() : Q(startDir);
    if (!start.isEmpty()) dlg.setDirectory(start);
    return Run(dlg);
}

// --- settings ----------------------------------------------------------------

namespace {

std::unique_ptr<QSettings> Open(const std::optional<QString>& ini, const std::string& app) {
    // A given ini file is opened in IniFormat; otherwise the platform's native store is used,
    // under the fixed organisation and the application name. Each call makes a new object, which
    // Qt writes back when it is destroyed at the end of the call.
    if (ini) return std::make_unique<QSettings>(*ini, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Kelvo"), Q(app));
}

}  // namespace

QString QtSettingsStore::keyOf(const std::string& app, const std::string& section,
                               const std::string& key) const {
    // One ini file holds every application; QSettings keeps one file per application.
    const QString k = Q(section) + QLatin1Char('/') + Q(key);
    // Example: app "Run", section "Paths" and key "Last" give "Run/Paths/Last" in the ini file and
    // "Paths/Last" in the per-application store.
    return iniFile_ ? Q(app) + QLatin1Char('/') + k : k;
}

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section,
                                        const std::string& key, const std::string& def) {
    auto s = Open(iniFile_, app);
    const QString k = keyOf(app, section, key);
    // def is returned when the key is absent.
    return s->value(k, Q(def)).toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section,
                                  const std::string& key, const std::string& value) {
    auto s = Open(iniFile_, app);
    const QString k = keyOf(app, section, key);
    s->setValue(k, Q(value));
}

void QtSettingsStore::DeleteSetting(const std::string& app, const std::string& section,
                                    const std::string& key) {
    auto s = Open(iniFile_, app);
    const QString k = keyOf(app, section, key);
    s->remove(k);
}

// --- progress window ---------------------------------------------------------

QtProgress::~QtProgress() { delete window_.data(); }

// window_ is a QPointer, so it reads null once the window is deleted by Hide or along with its
// parent, and the next call builds a new one over the window active at that moment.
Progress* QtProgress::ensure() {
    if (!window_) window_ = new Progress(ActiveWindow());
    return window_;
}

void QtProgress::Show() {
    Progress* w = ensure();
    w->show();
    w->raise();
}

// Deletes rather than hides the window, so the next Show builds a new one; deleting a null pointer
// does nothing.
void QtProgress::Hide() { delete window_.data(); }

// SetMax, Prompt and Made create the window if needed but do not show it; only Show does.
void QtProgress::SetMax(int max) { ensure()->pbProgress->setMaximum(max); }

void QtProgress::Prompt(const std::string& text) { ensure()->Prompt(Q(text)); }

void QtProgress::Made(int16_t steps) { ensure()->Made(steps); }
