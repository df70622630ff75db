#pragma once
// Shows the program's help file.
#include <QDialog>
#include <filesystem>

class QTextBrowser;

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // False when the file cannot be read.
    bool ShowContents(const std::filesystem::path& helpFile);
    QTextBrowser* text() const { return text_; }

private:
    QTextBrowser* text_;
};
