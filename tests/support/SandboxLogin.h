#pragma once

// The sandbox's phone account signed in for real, so that the server knows its session, and
// the accounts it follows there.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/api/CommonNetwork.h"
#include "app/model/OVLoginUserInfo.h"
#include "platform/base/Json.h"

namespace testsupport {

// Signs the sandbox's phone account in with the login request and stores the user it answers
// with; `wait` is the fixture's own wait, run until its condition holds. A failure is fatal to
// this call (ASSERT_NO_FATAL_FAILURE to stop the test there).
inline void signInSandboxPhone(const std::function<bool(const std::function<bool()>&)>& wait)
{
    std::optional<base::Value> login;
    CommonNetwork::requestSimpleLogin({{"u", "13800138000"}, {"k", "lanyu2023"}, {"type", "3"}},
                                      [&](std::optional<base::Value> r) { login = r; });
    ASSERT_TRUE(wait([&] { return login.has_value(); }));
    ASSERT_TRUE(login->is_object());
    OVLoginUserInfo::saveCurrentLgoinUserInfo(*base::getObject(*login, "data"));
}

// Follows (or unfollows) the account for the signed-in user on the server, as another device
// of the user would; `wait` as above. A failure is fatal to this call.
inline void followOnSandbox(const std::string& weMediaId, bool on,
                            const std::function<bool(const std::function<bool()>&)>& wait)
{
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    ASSERT_TRUE(user);
    std::optional<bool> done;
    CommonNetwork::requestSubWeMediaWithWeMediaID(weMediaId, user->userId(), on, [&](bool ok) { done = ok; });
    ASSERT_TRUE(wait([&] { return done.has_value(); }));
    ASSERT_TRUE(*done);
}

} // namespace testsupport
