#pragma once

#include <optional>
#include <string>

#include "app/stats/LogItem.h"
#include "platform/services/SharingClient.h"

// The application's side of the sharing client: the one registration of the social
// networks at start-up, and the parameter set of each network for a share. Class
// methods only; keeps no state.
class ShareManager {
public:
    ShareManager() = delete;

    // The setting that names the file holding the sharing client's key and the networks'
    // ids, keys and secrets. The file lives outside the repository; without it the
    // networks are registered without credentials (logged, never with values).
    static constexpr const char* kKeysFileSetting = "sharePlatformKeysFile";
    // Where the file is looked for when the setting is absent: in the app home's library.
    static std::string keysFilePath();

    // Registers the application key, the four networks in order (Sina Weibo, WeChat, QQ,
    // Alipay friends), their client libraries and their credentials. Once, at start-up.
    static void initSharePlatform();

    // The share record of a share's end (code "weibo", "weixin", …, or "" for none) on the
    // page now shown, and after a success the recommendation log of operation 0 (share).
    static void sendShareRecord(const std::string& code, bool success, const LogItem& item, const std::string& keyword,
                                const std::string& title, const std::string& type);

    // A share kind (0 an item, 1 a text, 2 a web page, 4 the editor's picture post) as the
    // sharing client's content kind; none for kind 3 and any other value.
    static std::optional<services::ContentType> contentTypeOf(unsigned shareType, bool alipay = false);

    // The parameter set of one network; empty for a share kind without a content kind.
    static services::ShareParameters setSinaWiboShareParams(const std::string& title, const std::string& content,
                                                            const std::optional<services::ShareImage>& image,
                                                            const std::string& url, unsigned shareType);
    static services::ShareParameters setWeiChatShareParams(const std::string& title, const std::string& content,
                                                           const std::optional<services::ShareImage>& image,
                                                           const std::string& url, unsigned shareType);
    static services::ShareParameters setWeixinTimelineShareParams(const std::string& title, const std::string& content,
                                                                  const std::optional<services::ShareImage>& image,
                                                                  const std::string& url, unsigned shareType);
    static services::ShareParameters setQQShareParams(const std::string& title, const std::string& content,
                                                      const std::optional<services::ShareImage>& image,
                                                      const std::string& url, unsigned shareType);
    static services::ShareParameters setQQzoneShareParams(const std::string& title, const std::string& content,
                                                          const std::optional<services::ShareImage>& image,
                                                          const std::string& url, unsigned shareType);
    static services::ShareParameters setAlipayShareParams(const std::string& title, const std::string& content,
                                                          const std::optional<services::ShareImage>& image,
                                                          const std::string& url, unsigned shareType);
};
