// The user centre: account requests, the check of a stored login, the captcha picture.
// Their parameters carry passwords, SMS codes and session tokens: nothing here logs them.
#include "app/api/CommonNetwork.h"

#include "app/model/OVLoginUserInfo.h"
#include "platform/base/Settings.h"
#include "platform/net/UrlEncoding.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"

void CommonNetwork::requestUserCenter(const std::string& path, const base::Value& parameters, UserCenterBlock block)
{
    sendShared(
        net::Method::Post, ApiHosts::url(HostRole::User, path), net::flattenParams(parameters),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            if (isUsableDictionary(reply))
                block(*reply);
            else
                block(std::nullopt);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

void CommonNetwork::requestThirdPartyValidation(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/checktrdptybind", parameters, std::move(block));
}

void CommonNetwork::requestThirdPartyRegister(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/trdptyreg", parameters, std::move(block));
}

void CommonNetwork::requestThirdPartyLogin(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/trdptylogin", parameters, std::move(block));
}

void CommonNetwork::uploadThirdPartyAvatar(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/setavatar", parameters, std::move(block));
}

void CommonNetwork::requestCheckMobile(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/checkMobile", parameters, std::move(block));
}

void CommonNetwork::requestSendmsg(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/sendmsg", parameters, std::move(block));
}

void CommonNetwork::requestBingrealnamemobile(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/bindrealnamemobile", parameters, std::move(block));
}

void CommonNetwork::requestMobileregister(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/mobileregister", parameters, std::move(block));
}

void CommonNetwork::requestSimpleLogin(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/simplelogin", parameters, std::move(block));
}

void CommonNetwork::requestGetUserInfo(const base::Value& parameters, UserCenterBlock block)
{
    requestUserCenter("api/getuserinfo", parameters, std::move(block));
}

void CommonNetwork::requestCheckUserLoginStatusBlock(std::function<void(int64_t)> block)
{
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    base::Value parameters = base::Value::object();
    const std::string sid = user ? user->token() : std::string();
    parameters["sid"] = sid;
    requestUserCenter("api/checklogin", parameters, [block, sid](std::optional<base::Value> reply) {
        if (!block)
            return;
        if (!reply) {
            block(-1);
            return;
        }
        int64_t code = base::getInt(*reply, "code");
        int64_t msgcode = base::getInt(*reply, "msgcode");
        if (msgcode == kLoginExpired) {
            // An answer about a session that has since been replaced (a new sign-in while it
            // was on its way) leaves the new login alone.
            auto now = OVLoginUserInfo::getCurrentLoginUserInfo();
            if ((now ? now->token() : std::string()) != sid) {
                block(-1);
                return;
            }
            // The server ended the session: end the local login before telling the caller.
            auto& settings = base::Settings::standard();
            settings.remove("uname");
            settings.synchronize();
            OVLoginUserInfo::deleteLoginUserInfo();
            block(kLoginExpired);
            return;
        }
        if (code == 1 && msgcode == 0) {
            const base::Value* data = base::getObject(*reply, "data");
            const base::Value* status = data ? base::find(*data, "realNameStatus") : nullptr;
            block(status ? base::asInt(*status, -1) : -1);
            return;
        }
        block(-1);
    });
}

void CommonNetwork::requestAuthcodewithBlock(std::function<void(std::shared_ptr<ui::Image>)> block)
{
    const std::string url = ApiHosts::url(HostRole::User, "index.php/public/authcode");
    auto& loader = ui::ImageLoader::shared();
    // Each captcha is new: drop the cached one (memory and disk) before asking again, and
    // the failures remembered (the last captcha's among them), which would hold it back.
    loader.forgetFailures();
    loader.cache()->remove(url, true, [url, block, &loader] {
        // The loader only answers while its token is held; the completion holds it.
        auto token = std::make_shared<std::shared_ptr<ui::ImageLoader::Token>>();
        *token = loader.load(
            url, [block, token](std::shared_ptr<ui::Image> image, const std::optional<net::Error>& error, bool) {
                token->reset();
                if (image) {
                    if (block)
                        block(std::move(image));
                    return;
                }
                // Bytes that are no picture get no answer; a failed download gets nothing.
                if (error && error->code == net::Error::CannotDecodeContentData)
                    return;
                if (block)
                    block(nullptr);
            });
    });
}
