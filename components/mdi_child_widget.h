// Activation of the editing windows that live as child windows of the main
// window (input dialogs, table editors). A child window loads what it shows
// when it becomes the active child and stores it when another child becomes
// active, the way an engineer expects a set of open dialogs to behave: each
// shows the current project and nothing typed is lost when the focus moves on.
//
// A child that holds a wrong entry refuses to be left: its deactivation
// handler returns false (after showing why) and the watcher brings it back to
// the front without reloading it, so the entry stays for the user to correct.
#pragma once

#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace dravik {

// The two handlers of an editing child window.
class TMdiChild {
public:
    virtual ~TMdiChild() = default;
    // The window became the active child window (or was shown): load.
    virtual void ChildActivate() = 0;
    // The window is being left (another child became active, or the main
    // window commits it before a command): store. False when the window holds
    // a wrong entry and must stay in front; nothing is stored then.
    virtual bool ChildDeactivate() = 0;
};

// The TMdiChild of a widget shown in a child window, or null.
TMdiChild* MdiChildOf(QMdiSubWindow* window);

// Watches one child window and calls the handlers of its widget. The handlers
// run after the event that changed the activation (queued, in the order of
// the changes), so a store always precedes the load of the next window.
class TMdiChildWatcher : public QObject {
    Q_OBJECT

public:
    // `child` is the TMdiChild of the window's widget; the watcher is owned by
    // the window.
    TMdiChildWatcher(QMdiSubWindow* window, TMdiChild* child);

    // Brings the watched window back to the front after a refused
    // deactivation, without running its activation handler, and gives the
    // focus back to the control that had it.
    void StayInFront();

private:
    void stateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void deactivated();
    void activated();

    QPointer<QMdiSubWindow> window_;
    TMdiChild* child_;
    bool returning_ = false;  // re-activation after a refusal: do not reload
};

// Puts `widget` (which must implement TMdiChild) into a new child window of
// `area` that frees itself when closed, attaches a watcher and returns the
// window (not yet shown).
QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* widget, TMdiChild* child);

} // namespace dravik
