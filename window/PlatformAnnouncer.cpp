// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcer.h"

// Picks the announcer that relies on Qt's own accessibility events.
std::unique_ptr<TAnnouncer> MakePlatformAnnouncer()
{
    return MakeNotificationAnnouncer();
}
