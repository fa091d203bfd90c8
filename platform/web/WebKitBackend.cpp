/*
 * Runs one WebKitGTK engine per process and adapts each web view to the `Backend` interface.
 * `Engine::start` builds a web context with persistent cookies and storage. It installs a pump so
 * the main run loop drives the GLib main context, and opens a hidden host page whose web process
 * later views join. Cookies are copied both ways between the engine and the HTTP cookie jar, with
 * a string key to skip pushes that change nothing. `makeEngineBackend` returns a lazy wrapper. On
 * the first page it replays stored settings into a `WebKitBackend`, or into an
 * `UnavailableBackend` when the engine cannot start.
 */
#include "platform/web/WebKitBackend.h"
#include "platform/base/Json.h"

#include "platform/base/AppHome.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieJar.h"
#include "platform/ui/Screen.h"
#include "platform/web/Engine.h"
#include "platform/web/ScriptedBackend.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace web {

namespace {

// --- the GLib main context, run from the main run loop ----------------------------------

class GLibPump : public base::RunLoop::Pump {
public:
    // Runs at most 64 ready GLib sources without blocking, stopping at the first iteration that
    // finds nothing to dispatch.
    void dispatch() override
    {
        // bounded, so a busy engine cannot starve the loop's own tasks
        for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) { }
    }
    // Blocks in the GLib context for up to `seconds`, or without limit when negative. A one-shot
    // timeout source, rounded up to whole milliseconds, guarantees the blocking iteration returns
    // by then. It is destroyed afterwards in case another source woke the iteration first.
    void wait(double seconds) override
    {
        GSource* timeout = nullptr;
        if (seconds >= 0) {
            timeout = g_timeout_source_new(guint(std::ceil(seconds * 1000)));
            g_source_set_callback(
                timeout, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
            g_source_attach(timeout, nullptr);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timeout) {
            g_source_destroy(timeout);
            g_source_unref(timeout);
        }
    }
    // Interrupts a blocking wait so the run loop can handle work that arrived meanwhile.
    void wakeUp() override { g_main_context_wakeup(nullptr); }
};

// --- the engine ---------------------------------------------------------------------------

// Memory limits of the engine's processes, in MB (see Engine::start).
constexpr unsigned kWebProcessMemoryLimitMB = 600;
constexpr unsigned kNetworkProcessMemoryLimitMB = 300;

// Process-wide engine state, reached only through `engine()`. `tried` makes a start a one-shot:
// after a failure every later call returns false, with the reason in `failure`.
struct EngineState {
    bool tried = false;
    bool running = false;
    std::string failure;
    WebKitWebContext* context = nullptr;
    // Belongs to the website data manager; this struct never releases it.
    WebKitCookieManager* cookies = nullptr;
    // What the jar held when it was last copied into the engine.
    std::string pushedCookies;
    // A hidden page holding the one web process that every view shares: started with the
    // engine and kept while it runs, so a view opened later finds the process running with
    // its fonts loaded, and pages open side by side cost one process, not one each.
    GtkWidget* hostWindow = nullptr;
    WebKitWebView* host = nullptr;
    // Set when the hidden page finishes loading, cleared while it reloads after its process died;
    // `isNextPageReady` reports it.
    bool hostReady = false;
};

// A function-local static, so the state exists at first use whatever the order of static
// initialisation.
EngineState& engine()
{
    static EngineState state;
    return state;
}

// Serialises every field of every cookie, a line per cookie, so two lists compare equal only when
// all fields match in the same order. For example a secure cookie n=v for domain d, path /, never
// expiring (0) gives d, /, n, v, 0s joined by tabs and ending in a newline.
std::string cookiesKey(const std::vector<net::Cookie>& cookies)
{
    std::string key;
    for (auto& c : cookies)
        key += c.domain + '\t' + c.path + '\t' + c.name + '\t' + c.value + '\t' + std::to_string(c.expires)
            + (c.secure ? "s" : "") + (c.httpOnly ? "h" : "") + (c.includeSubdomains ? "d" : "") + '\n';
    return key;
}

// The engine's cookies into the jar, so the HTTP sessions send what pages set.
void pullCookies()
{
    // Asynchronous: the jar and `pushedCookies` change only when the callback runs on the main
    // context.
    auto& e = engine();
    webkit_cookie_manager_get_all_cookies(
        e.cookies, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            // nothing on either side: the jar is not made for it
            if (!list && !net::CookieJar::isMade()) {
                engine().pushedCookies.clear();
                return;
            }
            auto& jar = net::CookieJar::shared();
            for (GList* l = list; l; l = l->next) {
                auto* sc = static_cast<SoupCookie*>(l->data);
                net::Cookie c;
                std::string domain = soup_cookie_get_domain(sc);
                // A leading dot means the cookie also covers subdomains; the jar keeps the bare
                // domain with `includeSubdomains` set, and `pushCookies` adds the dot back.
                c.includeSubdomains = !domain.empty() && domain[0] == '.';
                c.domain = c.includeSubdomains ? domain.substr(1) : domain;
                // A cookie without a path is stored with "/".
                c.path = soup_cookie_get_path(sc) ? soup_cookie_get_path(sc) : "/";
                c.name = soup_cookie_get_name(sc);
                c.value = soup_cookie_get_value(sc);
                c.secure = soup_cookie_get_secure(sc);
                c.httpOnly = soup_cookie_get_http_only(sc);
                if (GDateTime* expires = soup_cookie_get_expires(sc))
                    c.expires = g_date_time_to_unix(expires);
                jar.setCookie(c);
            }
            // The list and each cookie in it belong to this callback, so both are freed here.
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            // The key is taken from the whole jar after merging, so the next push sees no change
            // and does not send these cookies back.
            engine().pushedCookies = cookiesKey(jar.cookies());
        },
        nullptr);
}

// Every change the engine reports triggers a full re-read of its cookies.
void onCookiesChanged(WebKitCookieManager*, gpointer)
{
    pullCookies();
}

// Settings used by the host page and every view: software painting only, scripts on but unable to
// open windows by themselves, no smooth scrolling or developer tools. The app's name is added to
// the user agent. The caller owns the returned reference and drops it once a view has it.
WebKitSettings* makeSettings()
{
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_user_agent_with_application_details(settings, "LanyuVideo", nullptr);
    return settings;
}

// With no session bus named and none at its usual place, GLib's D-Bus client would start
// one through dbus-launch (X11 autolaunch) the first time the engine asks for the bus: a
// fork of this large process on the main thread, and again in each engine process, before
// the first page. Pages need no session bus, so the address is set to one that fails at
// once. A session bus the environment names, or the user's bus socket, is left as it is.
void avoidBusAutolaunch()
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    // Only a socket counts; a regular file named bus there does not stop the override.
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::string socket = std::string(runtime) + "/bus";
        struct stat st { };
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// EGL's (libglvnd's) vendor search. When the user names no vendor files or folders,
// prepareProcess() names libglvnd's own default folders, which searches as before; start()
// then empties the value for a moment and puts it back. Both are changes of a value, never
// of the environment's list of names, so threads reading it meanwhile are safe.
constexpr const char* kEglVendorDirs = "__EGL_VENDOR_LIBRARY_DIRS";
constexpr const char* kEglDefaultVendorDirs = "/etc/glvnd/egl_vendor.d:/usr/share/glvnd/egl_vendor.d";

// True only when `prepareProcess` set the vendor folders itself; only then does `NoGLDriverHere`
// blank and restore them.
bool& eglVendorsOurs()
{
    static bool ours = false;
    return ours;
}

// While it lives, EGL finds no vendor library. The engine's UI side sets up EGL when its
// context is made, only to learn what the GPU could do: its pages are drawn in the web
// process and reach this process as pictures in shared memory (hardware acceleration is
// off). Without this, the UI side loads the GL driver (Mesa, with LLVM: about 90 ms and
// 25 MB here) for nothing. The web process, started later, sees the search as it was and
// loads the driver it needs. A vendor list or folder the user set is kept.
class NoGLDriverHere {
public:
    // The flag is read once here, so the destructor restores exactly when the constructor blanked
    // the value.
    NoGLDriverHere()
        : m_active(eglVendorsOurs())
    {
        if (m_active)
            setenv(kEglVendorDirs, "", 1);
    }
    ~NoGLDriverHere()
    {
        if (m_active)
            setenv(kEglVendorDirs, kEglDefaultVendorDirs, 1);
    }
    NoGLDriverHere(const NoGLDriverHere&) = delete;
    NoGLDriverHere& operator=(const NoGLDriverHere&) = delete;

private:
    bool m_active;
};

// Text in the system font, so the process has its fonts before the first real page.
void loadHostPage(WebKitWebView* view)
{
    // A tiny inline page with no base URL; its finish sets `hostReady` through the handler
    // `startHost` connected.
    webkit_web_view_load_html(view, "<p style=\"font:16px sans-serif\">&#28572;a</p>", nullptr);
}

// Starts the shared web process: a small page in a hidden window of its own.
void startHost()
{
    auto& e = engine();
    // Does nothing before a successful start or once a host exists, so every view's constructor
    // can call it.
    if (!e.running || e.host)
        return;
    WebKitSettings* settings = makeSettings();
    // Made on the engine's context; later views name it as related view to join its web process.
    e.host =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", e.context, "settings", settings, nullptr));
    g_object_unref(settings);
    e.hostReady = false;
    e.hostWindow = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(e.hostWindow), GTK_WIDGET(e.host));
    // 1x1 is enough: the page is never shown and only keeps the process alive with its fonts.
    gtk_widget_set_size_request(GTK_WIDGET(e.host), 1, 1);
    gtk_widget_show_all(e.hostWindow);
    // Only a finished load marks the process ready; earlier stages leave `hostReady` false.
    g_signal_connect(e.host, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_FINISHED)
                             engine().hostReady = true;
                     }),
                     nullptr);
    // a process that dies is started again (the views' pages reload themselves)
    g_signal_connect(e.host, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
                         // Not ready again until the reloaded host page finishes.
                         engine().hostReady = false;
                         loadHostPage(view);
                     }),
                     nullptr);
    // the page itself waits until the loop is idle: a page asked for now goes first
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            // The host is read from the state when the idle source runs, once.
            if (auto* host = engine().host)
                loadHostPage(host);
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

} // namespace

// Runs once per process. `NO_AT_BRIDGE` and `GDK_GL` are set with overwrite 0 and so keep a value
// the user gave, while `GDK_SCALE` always replaces it.
void Engine::prepareProcess()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The accessibility bridge would look for a session bus; pages need no desktop.
    setenv("NO_AT_BRIDGE", "1", 0);
    // The engine paints at the screen's scale; GDK reads it once, at start.
    int scale = std::max(1, int(std::lround(ui::Screen::main().scale())));
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    // The toolkit's own OpenGL is never used here (the views are offscreen windows the
    // engine paints into), so GDK need not load the GL driver to look at its visuals.
    setenv("GDK_GL", "disable", 0);
    avoidBusAutolaunch();
    // A process started by one of ours inherits the default folders named here: still
    // libglvnd's own search, and so still ours to switch off.
    const char* dirs = getenv(kEglVendorDirs);
    // Taken over only when the user named no vendor files and either named no folders or exactly
    // these defaults; any other folder list is left alone and the flag stays false.
    if (!getenv("__EGL_VENDOR_LIBRARY_FILENAMES") && (!dirs || std::strcmp(dirs, kEglDefaultVendorDirs) == 0)) {
        setenv(kEglVendorDirs, kEglDefaultVendorDirs, 1);
        eglVendorsOurs() = true;
    }
}

// Attempted once per process: the first call's outcome, success or failure, is what every later
// call returns. Order matters. The environment is prepared before `gtk_init_check` reads it. The
// memory limits exist before the context is built. The GLib pump is installed before the host page
// is started, so the main run loop drives its loading.
bool Engine::start()
{
    auto& e = engine();
    if (e.tried)
        return e.running;
    e.tried = true;
    prepareProcess();
    // Without a display GTK cannot start; `failure` keeps the reason that `UnavailableBackend`
    // later reports with every load.
    if (!gtk_init_check(nullptr, nullptr)) {
        e.failure = "the web engine needs a display server (set DISPLAY)";
        base::logWarning("web: " + e.failure);
        return false;
    }
    std::string data = dataDirectory();
    std::string cache = base::AppHome::ensureDir(base::AppHome::caches() + "/WebKit");
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                        "base-cache-directory", cache.c_str(), nullptr);
    // Past these footprints the engine's processes let their caches go (a third of the
    // limit) and then all they can (half of it), checked every 30 s, so a long reading
    // session stays bounded; the defaults follow the machine's memory (up to 3 GB a process).
    WebKitMemoryPressureSettings* network = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(network, kNetworkProcessMemoryLimitMB);
    // This setter takes no manager: the limit applies to the network process of the whole process,
    // while the page limit goes to the context below.
    webkit_website_data_manager_set_memory_pressure_settings(network);
    webkit_memory_pressure_settings_free(network);
    WebKitMemoryPressureSettings* pages = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pages, kWebProcessMemoryLimitMB);
    {
        // The EGL vendor search is blank only while the context is constructed and is restored as
        // this scope closes, before `startHost` asks for a page.
        NoGLDriverHere noDriver;
        e.context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                                    "memory-pressure-settings", pages, nullptr));
    }
    webkit_memory_pressure_settings_free(pages);
    e.cookies = webkit_website_data_manager_get_cookie_manager(manager);
    // The cookie manager is taken before this reference is dropped; the context, built with this
    // manager, holds its own.
    g_object_unref(manager);
    // Cookies persist in an SQLite file under the app's library folder; third-party cookies are
    // refused.
    webkit_cookie_manager_set_persistent_storage(e.cookies, cookieFile().c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_cookie_manager_set_accept_policy(e.cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    // From here on every engine-side cookie change is copied into the jar.
    g_signal_connect(e.cookies, "changed", G_CALLBACK(onCookiesChanged), nullptr);
    webkit_web_context_set_cache_model(e.context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    // From here the main run loop dispatches GLib sources between its own tasks and waits in the
    // GLib context when idle.
    base::RunLoop::main().setPump(std::make_shared<GLibPump>());
    e.running = true;
    startHost();
    // cookies kept from an earlier run reach the HTTP sessions too
    pullCookies();
    return true;
}

bool Engine::isRunning()
{
    return engine().running;
}

bool Engine::isNextPageReady()
{
    return engine().hostReady;
}

std::string Engine::failure()
{
    return engine().failure;
}

// Makes sure the folder exists on each call.
std::string Engine::dataDirectory()
{
    return base::AppHome::ensureDir(base::AppHome::library() + "/WebKit");
}

std::string Engine::cookieFile()
{
    // Only the folder is created; the file itself is made by the engine.
    return base::AppHome::ensureDir(base::AppHome::library() + "/Cookies") + "/web-cookies.sqlite";
}

// Copies the whole jar into the engine only when its key differs from the last push or pull. It
// then runs `done` before returning, without waiting for the engine to store anything. `done` runs
// on every path.
void Engine::pushCookies(std::function<void()> done)
{
    auto& e = engine();
    // a jar not made yet has no cookie to send
    auto cookies = net::CookieJar::isMade() ? net::CookieJar::shared().cookies() : std::vector<net::Cookie>();
    std::string key = cookiesKey(cookies);
    // Nothing is sent before the engine runs, and the key is then left unrecorded, so a call after
    // start still sends. An empty jar is never pushed and so removes nothing from the engine.
    if (!e.running || key == e.pushedCookies || cookies.empty()) {
        if (done)
            done();
        return;
    }
    e.pushedCookies = key;
    // Sent before the page is asked for, on the same way to the engine's network process.
    // Not waited for: before the first page that process does not run yet, and waiting
    // would hold the page back until it times out.
    for (auto& c : cookies) {
        // Restores the leading dot that `pullCookies` strips for subdomain cookies.
        std::string domain = c.includeSubdomains ? "." + c.domain : c.domain;
        // A max-age of -1 makes a session cookie unless an expiry is set just below; expires of 0
        // or less stays a session cookie.
        SoupCookie* sc = soup_cookie_new(c.name.c_str(), c.value.c_str(), domain.c_str(), c.path.c_str(), -1);
        if (c.expires > 0) {
            GDateTime* when = g_date_time_new_from_unix_utc(c.expires);
            soup_cookie_set_expires(sc, when);
            g_date_time_unref(when);
        }
        soup_cookie_set_secure(sc, c.secure);
        soup_cookie_set_http_only(sc, c.httpOnly);
        webkit_cookie_manager_add_cookie(
            e.cookies, sc, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer) {
                // The finish only collects the result; the outcome is not reported.
                webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
            },
            nullptr);
        soup_cookie_free(sc);
    }
    if (done)
        done();
}

namespace {

// --- errors -------------------------------------------------------------------------------

WebError mapError(const GError* error, const std::string& url)
{
    // Falls back to `Unknown` with the GError's message, or "load failed" for a null error. Known
    // domains and codes are translated. For example, `G_IO_ERROR` `TIMED_OUT` becomes `TimedOut`
    // and any resolver error becomes `CannotFindHost`. Any network error other than a cancel or
    // unknown protocol becomes `CannotConnectToHost`.
    WebError out{error::Unknown, error ? error->message : "load failed", url};
    if (!error)
        return out;
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
            out.code = error::Cancelled;
        else if (error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)
            out.code = error::UnsupportedURL;
        else
            out.code = error::CannotConnectToHost;
    } else if (error->domain == WEBKIT_POLICY_ERROR) {
        // Any policy error other than a URI that cannot be shown reads as `Cancelled`.
        out.code = error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI ? error::UnsupportedURL : error::Cancelled;
    } else if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED: out.code = error::CannotConnectToHost; break;
        case G_IO_ERROR_TIMED_OUT: out.code = error::TimedOut; break;
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE: out.code = error::NotConnectedToInternet; break;
        case G_IO_ERROR_CANCELLED: out.code = error::Cancelled; break;
        case G_IO_ERROR_CONNECTION_CLOSED: // also the broken pipe
            out.code = error::NetworkConnectionLost;
            break;
        default: break;
        }
    } else if (error->domain == G_RESOLVER_ERROR) {
        out.code = error::CannotFindHost;
    } else if (error->domain == G_TLS_ERROR) {
        out.code = error::SecureConnectionFailed;
    }
    return out;
}

// Goes through JSON, so undefined, a value with no JSON text, and unparsable output all become a
// null Value; the optional returned is never empty.
std::optional<base::Value> jsToValue(JSCValue* value)
{
    if (!value || jsc_value_is_undefined(value))
        return base::Value();
    char* json = jsc_value_to_json(value, 0);
    if (!json)
        return base::Value();
    auto parsed = base::parseJson(json);
    g_free(json);
    return parsed ? parsed : std::optional<base::Value>(base::Value());
}

// 32 hexadecimal characters from `std::random_device`, one draw per character, `rd() % 16`
// choosing the digit.
std::string randomToken()
{
    std::random_device rd;
    std::string token;
    const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        token += hex[rd() % 16];
    return token;
}

// Quotes `s` as a JSON string literal, so names and the token can be spliced into script source.
std::string jsString(const std::string& s)
{
    return base::Value(s).dump(-1, ' ', true);
}

// Copies a painted surface of size (points) into an image at the scale.
ui::ImagePtr imageFromSurface(cairo_surface_t* surface, double width, double height, double scale)
{
    // Target pixels are points times scale, rounded: 100.4 x 50 points at scale 2 give 201 x 100
    // pixels.
    int pw = int(std::lround(width * scale));
    int ph = int(std::lround(height * scale));
    if (!surface || pw <= 0 || ph <= 0)
        return nullptr;
    auto image = ui::Image::create(pw, ph, scale);
    // Cairo draws straight into the image's buffer with rows of exactly 4 bytes per pixel.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image->mutableData()), CAIRO_FORMAT_ARGB32, pw, ph, pw * 4);
    cairo_t* cr = cairo_create(target);
    double sourceWidth = width;
    double sourceHeight = height;
    // An image surface's pixel size divided by its device scale gives its size in points, so any
    // source is stretched to fill the target. For example a 1600x1200 surface at device scale 2 is
    // 800x600 points. Drawn into 800x600 points at scale 2 it is scaled by 1. Other surface kinds
    // are taken to be the requested size.
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        double sx = 1, sy = 1;
        cairo_surface_get_device_scale(surface, &sx, &sy);
        sourceWidth = cairo_image_surface_get_width(surface) / sx;
        sourceHeight = cairo_image_surface_get_height(surface) / sy;
    }
    if (sourceWidth > 0 && sourceHeight > 0)
        cairo_scale(cr, pw / sourceWidth, ph / sourceHeight);
    // `SOURCE` replaces pixels, alpha included, instead of blending over the new image's initial
    // contents.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushed before the wrapping surface goes away so every drawn pixel is in the image's buffer.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return image;
}

// Keeps out what GTK would draw over the page: the overlay scroll bars fade in and out
// and repaint for seconds.
constexpr const char* kStyleSheet = "::-webkit-scrollbar { display: none; width: 0; height: 0; }";

// --- one view -----------------------------------------------------------------------------

class WebKitBackend : public Backend {
public:
    WebKitBackend();
    ~WebKitBackend() override;

    void setClient(BackendClient* client) override { m_client = client; }
    void load(const std::string& url) override;
    void loadHTML(const std::string& html, const std::string& baseURL) override;
    void reload() override { webkit_web_view_reload(m_view); }
    void stop() override { webkit_web_view_stop_loading(m_view); }
    void goBack() override { webkit_web_view_go_back(m_view); }
    void goForward() override { webkit_web_view_go_forward(m_view); }
    bool canGoBack() const override { return webkit_web_view_can_go_back(m_view); }
    bool canGoForward() const override { return webkit_web_view_can_go_forward(m_view); }
    // Before the first load WebKit has no URI; that reads as empty.
    std::string url() const override
    {
        const char* uri = webkit_web_view_get_uri(m_view);
        return uri ? uri : "";
    }
    std::string title() const override
    {
        const char* title = webkit_web_view_get_title(m_view);
        return title ? title : "";
    }
    void evaluate(const std::string& script, EvaluateDone done) override;
    void addScriptMessageHandler(const std::string& name) override;
    void removeScriptMessageHandler(const std::string& name) override;
    void addUserScript(const UserScript& script) override
    {
        m_userScripts.push_back(script);
        installUserScripts();
    }
    void removeAllUserScripts() override
    {
        m_userScripts.clear();
        installUserScripts();
    }
    void setSize(ui::Size size) override;
    void setBackgroundColor(const ui::Color& color) override;
    ui::ImagePtr frame() override;
    void snapshot(std::function<void(ui::ImagePtr)> done) override;
    void pointer(PointerPhase phase, ui::Point at) override;
    void scroll(ui::Point at, double dx, double dy) override;
    void typeText(const std::string& text) override;
    void pressKey(const std::string& key) override;

private:
    static gboolean onDecide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                             gpointer self);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, gpointer self);
    static gboolean onTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer self);
    static void onTitle(GObject*, GParamSpec*, gpointer self);
    static gboolean onDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer self);
    static void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self);

    void installUserScripts();
    void sendEvent(GdkEvent* event);
    void focusIn();

    BackendClient* m_client = nullptr;
    // Asynchronous callbacks keep a weak copy and do nothing once this backend is destroyed.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // An offscreen toplevel the view paints into; its damage events drive `frame()`.
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    // Random per view and written into the top frame's stamping script; a script message carrying
    // it counts as coming from the main frame.
    std::string m_token = randomToken();
    // Names registered with the content manager; as a set, a name added twice is registered once.
    std::set<std::string> m_handlers;
    std::vector<UserScript> m_userScripts;
    // Whole points, never below 1x1.
    ui::Size m_size{1, 1};
    // Whole screen scale, the same rounding as `GDK_SCALE` in `prepareProcess`, used for frames
    // and snapshots.
    double m_scale = 1;
    // The last copied frame, returned again until damage or a resize marks it dirty.
    ui::ImagePtr m_frame;
    bool m_dirty = false;
    // Set by a failure so the finish report that follows is suppressed.
    bool m_failed = false;
    // Makes motion events carry button 1 as held between a press and a release, so the page sees a
    // drag.
    bool m_buttonDown = false;
    // Focus is given once, on the first press, typing or key.
    bool m_focused = false;
};

// Builds the view, its offscreen window and content manager, connects the signals with `this` as
// data, and installs the style sheet. The view joins the host's web process when there is a host,
// and is made directly on the context otherwise.
WebKitBackend::WebKitBackend()
{
    auto& e = engine();
    m_scale = std::max(1, int(std::lround(ui::Screen::main().scale())));
    m_content = webkit_user_content_manager_new();
    // Related to the hidden page, the view shares its web process.
    startHost();
    WebKitSettings* settings = makeSettings();
    // A related view takes its context from the host, so the context is named only on the other
    // branch.
    if (e.host)
        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", m_content, "settings",
                                              settings, "related-view", e.host, nullptr));
    else
        m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", e.context, "user-content-manager",
                                              m_content, "settings", settings, nullptr));
    g_object_unref(settings);

    m_window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    // Starts at 1x1 until `setSize` gives the real size.
    gtk_widget_set_size_request(GTK_WIDGET(m_view), int(m_size.width), int(m_size.height));
    gtk_widget_show_all(m_window);

    // Connected with `this` as data; the destructor disconnects by that same data before the
    // window is destroyed.
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(onDecide), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(m_view, "load-failed-with-tls-errors", G_CALLBACK(onTlsFailed), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(onTitle), this);
    g_signal_connect(m_view, "script-dialog", G_CALLBACK(onDialog), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(onTerminated), this);
    // nothing GTK would draw itself: menus, pickers and new windows are the app's
    g_signal_connect(m_view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    // Returning TRUE marks each of these signals handled, so GTK shows nothing of its own; option
    // menus are closed at once.
    g_signal_connect(
        m_view, "show-option-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer) -> gboolean {
            webkit_option_menu_close(menu);
            return TRUE;
        }),
        nullptr);
    // The file request is cancelled, so the page gets no file.
    g_signal_connect(m_view, "run-file-chooser",
                     G_CALLBACK(+[](WebKitWebView*, WebKitFileChooserRequest* request, gpointer) -> gboolean {
                         webkit_file_chooser_request_cancel(request);
                         return TRUE;
                     }),
                     nullptr);
    // Every permission request a page makes is refused.
    g_signal_connect(m_view, "permission-request",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* request, gpointer) -> gboolean {
                         webkit_permission_request_deny(request);
                         return TRUE;
                     }),
                     nullptr);
    // Damage is watched on the offscreen window, which receives the view's painting.
    g_signal_connect(m_window, "damage-event", G_CALLBACK(onDamage), this);
    installUserScripts();
}

// Clears the client first so no report reaches the view during teardown. It then disconnects what
// was tied to `this`, stops the load, and destroys the window, which takes the view with it. The
// content manager reference made in the constructor is dropped last.
WebKitBackend::~WebKitBackend()
{
    m_client = nullptr;
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    g_signal_handlers_disconnect_by_data(m_content, this);
    webkit_web_view_stop_loading(m_view);
    gtk_widget_destroy(m_window);
    g_object_unref(m_content);
}

// The jar's cookies are pushed first; the view then loads unless it was destroyed meanwhile.
// `done` may run before `pushCookies` returns, so the load can begin within this call.
void WebKitBackend::load(const std::string& url)
{
    std::weak_ptr<bool> alive = m_alive;
    // the jar's cookies reach the engine before the page asks for them
    Engine::pushCookies([this, alive, url] {
        if (alive.lock())
            webkit_web_view_load_uri(m_view, url.c_str());
    });
}

void WebKitBackend::loadHTML(const std::string& html, const std::string& baseURL)
{
    // An empty base URL is passed as null.
    webkit_web_view_load_html(m_view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
}

// Answers every decision, now or later. A response whose MIME type cannot be shown is ignored, and
// other responses are used. A new-window request is ignored and, once the client allows it, loaded
// in this view instead. Any other navigation is kept by reference until the client answers.
// Returning TRUE tells WebKit the decision is handled.
gboolean WebKitBackend::onDecide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // nothing is downloaded behind the app's back
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    NavigationAction out;
    // A request without a URI gives an empty url.
    out.url = uri ? uri : "";
    switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: out.type = NavigationType::LinkActivated; break;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: out.type = NavigationType::FormSubmitted; break;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: out.type = NavigationType::BackForward; break;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: out.type = NavigationType::Reload; break;
    default: out.type = NavigationType::Other; break;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // a link for a new window opens in this view
        webkit_policy_decision_ignore(decision);
        // Without a client, or without a URL, the new window is simply dropped.
        if (self->m_client && !out.url.empty()) {
            std::weak_ptr<bool> alive = self->m_alive;
            self->m_client->engineDecide(out, [self, alive, url = out.url](bool allow) {
                if (allow && alive.lock())
                    webkit_web_view_load_uri(self->m_view, url.c_str());
            });
        }
        return TRUE;
    }
    // With no client to ask, navigations are refused.
    if (!self->m_client) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The extra reference keeps the decision valid until the client answers; the shared_ptr drops
    // it when the last copy of the answer callback is gone.
    g_object_ref(decision);
    std::shared_ptr<WebKitPolicyDecision> held(decision, [](WebKitPolicyDecision* d) { g_object_unref(d); });
    self->m_client->engineDecide(out, [held](bool allow) {
        if (allow)
            webkit_policy_decision_use(held.get());
        else
            webkit_policy_decision_ignore(held.get());
    });
    return TRUE;
}

// Forwards each load event with the view's current URI. A start clears `m_failed` so an earlier
// failure does not hide this load's finish.
void WebKitBackend::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    if (!self->m_client)
        return;
    const char* uri = webkit_web_view_get_uri(view);
    std::string url = uri ? uri : "";
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        self->m_failed = false;
        self->m_client->engineStarted(url);
        break;
    case WEBKIT_LOAD_REDIRECTED: self->m_client->engineRedirected(url); break;
    case WEBKIT_LOAD_COMMITTED: self->m_client->engineCommitted(url); break;
    case WEBKIT_LOAD_FINISHED:
        // a failure already ended this load
        if (!self->m_failed)
            self->m_client->engineFinished();
        self->m_failed = false;
        break;
    }
}

// A failure in the committed stage is reported as after commit; `m_failed` silences the finish
// event that follows in `onLoadChanged`.
gboolean WebKitBackend::onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    self->m_failed = true;
    if (self->m_client)
        self->m_client->engineFailed(mapError(error, uri ? uri : ""), event == WEBKIT_LOAD_COMMITTED);
    return TRUE;
}

// Reported as before commit with a fixed message; `m_failed` silences the finish that follows.
gboolean WebKitBackend::onTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    self->m_failed = true;
    if (self->m_client)
        self->m_client->engineFailed(WebError{error::SecureConnectionFailed, "certificate not trusted", uri ? uri : ""},
                                     false);
    return TRUE;
}

void WebKitBackend::onTitle(GObject*, GParamSpec*, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    if (self->m_client)
        self->m_client->engineTitleChanged();
}

// Alerts and confirms go to the client; prompts and other dialogs are returned unanswered. The
// dialog is referenced and wrapped in a shared_ptr whose deleter closes it only when the last
// reference goes after this signal returned. An answer given inside the call therefore only sets
// it, and the engine reads it when TRUE is returned. A later answer both sets and closes it.
gboolean WebKitBackend::onDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    std::string message = webkit_script_dialog_get_message(dialog);
    auto type = webkit_script_dialog_get_dialog_type(dialog);
    if (!self->m_client || (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM)) {
        // prompts and leave-page questions get their default answer
        return TRUE;
    }
    // The app may answer at once, inside this signal, or later: a later answer closes the
    // dialog it kept; an answer now only sets it, and the engine goes on when we return.
    auto inSignal = std::make_shared<bool>(true);
    webkit_script_dialog_ref(dialog);
    std::shared_ptr<WebKitScriptDialog> held(dialog, [inSignal](WebKitScriptDialog* d) {
        if (!*inSignal)
            webkit_script_dialog_close(d);
        webkit_script_dialog_unref(d);
    });
    if (type == WEBKIT_SCRIPT_DIALOG_ALERT)
        self->m_client->engineAlert(message, [held = std::move(held)]() mutable { held.reset(); });
    else
        self->m_client->engineConfirm(message, [held = std::move(held)](bool yes) mutable {
            // The answer is set before the reference goes, so a late confirm is recorded before
            // the dialog is closed.
            if (held)
                webkit_script_dialog_confirm_set_confirmed(held.get(), yes);
            held.reset();
        });
    *inSignal = false;
    return TRUE;
}

// Marks the frame stale for the next `frame()` call and tells the client; returning FALSE lets GTK
// go on handling the damage.
gboolean WebKitBackend::onDamage(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* self = static_cast<WebKitBackend*>(data);
    self->m_dirty = true;
    if (self->m_client)
        self->m_client->engineDamaged();
    return FALSE;
}

void WebKitBackend::onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer)
{
    // the page's process died: load the page again in a new one
    webkit_web_view_reload(view);
}

// Heap data of one script-message connection, freed by that connection's destroy notify.
struct MessageClosure {
    WebKitBackend* backend;
    std::string name;
};

// A repeated name returns before registering or connecting again. The signal detail is the name,
// so each name gets its own handler and closure. Scripts are reinstalled so the stamping script
// also wraps the new name.
void WebKitBackend::addScriptMessageHandler(const std::string& name)
{
    if (!m_handlers.insert(name).second)
        return;
    webkit_user_content_manager_register_script_message_handler(m_content, name.c_str());
    std::string signal = "script-message-received::" + name;
    g_signal_connect_data(
        m_content, signal.c_str(),
        G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
            auto* closure = static_cast<MessageClosure*>(data);
            WebKitBackend* self = closure->backend;
            if (!self->m_client)
                return;
            auto body = jsToValue(webkit_javascript_result_get_js_value(result)).value_or(base::Value());
            ScriptMessage message;
            message.name = closure->name;
            message.pageURL = self->url();
            // the top document's script wraps its messages with the view's token; a
            // subframe cannot read it, so anything else came from a subframe
            if (body.is_object() && body.contains("lanyu-sender") && body["lanyu-sender"] == self->m_token) {
                message.mainFrame = true;
                message.originHost = hostOf(message.pageURL);
                // A stamped message's payload is its `body` member; a stamped object without one
                // gives null.
                message.body = body.contains("body") ? body["body"] : base::Value();
            } else {
                // An unstamped body passes through whole, with no origin host and `mainFrame`
                // false.
                message.body = std::move(body);
            }
            self->m_client->engineScriptMessage(message);
        }),
        new MessageClosure{this, name}, [](gpointer data, GClosure*) { delete static_cast<MessageClosure*>(data); },
        GConnectFlags(0));
    installUserScripts();
}

// Unknown names return at once; otherwise scripts are reinstalled so the stamp no longer lists the
// name.
void WebKitBackend::removeScriptMessageHandler(const std::string& name)
{
    if (!m_handlers.erase(name))
        return;
    webkit_user_content_manager_unregister_script_message_handler(m_content, name.c_str());
    installUserScripts();
}

// Rebuilds the content from scratch each time. The scroll-bar style sheet goes into every frame,
// then the stamping script when any handler exists. The app's user scripts follow in the order
// they were added.
void WebKitBackend::installUserScripts()
{
    webkit_user_content_manager_remove_all_scripts(m_content);
    webkit_user_content_manager_remove_all_style_sheets(m_content);
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(kStyleSheet, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(m_content, sheet);
    webkit_user_style_sheet_unref(sheet);

    if (!m_handlers.empty()) {
        // Stamps the top document's messages (runs before any page script, top frame only).
        std::string names = "[";
        for (auto& n : m_handlers)
            names += (names.size() > 1 ? "," : "") + jsString(n);
        names += "]";
        // The script wraps `postMessage` once per handler prototype, so each message is sent as an
        // object holding the token and the original value under body. The property is made
        // non-writable and non-configurable so page scripts cannot put the original back.
        std::string source = "(function(){var t=" + jsString(m_token) + ",n=" + names
            + ";var h=window.webkit&&window.webkit.messageHandlers;if(!h)return;"
              "var seen=[];n.forEach(function(k){var o=h[k];if(!o)return;"
              "var p=Object.getPrototypeOf(o);if(seen.indexOf(p)>=0)return;seen.push(p);"
              "var post=p.postMessage;Object.defineProperty(p,'postMessage',{value:function(b){"
              "return post.call(this,{'lanyu-sender':t,'body':b});},writable:false,configurable:false});"
              "});})();";
        WebKitUserScript* stamp = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content, stamp);
        webkit_user_script_unref(stamp);
    }
    for (auto& s : m_userScripts) {
        // A null-terminated array of pointers into `s.allowList`, which outlives the call; an
        // empty list passes null instead.
        std::vector<const char*> allow;
        for (auto& a : s.allowList)
            allow.push_back(a.c_str());
        allow.push_back(nullptr);
        WebKitUserScript* script = webkit_user_script_new(
            s.source.c_str(),
            s.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            s.time == InjectionTime::DocumentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                   : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
            s.allowList.empty() ? nullptr : allow.data(), nullptr);
        webkit_user_content_manager_add_script(m_content, script);
        webkit_user_script_unref(script);
    }
}

// The `Call` is allocated here and owned by the async callback, which frees it whatever the
// outcome. `done` is skipped once the backend is gone. A script error becomes an `Unknown`
// WebError with no result. A success goes through `jsToValue`, so undefined comes back as null.
void WebKitBackend::evaluate(const std::string& script, EvaluateDone done)
{
    struct Call {
        std::weak_ptr<bool> alive;
        EvaluateDone done;
    };
    webkit_web_view_evaluate_javascript(
        m_view, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            std::optional<base::Value> out;
            std::optional<WebError> failure;
            if (error) {
                failure = WebError{error::Unknown, error->message, ""};
                g_error_free(error);
            } else {
                out = jsToValue(value);
            }
            if (value)
                g_object_unref(value);
            if (call->alive.lock() && call->done)
                call->done(std::move(out), std::move(failure));
        },
        new Call{m_alive, std::move(done)});
}

void WebKitBackend::setSize(ui::Size size)
{
    // Rounded to whole points and at least 1: 0.4 x 300.6 becomes 1 x 301. Marking dirty makes the
    // next `frame()` copy again even before damage arrives.
    m_size = {std::max(1.0, std::round(size.width)), std::max(1.0, std::round(size.height))};
    gtk_widget_set_size_request(GTK_WIDGET(m_view), int(m_size.width), int(m_size.height));
    m_dirty = true;
}

void WebKitBackend::setBackgroundColor(const ui::Color& color)
{
    GdkRGBA rgba{color.r, color.g, color.b, color.a};
    webkit_web_view_set_background_color(m_view, &rgba);
}

// Copies the window's surface only when damage or a resize marked it dirty, otherwise returns the
// previous image. If a copy fails the older frame is kept, so null comes back only before the
// first successful copy.
ui::ImagePtr WebKitBackend::frame()
{
    if (m_dirty) {
        m_dirty = false;
        cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(m_window));
        if (auto image = imageFromSurface(surface, m_size.width, m_size.height, m_scale))
            m_frame = image;
    }
    return m_frame;
}

// Size and scale are captured at the call, so a resize before the snapshot arrives does not change
// the image. A failed snapshot gives `done` a null image.
void WebKitBackend::snapshot(std::function<void(ui::ImagePtr)> done)
{
    struct Call {
        std::weak_ptr<bool> alive;
        std::function<void(ui::ImagePtr)> done;
        ui::Size size;
        double scale;
    };
    webkit_web_view_get_snapshot(
        m_view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            ui::ImagePtr image;
            if (surface) {
                image = imageFromSurface(surface, call->size.width, call->size.height, call->scale);
                cairo_surface_destroy(surface);
            }
            if (call->alive.lock() && call->done)
                call->done(image);
        },
        new Call{m_alive, std::move(done), m_size, m_scale});
}

// Takes ownership of `event` and frees it on every path; before the view has a window the event is
// dropped. The window gets a reference that the free releases. The event is tagged with the seat's
// keyboard or pointer, marked as sent, and handed straight to GTK's dispatch.
void WebKitBackend::sendEvent(GdkEvent* event)
{
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(m_view));
    if (!window) {
        gdk_event_free(event);
        return;
    }
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(m_view));
    GdkSeat* seat = gdk_display_get_default_seat(display);
    switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
        event->key.window = GDK_WINDOW(g_object_ref(window));
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
        break;
    case GDK_FOCUS_CHANGE:
        event->focus_change.window = GDK_WINDOW(g_object_ref(window));
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
        break;
    default:
        event->any.window = GDK_WINDOW(g_object_ref(window));
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        break;
    }
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A press gives the view focus first and starts a drag; a release carries button 1 in its state,
// as a real release does.
void WebKitBackend::pointer(PointerPhase phase, ui::Point at)
{
    GdkEvent* event;
    if (phase == PointerPhase::Move) {
        event = gdk_event_new(GDK_MOTION_NOTIFY);
        event->motion.x = at.x;
        event->motion.y = at.y;
        event->motion.x_root = at.x;
        event->motion.y_root = at.y;
        event->motion.state = m_buttonDown ? GDK_BUTTON1_MASK : 0;
        event->motion.time = GDK_CURRENT_TIME;
    } else {
        event = gdk_event_new(phase == PointerPhase::Down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
        event->button.x = at.x;
        event->button.y = at.y;
        event->button.x_root = at.x;
        event->button.y_root = at.y;
        event->button.button = 1;
        event->button.state = phase == PointerPhase::Up ? GDK_BUTTON1_MASK : 0;
        event->button.time = GDK_CURRENT_TIME;
        m_buttonDown = phase == PointerPhase::Down;
        if (phase == PointerPhase::Down)
            focusIn();
    }
    sendEvent(event);
}

void WebKitBackend::scroll(ui::Point at, double dx, double dy)
{
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.x = at.x;
    event->scroll.y = at.y;
    event->scroll.x_root = at.x;
    event->scroll.y_root = at.y;
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    // the engine scrolls 40 pixels per unit of a smooth scroll
    event->scroll.delta_x = dx / 40.0;
    // For example dy of 120 points becomes a delta of 3.
    event->scroll.delta_y = dy / 40.0;
    event->scroll.time = GDK_CURRENT_TIME;
    sendEvent(event);
}

// Focus is grabbed and a focus-in sent the first time only; it is never taken back.
void WebKitBackend::focusIn()
{
    if (m_focused)
        return;
    m_focused = true;
    gtk_widget_grab_focus(GTK_WIDGET(m_view));
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.in = TRUE;
    sendEvent(event);
}

// Each Unicode character becomes a press and release of its keyval, with no hardware keycode.
// Invalid or truncated UTF-8 ends the typing there, keeping what was already sent.
void WebKitBackend::typeText(const std::string& text)
{
    focusIn();
    const char* p = text.c_str();
    while (*p) {
        gunichar ch = g_utf8_get_char_validated(p, -1);
        if (ch == gunichar(-1) || ch == gunichar(-2))
            break;
        guint keyval = gdk_unicode_to_keyval(ch);
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->key.keyval = keyval;
            event->key.time = GDK_CURRENT_TIME;
            sendEvent(event);
        }
        p = g_utf8_next_char(p);
    }
}

// Only BackSpace and Return are known; any other name does nothing. The hardware keycode is the
// first one the keymap gives for the keyval, or 0 when it gives none.
void WebKitBackend::pressKey(const std::string& key)
{
    guint keyval = key == "BackSpace" ? GDK_KEY_BackSpace : key == "Return" ? GDK_KEY_Return : 0;
    if (!keyval)
        return;
    focusIn();
    GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(GTK_WIDGET(m_view)));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 code = 0;
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0)
        code = guint16(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.keyval = keyval;
        event->key.hardware_keycode = code;
        event->key.time = GDK_CURRENT_TIME;
        sendEvent(event);
    }
}

// Where the engine cannot start: every load fails, with the reason.
class UnavailableBackend : public ScriptedBackend {
public:
    // Each load, HTML load or reload reports a start and then a failure carrying the engine's
    // failure reason. Other calls behave as a scripted engine with no described pages.
    void load(const std::string& url) override { fail(url); }
    void loadHTML(const std::string&, const std::string& baseURL) override { fail(baseURL); }
    void reload() override { fail(url()); }
    // Keeps its own copy because the base's client is private, and still passes it on for the
    // inherited behaviour.
    void setClient(BackendClient* client) override
    {
        m_client = client;
        ScriptedBackend::setClient(client);
    }

private:
    void fail(const std::string& url)
    {
        std::weak_ptr<bool> alive = m_alive;
        // Posted, so the caller of load sees the reports only after it returns. The client is
        // checked again after `engineStarted`, which runs client code.
        base::RunLoop::main().post([this, alive, url] {
            if (!alive.lock() || !m_client)
                return;
            m_client->engineStarted(url);
            if (m_client)
                m_client->engineFailed(WebError{error::Unknown, Engine::failure(), url}, false);
        });
    }
    BackendClient* m_client = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Starts the engine only when the view first opens a page: until then it keeps what the
// view was given and answers as an empty page.
class LazyEngineBackend : public Backend {
public:
    // The client is kept for a backend made later, and passed on at once when one exists.
    void setClient(BackendClient* client) override
    {
        m_client = client;
        if (m_real)
            m_real->setClient(client);
    }
    void load(const std::string& url) override { real().load(url); }
    void loadHTML(const std::string& html, const std::string& baseURL) override { real().loadHTML(html, baseURL); }
    void reload() override
    {
        if (m_real)
            m_real->reload();
    }
    void stop() override
    {
        if (m_real)
            m_real->stop();
    }
    void goBack() override
    {
        if (m_real)
            m_real->goBack();
    }
    void goForward() override
    {
        if (m_real)
            m_real->goForward();
    }
    bool canGoBack() const override { return m_real && m_real->canGoBack(); }
    bool canGoForward() const override { return m_real && m_real->canGoForward(); }
    std::string url() const override { return m_real ? m_real->url() : ""; }
    std::string title() const override { return m_real ? m_real->title() : ""; }
    void evaluate(const std::string& script, EvaluateDone done) override { real().evaluate(script, std::move(done)); }
    void addScriptMessageHandler(const std::string& name) override
    {
        m_handlers.insert(name);
        if (m_real)
            m_real->addScriptMessageHandler(name);
    }
    void removeScriptMessageHandler(const std::string& name) override
    {
        m_handlers.erase(name);
        if (m_real)
            m_real->removeScriptMessageHandler(name);
    }
    void addUserScript(const UserScript& script) override
    {
        m_scripts.push_back(script);
        if (m_real)
            m_real->addUserScript(script);
    }
    void removeAllUserScripts() override
    {
        m_scripts.clear();
        if (m_real)
            m_real->removeAllUserScripts();
    }
    void setSize(ui::Size size) override
    {
        m_size = size;
        if (m_real)
            m_real->setSize(size);
    }
    void setBackgroundColor(const ui::Color& color) override
    {
        m_background = color;
        if (m_real)
            m_real->setBackgroundColor(color);
    }
    ui::ImagePtr frame() override { return m_real ? m_real->frame() : nullptr; }
    // Without a page the callback still runs, later on the main loop, with a null image.
    void snapshot(std::function<void(ui::ImagePtr)> done) override
    {
        if (m_real)
            m_real->snapshot(std::move(done));
        else if (done)
            base::RunLoop::main().post([done] { done(nullptr); });
    }
    void pointer(PointerPhase phase, ui::Point at) override
    {
        if (m_real)
            m_real->pointer(phase, at);
    }
    void scroll(ui::Point at, double dx, double dy) override
    {
        if (m_real)
            m_real->scroll(at, dx, dy);
    }
    void typeText(const std::string& text) override
    {
        if (m_real)
            m_real->typeText(text);
    }
    void pressKey(const std::string& key) override
    {
        if (m_real)
            m_real->pressKey(key);
    }

private:
    // Built once, on the first load, HTML load or evaluate. The client, size, background, handlers
    // and scripts recorded until then are replayed in that order. Calls that need no page only
    // record before this.
    Backend& real()
    {
        if (!m_real) {
            // The engine's start is tried once per process, so after a failure every later view
            // gets an `UnavailableBackend` at once.
            if (Engine::start())
                m_real = std::make_unique<WebKitBackend>();
            else
                m_real = std::make_unique<UnavailableBackend>();
            m_real->setClient(m_client);
            if (m_size)
                m_real->setSize(*m_size);
            if (m_background)
                m_real->setBackgroundColor(*m_background);
            for (auto& name : m_handlers)
                m_real->addScriptMessageHandler(name);
            for (auto& script : m_scripts)
                m_real->addUserScript(script);
        }
        return *m_real;
    }

    BackendClient* m_client = nullptr;
    std::unique_ptr<Backend> m_real;
    std::optional<ui::Size> m_size;
    std::optional<ui::Color> m_background;
    std::set<std::string> m_handlers;
    std::vector<UserScript> m_scripts;
};

} // namespace

// Each call gives a new view backend; no engine work happens until it is asked for a page.
std::unique_ptr<Backend> makeEngineBackend()
{
    return std::make_unique<LazyEngineBackend>();
}

} // namespace web
