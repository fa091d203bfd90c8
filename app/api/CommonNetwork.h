#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/api/HTTPSessionManager.h"
#include "platform/base/Value.h"
#include "platform/net/Task.h"

namespace base {
class Object;
}

class CommonNetworkDelegate;
class OVHomeWeMediaInfo;
class OVWeMediaInfo;
class OVWeMeidaChannelInfo;
class LaunchInfo;
class UpdateInfo;
class iPhoneConfigure;
class OVTabbarUpdate;
class OVChannelInfo;
class OVHomeInfo;
class OVVideoInfo;
class NewsChannel;
class OVSearchResult;
class OVCommentInfo;
struct OVHomeListEntry;
class OVLiveChannelInfo;
class OVLiveRecommendInfo;
class OVCurrentLiveScheduleInfo;
class FMRecommendBody;
class FMRecommendHeader;
class FMColumnList;
class FMResourceInfo;
class FMColumnInfo;
class OVHomeTopicInfo;
class OVTopicDetailInfo;
namespace ui {
class Image;
}

// The API client: every request to the publisher's servers is one class operation that
// builds the parameters, sends on one shared session manager, takes the reply back to
// the main queue, stores what it brings and calls its callback at most once. Failures
// reach callers as nullptr, std::nullopt, false, "failed" or one of the texts of
// NetFailure.h, as each request says; nothing is thrown. Request operations are called
// on the main thread.
//
// Operations return the request's task so that the caller can cancel it (a cancel ends
// the request like a failure with -999); nullptr when nothing was sent.
class CommonNetwork {
public:
    // ---- Frame ----
    static std::shared_ptr<CommonNetwork> shareInstance();
    // The shared session manager (made once), re-armed with the per-call settings: a plain
    // request serializer, a JSON response serializer with the eight content types,
    // "Accept-Language: en-us", "Accept: application/json" and the 15-second time-out.
    // A request changes these only after this call, so its changes never reach the next
    // request. The host has no effect.
    std::shared_ptr<HTTPSessionManager> networkSession(const std::optional<std::string>& host = std::nullopt);

    // The common time-out of the shared manager, in seconds.
    static constexpr double kTimeout = 15;
    // Every request time-out is multiplied by this factor (1; tests shrink it).
    static void setTimeoutScale(double factor);
    static double timeoutScale();
    static double scaledTimeout(double seconds);

    static void setDelegate(std::shared_ptr<CommonNetworkDelegate> delegate);
    // The installed delegate, or one that does nothing.
    static std::shared_ptr<CommonNetworkDelegate> delegate();

    // The application's version, sent as "adapterNo".
    static std::string adapterNo();

    // ---- Launch and configuration ----
    // The launch information: fills LaunchInfo, compares the change stamps with the
    // settings and starts the follow-up requests, stores the server clock offset
    // "timeDifference" and sets the review flag. A reply without any entry never calls
    // back; a failure (a cancel too) calls back with nothing.
    static std::shared_ptr<net::Task> requestLauchInfoWithBlock(std::function<void(std::shared_ptr<LaunchInfo>)> block);
    static std::shared_ptr<net::Task> requestUpdateInfoWithBlock(
        std::function<void(std::shared_ptr<UpdateInfo>)> block);
    // The recommendation section of the user's tab: the reply array itself. An unusable
    // reply never calls back; a failure calls back with nothing.
    static std::shared_ptr<net::Task> requestWebViewRecommendInfoWithblock(
        std::function<void(std::optional<base::Value>)> block);
    // The tab-bar skin and whether the stored skin is to be dropped (true for an offline
    // skin or a reply without a skin; false for an online skin and for a failure).
    static std::shared_ptr<net::Task> requestTabbarUpdateWithBlock(
        std::function<void(std::shared_ptr<OVTabbarUpdate>, bool)> block);
    // The function switches; nothing on a reply without a usable "funList" or a failure.
    static void requestiPhoneConfigureWithBlock(std::function<void(std::shared_ptr<iPhoneConfigure>)> block);
    // The ad configuration: fills the video-ad context and the ad configuration and
    // answers "success" (also for an empty dictionary); nothing for any other reply or a
    // failure.
    static std::shared_ptr<net::Task> requestADConfigurationWithCallbackBlcok(
        std::function<void(std::optional<std::string>)> block);
    // The news channels of the news client, merged into the stored ones: the rows kept, or
    // nothing on an unusable reply or a failure.
    static void requestNewsChannelsWithBlock(
        std::function<void(std::optional<std::vector<std::shared_ptr<NewsChannel>>>)> block);

    // ---- Home lists and channels ----
    // One page of a home channel by refresh kind (0 first load, 1 pull-down, 2 more after
    // lastId), stored through the feed rows. The callback gets the channel's list to show
    // (a mixed channel's list may hold the "flag" marker), its header rows (never for a
    // mixed channel) and no failure text; or nothing and "NetNullError" (empty channel id,
    // another kind, nothing to show), "NetRequestCancel" or "NetRequestError". A reply
    // without items hands back the stored rows. 6-second time-out. isRetry has no effect.
    using HomeDataBlock =
        std::function<void(std::vector<OVHomeListEntry> body, std::vector<std::shared_ptr<OVHomeInfo>> header,
                           std::optional<std::string> failure)>;
    static std::shared_ptr<net::Task> requestHomeDataWithId(const std::string& channelId, unsigned refreshType,
                                                            const std::string& showType, const std::string& lastId,
                                                            bool isRetry, HomeDataBlock block);
    static constexpr double kHomeListTimeout = 6;

    // The video channels: the recommended set of the home channel bar (true) or the full
    // list of the more-channels screen (false), merged into the stored channels. The
    // channels built from the reply; empty on failure, a cancel or an unusable reply.
    static std::shared_ptr<net::Task> requestOVChannelInfoIsRecommend(
        bool isRecommend, const std::optional<std::string>& positionId, const std::optional<std::string>& pid,
        std::function<void(std::vector<std::shared_ptr<OVChannelInfo>>)> block);

    // ---- Videos, search and utilities ----
    // A video's details by guid, or by short id when the guid is empty: the stored row, or
    // nothing.
    static std::shared_ptr<net::Task> requestVideoInfoWithGUID(const std::string& guid, const std::string& shortId,
                                                               bool isVrVideo,
                                                               std::function<void(std::shared_ptr<OVVideoInfo>)> block);
    // Related videos (page size "10" when empty): the stored rows and true, or nothing and false.
    static std::shared_ptr<net::Task> requestRelativeVideoWithGUID(
        const std::string& guid, const std::string& shortId, const std::string& pageSize,
        std::function<void(std::vector<std::shared_ptr<OVVideoInfo>>, bool)> block);
    // Suggestions while typing: the reply array (empty allowed); nothing otherwise.
    static std::shared_ptr<net::Task> requestMatchingResultsWithKeyword(
        const std::string& keyword, std::function<void(std::optional<base::Value>)> block);
    // One page of search results (20 a page): the result page (nothing when it has no
    // items) and true; nothing and true for an unusable reply; nothing and false on failure.
    static std::shared_ptr<net::Task> requestSearchResultVideoListByKeyWord(
        const std::string& keyword, int pageNumber, std::function<void(std::shared_ptr<OVSearchResult>, bool)> block);
    // The hot words, in order (empty when the list is); nothing on failure.
    static std::shared_ptr<net::Task> requestHotKeywordsWithCallbackBlcok(
        std::function<void(std::optional<std::vector<std::string>>)> block);
    // Counts one play; the play count after counting as text, or nothing.
    static void requestUploadPlayNumOfVideoWithGUID(const std::string& guid,
                                                    std::function<void(std::optional<std::string>)> block);
    // Counts one play for a sender that must know whether it was delivered: YES when the
    // server answered 2xx, whatever the body.
    static void requestDeliverPlayNumOfVideoWithGUID(const std::string& guid,
                                                     std::function<void(bool delivered)> block);
    // The IPv4 address of the server that finally answers a media URL (after redirects),
    // found with a 101-byte ranged request; "" when its host does not resolve, nothing
    // when the request fails.
    static void requestIPAddressWithUrl(const std::string& url, std::function<void(std::optional<std::string>)> block);
    // The DNS diagnosis: the "DNS_RESOLVE" value and true, or nothing and false.
    static void requestDNSWithBlock(std::function<void(std::optional<base::Value>, bool)> block);
    // Feedback (kind 0 the user's words, 1 a download error) with the play diagnosis rows,
    // sent only when the DNS diagnosis answers. The reply bytes and true, or the error's
    // text (nothing when the diagnosis failed) and false.
    static void sendFeedbackWithContent(const std::string& content, const std::string& contact, int type,
                                        std::function<void(std::optional<std::string>, bool)> block);

    // ---- Push registration and log sending ----
    // Registers the device token with its tags ("put", "replace", or "delete" with an
    // empty tag list) on the push host: "success" or "failed". An empty token sends
    // nothing and never calls back.
    static void registerPush(const std::string& token, const std::string& method, const std::string& tag,
                             std::function<void(std::string)> block);
    // A statistics line as a GET on the statistics host ("appsta.js", "apperr.js"), or as
    // a form POST on the second statistics host. Fire and forget: the reply is ignored
    // and the block is never called.
    static void requestSendLog(const net::Params& params, const std::string& requestPath,
                               std::function<void()> block = {});
    static void requestSendPOSTLog(const net::Params& params, const std::string& requestPath,
                                   std::function<void()> block = {});
    // The same lines for a sender that must know whether a line was delivered (the
    // resend of stored lines): the block gets YES when the server answered 2xx, whatever
    // the body, and NO for any other status or a failure on the wire.
    static void requestDeliverLog(const net::Params& params, const std::string& requestPath,
                                  std::function<void(bool delivered)> block);
    static void requestDeliverPOSTLog(const net::Params& params, const std::string& requestPath,
                                      std::function<void(bool delivered)> block);
    // A recommendation-engine record (kind 0 launch, 1 operation, 2 change, 3 search) as a
    // JSON body under a form "Content-Type", on the platform's default time-out. The
    // reply is ignored; the task is there for cancelling.
    static std::shared_ptr<net::Task> sendIntelligentLog(int type, const base::Value& params);
    // Statistics lines, play counts and recommendation-engine records sent and not yet
    // answered: 0 once every report has its reply (or failure) handled, a delivered stored
    // line already gone from the store, or has ended without either (its handlers dropped
    // unrun, as a run loop that is reset drops what was posted to it).
    static size_t reportsUnderWay();

    // ---- Self-media ----
    // Text arguments that are empty are sent as "". Refresh kind 2 adds a page after the
    // stored rows, any other replaces them.

    // Whether the user follows an account: the reply dictionary, nothing on a failure or
    // a cancel; an unusable reply never calls back.
    static std::shared_ptr<net::Task> requestGetSubInfoWithWeMediaId(
        const std::string& weMediaId, const std::string& userId, std::function<void(std::optional<base::Value>)> block);
    // Video pages of an account ("new", "hot") or of every followed account
    // ("subscribeAll", asked as "subscribe" and stored as "subscribeAll"; a first load or
    // refresh drops the stored "subscribeAll" pages before sending). The pages held now
    // and no failure text; the empty list and "NetNullError" when none is held; nothing
    // and "NetNullError" for a reply without "infoList"; nothing and "NetRequestError" for
    // a reply that is no dictionary or a failure. A cancel never calls back.
    // replyAccounts, when given, hears first the ids of the reply's accounts that brought
    // videos, in reply order: the store keeps fewer "subscribe" pages than a reply holds.
    using WeMediaPagesBlock =
        std::function<void(std::optional<std::vector<std::shared_ptr<OVHomeWeMediaInfo>>>, std::optional<std::string>)>;
    static std::shared_ptr<net::Task> requestGetWeMediaInfoWithWeMediaId(
        const std::string& weMediaId, int pageNo, const std::string& userId, const std::string& requestType,
        const std::string& lastId, unsigned refreshType, WeMediaPagesBlock block,
        std::function<void(std::vector<std::string>)> replyAccounts = {});
    using WeMediaAccountsBlock =
        std::function<void(std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>, std::optional<std::string>)>;
    // The editors' recommendations, stored as "editRecommend" (the stored list when the
    // reply has none): the accounts, or nothing and "NetNullError" when there are none;
    // nothing and "NetRequestError" on a failure. A cancel never calls back.
    static std::shared_ptr<net::Task> requestGetEditRecomWeMediaInfo(const std::string& recommendId,
                                                                     const std::string& userId,
                                                                     WeMediaAccountsBlock block);
    // Follows (true) or unfollows an account, with a 2-second time-out: false when the server
    // answers "result" 0 (text or number), on any failure or unusable reply, and at once
    // without a request when an id is empty; true otherwise.
    static std::shared_ptr<net::Task> requestSubWeMediaWithWeMediaID(const std::string& weMediaID,
                                                                     const std::string& userID, bool action,
                                                                     std::function<void(bool)> block);
    static constexpr double kSubscribeTimeout = 2;
    // The categories, replacing the stored ones: the new rows, or empty (stored ones kept
    // on a failure or an unusable reply).
    static std::shared_ptr<net::Task> requestWeMediaTypeListWithBlock(
        std::function<void(std::vector<std::shared_ptr<OVWeMeidaChannelInfo>>)> block);
    // The accounts of a category, stored under its id. Every usable reply answers the
    // accounts (the stored all-accounts list when the reply has none) together with
    // "NetNullError", which callers do not take as a failure; nothing and "NetNullError"
    // for an unusable reply; nothing and "NetRequestError" on a failure. A cancel never
    // calls back.
    static std::shared_ptr<net::Task> requestWeMediaListWithWeMediaCId(
        const std::string& weMediaCId, int pageNo, const std::string& userId, const std::string& pageSize,
        const std::string& positionId, unsigned refreshType, bool isFromAll, WeMediaAccountsBlock block);
    // Self-media search, stored as "search_wemedia" (a first page replaces the earlier
    // search): the new rows and true; nothing and true for a reply without accounts;
    // nothing and false on a failure or a cancel.
    static std::shared_ptr<net::Task> requestSearchWeMediaWithKeyWord(
        const std::string& keyword, const std::string& userId, const std::string& pageSize,
        const std::string& positionId,
        std::function<void(std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>, bool)> block);
    // The signed-in user's followed accounts, 18 a page. checkMore false stores them as
    // "minesubscribe" (a first page replaces the list) and answers the new rows; checkMore
    // true stores nothing and answers the reply's list itself. Nothing and true for a
    // dictionary without a list; nothing and false for any other reply, a failure or a cancel.
    using WeMediaSubscribeResult =
        std::variant<std::monostate, std::vector<std::shared_ptr<OVWeMediaInfo>>, base::Value>;
    static std::shared_ptr<net::Task> requestOrvelUserSubscribeWeMediaListWithPositionId(
        const std::string& positionId, bool checkMore, std::function<void(WeMediaSubscribeResult, bool)> block);

    // ---- Ads ----
    // The ads of a configured slot (type: 0 focus, 1 textbar, 2 banner; isMore: the
    // follow-up of a placeholder, asked of the "more" address). The stored list when it
    // holds an ad, else nothing (a failure and a cancel too). Nothing is sent, nullptr is
    // returned and the block never runs when the slot has no ad id or the address is
    // empty or not an http(s) address.
    using ADListBlock = std::function<void(std::shared_ptr<class ADNormalList>)>;
    static std::shared_ptr<net::Task> requestADListWithInfo(const std::shared_ptr<class OVADConfigSubInfo>& info,
                                                            unsigned type, bool isMore, ADListBlock block);
    // The ad server's reply for one position as it came (nothing for an empty body, a
    // failure or a cancel). The address's own query stays; the device, place and time
    // parameters are added to it. nullptr and no callback for an address that is not http(s).
    static std::shared_ptr<net::Task> requestRuradUdadiADInfoWithADPositionId(
        const std::string& positionId, const std::string& url, bool isMore,
        std::function<void(std::optional<base::Value>)> block);
    // The ads of a topic page, stored with style 3: the first ad, or nothing. A cancel
    // never calls back.
    static std::shared_ptr<net::Task> requestADTopicInfoWithType(
        const std::string& type, const std::string& topicID,
        std::function<void(std::shared_ptr<class ADNormalInfo>)> block);
    // The launch ads: a non-empty list replaces the stored ones (isSuccess gets what the
    // store answered); any other reply deletes them (false); a failure keeps them (false).
    // `block` is never called.
    static std::shared_ptr<net::Task> requestLaunchADInfoWithBlock(std::function<void()> block,
                                                                   std::function<void(bool)> isSuccess);
    // The cover stories: a usable reply replaces the stored ones, then `block` gets the
    // reply's "ADInfo" value and isSuccess true; otherwise only isSuccess, with false, and the
    // stored ones stay.
    static std::shared_ptr<net::Task> requestLaunchCoverStoryWithBlock(
        std::function<void(std::optional<base::Value> adInfo)> block, std::function<void(bool)> isSuccess);
    // The pre-roll ads of every unit of the current ad type, in unit order, on the video-ad
    // context's interface address (2-second time-out); nothing when no unit has one, on
    // failure, or at once (nullptr returned) without units or a usable address.
    static std::shared_ptr<net::Task> requestAllADDataWithParamsCallbackBlcok(
        std::function<void(std::optional<std::vector<std::shared_ptr<class ADVideoInfo>>>)> block);
    static constexpr double kAllADDataTimeout = 2;

    // ---- Ad reporting and device upload ----
    // Sends the stored ad counters (";"-joined, percent-encoded before the query encodes
    // them again). Only after success are the counts that went out taken off the store;
    // counts made meanwhile stay. Nothing is sent (nullptr) without counters or while an
    // upload is under way. `block` is never called.
    static std::shared_ptr<net::Task> requestADStaticsWithFinishedBlock(std::function<void()> block = {});
    // Posts the next batch of exposure records on a session of its own; true after a
    // successful post, false after a failed or cancelled one. Nothing is sent and the block
    // never runs when no record is ready.
    static void requestADServiceWithFinishedBlock(std::function<void(bool)> block);
    // Fire an ad's exposure (impression), extra exposure (pv) or click addresses; nothing
    // for another kind of object or an empty list. Replies are ignored.
    static void sendWirelessADwithAdobject(const std::shared_ptr<base::Object>& ad);
    static void sendWirelessADPvurlWithAdobject(const std::shared_ptr<base::Object>& ad);
    static void sendAsynClickAdobject(const std::shared_ptr<base::Object>& ad);
    static void sendADExposeWithStarts(const std::vector<std::string>& urls);
    // One GET of an address from a server; anything but an http(s) address is skipped.
    static void ADImpressions(const std::string& url);
    // The signed device description; a failed attempt, or a status other than 200, starts
    // another while the attempt counter allows (four attempts per reset). nullptr when
    // the counter is spent. `block` is never called.
    static std::shared_ptr<net::Task> upLoadUserInfoWith(std::function<void()> block = {});
    // The device-upload attempt counter. A raise after a failed attempt is reported to the
    // delegate (setUpLoadTimes); a delegate that keeps its own copy forwards its resets
    // here (this setter does not call the delegate).
    static int64_t upLoadTimes();
    static void setUpLoadTimes(int64_t times);
    static constexpr int64_t kMaxUpLoadTimes = 3;
    // The setting holding the signature suffix shared with the device-upload host.
    static constexpr const char* kDeviceSignSuffixKey = "deviceUploadSignSuffix";
    static constexpr const char* kDefaultDeviceSignSuffix = "lanyuvideo";
    // The device description as uploaded (sign included).
    static base::Value deviceDescription();

    // ---- Live ----
    // Live requests tell a failure only by an empty result; a cancel is a failure.
    // The live channels of the reply, replacing the stored ones: the stored rows, or empty.
    static std::shared_ptr<net::Task> requestOVLiveChannelInfoWithFinishBlock(
        std::function<void(std::vector<std::shared_ptr<OVLiveChannelInfo>>)> block);
    // A page of the live tab's recommendations (20 a page). A first page (no position)
    // empties the stored ones once a dictionary comes back; an empty position does not.
    // The rows stored from the page and true for a dictionary reply; nothing and false otherwise.
    static std::shared_ptr<net::Task> requestOVRecommendLiveInfoPositionId(
        const std::optional<std::string>& positionId,
        std::function<void(std::vector<std::shared_ptr<OVLiveRecommendInfo>>, bool)> block);
    // The programmes on air by lower-cased channel id; empty on failure.
    static std::shared_ptr<net::Task> requestOVCurrentLiveInfoWithFinishBlock(
        std::function<void(std::map<std::string, std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>>)> block);
    // One channel's programmes of a day ("yyyy-MM-dd"); empty on failure. Empty
    // arguments are sent as they are.
    static std::shared_ptr<net::Task> requestOVLiveChannelInfoListOfChannelId(
        const std::string& channelId, const std::string& day,
        std::function<void(std::vector<std::shared_ptr<OVCurrentLiveScheduleInfo>>)> block);

    // ---- Audio programmes and topics ----
    // The audio home: the stored cards and banners (either may be empty) and no failure
    // text; or nothing and "NetNullError" (nothing usable), "NetRequestCancel" or
    // "NetRequestError". Both arguments are unused: every call fetches the whole home.
    using RecommendFMBlock =
        std::function<void(std::vector<std::shared_ptr<FMRecommendBody>> body,
                           std::vector<std::shared_ptr<FMRecommendHeader>> header, std::optional<std::string> failure)>;
    static std::shared_ptr<net::Task> requestRecommendFM(const std::shared_ptr<base::Object>& object,
                                                         unsigned refreshType, RecommendFMBlock block);
    // A page of a column's programmes, or of a programme's audio list, with the caller's
    // parameters as the query ("pagenum" "1" replaces the stored columns). The stored
    // rows, or "NetNullError" / "NetRequestError" in their place (a cancel too), with the
    // total count (meaningless with a failure text).
    using FMColumnListResult = std::variant<std::vector<std::shared_ptr<FMColumnList>>, std::string>;
    using FMDetailListResult = std::variant<std::vector<std::shared_ptr<FMResourceInfo>>, std::string>;
    static std::shared_ptr<net::Task> requestFMColumnList(const base::Value& parameters,
                                                          std::function<void(FMColumnListResult, int64_t)> block);
    static std::shared_ptr<net::Task> requestFMDetailList(const base::Value& parameters,
                                                          std::function<void(FMDetailListResult, int64_t)> block);
    // A column's details by the parameters' "pid", which goes into the path as one
    // segment: the stored details, or nothing. A pid that cannot be a path segment ("",
    // ".", "..") sends nothing and calls back with nothing at once.
    static std::shared_ptr<net::Task> requestFMColumnInfo(const base::Value& parameters,
                                                          std::function<void(std::shared_ptr<FMColumnInfo>)> block);

    // A page of a topic channel by refresh kind (0, 1 replace, 2 appends and keeps the
    // stored header), stored like a home channel: the body and header rows and no
    // failure text; or nothing and "NetNullError" (nothing to show), "NetRequestCancel"
    // or "NetRequestError". An empty channel id or show type sends nothing and never
    // calls back (nullptr).
    using TopicListBlock =
        std::function<void(std::vector<std::shared_ptr<OVHomeTopicInfo>> body,
                           std::vector<std::shared_ptr<OVHomeTopicInfo>> header, std::optional<std::string> failure)>;
    static std::shared_ptr<net::Task> requestTopicListWithShowType(const std::string& showType, unsigned refreshType,
                                                                   const std::string& channelId,
                                                                   const std::optional<std::string>& positionId,
                                                                   TopicListBlock block);
    // A topic's details (type "lianbo", "focus", "cmpptopic" ...), or nothing.
    static std::shared_ptr<net::Task> requestTopicDetailWithType(
        const std::string& type, const std::string& topicId,
        std::function<void(std::shared_ptr<OVTopicDetailInfo>)> block);

    // ---- Comments and share address ----
    // The caller's parameter dictionaries travel unchanged (GET, in the query).
    // The newest comments of a page: the comments kept from the reply and true, or nothing
    // and false (an unusable reply, a failure or a cancel).
    static std::shared_ptr<net::Task> requestNewstComment(
        const base::Value& parameters,
        std::function<void(std::optional<std::vector<std::shared_ptr<OVCommentInfo>>>, bool)> block);
    // Praises a comment, on a session of its own: true only for the bare reply text "1".
    static void requestCommentPraise(const base::Value& parameters, std::function<void(bool)> block);
    // Sends a comment: (true, "") for the code "1" (text or number); (false, the server's
    // "message" or nothing) for another code; (false, "") for an unusable reply; (false, nothing)
    // on failure.
    static void requestSendComment(const base::Value& parameters,
                                   std::function<void(bool, std::optional<std::string>)> block);
    // The comment service's sign "skey" of a video: six hex digits of the MD5 of the
    // percent-escaped key, name and guid; nothing when no key is configured. The key is the
    // service's, shared with it as configuration: the setting kCommentSignKeySetting, else
    // the environment's kCommentSignKeyVariable. It is never built in and never logged.
    static std::optional<std::string> commentSign(const std::string& videoName, const std::string& guid);
    static constexpr const char* kCommentSignKeySetting = "commentSignKey";
    static constexpr const char* kCommentSignKeyVariable = "LANYU_COMMENT_SIGN_KEY";
    // The video's share address from its XML record: {"guid", "playerUrl", "Name"}, or
    // nothing when the record is unusable or the request fails. A guid shorter than 36
    // characters sends nothing; a record without an "item" never calls back.
    static void requestShareAddressByGuid(const std::string& guid,
                                          std::function<void(std::optional<base::Value>)> block);
    // The video record result of an XML document (nothing when it has no "item", or an
    // empty object when its first item lacks a guid or a player address).
    static std::optional<base::Value> videoRecordFromXml(const std::string& xml);

    // ---- User centre ----
    // Every account request is a form POST to the user-centre host whose callback gets
    // the reply dictionary as it came (its fields are the caller's to read), or nothing
    // for an unusable reply, a failure or a cancel. No task is returned.
    using UserCenterBlock = std::function<void(std::optional<base::Value>)>;
    static void requestUserCenter(const std::string& path, const base::Value& parameters, UserCenterBlock block);
    static void requestThirdPartyValidation(const base::Value& parameters, UserCenterBlock block);
    static void requestThirdPartyRegister(const base::Value& parameters, UserCenterBlock block);
    static void requestThirdPartyLogin(const base::Value& parameters, UserCenterBlock block);
    static void uploadThirdPartyAvatar(const base::Value& parameters, UserCenterBlock block);
    static void requestCheckMobile(const base::Value& parameters, UserCenterBlock block);
    static void requestSendmsg(const base::Value& parameters, UserCenterBlock block);
    static void requestBingrealnamemobile(const base::Value& parameters, UserCenterBlock block);
    static void requestMobileregister(const base::Value& parameters, UserCenterBlock block);
    static void requestSimpleLogin(const base::Value& parameters, UserCenterBlock block);
    static void requestGetUserInfo(const base::Value& parameters, UserCenterBlock block);
    // Checks the stored login with the server: the account's "realNameStatus", 8002 when
    // the session has expired (the local login is removed first), or -1 for anything else
    // (the login stays).
    static void requestCheckUserLoginStatusBlock(std::function<void(int64_t)> block);
    static constexpr int64_t kLoginExpired = 8002;
    // A new captcha picture every time (never from the image cache): the image, or nothing
    // on failure; no callback when the bytes are no picture.
    static void requestAuthcodewithBlock(std::function<void(std::shared_ptr<ui::Image>)> block);

    // ---- Shared helpers of the request families ----
    // What a request's success handler gets: the decoded reply (nothing for an empty body).
    using ReplyHandler = std::function<void(const std::optional<base::Value>& reply)>;
    using FailureHandler = std::function<void(const net::Error& error)>;
    // Sends on the shared manager: re-arms it, lets `adjust` change the fresh settings,
    // and hands the reply or the failure to the handlers on the main queue.
    static std::shared_ptr<net::Task> sendShared(net::Method method, const std::string& url, net::Params parameters,
                                                 ReplyHandler success, FailureHandler failure,
                                                 const std::function<void(HTTPSessionManager&)>& adjust = {});
    static std::shared_ptr<net::Task> GET(HostRole role, const std::string& path, net::Params parameters,
                                          ReplyHandler success, FailureHandler failure,
                                          const std::function<void(HTTPSessionManager&)>& adjust = {});
    // Sends for a caller that only needs to know whether the request was delivered: YES
    // for a 2xx answer whatever its body, NO for any other status or a failure on the wire.
    static void sendDelivered(net::Method method, const std::string& url, net::Params parameters,
                              std::function<void(bool delivered)> block);

    // Counts one report on its way (reportsUnderWay()); the function returned is called
    // when its reply or failure has been handled. The handlers hold it: should they be
    // dropped without running, the last copy of it to go ends the count too.
    static std::function<void()> reportBegun();

    // Reply shapes: a dictionary, or an array, with at least one entry.
    static bool isUsableDictionary(const std::optional<base::Value>& reply);
    static bool isUsableArray(const std::optional<base::Value>& reply);

private:
    CommonNetwork() = default;
};
