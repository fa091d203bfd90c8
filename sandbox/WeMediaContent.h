#pragma once

// What the self-media endpoints share with the subscribe tab's endpoints: the accounts,
// their videos and the asking user's follows, as WeMediaEndpoints.cpp keeps them.
#include "sandbox/Endpoints.h"

#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// Every account once, in category order.
std::vector<base::Value> weMediaAllAccounts(const Call& call);
// The account's videos, newest first.
std::vector<base::Value> weMediaVideosOf(const Call& call, const std::string& id);
bool weMediaIsFollowed(const Call& call, const std::string& user, const std::string& id);
// One account's page of videos as api/weMediaVideoList sends it, with the follow state of
// the call's userID.
base::Value weMediaVideoPage(const Call& call, const base::Value& account, const std::vector<base::Value>& videos);

// The subscribe tab's video lists: "subscribe" without weMediaID (the followed accounts of
// userID) and "recommend" (paged by pageNo); nothing for the other requests.
std::optional<Reply> subscribeTabVideoList(const Call& call);
// The editors' picks of a recommendId named in wemedia_picks.json, with follow state;
// nothing for another id.
std::optional<Reply> subscribeTabPicks(const Call& call);

} // namespace sandbox
