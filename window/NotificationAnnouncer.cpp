// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcer.h"

namespace {

class TNotificationAnnouncer final : public TAnnouncer {
public:
    QAccessible::Role LineRole() const override { return QAccessible::Notification; }

    // Qt's own accessibility events, as the line shows and is announced again, are all these
    // screen readers need.
    void Watch(QLabel&) override {}
    void AnnounceAgain(QLabel&) override {}
};

} // namespace

std::unique_ptr<TAnnouncer> MakeNotificationAnnouncer()
{
    return std::make_unique<TNotificationAnnouncer>();
}
