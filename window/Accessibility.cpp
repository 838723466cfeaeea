// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "FocusInView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#ifdef Q_OS_WIN
#include "UiaAnnouncer.h"
#endif

namespace {

const char* const NotificationLineProperty = "tabrellesNotificationLine";

// Windows' screen readers hear the lines through the announcer's notifications, and Qt shows
// them a notification as a custom control: there, the line is plain text.
#ifdef Q_OS_WIN
constexpr QAccessible::Role NotificationLineRole = QAccessible::StaticText;
#else
constexpr QAccessible::Role NotificationLineRole = QAccessible::Notification;
#endif

class TNotificationLine : public QAccessibleWidget {
public:
    explicit TNotificationLine(QLabel* line)
        : QAccessibleWidget(line, NotificationLineRole)
    {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* NotificationLineFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label != nullptr && label->property(NotificationLineProperty).toBool()) {
        return new TNotificationLine(label);
    }
    return nullptr;
}

} // namespace

void MakeNotificationLine(QLabel* line)
{
    // Installing the same factory again is harmless: Qt keeps one of each.
    QAccessible::installFactory(NotificationLineFactory);
    line->setProperty(NotificationLineProperty, true);
    KeepMessageInView(*line);
#ifdef Q_OS_WIN
    new TUiaAnnouncer(line);
#endif
}

void AnnounceAgain(QLabel* line)
{
    // Qt's bridge turns this into the "showing" state change that screen readers answer.
    QAccessibleEvent event(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
    BringMessageIntoView(*line);
#ifdef Q_OS_WIN
    line->findChild<TUiaAnnouncer*>(QString(), Qt::FindDirectChildrenOnly)->AnnounceSoon();
#endif
}
