// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiaAnnouncer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <map>
#include <uiautomationcore.h>
#include <windows.h>

namespace {

// From the Windows 10 1709 SDK's UIAutomationCoreApi.h, which MinGW-w64's headers predate.
constexpr int NotificationKindOther = 4;
// Each line is spoken, none dropped for the next: the time and attempts lines come together.
constexpr int NotificationProcessingImportantAll = 0;

using TRaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                                 int processing, BSTR displayString,
                                                 BSTR activityId);
using THostProviderFromHwnd = HRESULT(WINAPI*)(HWND window, IRawElementProviderSimple** host);
using TClientsAreListening = BOOL(WINAPI*)();

template <typename TFunction> TFunction Resolve(HMODULE module, const char* name)
{
    // Through void (*)(), which converts to any function pointer without a warning.
    return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// UI Automation's entry points, looked up when first needed, so that the program starts on a
// Windows that lacks some.
struct TUiaCore {
    TUiaCore()
    {
        // From the system folder only, as Qt loads it: never a copy beside the program.
        const HMODULE core =
            LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (core != nullptr) {
            RaiseNotificationEvent =
                Resolve<TRaiseNotificationEvent>(core, "UiaRaiseNotificationEvent");
            HostProviderFromHwnd = Resolve<THostProviderFromHwnd>(core, "UiaHostProviderFromHwnd");
            ClientsAreListening = Resolve<TClientsAreListening>(core, "UiaClientsAreListening");
        }
    }

    TRaiseNotificationEvent RaiseNotificationEvent = nullptr;
    THostProviderFromHwnd HostProviderFromHwnd = nullptr;
    TClientsAreListening ClientsAreListening = nullptr;
};

// The window as UI Automation knows it from its handle, with nothing of its own: UI Automation
// takes everything else from the window's own provider, Qt's.
class TWindowElement final : public IRawElementProviderSimple {
public:
    TWindowElement(HWND window, THostProviderFromHwnd hostProviderFromHwnd)
        : Window(window)
        , HostProviderFromHwnd(hostProviderFromHwnd)
    {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (id == __uuidof(IUnknown) || id == __uuidof(IRawElementProviderSimple)) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&References); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&References);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override
    {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override
    {
        if (pattern == nullptr) {
            return E_POINTER;
        }
        *pattern = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override
    {
        if (value == nullptr) {
            return E_POINTER;
        }
        value->vt = VT_EMPTY;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override
    {
        return HostProviderFromHwnd(Window, host);
    }

private:
    ~TWindowElement() = default;

    HWND Window;
    THostProviderFromHwnd HostProviderFromHwnd;
    LONG References = 1;
};

// Raises a notification of `text` from `window`, when a screen reader or another client of UI
// Automation listens.
void RaiseNotification(HWND window, const QString& text, const QString& activity)
{
    static const TUiaCore core;
    if (core.RaiseNotificationEvent == nullptr || core.HostProviderFromHwnd == nullptr ||
        core.ClientsAreListening == nullptr || !core.ClientsAreListening()) {
        return;
    }
    auto* element = new TWindowElement(window, core.HostProviderFromHwnd);
    const auto toBstr = [](const QString& string) {
        return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(string.utf16()),
                                 static_cast<UINT>(string.size()));
    };
    BSTR displayString = toBstr(text);
    BSTR activityId = toBstr(activity);
    core.RaiseNotificationEvent(element, NotificationKindOther, NotificationProcessingImportantAll,
                                displayString, activityId);
    SysFreeString(activityId);
    SysFreeString(displayString);
    element->Release();
}

// Has Windows' screen readers speak a message line, once, when it shows and when it is announced
// again, as a UI Automation notification of its window: Qt 6.4 raises no UI Automation event for
// either. The focus stays where it is. Where Windows lacks notifications (before Windows 10
// 1709), the line goes unspoken. Owned by the line it watches.
class TLineNotifier : public QObject {
public:
    explicit TLineNotifier(QLabel& line);

    // Announces the line once the handler that changed it has run, with the text it then shows.
    void AnnounceSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Announce();

    QLabel& line_;
    bool pending_ = false;
};

TLineNotifier::TLineNotifier(QLabel& line)
    : QObject(&line)
    , line_(line)
{
    line.installEventFilter(this);
}

void TLineNotifier::AnnounceSoon()
{
    if (!pending_) {
        pending_ = true;
        QTimer::singleShot(0, this, &TLineNotifier::Announce);
    }
}

bool TLineNotifier::eventFilter(QObject*, QEvent* event)
{
    // A spontaneous show is the window coming back from the taskbar, its lines unchanged.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        AnnounceSoon();
    }
    return false;
}

void TLineNotifier::Announce()
{
    pending_ = false;
    // Hidden or emptied since, the line has nothing to say. Only the windows platform's window
    // ids are window handles.
    if (line_.isVisible() && !line_.text().isEmpty() &&
        QGuiApplication::platformName() == QLatin1String("windows")) {
        RaiseNotification(reinterpret_cast<HWND>(line_.window()->winId()), line_.text(),
                          line_.objectName());
    }
}

// The message lines are plain text to Windows' screen readers, which hear them through the
// notifications instead.
class TUiaAnnouncer final : public TAnnouncer {
public:
    QAccessible::Role LineRole() const override { return QAccessible::StaticText; }

    void Watch(QLabel& line) override { notifiers_[&line] = new TLineNotifier(line); }

    void AnnounceAgain(QLabel& line) override { notifiers_.at(&line)->AnnounceSoon(); }

private:
    // Each owned by its line.
    std::map<const QLabel*, TLineNotifier*> notifiers_;
};

} // namespace

std::unique_ptr<TAnnouncer> MakeUiaAnnouncer()
{
    return std::make_unique<TUiaAnnouncer>();
}
