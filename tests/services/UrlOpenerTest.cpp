/*
 * Tests the shared URL opener, which decides whether a URL can be opened from its scheme and a set
 * of registered schemes, journals every query and open, and passes each open to an observer.
 * openURL returns an answer at once but runs its completion later on the main loop. The fixture
 * resets the opener around the base app setup, so registered schemes and the journal start empty.
 */
#include <gtest/gtest.h>

#include "platform/services/UrlOpener.h"
#include "tests/support/TestEnv.h"

using services::UrlOpener;

namespace {

class UrlOpenerTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UrlOpener::shared().reset();
    }
    void TearDown() override
    {
        UrlOpener::shared().reset();
        AppTest::TearDown();
    }
};

TEST_F(UrlOpenerTest, AnswersBySchemeAndRecordsEveryCall)
{
    auto& opener = UrlOpener::shared();
    struct Case {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.test/page", true},
        {"HTTP://example.test", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mqqapi://card/show_pslcard?uin=1", false},
        {"not a url", false},
        {"", false},
        {"http:", false},
        {"https://example.test/a b", false},
        {"-x://y", false},
    };
    // Per the expectations, scheme matching ignores case, a scheme with nothing after it is
    // refused, and so is a URL with a space or a scheme starting with a dash.
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(opener.canOpenURL(c.url), c.openable);
    }
    // Registering the scheme turns the earlier refusal into an acceptance.
    opener.registerScheme("mqqapi");
    EXPECT_TRUE(opener.canOpenURL("mqqapi://card/show_pslcard?uin=1"));
    // Each canOpenURL call adds one journal entry: the nine cases plus the check after
    // registration.
    EXPECT_EQ(opener.journal().size(), std::size(cases) + 1);
}

TEST_F(UrlOpenerTest, OpeningRecordsTheUrlAndCompletesOnTheMainLoop)
{
    auto& opener = UrlOpener::shared();
    std::vector<std::string> seen;
    // The observer gets an entry for each open, formatted here as the call name, a space, and the
    // URL.
    opener.setObserver([&](const UrlOpener::Entry& e) { seen.push_back(e.call + " " + e.url); });
    // a URL with shell characters is only ever recorded
    std::string tricky = "https://example.test/;rm -rf ~;$(reboot)";
    int answers = 0;
    bool last = true;
    EXPECT_TRUE(opener.openURL("https://example.test/app", [&](bool ok) {
        ++answers;
        last = ok;
    }));
    // This URL is refused. Its completion later receives false, and it never appears in
    // openedURLs.
    EXPECT_FALSE(opener.openURL(tricky, [&](bool ok) {
        ++answers;
        last = ok;
    }));
    EXPECT_EQ(answers, 0) << "completions come later, on the main loop";
    advance(0);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(last);
    EXPECT_EQ(opener.openedURLs(), std::vector<std::string>{"https://example.test/app"});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "open " + tricky);
}

} // namespace
