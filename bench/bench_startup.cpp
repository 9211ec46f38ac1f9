// Start-up of the desktop program measured from outside, next to a bare Qt window built the same
// way. Run under xvfb-run with no window manager:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_startup [--runs N] PROGRAM BARE [CLI]
//
// Launches PROGRAM and BARE alternately, each in a process group of its own (and, when allowed,
// a network namespace of its own, so that nothing leaves the machine), and takes from the X
// server the moment the new 694 x 492 top-level window is first drawn (X DAMAGE), counted from
// just before the exec. Then: the memory of the whole process group at that moment and 3 s
// later (the welcome browser's engine has started by then), when the engine's first process
// appeared, and Go in the program, from the click (XTEST) to the first drawing in the output
// pane. With CLI, also the wall time of `CLI --help`. Reports medians and min-max, and the ratio
// program / bare per pair of launches.
//
// Reading the figures: the machine's load moves single launches by tens of milliseconds, so
// compare medians of runs made one after the other, never single pairs. To see where a launch
// spends its time before the first drawing, record it with `perf record --call-graph dwarf`
// (the program and the bare window alike) and compare the libraries and callers; for counts
// that the load does not move, run both under `valgrind --tool=callgrind
// --dump-after='QBackingStore::flush*'` (the first dump ends at the first paint) and compare
// instructions per library and function. Two builds of the program compare best against each
// other: pass the new one as PROGRAM and the old one as BARE.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WindowWidth = 694;
constexpr int WindowHeight = 492;

// Places in the program's window (window coordinates), as laid out on the Video Player tab.
constexpr int VideoPlayerTab[] = {124, 116};
constexpr int LinkEdit[] = {180, 205};
constexpr int GoButton[] = {289, 459};
constexpr int ClearButton[] = {630, 456};
// The output pane's text area.
constexpr int PaneLeft = 350, PaneTop = 180, PaneRight = 645, PaneBottom = 435;

double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Memory {
    double rssMb = 0;
    double pssMb = 0;
    int processes = 0;
};

// The processes of the launch: its process group and every descendant of its first process.
std::set<int> GroupOf(int leader) {
    std::map<int, int> parent;
    std::set<int> result;
    DIR* proc = opendir("/proc");
    if (!proc)
        return result;
    while (dirent* e = readdir(proc)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        int ppid, pgrp;
        rest >> state >> ppid >> pgrp;
        parent[pid] = ppid;
        if (pgrp == leader)
            result.insert(pid);
    }
    closedir(proc);
    for (const auto& [pid, ppid] : parent) {
        for (int p = pid; p > 1; p = parent.count(p) ? parent[p] : 0)
            if (p == leader) {
                result.insert(pid);
                break;
            }
    }
    return result;
}

Memory MemoryOf(int leader) {
    Memory m;
    for (int pid : GroupOf(leader)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string key;
        long kb;
        std::string unit;
        while (rollup >> key) {
            if (key == "Rss:" || key == "Pss:") {
                rollup >> kb >> unit;
                (key == "Rss:" ? m.rssMb : m.pssMb) += kb / 1024.0;
            } else {
                rollup.ignore(4096, '\n');
            }
        }
        ++m.processes;
    }
    return m;
}

bool HasEngineProcess(int leader) {
    for (int pid : GroupOf(leader)) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("QtWebEngine", 0) == 0)
            return true;
    }
    return false;
}

struct X {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    std::vector<xcb_keysym_t> keysyms;
    xcb_keycode_t minKeycode = 0;
    uint8_t perKeycode = 0;

    bool Open() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

        const xcb_setup_t* setup = xcb_get_setup(c);
        minKeycode = setup->min_keycode;
        auto* map = xcb_get_keyboard_mapping_reply(
            c,
            xcb_get_keyboard_mapping(c, setup->min_keycode,
                                     setup->max_keycode - setup->min_keycode + 1),
            nullptr);
        if (map) {
            perKeycode = map->keysyms_per_keycode;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
            free(map);
        }
        xcb_flush(c);
        return true;
    }

    // The keycode for a keysym, and whether it needs Shift.
    bool Key(xcb_keysym_t sym, xcb_keycode_t& code, bool& shift) const {
        for (size_t i = 0; i < keysyms.size(); ++i)
            if (keysyms[i] == sym && i % perKeycode < 2) {
                code = static_cast<xcb_keycode_t>(minKeycode + i / perKeycode);
                shift = i % perKeycode == 1;
                return true;
            }
        return false;
    }

    void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0) {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<int16_t>(x),
                            static_cast<int16_t>(y), 0);
    }

    void Click(int x, int y) {
        Fake(XCB_MOTION_NOTIFY, 0, x, y);
        Fake(XCB_BUTTON_PRESS, 1);
        Fake(XCB_BUTTON_RELEASE, 1);
        xcb_flush(c);
    }

    void Type(const std::string& text) {
        xcb_keycode_t shiftCode = 0;
        bool unused;
        Key(0xffe1, shiftCode, unused); // Shift_L
        for (char ch : text) {
            xcb_keycode_t code;
            bool shift;
            if (!Key(static_cast<unsigned char>(ch), code, shift))
                continue;
            if (shift)
                Fake(XCB_KEY_PRESS, shiftCode);
            Fake(XCB_KEY_PRESS, code);
            Fake(XCB_KEY_RELEASE, code);
            if (shift)
                Fake(XCB_KEY_RELEASE, shiftCode);
        }
        xcb_flush(c);
    }

    // Waits for the next event until the deadline (on Now()); nullptr when none came.
    xcb_generic_event_t* Next(double deadline) {
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(c))
                return e;
            const double left = deadline - Now();
            if (left <= 0)
                return nullptr;
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, std::max(1, static_cast<int>(left)));
        }
    }

    // The mapped top-level window of the program's size.
    xcb_window_t MappedWindow() {
        xcb_window_t found = 0;
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]),
                                                      nullptr);
            auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && g->width == WindowWidth &&
                g->height == WindowHeight)
                found = children[i];
            free(a);
            free(g);
        }
        free(tree);
        return found;
    }

    // Drops what the server reported so far.
    void Drain() {
        xcb_flush(c);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            free(e);
    }
};

struct Launch {
    double paintMs = -1;
    Memory atPaint;
    Memory after;
    double engineMs = -1;
    std::vector<double> goMs;
};

bool g_ownNetwork = true;

int Spawn(const std::string& path) {
    const int pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (g_ownNetwork && unshare(CLONE_NEWNET) != 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    return pid;
}

void End(int pid) {
    kill(-pid, SIGTERM);
    const double deadline = Now() + 2000;
    while (Now() < deadline && !GroupOf(pid).empty()) {
        waitpid(pid, nullptr, WNOHANG);
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (int p : GroupOf(pid))
        kill(p, SIGKILL);
}

// Waits for a drawing inside the pane after `since`; its time, or -1.
double PanePainted(X& x, xcb_window_t window, double deadline) {
    while (xcb_generic_event_t* e = x.Next(deadline)) {
        const bool hit = (e->response_type & 0x7f) == x.damageEvent && [&] {
            auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            const int l = d->area.x, t = d->area.y, r = l + d->area.width, b = t + d->area.height;
            return d->drawable == window && l < PaneRight && r > PaneLeft && t < PaneBottom &&
                   b > PaneTop;
        }();
        free(e);
        if (hit)
            return Now();
    }
    return -1;
}

Launch Run(X& x, const std::string& path, bool go) {
    Launch result;
    x.Drain();
    const double start = Now();
    const int pid = Spawn(path);
    std::set<xcb_window_t> ours;
    xcb_window_t window = 0;
    const double deadline = start + 20000;
    while (result.paintMs < 0) {
        xcb_generic_event_t* e = x.Next(deadline);
        if (!e)
            break;
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (c->parent == x.root) {
                xcb_damage_create(x.c, xcb_generate_id(x.c), c->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(x.c);
                ours.insert(c->window);
            }
        } else if (type == x.damageEvent) {
            auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (ours.count(d->drawable) && d->geometry.width == WindowWidth &&
                d->geometry.height == WindowHeight) {
                // The server stamps the event with its monotonic clock in milliseconds, the
                // clock of Now(): that moment does not wait for this process to be scheduled.
                const double received = Now() - start;
                const double stamped = static_cast<int32_t>(
                    d->timestamp - static_cast<uint32_t>(static_cast<int64_t>(start)));
                result.paintMs = stamped >= 0 && stamped <= received + 1 ? stamped : received;
                window = d->drawable;
            }
        }
        free(e);
    }
    if (result.paintMs >= 0)
        result.atPaint = MemoryOf(pid);

    // The rest of the start: the engine's first process, then the memory 3 s after launch.
    while (Now() < start + 3000) {
        if (result.engineMs < 0 && HasEngineProcess(pid))
            result.engineMs = Now() - start;
        usleep(2000);
    }
    result.after = MemoryOf(pid);

    // Qt makes the window anew when the web view joins it (an OpenGL surface): find it again.
    if (go)
        window = x.MappedWindow();
    if (go && window) {
        xcb_damage_create(x.c, xcb_generate_id(x.c), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        auto* origin = xcb_translate_coordinates_reply(
            x.c, xcb_translate_coordinates(x.c, window, x.root, 0, 0), nullptr);
        const int ox = origin ? origin->dst_x : 0, oy = origin ? origin->dst_y : 0;
        free(origin);
        // The bench stands in for the window manager that would give the window the keyboard.
        xcb_set_input_focus(x.c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        x.Click(ox + VideoPlayerTab[0], oy + VideoPlayerTab[1]);
        usleep(300000);
        x.Click(ox + LinkEdit[0], oy + LinkEdit[1]);
        x.Type("https://youtu.be/AbCdEfGhIjK");
        usleep(300000);
        for (int i = 0; i < 21; ++i) {
            x.Click(ox + ClearButton[0], oy + ClearButton[1]);
            usleep(150000);
            x.Drain();
            x.Fake(XCB_MOTION_NOTIFY, 0, ox + GoButton[0], oy + GoButton[1]);
            x.Fake(XCB_BUTTON_PRESS, 1);
            x.Fake(XCB_BUTTON_RELEASE, 1);
            xcb_flush(x.c);
            const double clicked = Now();
            const double painted = PanePainted(x, window, clicked + 5000);
            if (painted > 0)
                result.goMs.push_back(painted - clicked);
            usleep(50000);
        }
    }
    End(pid);
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Line(const char* what, const std::vector<double>& v, const char* unit) {
    if (v.empty()) {
        std::printf("  %-36s none\n", what);
        return;
    }
    // Ratios are judged against 1.3: one more digit.
    const bool ratio = std::strcmp(unit, "x") == 0;
    std::printf(ratio ? "  %-36s %8.2f %s   (min-max %.2f-%.2f, n=%zu)\n"
                      : "  %-36s %8.1f %s   (min-max %.1f-%.1f, n=%zu)\n",
                what, Median(v), unit, *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()), v.size());
}

} // namespace

int main(int argc, char* argv[]) {
    int runs = 10;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() < 2) {
        std::fprintf(stderr, "usage: %s [--runs N] PROGRAM BARE [CLI]\n", argv[0]);
        return 2;
    }
    X x;
    if (!x.Open()) {
        std::fprintf(stderr, "no X display with DAMAGE: run under xvfb-run\n");
        return 2;
    }
    // A network namespace needs the right to make one; without it the launches share ours.
    {
        const int probe = fork();
        if (probe == 0)
            _exit(unshare(CLONE_NEWNET) == 0 ? 0 : 1);
        int status = 0;
        waitpid(probe, &status, 0);
        g_ownNetwork = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::printf("network: %s\n", g_ownNetwork ? "none (a namespace of its own per launch)"
                                              : "the machine's (no namespace allowed)");

    // One launch of each first, not counted: the page cache holds both afterwards.
    Run(x, paths[1], false);
    Run(x, paths[0], false);

    std::vector<double> bare, program, ratios, engine, goMs;
    std::vector<double> bareRss, barePss, paintRss, paintPss, afterRss, afterPss, processes;
    for (int i = 0; i < runs; ++i) {
        // Alternate which of the pair goes first.
        Launch b, p;
        if (i % 2 == 0) {
            b = Run(x, paths[1], false);
            p = Run(x, paths[0], i == 0);
        } else {
            p = Run(x, paths[0], false);
            b = Run(x, paths[1], false);
        }
        if (b.paintMs < 0 || p.paintMs < 0) {
            std::fprintf(stderr, "launch %d: no window drawn\n", i);
            continue;
        }
        bare.push_back(b.paintMs);
        program.push_back(p.paintMs);
        ratios.push_back(p.paintMs / b.paintMs);
        if (p.engineMs >= 0)
            engine.push_back(p.engineMs);
        bareRss.push_back(b.after.rssMb);
        barePss.push_back(b.after.pssMb);
        paintRss.push_back(p.atPaint.rssMb);
        paintPss.push_back(p.atPaint.pssMb);
        afterRss.push_back(p.after.rssMb);
        afterPss.push_back(p.after.pssMb);
        processes.push_back(p.after.processes);
        goMs.insert(goMs.end(), p.goMs.begin(), p.goMs.end());
        std::printf("pair %2d: bare %6.1f ms, program %6.1f ms, ratio %.2f\n", i + 1, b.paintMs,
                    p.paintMs, p.paintMs / b.paintMs);
        std::fflush(stdout);
    }

    std::printf("\nfirst drawing of the window, from exec (median of %zu interleaved pairs):\n",
                ratios.size());
    Line("bare Qt window", bare, "ms");
    Line("program", program, "ms");
    Line("ratio program / bare, per pair", ratios, "x");
    if (!bare.empty())
        std::printf("  %-36s %8.2f x\n", "ratio of the medians", Median(program) / Median(bare));
    Line("web engine's first process appears", engine, "ms");
    std::printf("\nmemory of the process group (RSS; PSS counts shared pages once):\n");
    Line("bare window, 3 s after launch, RSS", bareRss, "MB");
    Line("bare window, 3 s after launch, PSS", barePss, "MB");
    Line("program at first drawing, RSS", paintRss, "MB");
    Line("program at first drawing, PSS", paintPss, "MB");
    Line("program 3 s after launch, RSS", afterRss, "MB");
    Line("program 3 s after launch, PSS", afterPss, "MB");
    Line("program's processes at 3 s", processes, "");
    std::printf("\nGo, click to the first drawing in the output pane:\n");
    Line("Go", goMs, "ms");

    if (paths.size() > 2) {
        std::vector<double> cli;
        for (int i = 0; i < 51; ++i) {
            const double start = Now();
            const int pid = fork();
            if (pid == 0) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                execl(paths[2].c_str(), paths[2].c_str(), "--help", static_cast<char*>(nullptr));
                _exit(127);
            }
            waitpid(pid, nullptr, 0);
            if (i > 0)
                cli.push_back(Now() - start);
        }
        std::printf("\nclipwright-cli --help, exec to exit:\n");
        Line("clipwright-cli", cli, "ms");
    }
    return 0;
}
