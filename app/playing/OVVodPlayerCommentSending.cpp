// The on-demand page's comment writing: the input sheet over its shade on the keyboard,
// the login guard, the signed send and the new comment on top of the list, and the hold
// an open input puts on the player's move to the next video.
#include "app/playing/OVVodPlayerViewController.h"

#include <cstdio>
#include <limits>

#include "app/accounts/OVLoginManager.h"
#include "app/accounts/OVSimpleWebViewController.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/OVCommentInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/DetailViewParts.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

namespace {

// Codes passed to OVLogsObject and IntelligentLogInfo as they stand; kSendingLoginEventComment
// goes to the login manager with every send.
constexpr ActionLogEventType kSendingActionCountsRow = 122;
constexpr ActionLogEventType kSendingActionToolBar = 133;
constexpr ActionLogEventType kSendingActionSend = 136;
constexpr uint64_t kSendingLoginEventComment = 1;
constexpr uint32_t kSendingOperationComment = 4;
// The sheet fades in over 0.1 seconds before the keyboard is raised, and the shade over the page
// is black at 30% opacity while the sheet is open.
constexpr double kSendingSheetFade = 0.1;
constexpr double kSendingShadeAlpha = 0.3;
constexpr const char* kSendingCulturePath = "rules";

// Returns the longer side of the screen in points, whatever the orientation. The sheet's resting
// place below the screen and the shade's height both use it, so the closed sheet is out of sight
// in either orientation.
double sendingLongSide()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointWidth > p.pointHeight ? p.pointWidth : p.pointHeight;
}

// Reads a comment count text. Spaces are trimmed, then leading digits are read up to the first
// non-digit, so "12a" gives 12, and "" or "abc" give 0. Once the value passes 10^11 the loop
// stops, which keeps the long from overflowing.
long sendingCount(const std::string& text)
{
    long value = 0;
    for (char c : base::trim(text)) {
        if (c < '0' || c > '9' || value > 100000000000L)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Turns the keyboard's animation curve into an option mask for ui::View::animate. Negative values
// count as 0, and the low four bits are moved up to bits 16 to 19, so a curve of 7 gives 0x70000.
unsigned sendingCurveOption(double curve)
{
    const auto value = static_cast<unsigned>(curve < 0 ? 0 : curve);
    return (value & 0xFu) << 16;
}

} // namespace

// ---- opening the sheet ----------------------------------------------------------------------------

void OVVodPlayerViewController::installCommentEntries()
{
    // The buttons hold only a weak handle to the page, so a tap after the page is gone does
    // nothing, and the buttons do not keep the page alive.
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    toolView()->commentButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->vodCommentAction();
        },
        ui::ControlEventTouchUpInside);
    // The counts row's comment button is wired only when the header has that row and the row has
    // its button.
    if (auto pcz = vodTableView()->vodHeadView()->pczView; pcz && pcz->commnetButton)
        pcz->commnetButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->commentVideoAction();
            },
            ui::ControlEventTouchUpInside);
}

// The toolbar's comment button does nothing while offline, without a video, or while the player is
// loading. Otherwise it marks the player as commenting, which holds back the move to the next
// video until the keyboard hides or the send finishes.
void OVVodPlayerViewController::vodCommentAction()
{
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo || playerView()->isVideoLoading())
        return;
    OVLogsObject::sendActionLogEventType(kSendingActionToolBar);
    playerView()->isCommenting = true;
    showSendCommentView();
}

// The counts row's button scrolls to the first row of the comment section, when there is one. It
// opens the input only when the video has no comments yet, so an existing list is shown rather
// than covered.
void OVVodPlayerViewController::commentVideoAction()
{
    OVLogsObject::sendActionLogEventType(kSendingActionCountsRow);
    auto table = vodTableView();
    if (table->numberOfRowsInSection(*table, 1) > 0)
        table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, true);
    if (playInfo && sendingCount(playInfo->commentNo()) == 0)
        showSendCommentView();
}

// Opens the input only with a network, a video that has a guid and a known video name; the send
// needs the same things.
void OVVodPlayerViewController::sendCommentAction()
{
    if (DeviceInfo::isNetWorkAvaliable() && playInfo && !playInfo->guid().empty() && !videoName.empty())
        showSendCommentView();
}

// Built once, on first use. It starts hidden, fully transparent and placed just below the screen's
// long side, which is the state showSendCommentView treats as closed and fades in from. The page
// becomes its delegate, so the send callback below receives the text.
std::shared_ptr<OVSendCommentView> OVVodPlayerViewController::sendCommentView()
{
    if (m_sendCommentView)
        return m_sendCommentView;
    const double h = OVSendCommentView::sheetHeight();
    auto sheet = OVSendCommentView::initWithFrame(ui::Rect(0, sendingLongSide(), ViewScreenSizes::portraitWidth(), h));
    sheet->layoutIfNeeded();
    sheet->setAlpha(0);
    sheet->setHidden(true);
    auto self = std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    sheet->commentDelegate = std::static_pointer_cast<OVSendCommentViewDelegate>(self);
    std::weak_ptr<OVVodPlayerViewController> weak = self;
    sheet->rulesButton->addTarget(
        [weak](ui::Control&) {
            if (auto page = weak.lock())
                page->showCultureVC();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(sheet);
    m_sendCommentView = sheet;
    return sheet;
}

// The shade is built after the sheet because it is inserted directly below the sheet in the page's
// view. It covers the whole screen, and a tap on it closes the input.
std::shared_ptr<ui::View> OVVodPlayerViewController::shadeView()
{
    if (m_shadeView)
        return m_shadeView;
    auto sheet = sendCommentView();
    auto shade = std::make_shared<ui::View>(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), sendingLongSide()));
    shade->setBackgroundColor(ui::Color::black());
    shade->setAlpha(kSendingShadeAlpha);
    shade->setHidden(true);
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto page = weak.lock())
            page->closeSendView();
    });
    shade->addGestureRecognizer(tap);
    view()->insertSubviewBelow(shade, sheet);
    m_shadeView = shade;
    return shade;
}

// Handles two cases. A closed sheet fades in over 0.1 s, then its input takes focus and it slides
// up with the keyboard's duration and curve. A sheet already open is only moved to sit on the
// keyboard's current height, which is how KeyboardChange keeps it there.
void OVVodPlayerViewController::showSendCommentView()
{
    auto sheet = sendCommentView();
    auto shade = shadeView();
    shade->setHidden(false);
    // A closed sheet is both transparent and hidden, the state it is built in and the state
    // hideSendCommentView leaves it in.
    if (sheet->alpha() == 0 && sheet->isHidden()) {
        sheet->setAlpha(0);
        std::weak_ptr<OVVodPlayerViewController> weak =
            std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
        ui::View::animate(
            kSendingSheetFade,
            [sheet] {
                sheet->setAlpha(1);
                sheet->setHidden(false);
            },
            [weak](bool) {
                // The page or its sheet may be gone by the end of the fade; in that case nothing
                // is focused.
                auto self = weak.lock();
                if (!self || !self->m_sendCommentView)
                    return;
                auto opened = self->m_sendCommentView;
                opened->contentView->becomeFirstResponder();
                ui::View::animate(
                    self->keyBoardDuration, 0, sendingCurveOption(self->keyBoardCurveKey), [opened, self] {
                        // Puts the sheet's bottom on the keyboard's top. With a long side of 812,
                        // a sheet 50 high and a keyboard 300 high, y is 812 - 50 - 300 = 462. The
                        // keyboard values are read when this block runs, after the input took
                        // focus.
                        ui::Rect f = opened->frame();
                        opened->setFrame(ui::Rect(f.x(), sendingLongSide() - f.height() - self->keyBoardHeight,
                                                  f.width(), f.height()));
                    });
            });
        return;
    }
    // If no keyboard height has been recorded yet, an open sheet is left where it is.
    if (keyBoardHeight != 0) {
        ui::Rect f = sheet->frame();
        sheet->setFrame(ui::Rect(f.x(), sendingLongSide() - f.height() - keyBoardHeight, f.width(), f.height()));
    }
}

// Drops the focus, then slides the sheet back below the screen over the keyboard's duration. Only
// when the slide ends is the sheet hidden and made transparent again and the shade hidden, so the
// next show sees it as closed.
void OVVodPlayerViewController::hideSendCommentView()
{
    if (!m_sendCommentView)
        return;
    auto sheet = m_sendCommentView;
    sheet->contentView->resignFirstResponder();
    auto shade = m_shadeView;
    ui::View::animate(
        keyBoardDuration, 0, ui::AnimationOptionCurveEaseIn,
        [sheet] {
            sheet->setFrame(ui::Rect(0, sendingLongSide(), ViewScreenSizes::portraitWidth(), sheet->frame().height()));
        },
        [sheet, shade](bool) {
            sheet->setHidden(true);
            sheet->setAlpha(0);
            if (shade)
                shade->setHidden(true);
        });
}

// Hides the sheet at once and drops the focus. Hiding the shade and resetting the sheet to
// transparent are left to hideSendCommentView, which the keyboard's will-hide handler calls.
void OVVodPlayerViewController::closeSendView()
{
    if (!m_sendCommentView)
        return;
    m_sendCommentView->setHidden(true);
    isKeyBoardShow = false;
    m_sendCommentView->contentView->resignFirstResponder();
}

// The rules page's address comes from the settings when one is stored; otherwise it is the comment
// host's "rules" path. The page is pushed without animation.
void OVVodPlayerViewController::showCultureVC()
{
    std::string address = base::Settings::standard().getString(kCultureUrlSetting);
    if (address.empty())
        address = ApiHosts::url(HostRole::Comment, kSendingCulturePath);
    auto page = OrvelBaseViewController::initWithBackItem<OVSimpleWebViewController>();
    page->configureWebVCTitle(kCultureTitle, address);
    ViewControllerBase::pushViewController(*this, page, false);
}

// ---- the keyboard ---------------------------------------------------------------------------------

void OVVodPlayerViewController::addKeyboardObservers()
{
    // Removing the observers first keeps a second call from registering each handler twice.
    removeKeyboardObservers();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    // Each handler holds a weak handle, so notifications that arrive after the page is gone are
    // dropped. Each token is kept for removeKeyboardObservers.
    auto observe = [&](const char* name, void (OVVodPlayerViewController::*handler)(const base::Notification&)) {
        m_keyboardObservers.push_back(center.addObserver(name, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock())
                ((*self).*handler)(n);
        }));
    };
    observe(ui::kKeyboardWillShowNotification, &OVVodPlayerViewController::KeyboardWillShowNotification);
    observe(ui::kKeyboardWillHideNotification, &OVVodPlayerViewController::KeyboardWillHideNotification);
    observe(ui::kKeyboardDidChangeFrameNotification, &OVVodPlayerViewController::KeyboardChange);
}

void OVVodPlayerViewController::removeKeyboardObservers()
{
    auto& center = base::NotificationCenter::defaultCenter();
    // Unregisters every stored token and forgets them all, so a later add starts from none.
    for (uint64_t token : m_keyboardObservers)
        center.removeObserver(token);
    m_keyboardObservers.clear();
}

void OVVodPlayerViewController::KeyboardWillShowNotification(const base::Notification& notification)
{
    // The page log for the comment input starts only when the keyboard goes from hidden to shown,
    // not on repeated will-show notifications while it stays up. The duration, height and curve
    // recorded here drive the sheet's slide in showSendCommentView.
    if (!isKeyBoardShow) {
        OVLogsObject::sendPageLogForVideoPlayerPage();
        OVLogsObject::beginShowPage("play_send_comment");
    }
    isKeyBoardShow = true;
    keyBoardDuration = static_cast<float>(ui::Keyboard::animationDuration(notification));
    keyBoardHeight = ui::Keyboard::frameEnd(notification).height();
    keyBoardCurveKey = static_cast<float>(ui::Keyboard::animationCurve(notification));
}

void OVVodPlayerViewController::KeyboardChange(const base::Notification& notification)
{
    // Frame changes while the keyboard is not shown are ignored, so they neither change the stored
    // values nor move the sheet.
    if (!isKeyBoardShow)
        return;
    keyBoardDuration = static_cast<float>(ui::Keyboard::animationDuration(notification));
    keyBoardHeight = ui::Keyboard::frameEnd(notification).height();
    keyBoardCurveKey = static_cast<float>(ui::Keyboard::animationCurve(notification));
    // Moves an open sheet onto the keyboard; a closed one stays closed.
    if (m_sendCommentView && !m_sendCommentView->isHidden())
        showSendCommentView();
}

void OVVodPlayerViewController::KeyboardWillHideNotification(const base::Notification&)
{
    // Every keyboard hide closes the sheet and ends the commenting hold. If the player asked for
    // the next video while the input was open, it moves on now. The page log then switches from
    // the input back to the video page.
    isKeyBoardShow = false;
    if (m_sendCommentView)
        m_sendCommentView->contentView->resignFirstResponder();
    hideSendCommentView();
    if (m_playerView) {
        m_playerView->isCommenting = false;
        if (m_playerView->isNeedNext)
            m_playerView->jumpToNextVideo();
    }
    OVLogsObject::sendPageLogForOtherPage();
    OVLogsObject::beginShowPage("play_video_v");
}

// ---- sending --------------------------------------------------------------------------------------

void OVVodPlayerViewController::sendCommentView(OVSendCommentView&, const std::string& content)
{
    // The send tap is logged even when the text is then refused.
    OVLogsObject::sendActionLogEventType(kSendingActionSend);
    // Nothing but spaces and tabs is no comment either.
    if (content.empty() || OVSendCommentView::countWord(content) == 0) {
        ui::TopMessage::show(kEmptyCommentMessage, ui::TopMessageType::Message);
        return;
    }
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
        return;
    }
    // The text is kept on the page because the login check answers later;
    // afteCheckLoginUserSendCommentOrNot sends what is stored here.
    commentString = content;
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    OVLoginManager::shareInstance()->loginManagerInViewController(
        std::static_pointer_cast<ui::ViewController>(shared_from_this()), kSendingLoginEventComment,
        [weak](bool allowed) {
            if (auto self = weak.lock())
                self->afteCheckLoginUserSendCommentOrNot(allowed);
        });
}

void OVVodPlayerViewController::afteCheckLoginUserSendCommentOrNot(bool allowed)
{
    // A refused login ends the commenting hold and shows the failure without sending.
    if (!allowed) {
        if (m_playerView)
            m_playerView->isCommenting = false;
        ui::TopMessage::show(kSendFailMessage, ui::TopMessageType::Message);
        return;
    }
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    // Whatever the reply, the hold on the next video ends here and a pending move is made. The
    // operation log is sent only for a comment that went through. It carries the name and title of
    // the current play item when that item is an OVVideoInfo or OVHomeInfo, and empty strings
    // otherwise.
    requestSendCommentWithObjectWith(commentString, [weak](bool success, std::optional<std::string>) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_playerView) {
            self->m_playerView->isCommenting = false;
            if (self->m_playerView->isNeedNext)
                self->m_playerView->jumpToNextVideo();
        }
        if (!success)
            return;
        auto item = PlayItemInfo::shareObject()->playVideo;
        std::string keyword, title;
        if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item)) {
            keyword = video->we_name();
            title = video->title();
        } else if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
            keyword = home->we_name();
            title = home->title();
        }
        IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(kSendingOperationComment, keyword,
                                                                                      title, "video", "", "");
    });
}

void OVVodPlayerViewController::requestSendCommentWithObjectWith(
    const std::string& text, std::function<void(bool, std::optional<std::string>)> completion)
{
    // Without a video guid or a video name, nothing is sent.
    if (!playInfo || playInfo->guid().empty() || videoName.empty()) {
        showSendFail();
        return;
    }
    // The name is stored back trimmed, and the trimmed name is what gets signed and sent as
    // docName.
    videoName = base::trim(videoName);
    const std::string docUrl = playInfo->guid();
    // The signature is made from the trimmed name and the guid; no value means there is no key to
    // sign with.
    const std::optional<std::string> skey = CommonNetwork::commentSign(videoName, docUrl);
    if (!skey) {
        // Without the service's key nothing can be signed; the key's value is never logged.
        base::logWarning("comments: no signing key is configured, the comment is not sent");
        showSendFail();
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    std::string name, id;
    if (user) {
        // The nickname is preferred; the account name is used when the nickname is empty.
        name = !user->nickname().empty() ? user->nickname() : user->uname();
        id = user->userId();
    }
    std::string ext2;
    // The extra JSON is built only for a user with both a name and an id. It carries
    // comment_verify only when the app state has a channel id; otherwise ext2 is sent as an empty
    // string.
    if (!name.empty() && !id.empty()) {
        base::Value extra = base::Value::object();
        extra["user_id"] = id;
        extra["nickname"] = name;
        if (auto state = AppState::current(); state && !state->echannelId.empty())
            extra["comment_verify"] = state->echannelId;
        ext2 = GeneralUtils::jsonEncodedKeyValueStringByDictionary(extra);
    }
    base::Value parameters = base::Value::object();
    parameters["docUrl"] = docUrl;
    parameters["docName"] = videoName;
    parameters["skey"] = *skey;
    parameters["rt"] = "client_v";
    parameters["channelId"] = "20001";
    parameters["content"] = text;
    // For a guest, sid and userName are sent empty.
    parameters["sid"] = id;
    parameters["userName"] = name;
    parameters["ext2"] = ext2;
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    CommonNetwork::requestSendComment(
        parameters, [weak, text, user, completion](bool success, std::optional<std::string> message) {
            auto self = weak.lock();
            if (!self)
                return;
            if (success) {
                ui::TopMessage::show(kSendSuccessMessage, ui::TopMessageType::Message);
                // On success the comment is built locally instead of reloading the list. It gets a
                // like count of "0", the current clock value printed with %f as its time (12.5
                // becomes "12.500000"), and the author's id, name and avatar when a user was
                // known.
                auto comment = std::make_shared<OVCommentInfo>();
                comment->comment_contents = text;
                comment->uptimes = "0";
                char when[64];
                std::snprintf(when, sizeof when, "%f", base::Clock::current().now());
                comment->create_time = when;
                if (user) {
                    comment->user_id = user->userId();
                    comment->uname = !user->nickname().empty() ? user->nickname() : user->uname();
                    comment->userFace = user->avatar();
                }
                // The text is measured now, at Avenir Medium 15.5, against the comment width
                // ViewScreenSizes::pick gives for this screen (346, 310 or 270), with no height
                // limit, so the cell can be sized without measuring again.
                const double width = ViewScreenSizes::pick(346, 310, 270);
                comment->contentSize =
                    GeneralUtils::getTextSizeWithFont(DetailViewParts::avenirMedium(15.5), static_cast<float>(width),
                                                      std::numeric_limits<float>::max(), text);
                self->saveComment = comment;
                self->addSendSuccessCommentInCommentArray();
            } else {
                self->showSendFail();
            }
            if (completion)
                completion(success, message);
        });
}

void OVVodPlayerViewController::addSendSuccessCommentInCommentArray()
{
    // Puts the saved comment at the head of the list. The new head takes the p_count the previous
    // head had, or "1" when the list was empty. The comment section is then reloaded without
    // animation and scrolled to its top, and the input is emptied for the next comment.
    if (!saveComment)
        return;
    auto table = vodTableView();
    auto& list = *table->commentArray();
    std::string count = "1";
    if (!list.empty())
        if (auto first = std::dynamic_pointer_cast<OVCommentInfo>(list.front()))
            count = first->p_count;
    saveComment->p_count = count;
    list.insert(list.begin(), saveComment);
    table->reloadSections({1}, ui::TableViewRowAnimation::None);
    table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, true);
    if (m_sendCommentView)
        m_sendCommentView->contentView->setText("");
}

void OVVodPlayerViewController::showSendFail()
{
    ui::TopMessage::show(kSendFailMessage, ui::TopMessageType::Message);
}
