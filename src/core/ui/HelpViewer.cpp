/*
 * Shows the help file in a text browser that fills the dialog, with no margins. The file is read
 * whole as UTF-8 HTML, and links are handed to the system. The window is not modal.
 */
#include "core/ui/HelpViewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Kelvo Help"));
    text_ = new QTextBrowser(this);
    text_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(720, 620);
}

bool HelpViewer::ShowContents(const std::filesystem::path& helpFile) {
    QFile f(QString::fromStdString(helpFile.string()));
    // An unreadable file leaves the current text and visibility unchanged.
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The help file is HTML in UTF-8.
    text_->setHtml(QString::fromUtf8(f.readAll()));
    // A reopened file starts at its top, not where it was last scrolled.
    text_->moveCursor(QTextCursor::Start);
    show();
    raise();
    activateWindow();
    return true;
}
