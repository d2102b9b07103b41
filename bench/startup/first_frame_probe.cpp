// Starts a program under the X server of $DISPLAY and prints how many milliseconds pass
// from starting its process to the first frame it draws into a window of its own:
//   first_frame_probe <program> [arguments...]
// prints "first_frame_ms <figure>" and ends the program. The frame is seen from outside,
// through the X server's damage reports on every top-level window the program creates, so
// the figure holds the whole process: loading, the application object, the window and its
// first paint. Exits 1 when no frame arrives within 20 s.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);

struct EventFree
{
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventFree>;

pid_t startProgram(char **argv)
{
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

void endProgram(pid_t child)
{
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

// Watches the windows created on the root window and reports the first damage to one of
// them that is mapped.
class FrameWatcher
{
public:
    explicit FrameWatcher(xcb_connection_t *connection) : m_connection(connection)
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
        m_damageEvent = damage && damage->present ? damage->first_event + XCB_DAMAGE_NOTIFY : -1;
        if (m_damageEvent >= 0)
            free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    bool usable() const { return m_damageEvent >= 0; }

    // True once a mapped window of the program has been drawn into.
    bool handle(const xcb_generic_event_t *event)
    {
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
            xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(m_connection);
        } else if (type == XCB_MAP_NOTIFY) {
            m_mapped.insert(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
        } else if (type == m_damageEvent) {
            return m_mapped.count(reinterpret_cast<const xcb_damage_notify_event_t *>(event)->drawable) > 0;
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    int m_damageEvent = -1;
    std::set<xcb_window_t> m_mapped;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_frame_probe: cannot reach the X server of DISPLAY\n");
        return 2;
    }
    FrameWatcher watcher(connection);
    if (!watcher.usable()) {
        std::fprintf(stderr, "first_frame_probe: the X server has no damage extension\n");
        return 2;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = startProgram(argv + 1);
    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < kGiveUp) {
        Event event(xcb_poll_for_event(connection));
        if (!event) {
            if (xcb_connection_has_error(connection))
                break;
            poll(&connectionFd, 1, 50);
            continue;
        }
        if (watcher.handle(event.get())) {
            const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
            std::printf("first_frame_ms %.2f\n", elapsed.count());
            endProgram(child);
            xcb_disconnect(connection);
            return 0;
        }
    }
    std::fprintf(stderr, "first_frame_probe: no frame within %lld s\n", static_cast<long long>(kGiveUp.count()));
    endProgram(child);
    xcb_disconnect(connection);
    return 1;
}
