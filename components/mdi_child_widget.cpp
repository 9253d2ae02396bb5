/*
 * Connects an editing widget inside a QMdiSubWindow to its TMdiChild handlers. AddMdiChild builds
 * the window and attaches a TMdiChildWatcher, which the window owns and which listens to
 * windowStateChanged. Each flip of the active flag is queued to deactivated or activated. When
 * ChildDeactivate returns false, the watcher pulls the window back through StayInFront.
 * StayInFront sets returning_ so that the activation it causes skips ChildActivate. MdiChildOf
 * finds the handlers again from a window, but only for windows that carry a watcher.
 */
#include "components/mdi_child_widget.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace dravik {

TMdiChild* MdiChildOf(QMdiSubWindow* window)
{
    if (!window)
        return nullptr;
    // Only windows built with a watcher count, so a plain sub-window whose widget happens to
    // implement TMdiChild still gives null.
    auto* watcher = window->findChild<TMdiChildWatcher*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watcher)
        return nullptr;
    return dynamic_cast<TMdiChild*>(window->widget());
}

TMdiChildWatcher::TMdiChildWatcher(QMdiSubWindow* window, TMdiChild* child)
    : QObject(window), window_(window), child_(child)
{
    connect(window, &QMdiSubWindow::windowStateChanged, this, &TMdiChildWatcher::stateChanged);
}

void TMdiChildWatcher::stateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    const bool wasActive = oldState.testFlag(Qt::WindowActive);
    const bool isActive = newState.testFlag(Qt::WindowActive);
    // Other state changes that leave the active flag as it was, such as minimizing or maximizing,
    // call no handler.
    if (wasActive == isActive)
        return;
    // Both handlers are queued, so they run after the activation change has finished, in the order
    // the changes were posted: the store of the left window comes before the load of the next one.
    if (wasActive)
        QMetaObject::invokeMethod(this, &TMdiChildWatcher::deactivated, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(this, &TMdiChildWatcher::activated, Qt::QueuedConnection);
}

void TMdiChildWatcher::deactivated()
{
    // The QPointer is null once the window is destroyed, and a hidden window is not stored.
    if (!window_ || !window_->isVisible())
        return;
    // The window is leaving the front: a refusal brings it back.
    if (!child_->ChildDeactivate())
        StayInFront();
}

void TMdiChildWatcher::activated()
{
    if (!window_)
        return;
    // This activation came from StayInFront, so skipping the load keeps the refused entry in the
    // fields.
    if (returning_) {
        returning_ = false;
        return;
    }
    child_->ChildActivate();
}

void TMdiChildWatcher::StayInFront()
{
    if (!window_)
        return;
    QMdiArea* area = window_->mdiArea();
    // The focused control is taken before reactivation, because activating the window can move the
    // focus; it is given back at the end.
    QWidget* focus = window_->widget() ? window_->widget()->focusWidget() : nullptr;
    // returning_ is set only when an activation will really follow; if the window is still active,
    // no activated call would come to clear it.
    if (area && area->activeSubWindow() != window_) {
        returning_ = true;
        area->setActiveSubWindow(window_);
    }
    window_->raise();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* widget, TMdiChild* child)
{
    auto* window = new QMdiSubWindow;
    window->setWidget(widget);
    // When the window closes it frees itself, and with it the watcher, which is its child object.
    window->setAttribute(Qt::WA_DeleteOnClose);
    new TMdiChildWatcher(window, child);
    area->addSubWindow(window);
    return window;
}

} // namespace dravik
