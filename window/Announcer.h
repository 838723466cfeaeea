// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

#include <memory>

class QLabel;

// How the window's message lines reach screen readers, as they show and again when they say
// something new: each platform's screen readers listen in their own way. The program picks one
// announcer at start-up and hands it to the window, as it does the error report.
class TAnnouncer {
public:
    virtual ~TAnnouncer() = default;

    // The role a message line takes in the accessibility tree.
    virtual QAccessible::Role LineRole() const = 0;
    // Takes in `line` before it first shows or is written.
    virtual void Watch(QLabel& line) = 0;
    // Has `line`, which already shows, spoken again now that it says something new.
    virtual void AnnounceAgain(QLabel& line) = 0;
};

// For screen readers that speak a notification, name and all, as it shows: Orca on AT-SPI.
std::unique_ptr<TAnnouncer> MakeNotificationAnnouncer();

// The announcer for the screen readers of the system the program was built for.
std::unique_ptr<TAnnouncer> MakePlatformAnnouncer();
