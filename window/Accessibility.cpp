// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include "Announcer.h"
#include "FocusInView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// The line's role, which its announcer chose.
const char* const MessageLineRoleProperty = "tabrellesMessageLineRole";

class TMessageLine : public QAccessibleWidget {
public:
    TMessageLine(QLabel* line, QAccessible::Role role)
        : QAccessibleWidget(line, role)
    {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* MessageLineFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr) {
        return nullptr;
    }
    const QVariant role = label->property(MessageLineRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new TMessageLine(label, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void MakeMessageLine(QLabel* line, TAnnouncer& announcer)
{
    // Installing the same factory again is harmless: Qt keeps one of each.
    QAccessible::installFactory(MessageLineFactory);
    line->setProperty(MessageLineRoleProperty, static_cast<int>(announcer.LineRole()));
    KeepMessageInView(*line);
    announcer.Watch(*line);
}

void AnnounceAgain(QLabel* line, TAnnouncer& announcer)
{
    // Qt's bridge turns this into the "showing" state change that screen readers answer.
    QAccessibleEvent event(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
    announcer.AnnounceAgain(*line);
    BringMessageIntoView(*line);
}
