/*
 * Tests the keychain store, which keeps items keyed by service and account in an owner-only file
 * under the library folder, apart from the settings. Wiping preferences therefore leaves the items
 * in place, and a file that cannot be parsed is set aside so the store starts empty.
 */
#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/Files.h"
#include "platform/base/Keychain.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "tests/support/TestEnv.h"

#include <sys/stat.h>

using namespace base;

namespace {

class KeychainTest : public testsupport::AppTest { };

TEST_F(KeychainTest, ItemsAreFoundByServiceAndAccountInAnOwnerOnlyFile)
{
    // A fresh home has no keychain items.
    EXPECT_FALSE(Keychain::get("app.uuid", "app.uuid"));
    // The secret holds a NUL and a high byte, so the store must keep binary values at their exact
    // length.
    std::string secret("\x00id-\xff", 5);
    ASSERT_TRUE(Keychain::set("app.uuid", "app.uuid", secret));
    ASSERT_TRUE(Keychain::set("app.uuid", "other", "second"));
    ASSERT_TRUE(Keychain::set("app.uuid", "app.uuid", secret + "!")); // replaces
    EXPECT_EQ(Keychain::get("app.uuid", "app.uuid"), secret + "!");
    EXPECT_EQ(Keychain::get("app.uuid", "other"), "second");
    // Lookup needs both parts of the key; the same account under another service is not found.
    EXPECT_FALSE(Keychain::get("other.service", "app.uuid"));

    struct stat st;
    ASSERT_EQ(stat(Keychain::path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Keychain::path().rfind(AppHome::library() + "/", 0), 0u);

    EXPECT_TRUE(Keychain::remove("app.uuid", "other"));
    // Removing an item that is already gone still reports success.
    EXPECT_TRUE(Keychain::remove("app.uuid", "other"));
    EXPECT_FALSE(Keychain::get("app.uuid", "other"));
    EXPECT_TRUE(Keychain::get("app.uuid", "app.uuid"));
}

TEST_F(KeychainTest, SurvivesWipedSettings)
{
    ASSERT_TRUE(Keychain::set("svc", "acct", "kept"));
    Settings::standard().setString("ruradUdadiUserKey", "abc");
    ASSERT_TRUE(Settings::standard().synchronize());
    // Only the preferences folder is deleted, while the keychain file in library stays untouched.
    ASSERT_TRUE(fs::recursiveRemove(AppHome::preferences()));
    Settings::standard().reloadFromDisk();
    EXPECT_FALSE(Settings::standard().contains("ruradUdadiUserKey"));
    EXPECT_EQ(Keychain::get("svc", "acct"), "kept");
    // The shared settings are reset so that later tests start clean.
    Settings::standard().reset();
}

TEST_F(KeychainTest, AnUnreadableFileIsSetAsideAndStartsEmpty)
{
    setLogSink([](LogLevel, std::string_view) {});
    // The unparsable file is written with mode 0644 rather than the keychain's own 0600.
    ASSERT_TRUE(fs::writeFileAtomic(Keychain::path(), "{not json", 0644));
    EXPECT_FALSE(Keychain::get("svc", "acct"));
    // After the bad file is set aside, a new write succeeds and can be read back.
    ASSERT_TRUE(Keychain::set("svc", "acct", "new"));
    EXPECT_EQ(Keychain::get("svc", "acct"), "new");
    setLogSink(nullptr);
}

} // namespace
