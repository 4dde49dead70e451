#include "screenwatch.h"

#ifdef QUARVEL_BENCH_XCB

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// How often the screen's pixels are looked at: often enough for a few milliseconds' precision,
// seldom enough that the X server (which the programs under test draw through) hardly notices.
constexpr auto kPixelPeriod = std::chrono::milliseconds(2);
// How many pixels of one row must have the colour: a page, not a stray pixel of the same shade.
constexpr int kStretch = 200;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

} // namespace

struct ScreenWatch::Connection
{
    xcb_connection_t *x = nullptr;
    xcb_window_t root = 0;
    int width = 0;
    int height = 0;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;
    xcb_atom_t typeAtom = XCB_ATOM_NONE;
    xcb_atom_t normalAtom = XCB_ATOM_NONE;

    ~Connection()
    {
        if (x)
            xcb_disconnect(x);
    }

    // The 32-bit values of a window's property; empty when it has none.
    std::vector<uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        std::vector<uint32_t> values;
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 64), nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
};

ScreenWatch::ScreenWatch(const QString &display) : m_x(std::make_unique<Connection>())
{
    if (display.isEmpty())
        return;
    int screenNumber = 0;
    m_x->x = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(m_x->x))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_x->x));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    m_x->root = screens.data->root;
    m_x->width = screens.data->width_in_pixels;
    m_x->height = screens.data->height_in_pixels;
    m_x->pidAtom = atom(m_x->x, "_NET_WM_PID");
    m_x->typeAtom = atom(m_x->x, "_NET_WM_WINDOW_TYPE");
    m_x->normalAtom = atom(m_x->x, "_NET_WM_WINDOW_TYPE_NORMAL");
    // Every window mapped on the root (a managed window's frame, or the window itself).
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x->x, m_x->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x->x);
    m_valid = true;
}

ScreenWatch::~ScreenWatch()
{
    stop();
}

void ScreenWatch::watch(QRgb colour)
{
    stop();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_mapped.clear();
        m_colourShown.reset();
    }
    if (!m_valid)
        return;
    m_stop = false;
    m_thread = std::thread([this, colour] { run(colour); });
}

void ScreenWatch::stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    m_thread.join();
}

std::optional<ScreenWatch::Clock::time_point> ScreenWatch::windowMapped(pid_t pid) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const Mapped &mapped : m_mapped) {
        if (mapped.pid == pid && mapped.ordinary)
            return mapped.at;
    }
    return std::nullopt;
}

std::optional<ScreenWatch::Clock::time_point> ScreenWatch::colourShown() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_colourShown;
}

void ScreenWatch::run(QRgb colour)
{
    // Maps that came before this watch are not this run's.
    while (xcb_generic_event_t *old = xcb_poll_for_event(m_x->x))
        std::free(old);
    bool colourSeen = false;
    while (!m_stop) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_x->x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
                // Menus and tool tips map themselves past the window manager: never the frame.
                if (!map->override_redirect && map->event == m_x->root) {
                    const Mapped mapped = lookAtMapped(map->window, Clock::now());
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_mapped.push_back(mapped);
                }
            }
            std::free(event);
        }
        if (!colourSeen && colourOnScreen(colour)) {
            colourSeen = true;
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_colourShown = Clock::now();
        }
        std::this_thread::sleep_for(colourSeen ? 5 * kPixelPeriod : kPixelPeriod);
    }
}

ScreenWatch::Mapped ScreenWatch::lookAtMapped(unsigned window, Clock::time_point at) const
{
    Mapped mapped;
    mapped.at = at;
    // The program's own window is the one mapped, or (managed) a child of the window manager's
    // frame a level or two down.
    std::vector<xcb_window_t> level{window};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> below;
        for (xcb_window_t candidate : level) {
            const std::vector<uint32_t> pid = m_x->property(candidate, m_x->pidAtom, XCB_ATOM_CARDINAL);
            if (!pid.empty()) {
                mapped.pid = pid_t(pid.front());
                const std::vector<uint32_t> types =
                    m_x->property(candidate, m_x->typeAtom, XCB_ATOM_ATOM);
                mapped.ordinary = types.empty() || types.front() == m_x->normalAtom;
                return mapped;
            }
            xcb_query_tree_reply_t *tree =
                xcb_query_tree_reply(m_x->x, xcb_query_tree(m_x->x, candidate), nullptr);
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree);
            below.insert(below.end(), children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        level.swap(below);
    }
    return mapped;
}

bool ScreenWatch::colourOnScreen(QRgb colour) const
{
    // Three rows across the screen, through the middle of any window that covers much of it.
    for (const int percent : {35, 50, 65}) {
        const int y = m_x->height * percent / 100;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_x->x,
            xcb_get_image(m_x->x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_x->root, 0, int16_t(y),
                          uint16_t(m_x->width), 1, ~0u),
            nullptr);
        if (!image)
            continue;
        const int length = xcb_get_image_data_length(image);
        const uint8_t *data = xcb_get_image_data(image);
        int matching = 0;
        // 24-bit depth comes as 32 bits a pixel: blue, green, red, unused.
        if (length >= m_x->width * 4) {
            for (int x = 0; x < m_x->width; ++x) {
                const uint8_t *p = data + 4 * x;
                if (p[0] == qBlue(colour) && p[1] == qGreen(colour) && p[2] == qRed(colour))
                    ++matching;
            }
        }
        std::free(image);
        if (matching >= kStretch)
            return true;
    }
    return false;
}

#else // without xcb: nothing is watched

struct ScreenWatch::Connection
{
};

ScreenWatch::ScreenWatch(const QString &) : m_x(std::make_unique<Connection>()) {}
ScreenWatch::~ScreenWatch() = default;
void ScreenWatch::watch(QRgb) {}
void ScreenWatch::stop() {}
std::optional<ScreenWatch::Clock::time_point> ScreenWatch::windowMapped(pid_t) const
{
    return std::nullopt;
}
std::optional<ScreenWatch::Clock::time_point> ScreenWatch::colourShown() const
{
    return std::nullopt;
}

#endif
