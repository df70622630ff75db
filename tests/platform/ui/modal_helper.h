#pragma once
// Runs a check on the modal window that the code under test is about to show.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Calls act with the active modal widget once it is shown (polling, so that
// nested event loops of exec() get their turn).
inline void WhenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}
