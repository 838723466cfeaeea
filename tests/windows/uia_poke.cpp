// SPDX-License-Identifier: GPL-3.0-or-later
// Asks every shown window of Qt's in the Wine prefix for its UI Automation root, as a screen
// reader's first question would be, so that the stand-in uiautomationcore.dll inside the program
// records its tree. With `minimise` or `restore`, sends each of them to the taskbar or brings it
// back instead, with the system command that the caption's button and the taskbar send. The exit
// code is the number of windows asked; each has answered by then.
#include <cstring>
#include <cwchar>
#include <windows.h>

namespace {

// What a screen reader asks a window for: its UI Automation root (UIAutomationCoreApi.h).
constexpr LPARAM UiaRootObjectId = -25;

// Long enough for a tree of a few hundred elements to be read under a loaded Wine.
constexpr UINT AnswerMilliseconds = 30000;

// What each window is sent, and how many answered.
struct TRequest {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    int Answered;
};

BOOL CALLBACK Send(HWND window, LPARAM data)
{
    auto& request = *reinterpret_cast<TRequest*>(data);
    wchar_t className[64];
    if (IsWindowVisible(window) && GetClassNameW(window, className, 64) > 0 &&
        std::wcsncmp(className, L"Qt", 2) == 0) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, request.Message, request.WParam, request.LParam,
                                SMTO_ABORTIFHUNG, AnswerMilliseconds, &result) != 0) {
            ++request.Answered;
        }
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    TRequest request{WM_GETOBJECT, 0, UiaRootObjectId, 0};
    if (argc == 2 && std::strcmp(argv[1], "minimise") == 0) {
        request = {WM_SYSCOMMAND, SC_MINIMIZE, 0, 0};
    } else if (argc == 2 && std::strcmp(argv[1], "restore") == 0) {
        request = {WM_SYSCOMMAND, SC_RESTORE, 0, 0};
    } else if (argc != 1) {
        return -1;
    }
    EnumWindows(Send, reinterpret_cast<LPARAM>(&request));
    return request.Answered;
}
