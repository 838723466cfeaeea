// SPDX-License-Identifier: GPL-3.0-or-later
// Times how long a program takes to show its first window complete, on the X display in DISPLAY.
//
//   first_frame [--settle MS] [--timeout MS] PROGRAM [ARGUMENTS...]
//
// It watches the display before it starts the program: the first top-level window mapped is the
// program's, and every drawing into that window's rectangle is seen through the DAMAGE extension
// on the root window, which reports drawing into every window below it. It prints one line, in
// milliseconds from just before the program was started:
//
//   map_ms          the window is mapped
//   first_paint_ms  the first drawing in it
//   settled_ms      the last drawing before nothing more was drawn for --settle ms
//   cpu_ms          processor time the program used by then (it is idle once settled)
//   rss_kib         its resident memory then, hwm_kib the peak of it
//
// The display must be otherwise idle: a private Xvfb with no window manager.
// Exit status: 0 measured; 1 no complete first frame (the program failed, ended or took longer
// than --timeout); 2 usage or setup.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often the program is checked for having ended while the display is quiet.
constexpr int kChildPollMs = 20;
constexpr double kTermWaitMs = 2000;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Windows come and go between a notification and our request about them.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct Memory {
    long rssKib = -1;
    long hwmKib = -1;
};

Memory ReadMemory(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        std::sscanf(line.c_str(), "VmRSS: %ld", &memory.rssKib);
        std::sscanf(line.c_str(), "VmHWM: %ld", &memory.hwmKib);
    }
    return memory;
}

double CpuMs(const rusage& usage)
{
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Ends the program by its process id, politely first; returns the processor time it used.
double EndProgram(pid_t pid)
{
    rusage usage{};
    int status = 0;
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
        return CpuMs(usage);
    }
    kill(pid, SIGTERM);
    const auto asked = Clock::now();
    while (MsSince(asked) < kTermWaitMs) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            return CpuMs(usage);
        }
        usleep(5000);
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    return CpuMs(usage);
}

bool ParseMs(std::string_view text, long& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Meets(const XRectangle& area) const
    {
        return area.x < x + width && x < area.x + area.width && area.y < y + height &&
               y < area.y + area.height;
    }
};

int Usage()
{
    std::fputs("usage: first_frame [--settle MS] [--timeout MS] PROGRAM [ARGUMENTS...]\n"
               "  --settle MS   quiet time that ends the first frame (default 300)\n"
               "  --timeout MS  give up when no window is painted and settled by then "
               "(default 10000)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long settleMs = 300;
    long timeoutMs = 10000;
    int first = 1;
    for (; first + 1 < argc && std::string_view(argv[first]).starts_with("--"); first += 2) {
        const std::string_view option = argv[first];
        long* value = option == "--settle"    ? &settleMs
                      : option == "--timeout" ? &timeoutMs
                                              : nullptr;
        if (value == nullptr || !ParseMs(argv[first + 1], *value)) {
            return Usage();
        }
    }
    if (first >= argc || std::string_view(argv[first]).starts_with("--")) {
        return Usage();
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    // The program must not inherit our connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(IgnoreXError);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // One event per drawing, not one per region, so that the end of drawing shows.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, True);

    // The program's output would mix with our one line.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawnError =
        posix_spawnp(&pid, argv[first], &actions, nullptr, argv + first, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        std::fprintf(stderr, "first_frame: cannot start %s: %s\n", argv[first],
                     std::strerror(spawnError));
        return 1;
    }

    Window window = 0;
    Rectangle frame;
    double mapMs = -1;
    double firstPaintMs = -1;
    double lastPaintMs = -1;
    bool complete = false;
    bool exited = false;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const double now = MsSince(start);
            if (event.type == MapNotify && event.xmap.event == root && window == 0) {
                window = event.xmap.window;
                mapMs = now;
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, window, &attributes)) {
                    const int border = attributes.border_width;
                    frame = {attributes.x, attributes.y, attributes.width + 2 * border,
                             attributes.height + 2 * border};
                }
            } else if (event.type == ConfigureNotify && event.xconfigure.window == window) {
                const int border = event.xconfigure.border_width;
                frame = {event.xconfigure.x, event.xconfigure.y,
                         event.xconfigure.width + 2 * border, event.xconfigure.height + 2 * border};
            } else if (event.type == damageEvent + XDamageNotify && window != 0 &&
                       frame.Meets(reinterpret_cast<XDamageNotifyEvent&>(event).area)) {
                if (firstPaintMs < 0) {
                    firstPaintMs = now;
                }
                lastPaintMs = now;
            }
        }
        const double now = MsSince(start);
        if (firstPaintMs >= 0 && now - lastPaintMs >= static_cast<double>(settleMs)) {
            complete = true;
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (now >= static_cast<double>(timeoutMs)) {
            break;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, kChildPollMs);
    }

    XCloseDisplay(display);
    if (exited) {
        std::fprintf(stderr, "first_frame: %s ended before its first frame was complete\n",
                     argv[first]);
        return 1;
    }
    const Memory memory = ReadMemory(pid);
    const double cpuMs = EndProgram(pid);
    if (!complete) {
        std::fprintf(stderr, "first_frame: %s %s within %ld ms\n", argv[first],
                     window == 0 ? "mapped no window" : "did not complete its first frame",
                     timeoutMs);
        return 1;
    }
    std::printf(
        "map_ms=%.1f first_paint_ms=%.1f settled_ms=%.1f cpu_ms=%.1f rss_kib=%ld hwm_kib=%ld"
        " window=%dx%d\n",
        mapMs, firstPaintMs, lastPaintMs, cpuMs, memory.rssKib, memory.hwmKib, frame.width,
        frame.height);
    return 0;
}
