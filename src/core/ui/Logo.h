#pragma once
// The splash window shown while the program starts without arguments.
#include <QWidget>

class QLabel;

class Logo : public QWidget {
    Q_OBJECT
public:
    explicit Logo(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Version = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
