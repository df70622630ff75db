#pragma once
// Centres each dialog over the window it belongs to the first time it
// shows, so that none opens wherever the desktop puts a new window.
#include <QObject>
#include <QPointer>
#include <QWidget>

class DialogPlacer : public QObject {
public:
    // Watches every dialog of the program while it lives; mainWindow is the
    // owner of dialogs opened without one and no other window active.
    explicit DialogPlacer(QWidget* mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> main_;
};
