// SPDX-License-Identifier: GPL-3.0-or-later
// Asks every shown window of Qt's in the Wine prefix for its UI Automation root, as a screen
// reader's first question would be, so that the stand-in uiautomationcore.dll inside the program
// records its tree. The exit code is the number of windows asked; each has answered by then.
#include <cwchar>
#include <windows.h>

namespace {

// What a screen reader asks a window for: its UI Automation root (UIAutomationCoreApi.h).
constexpr LPARAM UiaRootObjectId = -25;

// Long enough for a tree of a few hundred elements to be read under a loaded Wine.
constexpr UINT AnswerMilliseconds = 30000;

BOOL CALLBACK Poke(HWND window, LPARAM asked)
{
    wchar_t className[64];
    if (IsWindowVisible(window) && GetClassNameW(window, className, 64) > 0 &&
        std::wcsncmp(className, L"Qt", 2) == 0) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, UiaRootObjectId, SMTO_ABORTIFHUNG,
                                AnswerMilliseconds, &result) != 0) {
            ++*reinterpret_cast<int*>(asked);
        }
    }
    return TRUE;
}

} // namespace

int main()
{
    int asked = 0;
    EnumWindows(Poke, reinterpret_cast<LPARAM>(&asked));
    return asked;
}
