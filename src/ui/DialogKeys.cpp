/*
 * Event filters that change the keyboard of dialog windows. install swallows Esc and sends Enter
 * to the focused button, ignoreEscape swallows only an unmodified Esc, and moveFocusOnEnter makes
 * Enter jump from one box to another. Each filter object is parented to the widget it watches, so
 * it is deleted with that widget.
 */
#include "DialogKeys.h"

#include "EnterKey.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace kalvero::DialogKeys {

namespace {

class WindowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Esc is dropped here whatever modifiers are held, unlike in ignoreEscape.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        if (!EnterKey::isPlainEnter(event))
            return false;
        if (EnterKey::pressIfButton(watched))
            return true;
        // An Enter that a box did not use reaches the window, and swallowing it there keeps
        // QDialog from acting on it.
        return watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow();
    }
};

class EscapeIgnored : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    }
};

class EnterMovesFocus : public QObject {
public:
    EnterMovesFocus(QWidget *box, QWidget *target) : QObject(box), m_target(target) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (!EnterKey::isPlainEnter(event))
            return false;
        // A deleted target is skipped, yet Enter is still consumed.
        if (m_target)
            m_target->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPointer<QWidget> m_target;
};

}  // namespace

void install(QDialog *window) {
    auto *keys = new WindowKeys(window);
    window->installEventFilter(keys);
    // Only buttons that exist now get the filter and lose their default role; buttons added later
    // are not covered.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
        button->installEventFilter(keys);
    }
}

void ignoreEscape(QDialog *window) { window->installEventFilter(new EscapeIgnored(window)); }

void moveFocusOnEnter(QWidget *box, QWidget *target) { box->installEventFilter(new EnterMovesFocus(box, target)); }

}  // namespace kalvero::DialogKeys
