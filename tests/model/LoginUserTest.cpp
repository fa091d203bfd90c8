/*
 * Checks that the login-user model keeps exactly one current user across store reopenings, reports
 * whether that user is phone-bound from "realNameStatus", and keeps the token out of the store
 * file. Each test starts from ModelTest's fresh, empty store. Saving a dictionary replaces the
 * current user. Log-out clears the user, the keychain token and DeviceInfo's login user id
 * together.
 */
#include <gtest/gtest.h>

#include "app/foundation/DeviceInfo.h"
#include "platform/base/Json.h"
#include "app/model/OVLoginUserInfo.h"
#include "platform/base/Files.h"
#include "platform/base/Keychain.h"
#include "tests/model/ModelTest.h"

namespace {

using LoginUserTest = ModelTest;

} // namespace

TEST_F(LoginUserTest, BoundPhoneTest)
{
    // One login reply and whether its user should count as bound: a status that reads as the
    // number 0 means bound, and any other number means not bound.
    struct Case {
        const char* login;
        bool bound;
    };
    const Case cases[] = {
        {R"({"userId": "u", "realNameStatus": "0"})", true},
        {R"({"userId": "u", "realNameStatus": 0})", true},
        {R"({"userId": "u", "realNameStatus": "1"})", false},
        {R"({"userId": "u", "realNameStatus": 2})", false},
        {R"({"userId": "u", "realNameStatus": " 1"})", false},
        {R"({"userId": "u", "realNameStatus": "-1"})", false},
        // read as a number, these are all 0: bound
        {R"({"userId": "u"})", true},
        {R"({"userId": "u", "realNameStatus": ""})", true},
        {R"({"userId": "u", "realNameStatus": null})", true},
        {R"({"userId": "u", "realNameStatus": "abc"})", true},
    };
    // Every case saves over the previous case's user, so the loop also checks that a new save
    // drops the bound mark set by the previous iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        OVLoginUserInfo::saveCurrentLgoinUserInfo(json(c.login));
        EXPECT_TRUE(OVLoginUserInfo::isLogin());
        EXPECT_EQ(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser(), c.bound);
        // Marks the current user bound whatever its status was, so the check after it always
        // expects true.
        OVLoginUserInfo::currentUserBecomeBindUser();
        EXPECT_TRUE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
    }
    // With no user logged in, nobody is bound, and marking "the current user" bound does not log
    // anybody in.
    OVLoginUserInfo::deleteLoginUserInfo();
    EXPECT_FALSE(OVLoginUserInfo::isHadRealNameStatusForCurrentLoginUser());
    OVLoginUserInfo::currentUserBecomeBindUser();
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
}

TEST_F(LoginUserTest, OneUserAtATimeWithTheTokenKeptApart)
{
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    EXPECT_FALSE(OVLoginUserInfo::getCurrentLoginUserInfo());
    // Two saves in a row: the second user replaces the first, and its numeric userId 2 is read
    // back as the text "2".
    OVLoginUserInfo::saveCurrentLgoinUserInfo(json(
        R"({"token": "secret-1", "uname": "a", "nickname": "甲", "userId": "1", "avatar": "http://a", "realNameStatus": "1", "userType": 2})"));
    OVLoginUserInfo::saveCurrentLgoinUserInfo(
        json(R"({"token": "secret-2", "uname": "b", "nickname": "乙", "userId": 2, "userType": 3, "authCode": 7})"));
    // Reading after a reopen checks what the file holds, so a count of 1 shows the first user's
    // row was replaced rather than kept beside the new one.
    reopen();
    EXPECT_EQ(ctx().count(OVLoginUserInfo::kEntityName), 1u);
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), "2");
    EXPECT_EQ(user->nickname(), "乙");
    EXPECT_EQ(user->userType(), 3);
    EXPECT_EQ(user->authCode(), 7);
    EXPECT_EQ(user->token(), "secret-2");
    EXPECT_EQ(DeviceInfo::GetLoginUserId(), "2");
    // The token is not in the store file.
    store.reset();
    store::Store::closeDefault();
    // Both the main file and its "-wal" companion are searched, since recent writes can sit in the
    // write-ahead log; a missing file reads as empty and so passes.
    auto file = base::fs::readFile(store::Store::pathForName(OrvelDB::kStoreName)).value_or("");
    auto wal = base::fs::readFile(store::Store::pathForName(OrvelDB::kStoreName) + "-wal").value_or("");
    EXPECT_EQ(file.find("secret-"), std::string::npos);
    EXPECT_EQ(wal.find("secret-"), std::string::npos);
    reopen();

    // Anything but a dictionary changes nothing; log-out removes the user and the token.
    OVLoginUserInfo::saveCurrentLgoinUserInfo(json("[]"));
    // "[]" is not a dictionary, so the saved user from before is still logged in.
    EXPECT_TRUE(OVLoginUserInfo::isLogin());
    OVLoginUserInfo::deleteLoginUserInfo();
    EXPECT_FALSE(OVLoginUserInfo::isLogin());
    // The token is read straight from the keychain under "OVLoginUserInfo"/"token", so this checks
    // that log-out removed it there too.
    EXPECT_FALSE(base::Keychain::get("OVLoginUserInfo", "token"));
    EXPECT_EQ(DeviceInfo::GetLoginUserId(), "");
}
