/*
 * Publishes the app's now-playing state as an MPRIS player on the session bus and turns bus method
 * calls into remote-control commands. start resolves the session address and spawns a thread whose
 * run connects, registers both interfaces from the introspection XML, claims the bus name and then
 * spins a private GLib loop; start blocks until run reports through m_started and m_startResult.
 * The Loop in m_loop is what the bus thread and other threads share: the bus callbacks answer on
 * the bus thread, while setters and the now-playing listener emit PropertiesChanged through it.
 * stop clears m_loop, drops the listener, quits the loop and joins the thread.
 */
#include "platform/media/MprisService.h"
#include "platform/base/Json.h"

#include <gio/gio.h>

#include <cmath>
#include <cstdlib>

#include "platform/media/MediaNames.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"

namespace media {

namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kTrackId = "/org/mpris/MediaPlayer2/Track/Current";

// Parsed on each run into the two interface descriptions that run registers; every property is
// declared read-only, which is why the vtable below has no set-property handler.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

// The bus takes only UTF-8 text: anything else shows as empty.
std::string textOf(const base::Value& info, const char* key)
{
    // A missing key, a non-string value or text that fails UTF-8 validation all give an empty
    // string, which Metadata still sends as an empty title or album.
    auto it = info.find(key);
    if (it == info.end() || !it->is_string())
        return std::string();
    const auto& text = it->get_ref<const std::string&>();
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) ? text : std::string();
}

// An address a panel may fetch the picture from: http or https, printable, of a sane length.
bool isPictureAddress(const std::string& url)
{
    // Checks in order: the length cap, the scheme prefix, then every byte must be above space and
    // not DEL, which rejects spaces and control characters; bytes from 0x80 up pass on to the
    // UTF-8 check.
    constexpr size_t kMaxLength = 4096;
    if (url.size() > kMaxLength || !(url.starts_with("http://") || url.starts_with("https://")))
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return g_utf8_validate(url.data(), static_cast<gssize>(url.size()), nullptr);
}

// Missing keys, non-numbers, NaN and infinities read as 0, so the callers' positive-range checks
// treat them as absent.
double numberOf(const base::Value& info, const char* key)
{
    auto it = info.find(key);
    if (it == info.end() || !it->is_number())
        return 0;
    double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
}

// Builds the Metadata dictionary afresh on each read from the current now-playing information;
// with none set it is an empty dictionary.
GVariant* metadata()
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    auto info = NowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
    if (info) {
        g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(kTrackId));
        g_variant_builder_add(&builder, "{sv}", "xesam:title",
                              g_variant_new_string(textOf(*info, MediaItemPropertyTitle).c_str()));
        g_variant_builder_add(&builder, "{sv}", "xesam:album",
                              g_variant_new_string(textOf(*info, MediaItemPropertyAlbumTitle).c_str()));
        // artUrl() takes the service mutex, so metadata must not run while that mutex is held.
        if (std::string art = MprisService::shared().artUrl(); !art.empty())
            g_variant_builder_add(&builder, "{sv}", "mpris:artUrl", g_variant_new_string(art.c_str()));
        // Seconds become microseconds: 245.5 becomes mpris:length 245500000. The upper bound keeps
        // seconds * 1e6 inside gint64, and a non-positive duration omits the key.
        double seconds = numberOf(*info, MediaItemPropertyPlaybackDuration);
        if (seconds > 0 && seconds < 1e12)
            g_variant_builder_add(&builder, "{sv}", "mpris:length",
                                  g_variant_new_int64(static_cast<gint64>(seconds * 1e6)));
    }
    return g_variant_builder_end(&builder);
}

// Same conversion as the duration: 12.25 elapsed seconds read as 12250000; absent, negative or
// huge values read as 0.
gint64 position()
{
    auto info = NowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
    double seconds = info ? numberOf(*info, NowPlayingInfoPropertyElapsedPlaybackTime) : 0;
    return seconds > 0 && seconds < 1e12 ? static_cast<gint64>(seconds * 1e6) : 0;
}

// Runs on the bus thread for every method of both interfaces. Player methods listed in kCommands
// become a RemoteCommandCenter send; each call, matched or not, gets an empty success reply.
void methodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interfaceName, const gchar* method,
                GVariant*, GDBusMethodInvocation* invocation, gpointer)
{
    static const std::pair<const char*, RemoteControlSubtype> kCommands[] = {
        {"Play", RemoteControlSubtype::Play},
        {"Pause", RemoteControlSubtype::Pause},
        {"PlayPause", RemoteControlSubtype::TogglePlayPause},
        {"Stop", RemoteControlSubtype::Stop},
        {"Next", RemoteControlSubtype::NextTrack},
        {"Previous", RemoteControlSubtype::PreviousTrack},
    };
    if (g_strcmp0(interfaceName, kPlayerInterface) == 0) {
        // A step with nowhere to go does nothing.
        auto& service = MprisService::shared();
        // Decided before the loop, so a blocked Next or Previous breaks out at once without
        // sending; other methods are not blocked.
        const bool blocked = (g_strcmp0(method, "Next") == 0 && !service.canGoNext())
            || (g_strcmp0(method, "Previous") == 0 && !service.canGoPrevious());
        for (const auto& [name, subtype] : kCommands) {
            if (blocked)
                break;
            if (g_strcmp0(method, name) == 0) {
                RemoteCommandCenter::shared().send(subtype);
                break;
            }
        }
    }
    // Raise, Quit, Seek, SetPosition and OpenUri are accepted and do nothing (CanSeek,
    // CanRaise and CanQuit are false).
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// On the root interface Identity is a fixed name, the two lists are empty and every other property
// (CanQuit, CanRaise, HasTrackList) is false. On the player, CanPlay, CanPause and CanControl fall
// through to the last line and equal whether RemoteCommandCenter is receiving, while CanGoNext and
// CanGoPrevious also need the stored flags.
GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interfaceName, const gchar* name,
                      GError**, gpointer)
{
    const bool control = RemoteCommandCenter::shared().isReceiving();
    if (g_strcmp0(interfaceName, kRootInterface) == 0) {
        if (g_strcmp0(name, "Identity") == 0)
            return g_variant_new_string("澜屿视频");
        if (g_strcmp0(name, "SupportedUriSchemes") == 0 || g_strcmp0(name, "SupportedMimeTypes") == 0)
            return g_variant_new_strv(nullptr, 0);
        return g_variant_new_boolean(FALSE);
    }
    if (g_strcmp0(name, "PlaybackStatus") == 0)
        return g_variant_new_string(MprisService::shared().playbackStatus().c_str());
    if (g_strcmp0(name, "Metadata") == 0)
        return metadata();
    if (g_strcmp0(name, "Position") == 0)
        return g_variant_new_int64(position());
    if (g_strcmp0(name, "Rate") == 0 || g_strcmp0(name, "Volume") == 0 || g_strcmp0(name, "MinimumRate") == 0
        || g_strcmp0(name, "MaximumRate") == 0)
        return g_variant_new_double(1.0);
    if (g_strcmp0(name, "CanSeek") == 0)
        return g_variant_new_boolean(FALSE);
    if (g_strcmp0(name, "CanGoNext") == 0)
        return g_variant_new_boolean(control && MprisService::shared().canGoNext() ? TRUE : FALSE);
    if (g_strcmp0(name, "CanGoPrevious") == 0)
        return g_variant_new_boolean(control && MprisService::shared().canGoPrevious() ? TRUE : FALSE);
    return g_variant_new_boolean(control ? TRUE : FALSE);
}

const GDBusInterfaceVTable kVTable = {methodCall, getProperty, nullptr, {nullptr}};

} // namespace

// Owns the thread's GLib context, loop and connection and releases them in reverse order when the
// last shared_ptr drops. Emitters copy the pointer from m_loop, so the connection stays alive for
// a signal in flight even after stop has cleared m_loop.
struct MprisService::Loop {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;
    ~Loop()
    {
        if (connection)
            g_object_unref(connection);
        if (loop)
            g_main_loop_unref(loop);
        if (context)
            g_main_context_unref(context);
    }
};

// Allocated once and never deleted, so no destructor runs at exit; ending the bus thread is left
// to stop().
MprisService& MprisService::shared()
{
    static MprisService* service = new MprisService();
    return *service;
}

bool MprisService::start(const std::string& busName)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_loop)
        return true;
    // Only a bus the session names; no bus is started on the way.
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!session || !*session)
        return false;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address)
        return false;
    std::string text = address;
    g_free(address);
    // The handshake flags are reset under the lock before the thread starts, so the wait below
    // sees only this run's report.
    m_started = false;
    m_startResult = false;
    // A thread left from an earlier failed start is joined first, since assigning over a joinable
    // std::thread terminates the program.
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([this, text, busName] { run(text, busName); });
    // The wait releases m_mutex while blocked, which run needs in order to report; on failure run
    // returns right after reporting, so the join is brief.
    m_ready.wait(lock, [this] { return m_started; });
    if (!m_startResult) {
        lock.unlock();
        m_thread.join();
        return false;
    }
    lock.unlock();
    // Registered after the lock is released because the listener itself takes m_mutex and emits;
    // it runs on whatever thread sets the now-playing information.
    m_nowPlayingToken = NowPlayingInfoCenter::defaultCenter().addChangeListener([this] {
        // What played has gone: so has its place in a list.
        if (!NowPlayingInfoCenter::defaultCenter().nowPlayingInfo()) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_artUrl.clear();
            m_canGoNext = true;
            m_canGoPrevious = true;
        }
        emitPlayerPropertiesChanged();
    });
    return true;
}

// Pushing the new context as thread-default before connecting makes the connection and its
// registered objects dispatch their callbacks on this thread's loop.
void MprisService::run(std::string address, std::string busName)
{
    auto loop = std::make_shared<Loop>();
    loop->context = g_main_context_new();
    g_main_context_push_thread_default(loop->context);
    // Reports to start exactly once; m_loop is published only on success and before the waiter
    // wakes, so isRunning and emitters see the loop as soon as start returns true.
    auto finishStart = [&](bool ok) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_started = true;
        m_startResult = ok;
        if (ok)
            m_loop = loop;
        m_ready.notify_all();
    };

    GError* error = nullptr;
    // Authenticates as a client and performs the message-bus handshake, so the connection can own
    // names; a failure leaves connection null and skips the later steps.
    loop->connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                          | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* node = loop->connection ? g_dbus_node_info_new_for_xml(kIntrospection, &error) : nullptr;
    bool ok = node != nullptr;
    for (GDBusInterfaceInfo** info = node ? node->interfaces : nullptr; ok && info && *info; ++info)
        ok = g_dbus_connection_register_object(loop->connection, kObjectPath, *info, &kVTable, nullptr, nullptr, &error)
            != 0;
    if (ok) {
        // 4: do not queue behind another owner of the name.
        GVariant* reply = g_dbus_connection_call_sync(loop->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", busName.c_str(), 4u), G_VARIANT_TYPE("(u)"),
                                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        // A failed call leaves result at 0, which counts as failure like any reply other than
        // primary owner.
        guint32 result = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        ok = result == 1; // the primary owner
    }
    if (node)
        g_dbus_node_info_unref(node);
    // Each step runs only while the previous one succeeded, so at most one error is set and one
    // free covers it.
    if (error)
        g_error_free(error);
    // The local shared_ptr is the Loop's only owner here, so returning frees the connection and
    // context.
    if (!ok) {
        g_main_context_pop_thread_default(loop->context);
        finishStart(false);
        return;
    }
    loop->loop = g_main_loop_new(loop->context, FALSE);
    finishStart(true);
    // Blocks until stop quits the loop; afterwards the connection is closed before the context is
    // popped.
    g_main_loop_run(loop->loop);
    g_dbus_connection_close_sync(loop->connection, nullptr, nullptr);
    g_main_context_pop_thread_default(loop->context);
}

// Takes the Loop out under the lock so later emitters find none, then removes the listener, quits
// the loop from this thread and joins. With no service running each step is skipped.
void MprisService::stop()
{
    std::shared_ptr<Loop> loop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        loop = std::move(m_loop);
        m_loop.reset();
    }
    if (m_nowPlayingToken)
        NowPlayingInfoCenter::defaultCenter().removeChangeListener(m_nowPlayingToken);
    m_nowPlayingToken = 0;
    if (loop && loop->loop)
        g_main_loop_quit(loop->loop);
    if (m_thread.joinable())
        m_thread.join();
}

bool MprisService::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loop != nullptr;
}

// A status equal to the stored one returns before emitting, so repeated settings send no signal.
void MprisService::setPlaybackStatus(const std::string& status)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_status == status)
            return;
        m_status = status;
    }
    emitPlayerPropertiesChanged();
}

std::string MprisService::playbackStatus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

void MprisService::setTrackPlace(const std::string& artUrl, bool canGoNext, bool canGoPrevious)
{
    // An address that fails isPictureAddress is stored as empty, which metadata then leaves out.
    const std::string art = isPictureAddress(artUrl) ? artUrl : std::string();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_artUrl == art && m_canGoNext == canGoNext && m_canGoPrevious == canGoPrevious)
            return;
        m_artUrl = art;
        m_canGoNext = canGoNext;
        m_canGoPrevious = canGoPrevious;
    }
    emitPlayerPropertiesChanged();
}

std::string MprisService::artUrl() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_artUrl;
}

bool MprisService::canGoNext() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_canGoNext;
}

bool MprisService::canGoPrevious() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_canGoPrevious;
}

// Copies the Loop pointer and releases the mutex before building, because metadata, playbackStatus
// and the can-go getters each take m_mutex again. The signal carries Metadata, PlaybackStatus,
// CanGoNext and CanGoPrevious with no invalidated names, and a null destination broadcasts it.
void MprisService::emitPlayerPropertiesChanged()
{
    std::shared_ptr<Loop> loop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        loop = m_loop;
    }
    if (!loop || !loop->connection)
        return;
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", "Metadata", metadata());
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus", g_variant_new_string(playbackStatus().c_str()));
    const bool control = RemoteCommandCenter::shared().isReceiving();
    g_variant_builder_add(&changed, "{sv}", "CanGoNext", g_variant_new_boolean(control && canGoNext()));
    g_variant_builder_add(&changed, "{sv}", "CanGoPrevious", g_variant_new_boolean(control && canGoPrevious()));
    g_dbus_connection_emit_signal(loop->connection, nullptr, kObjectPath, "org.freedesktop.DBus.Properties",
                                  "PropertiesChanged", g_variant_new("(sa{sv}as)", kPlayerInterface, &changed, nullptr),
                                  nullptr);
}

} // namespace media
