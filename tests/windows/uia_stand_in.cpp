// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for Windows' uiautomationcore.dll, for the tests' Wine prefix: Wine 8 cannot read a
// Qt program's UI Automation tree from another process, so this reads it from inside. Asked for
// the root of a window (a WM_GETOBJECT that uia_poke sends), it walks the tree that Qt hands it,
// on Qt's own thread, and writes what a screen reader would read; it records the events Qt and
// the program raise. Each record is a line of JSON in the file that TABRELLES_UIA_LOG names.
#include <string>
#include <uiautomationcore.h>
#include <windows.h>

// The Value pattern's interface, which MinGW-w64's headers lack. Declared outside the anonymous
// namespace: there, GCC would see a type that nothing here implements and compile each call to
// it as unreachable, and the stand-in would jump into nowhere on Qt's thread.
struct IValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};

namespace {

// What MinGW-w64's headers lack of the Windows SDK's.
constexpr PROPERTYID ControlTypeProperty = 30003;
constexpr PROPERTYID NameProperty = 30005;
constexpr PROPERTYID HasKeyboardFocusProperty = 30008;
constexpr PROPERTYID IsKeyboardFocusableProperty = 30009;
constexpr PROPERTYID IsEnabledProperty = 30010;
constexpr PROPERTYID NativeWindowHandleProperty = 30020;
constexpr PROPERTYID IsOffscreenProperty = 30022;
constexpr PROPERTYID FullDescriptionProperty = 30159;
constexpr PROPERTYID HeadingLevelProperty = 30173;
constexpr PATTERNID ValuePattern = 10002;

// QueryInterface is asked for this identifier by value, since the interface below is declared
// without one attached.
constexpr IID ValueProviderId = {
    0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};

std::string Utf8(const wchar_t* text, int length)
{
    // A length of 0 makes the conversion fail, and -1 would mean "up to the terminator", so
    // neither reaches it.
    if (length <= 0) {
        return {};
    }
    // The first call only measures, the second fills. With an explicit length no terminator is
    // counted, so the string holds exactly the text: "é" is one wide character in and two bytes
    // out.
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), static_cast<int>(out.size()), nullptr,
                        nullptr);
    return out;
}

// Escapes what JSON forbids inside a string: quotes, backslashes and control characters. UTF-8
// bytes from 0x80 up pass unchanged; without the cast to unsigned they could be negative and be
// taken for control characters.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            wsprintfA(escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string QuotedBstr(BSTR text)
{
    // A null BSTR counts as an empty string, so it is written as "" and not as null. The length
    // comes from the BSTR itself, not from a search for a terminator.
    return Quoted(text == nullptr ? std::string() : Utf8(text, SysStringLen(text)));
}

std::string Number(long long value)
{
    return std::to_string(value);
}

// A property as JSON: a string, a number, true or false, or null when the provider has none.
std::string Property(IRawElementProviderSimple* element, PROPERTYID property)
{
    VARIANT value;
    VariantInit(&value);
    // Stays null when the call fails, when the variant is left empty and when its type is none of
    // those below.
    std::string out = "null";
    if (SUCCEEDED(element->GetPropertyValue(property, &value))) {
        switch (value.vt) {
        case VT_BSTR:
            out = QuotedBstr(value.bstrVal);
            break;
        case VT_I4:
            out = Number(value.lVal);
            break;
        case VT_BOOL:
            // A true VARIANT_BOOL is -1, so it is tested for non-zero and not compared with TRUE.
            out = value.boolVal ? "true" : "false";
            break;
        default:
            break;
        }
    }
    // Frees a string the provider returned, so it must come after the text has been copied into
    // out.
    VariantClear(&value);
    return out;
}

// Gets the text through the value pattern, in three steps that can each end in null: the element
// offers the pattern, the pattern gives its interface, and the interface gives a string. An
// element with an empty value is recorded as "", which tells it apart from one without a value.
std::string Value(IRawElementProviderSimple* element)
{
    IUnknown* pattern = nullptr;
    std::string out = "null";
    if (SUCCEEDED(element->GetPatternProvider(ValuePattern, &pattern)) && pattern != nullptr) {
        IValueProvider* provider = nullptr;
        if (SUCCEEDED(
                pattern->QueryInterface(ValueProviderId, reinterpret_cast<void**>(&provider)))) {
            BSTR value = nullptr;
            if (SUCCEEDED(provider->get_Value(&value))) {
                out = QuotedBstr(value);
                // The string belongs to the caller of get_Value, as do the two references released
                // below.
                SysFreeString(value);
            }
            provider->Release();
        }
        pattern->Release();
    }
    return out;
}

// What identifies an element in an event: its name and control type.
std::string Brief(IRawElementProviderSimple* element)
{
    return "{\"name\": " + Property(element, NameProperty) +
           ", \"type\": " + Property(element, ControlTypeProperty) + "}";
}

// The depth lets a reader rebuild the tree from the flat list: an element's parent is the nearest
// one before it whose depth is one less.
std::string Described(IRawElementProviderSimple* element, int depth)
{
    return "{\"depth\": " + Number(depth) + ", \"name\": " + Property(element, NameProperty) +
           ", \"type\": " + Property(element, ControlTypeProperty) +
           ", \"description\": " + Property(element, FullDescriptionProperty) +
           ", \"value\": " + Value(element) +
           ", \"heading\": " + Property(element, HeadingLevelProperty) +
           ", \"focusable\": " + Property(element, IsKeyboardFocusableProperty) +
           ", \"focused\": " + Property(element, HasKeyboardFocusProperty) +
           ", \"enabled\": " + Property(element, IsEnabledProperty) +
           ", \"offscreen\": " + Property(element, IsOffscreenProperty) + "}";
}

// The pointer comes with a reference of its own, which the caller must release. A null object
// gives null, so results can be passed in unchecked.
template <typename TInterface> TInterface* Query(IUnknown* object)
{
    TInterface* found = nullptr;
    if (object == nullptr ||
        FAILED(object->QueryInterface(__uuidof(TInterface), reinterpret_cast<void**>(&found)))) {
        return nullptr;
    }
    return found;
}

// Each element of the fragment below and including `fragment`, depth first, in the order of
// Qt's navigation.
void Walk(IRawElementProviderFragment* fragment, int depth, std::string& out)
{
    if (IRawElementProviderSimple* element = Query<IRawElementProviderSimple>(fragment)) {
        // The string is shared by the whole recursion, so it is empty only before the first
        // element, the one that takes no comma.
        if (!out.empty()) {
            out += ", ";
        }
        out += Described(element, depth);
        element->Release();
    }
    IRawElementProviderFragment* child = nullptr;
    if (FAILED(fragment->Navigate(NavigateDirection_FirstChild, &child))) {
        return;
    }
    while (child != nullptr) {
        Walk(child, depth + 1, out);
        // The next sibling must be asked for before the child is released. A failed step ends this
        // row of siblings but keeps what has been read.
        IRawElementProviderFragment* next = nullptr;
        if (FAILED(child->Navigate(NavigateDirection_NextSibling, &next))) {
            next = nullptr;
        }
        child->Release();
        child = next;
    }
}

// Opens and closes the file for each line, so a record can be read as soon as the call returns.
// When the file cannot be opened the record is dropped and the program carries on.
void Record(const std::string& line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TABRELLES_UIA_LOG", path, MAX_PATH);
    // 0 means unset or empty; a path too long for the buffer returns the size it needs, which is
    // at least MAX_PATH.
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    // With append access alone, writes go to the end of the file, and OPEN_ALWAYS creates it for
    // the first record.
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    // The newline is joined on first, so that line and ending go out in one write.
    const std::string text = line + '\n';
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The provider that UiaHostProviderFromHwnd hands out: it tells the window it stands for, so
// that an event raised from it shows whose it is.
class THostProvider final : public IRawElementProviderSimple {
public:
    explicit THostProvider(HWND window)
        : Window(window)
    {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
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
        // The count left is kept in a local, because References is gone once the object deletes
        // itself.
        const LONG left = InterlockedDecrement(&References);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override
    {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override
    {
        *pattern = nullptr;
        // Success with a null pointer is how a provider says it lacks a pattern.
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override
    {
        // A property other than the handle stays empty, which Property writes as null.
        VariantInit(value);
        if (property == NativeWindowHandleProperty) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(reinterpret_cast<LONG_PTR>(Window));
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override
    {
        *host = nullptr;
        return S_OK;
    }

private:
    // Private, so that the object can end only through Release and cannot be put on the stack.
    ~THostProvider() = default;

    HWND Window;
    // Starts at 1 for the reference handed to whoever asked for the provider.
    LONG References = 1;
};

// The window an element stands for, through its host provider, or null.
std::string HostWindow(IRawElementProviderSimple* element)
{
    IRawElementProviderSimple* host = nullptr;
    std::string out = "null";
    if (SUCCEEDED(element->get_HostRawElementProvider(&host)) && host != nullptr) {
        out = Property(host, NativeWindowHandleProperty);
        host->Release();
    }
    return out;
}

// Gives the same number as HostWindow for a handle that fits a signed 32-bit value, so a
// notification can be matched with its window's tree.
std::string WindowNumber(HWND window)
{
    return Number(static_cast<long long>(reinterpret_cast<LONG_PTR>(window)));
}

} // namespace

extern "C" {

// Reads the whole tree and the focus before returning, so the record is written by the time the
// sender of WM_GETOBJECT has its answer. A root that is null or no fragment leaves no record.
__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND window, WPARAM, LPARAM, IRawElementProviderSimple* root)
{
    auto* fragment = Query<IRawElementProviderFragment>(root);
    if (fragment == nullptr) {
        return 0;
    }
    std::string elements;
    Walk(fragment, 0, elements);
    fragment->Release();

    // Stays null when the root cannot tell the focus or nothing has it.
    std::string focus = "null";
    if (auto* fragmentRoot = Query<IRawElementProviderFragmentRoot>(root)) {
        IRawElementProviderFragment* focused = nullptr;
        if (SUCCEEDED(fragmentRoot->GetFocus(&focused)) && focused != nullptr) {
            if (auto* element = Query<IRawElementProviderSimple>(focused)) {
                focus = Brief(element);
                element->Release();
            }
            focused->Release();
        }
        fragmentRoot->Release();
    }
    Record("{\"tree\": " + WindowNumber(window) + ", \"focus\": " + focus + ", \"elements\": [" +
           elements + "]}");
    // Nothing for Wine to hand on: the reading is done.
    return 0;
}

__declspec(dllexport) HRESULT WINAPI
    UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** host)
{
    if (host == nullptr) {
        return E_INVALIDARG;
    }
    *host = new THostProvider(window);
    return S_OK;
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    // A caller that asks this before raising events is told to go ahead, though no real client is
    // attached.
    return TRUE;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationEvent(IRawElementProviderSimple* element, EVENTID event)
{
    Record("{\"event\": " + Number(event) + ", \"element\": " + Brief(element) + "}");
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* element, PROPERTYID property,
                                           VARIANT, VARIANT)
{
    // Notes which property changed and on what; the old and new values are left out.
    Record("{\"property\": " + Number(property) + ", \"element\": " + Brief(element) + "}");
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* element, int kind, int processing,
                              BSTR displayString, BSTR activityId)
{
    // The element is recorded by its window, not by name and type as in the other events.
    Record("{\"notification\": " + QuotedBstr(displayString) +
           ", \"activity\": " + QuotedBstr(activityId) + ", \"kind\": " + Number(kind) +
           ", \"processing\": " + Number(processing) + ", \"window\": " + HostWindow(element) +
           "}");
    return S_OK;
}

} // extern "C"
