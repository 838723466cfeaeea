// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebPage.h"

#include "ApplicationTitle.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QUrl>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten/val.h>
#include <private/qguiapplication_p.h>
#include <string>

namespace {

// Calls the page's function `name` with `text`; a page without it is left alone.
void CallPage(const char* name, const QString& text = QString())
{
    const emscripten::val function = emscripten::val::global(name);
    // Calling an undefined global would throw in JavaScript, so the type is asked first.
    if (function.typeOf().as<std::string>() == "function") {
        function(text.toStdString());
    }
}

// The words to speak for an event; an empty string means there is nothing to say, and Announce
// then leaves the page alone.
QString Spoken(const QAccessibleEvent& event)
{
    QAccessibleInterface* control = event.accessibleInterface();
    if (control == nullptr) {
        return QString();
    }
    // A notification is spoken by its name alone, and only as it shows; other controls wait for
    // the focus.
    if (event.type() == QAccessible::ObjectShow && control->role() == QAccessible::Notification) {
        return control->text(QAccessible::Name);
    }
    if (event.type() != QAccessible::Focus) {
        return QString();
    }
    QStringList parts;
    for (const QAccessible::Text part :
         {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
        // Empty parts are skipped so that no stray comma is spoken: a name "Total", no value and a
        // description "Points" give "Total, Points".
        if (const QString text = control->text(part); !text.isEmpty()) {
            parts.append(text);
        }
    }
    return parts.join(QStringLiteral(", "));
}

void Announce(QAccessibleEvent* event)
{
    if (const QString text = Spoken(*event); !text.isEmpty()) {
        CallPage("tabrellesAnnounce", text);
    }
}

} // namespace

QString PageApplicationTitle()
{
    // The pathname leaves out the query and the fragment, so neither can end up in the title.
    const emscripten::val location = emscripten::val::global("location");
    // The address spells the file name's accents in per cent escapes.
    const QString title = ApplicationTitle(QUrl::fromPercentEncoding(
        QByteArray::fromStdString(location["pathname"].as<std::string>())));
    // ApplicationTitle has lowered every letter but the first, so only that one is left to raise.
    // A path ending in "/" gives an empty title, from which sliced(1) would be out of range.
    return title.left(1).toUpper() + title.sliced(title.isEmpty() ? 0 : 1);
}

void InstallPageFonts()
{
    for (const QString& face : {QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
                                QStringLiteral(":/fonts/LiberationSans-Bold.ttf")}) {
        QFontDatabase::addApplicationFont(face);
    }
    // Controls can go on asking for Arial: Qt looks here for a family it does not have.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void TellPageWhenClosed(QApplication& application)
{
    // The lambda captures nothing, so it holds no reference that could outlive its object.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed,
                     [] { CallPage("tabrellesEnded"); });
}

void AnnounceToPage()
{
    QAccessible::installUpdateHandler(Announce);
    // No assistive technology switches Qt's accessibility on in a page; the handler needs it on.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}
