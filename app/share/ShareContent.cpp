// What a share carries for each kind of item: its text, page address, link and picture,
// and the fields of the recommendation log a successful share sends.
#include "app/share/ShareViewController.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/PlayItemInfo.h"
#include "platform/base/Json.h"

#include <set>

namespace {

// Appended after the page address to Sina Weibo text by prepareForCurrenPlayVideo and
// prepareForWeb; prepareForText uses kTextSignature instead.
constexpr const char* kSignature = " （分享自@澜屿视频客户端）";
constexpr const char* kTextSignature = " （分享自@澜屿视频客户端)";
// Query key that, followed by the code from getSharePlatform, ends every decorated share address
// built here.
constexpr const char* kCodeKey = "_share_vovo_";

// Only the live and VR-live member types get a bracketed tag in front of the shared text; any
// other type, empty included, gets none.
std::string typePrefix(const std::string& memberType)
{
    if (memberType == "live" || memberType == "liveroom")
        return "【直播】";
    if (memberType == "vrLive" || memberType == "vrlive")
        return "【VR直播】";
    return "";
}

// Decides whether a decoration is joined with '&' or starts the query with '?'.
bool hasQuery(const std::string& url)
{
    return url.find('?') != std::string::npos;
}

// Holds the outcome of one branch of prepareForCurrenPlayVideo before it is copied into the
// controller's fields; any field a branch skips stays empty.
struct Prepared {
    std::string text;
    std::string page;
    std::string picture;
    std::string link;
    std::string keyword, title, type;
};

} // namespace

// An empty address stays empty rather than becoming a bare query. Otherwise the code key and
// platform code go last: an address already holding '?id=1' gains '&_share_vovo_' plus the code.
std::string ShareViewController::getShareMoreUrlWithmUrl(const std::string& url) const
{
    if (url.empty())
        return "";
    return url + (hasQuery(url) ? "&" : "?") + kCodeKey + getSharePlatform();
}

std::string ShareViewController::getShareMoreUrlWithmUrl(const std::string& url, const std::string& title,
                                                         const std::string& pic) const
{
    if (url.empty())
        return "";
    // Joined to a query the address already holds; the picture's own "?" and "&" encoded.
    return url + (hasQuery(url) ? "&" : "?") + "t=" + GeneralUtils::urlEncodedString(title)
        + "&p=" + GeneralUtils::urlEncodedString(pic) + "&" + kCodeKey + getSharePlatform();
}

// Returns nullopt when either id is empty, which callers turn into an empty page. A platform value
// from 0 to 5 indexes kSources (1 and 2 both give weixin, 3 and 4 qzone); a larger value puts FM
// both as source and as code. Both ids are URL-encoded.
std::optional<std::string> ShareViewController::changeFMShareURLWith(const std::string& sourceId,
                                                                     const std::string& programId) const
{
    if (sourceId.empty() || programId.empty())
        return std::nullopt;
    static const char* const kSources[] = {"sina", "weixin", "weixin", "qzone", "qzone", "alipay"};
    const bool known = platform <= 5;
    const std::string source = known ? kSources[platform] : "FM";
    const std::string code = known ? getSharePlatform() : "FM";
    return std::string(kAudioShareHost) + "/play.php?aid=" + GeneralUtils::urlEncodedString(sourceId) + "&s=" + source
        + "&pf=iphone&v=6.4.3&pid=" + GeneralUtils::urlEncodedString(programId) + "&" + kCodeKey + code;
}

// Fills the share fields for shareType 2 (web dictionary), 1 (plain text) or 0 (the current item).
// Any other value leaves the fields as they were, and shareToPlatform runs in every case.
void ShareViewController::shareAction()
{
    switch (shareType) {
    case 2: prepareForWeb(); break;
    case 1: prepareForText(); break;
    case 0: prepareForCurrenPlayVideo(); break;
    default: break;
    }
    shareToPlatform();
}

void ShareViewController::prepareForCurrenPlayVideo()
{
    auto context = PlayItemInfo::shareObject();
    LogItem item = context->playVideo;
    // A picture share replaces the playing item once; the flag is cleared so the next share uses
    // the playing item again.
    if (isFromPicture) {
        item = sharePictureVideo;
        isFromPicture = false;
    }
    const bool wechat = platform == WechatFriends || platform == WechatMoments;
    // The 300 × 300 copy for WeChat; none when the picture is not on the publisher's host.
    auto wechatSized = [wechat](const std::string& url) -> std::string {
        if (!wechat)
            return url;
        // A picture that changeImageURl cannot resize becomes empty, which later leaves isNetImage
        // false.
        return GeneralUtils::changeImageURl(url, 300, 300).value_or("");
    };

    Prepared p;
    if (auto home = LogItemFields::as<OVHomeInfo>(item)) {
        const std::string memberType = home->memberType();
        p.page = home->meb_mUrl();
        std::string picture = home->meb_image();
        // With no main image, the first entry of the parsed image list is used, or nothing when
        // the list fails to parse or is empty.
        if (picture.empty()) {
            auto list = GeneralUtils::stringChangeToArray(home->imageList());
            picture = list && !list->empty() ? list->front() : "";
        }
        p.picture = wechatSized(picture);
        static const std::set<std::string> kFallback{"video", "cmpptopic", "focus", "lianbo", "vrvideo"};
        std::string text = home->title();
        // Only these member types fall back to the name for an empty title, and vrvideo also gets
        // the VR tag. The logged title keeps the text without the typePrefix tag added below.
        if (kFallback.count(memberType)) {
            if (text.empty())
                text = home->meb_name();
            if (memberType == "vrvideo")
                text = "【VR】" + text;
        }
        p.title = text;
        p.text = typePrefix(memberType) + text;
        p.link = getShareMoreUrlWithmUrl(p.page, p.text, p.picture);
        p.keyword = home->we_name();
        p.type = memberType;
    } else if (auto video = LogItemFields::as<OVVideoInfo>(item)) {
        const bool topic = video->isTopic();
        // A topic shares its topic page with the guid as fragment, and its link appends the code
        // key with '&' straight to that page instead of adding the title and picture.
        p.page = topic ? video->topicShareURL() + "#" + video->guid() : video->mUrl();
        p.text = video->title().empty() ? video->name() : video->title();
        if (video->memberType() == "vrvideo")
            p.text = "【VR】" + p.text;
        p.picture = wechatSized(video->image());
        // Channel videos take the picture and title held by the play context, each only when it is
        // non-empty.
        if (video->isChannelVideo()) {
            if (!context->homeImageUrl.empty())
                p.picture = wechatSized(context->homeImageUrl);
            if (!context->homeTitle.empty())
                p.text = context->homeTitle;
        }
        p.link =
            topic ? p.page + "&" + kCodeKey + getSharePlatform() : getShareMoreUrlWithmUrl(p.page, p.text, p.picture);
        p.keyword = video->we_name();
        p.title = p.text;
        p.type = topic ? "video" : video->topicType();
    } else if (auto live = LogItemFields::as<OVLiveChannelInfo>(item)) {
        p.text = "【直播】" + context->liveTitle;
        p.page = live->mUrl();
        // Live and audio items send a picture only to WeChat; other platforms share them without
        // one.
        if (wechat)
            p.picture = wechatSized(live->img490_490());
        p.link = getShareMoreUrlWithmUrl(p.page);
        p.keyword = live->title();
        p.title = context->liveTitle;
        p.type = "live";
    } else if (auto audio = LogItemFields::as<FMResourceInfo>(item)) {
        // An empty source or program id leaves the page, and so the link, empty.
        p.page = changeFMShareURLWith(audio->source_id(), audio->programId()).value_or("");
        if (wechat)
            p.picture = wechatSized(audio->img370_370());
        p.text = audio->title();
        p.link = getShareMoreUrlWithmUrl(p.page);
        p.title = audio->title();
        p.type = "fm";
    } else if (const base::Value* dic = LogItemFields::dictionary(item)) {
        if (base::has(*dic, "title"))
            p.text = base::getString(*dic, "title");
        if (base::has(*dic, "url"))
            p.page = getShareMoreUrlWithmUrl(base::getString(*dic, "url"));
        if (base::has(*dic, "image"))
            p.picture = wechatSized(base::getString(*dic, "image"));
    }

    // Sina Weibo text carries its own address: the text, then the page with no separator, then the
    // signature.
    if (platform == SinaWeibo)
        p.text = p.text + p.page + kSignature;
    shareContent = p.text;
    shareUrl = p.page;
    // isNetImage follows whether any picture address is left, so a failed WeChat resize shares
    // without an image.
    isNetImage = !p.picture.empty();
    shareImagePath = p.picture;
    shareVideo = item;
    shareAdUrl = p.page;
    shareMoreUrl = p.link;
    intelligentKeyWord = p.keyword;
    intelligentTitle = p.title;
    intelligentType = p.type;
}

void ShareViewController::prepareForWeb()
{
    std::string picture, title, address;
    // A shareDic that is not an object leaves picture, title and address empty, so shareUrl
    // becomes empty and the early return below leaves shareContent untouched.
    if (shareDic->is_object()) {
        picture = base::getString(*shareDic, "image");
        // A missing title or url becomes a single space, not empty, so the steps below still run.
        title = base::has(*shareDic, "title") ? base::getString(*shareDic, "title") : " ";
        address = base::has(*shareDic, "url") ? base::getString(*shareDic, "url") : " ";
    }
    intelligentTitle = title;
    intelligentType = "web";
    intelligentKeyWord = "";
    shareUrl = getShareMoreUrlWithmUrl(address);
    isNetImage = true;
    shareImagePath = picture;
    if (title.empty())
        return;
    // A title holding the literal 'http:' is split there: the tail replaces the decorated shareUrl
    // and, except on Sina Weibo, the head alone is the text. A title 'News http:...' gives the
    // text 'News ' and that tail as the address.
    const size_t at = title.find("http:");
    if (at == std::string::npos) {
        // With no address in the title, Sina Weibo gets the title, a space, the decorated url and
        // the signature; other platforms get the title alone.
        shareContent = platform == SinaWeibo ? title + " " + shareUrl + kSignature : title;
        return;
    }
    shareUrl = title.substr(at);
    shareContent = platform == SinaWeibo ? title + " " + shareUrl + kSignature : title.substr(0, at);
}

void ShareViewController::prepareForText()
{
    // Empty content leaves shareUrl and shareContent as they were.
    if (content.empty())
        return;
    // A text without an address shares the whole text, with no link.
    const size_t at = content.find("http:");
    shareUrl = at == std::string::npos ? "" : content.substr(at);
    // Sina Weibo keeps the whole content, address included, plus kTextSignature; other platforms
    // get only the part before 'http:'.
    if (platform == SinaWeibo)
        shareContent = content + kTextSignature;
    else
        shareContent = at == std::string::npos ? content : content.substr(0, at);
}
