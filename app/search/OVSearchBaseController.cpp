/*
 * Runs the search page's shared part: a search bar with a cancel button, a suggestion list,
 * waiting and failed faces, keyword history and keyboard fitting. Each view is made lazily by its
 * getter and added back to front in viewDidLoad. Typing runs autoMatchUserInput, whose network
 * reply fills the suggestion list. Picking a suggestion or pressing search trims and cuts the
 * keyword and hands it to the result methods. Keyboard notifications are watched only while the
 * page shows. Every callback holds the page weakly.
 */
#include "app/search/OVSearchBaseController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVWaitingView.h"
#include "app/search/SearchLook.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

using namespace SearchLook;

namespace {

// Action log event types sent for starting an edit, clearing the field and searching.
constexpr int kEditEvent = 110;
constexpr int kClearEvent = 111;
constexpr int kSearchEvent = 113;
// Shown as the field's placeholder, and as the message when search is pressed with nothing to
// search.
constexpr const char* kPlaceholder = "请输入关键词";
// The navigation bar and the status bar above the page's views.
constexpr double kBarsHeight = 64;

// The page's views below the bars: the screen's width, down to `bottom` points from the
// screen's foot.
ui::Rect pageFrame(double bottom)
{
    // The height drops by the bars and by bottom; on a 667-point screen with a 216-point keyboard,
    // 667 - 64 - 216 = 387.
    return ui::Rect(0, 0, screenW(), screenH() - kBarsHeight - bottom);
}

} // namespace

// ---- the suggestion row -------------------------------------------------------------------

OVSearchKeyMatchCell::OVSearchKeyMatchCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->addSubview(keyLabel());
    content->addSubview(lineView());
    const double margin = key("search_space_leftright");
    keyLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*content).offset(margin);
        make.right.equalTo(*content).offset(-margin);
        // The label is 10 points taller than its font (16 on the larger screen class, 14
        // otherwise) and is centred vertically.
        make.height.equalTo(keyLabel()->font().pointSize() + 10);
        make.centerY.equalTo(*content);
    });
    lineView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*content).offset(margin);
        make.right.equalTo(*content).offset(-margin);
        make.bottom.equalTo(*content);
        // A hairline at the row's foot, thinner on the larger screen class.
        make.height.equalTo(isPlus() ? 0.3 : 0.5);
    });
}

OVSearchKeyMatchCell::~OVSearchKeyMatchCell() = default;

std::shared_ptr<ui::Label> OVSearchKeyMatchCell::keyLabel()
{
    if (!m_keyLabel) {
        m_keyLabel = std::make_shared<ui::Label>();
        m_keyLabel->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 16 : 14, false));
        m_keyLabel->setTextColor(rgb(38, 38, 38));
        m_keyLabel->setTextAlignment(ui::TextAlignment::Left);
        m_keyLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    }
    return m_keyLabel;
}

std::shared_ptr<ui::View> OVSearchKeyMatchCell::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<ui::View>();
        m_lineView->setBackgroundColor(rgb(226, 226, 226));
    }
    return m_lineView;
}

void OVSearchKeyMatchCell::setKeyString(const std::string& keyString)
{
    // Returns early only when both the stored key and the shown text already match, so a label
    // changed elsewhere is set again.
    if (keyString == m_keyString && keyLabel()->text() == keyString)
        return;
    m_keyString = keyString;
    keyLabel()->setText(keyString);
}

// ---- the page --------------------------------------------------------------------------------

OVSearchBaseController::OVSearchBaseController()
{
    // the page starts below the navigation bar
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVSearchBaseController::~OVSearchBaseController()
{
    // Removes the keyboard observers by this pointer and cancels any pending suggestion request.
    removeKeyBoardObserve();
    cancelSearchTask();
    m_searchTask.reset();
}

unsigned OVSearchBaseController::supportedInterfaceOrientations() const
{
    // Portrait only.
    return ui::InterfaceOrientationMaskPortrait;
}

std::shared_ptr<ui::Image> OVSearchBaseController::GetImageWithColor(const ui::Color& color, double height)
{
    // A one-point-wide image of the colour, at the given height.
    return ui::Image::fromColor(color, ui::Size(1, height));
}

std::shared_ptr<ui::SearchBar> OVSearchBaseController::searchBar()
{
    if (m_searchBar)
        return m_searchBar;
    // Position and width by screen class: 17 and 334 on the larger class; otherwise 12, with 308
    // on the 2x class and 255 on the rest.
    const double x = isPlus() ? 17 : 12;
    const double width = isPlus() ? 334 : isTwoTimesClass() ? 308 : 255;
    m_searchBar = std::make_shared<ui::SearchBar>(ui::Rect(x, 8, width, 28));
    m_searchBar->setBackgroundColor(ui::Color::clear());
    // no bar behind the field: only the field's own picture shows
    m_searchBar->setBackgroundImage(GetImageWithColor(ui::Color::clear(), 28));
    // Needs the page to be owned by a shared pointer; the aliasing constructor shares the page's
    // reference count under the delegate type.
    auto self = std::static_pointer_cast<OVSearchBaseController>(shared_from_this());
    m_searchBar->setDelegate(std::shared_ptr<ui::SearchBarDelegate>(self, self.get()));
    m_searchBar->setShowsCancelButton(false);
    m_searchBar->setPlaceholder(kPlaceholder);
    auto field = m_searchBar->textField();
    field->setTextColor(rgb(38, 38, 38));
    field->setTintColor(rgb(153, 153, 153));
    field->setTextAlignment(ui::TextAlignment::Left);
    field->setFont(GeneralUtils::getSystemFontWith(14, false));
    m_searchBar->setSearchFieldBackgroundImage(ui::Image::named("search_input"));
    m_searchBar->setImageForSearchBarIcon(ui::Image::named("search_clear"), ui::SearchBarIcon::Clear);
    m_searchBar->setImageForSearchBarIcon(ui::Image::named("search_icon"), ui::SearchBarIcon::Search);
    return m_searchBar;
}

std::shared_ptr<ui::Button> OVSearchBaseController::cancleButton()
{
    if (m_cancleButton)
        return m_cancleButton;
    // Fixed frame in the navigation bar's coordinates.
    m_cancleButton = std::make_shared<ui::Button>(ui::Rect(270, 7, 43, 35), ui::ButtonType::Custom);
    m_cancleButton->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Fill);
    m_cancleButton->setTitle(std::string("取消"), ui::ControlStateNormal);
    m_cancleButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(16, false));
    m_cancleButton->setTitleColor(rgb(245, 67, 67), ui::ControlStateNormal);
    // The action holds the page weakly and does nothing once the page is gone.
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_cancleButton->addTarget(
        [weak](ui::Control&) {
            if (auto page = std::dynamic_pointer_cast<OVSearchBaseController>(weak.lock()))
                page->cancleButtonAction();
        },
        ui::ControlEventTouchUpInside);
    return m_cancleButton;
}

std::shared_ptr<ui::TableView> OVSearchBaseController::keyMatchTableView()
{
    if (m_keyMatchTableView)
        return m_keyMatchTableView;
    // Full width, and all the height below the bars until a keyboard shows.
    m_keyMatchTableView = std::make_shared<ui::TableView>(pageFrame(0), ui::TableViewStyle::Plain);
    auto self = std::static_pointer_cast<OVSearchBaseController>(shared_from_this());
    m_keyMatchTableView->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, self.get()));
    m_keyMatchTableView->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, self.get()));
    m_keyMatchTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_keyMatchTableView->setBackgroundColor(rgb(238, 238, 238));
    // no empty rows below the suggestions
    m_keyMatchTableView->setTableFooterView(std::make_shared<ui::View>());
    return m_keyMatchTableView;
}

std::shared_ptr<OVLoadDataFailView> OVSearchBaseController::failView()
{
    if (!m_failView) {
        // Starts hidden, with the list's frame; the show methods below reveal it.
        m_failView = std::make_shared<OVLoadDataFailView>(pageFrame(0));
        m_failView->setHidden(true);
    }
    return m_failView;
}

std::shared_ptr<OVWaitingView> OVSearchBaseController::waitingView()
{
    if (!m_waitingView) {
        m_waitingView = std::make_shared<OVWaitingView>(pageFrame(0));
        m_waitingView->setHidden(true);
    }
    return m_waitingView;
}

std::shared_ptr<ui::View> OVSearchBaseController::bgView()
{
    if (!m_bgView) {
        m_bgView = std::make_shared<ui::View>();
        m_bgView->setBackgroundColor(ui::Color::white());
    }
    return m_bgView;
}

// ---- history ---------------------------------------------------------------------------------

std::vector<std::string> OVSearchBaseController::searchHistory()
{
    std::vector<std::string> keys;
    // Entries that are not strings are skipped; no stored array gives an empty history.
    if (auto stored = base::Settings::standard().getArray(kHistoryKey))
        for (const auto& entry : *stored)
            if (entry.is_string())
                keys.push_back(entry.get<std::string>());
    return keys;
}

void OVSearchBaseController::saveSearchRecord(const std::string& text)
{
    // Cut first; an empty keyword leaves the history unchanged.
    const std::string keyword = keywordCut(text);
    if (keyword.empty())
        return;
    std::vector<std::string> keys = searchHistory();
    // Removes every earlier copy, puts the keyword first, then keeps at most kHistoryCount; saving
    // "b" to [a, b, c] gives [b, a, c].
    std::erase(keys, keyword);
    keys.insert(keys.begin(), keyword);
    if (keys.size() > kHistoryCount)
        keys.resize(kHistoryCount);
    base::Value array = base::Value::array();
    for (const auto& k : keys)
        array.push_back(k);
    auto& settings = base::Settings::standard();
    settings.setArray(kHistoryKey, array);
    settings.synchronize();
}

namespace {

// White space as the phone counts it, line breaks aside: the tab and every space separator
// (all of them in the basic plane).
bool searchBaseIsWhiteSpace(char16_t unit)
{
    // Line breaks are not counted, so they stay inside a trimmed keyword.
    return unit == 0x09 || unit == 0x20 || unit == 0xA0 || unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A)
        || unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

} // namespace

std::string OVSearchBaseController::trimmedKeyword(const std::string& text)
{
    const std::u16string units = base::toUtf16(text);
    // Works on UTF-16 units, in which each listed space is a single unit.
    size_t begin = 0, end = units.size();
    while (begin < end && searchBaseIsWhiteSpace(units[begin]))
        ++begin;
    while (end > begin && searchBaseIsWhiteSpace(units[end - 1]))
        --end;
    // When nothing was trimmed, the original text is cut directly, skipping the round trip back to
    // UTF-8. All-space text ends with begin equal to end and gives an empty keyword.
    if (begin == 0 && end == units.size())
        return keywordCut(text);
    return keywordCut(base::fromUtf16(std::u16string_view(units).substr(begin, end - begin)));
}

std::string OVSearchBaseController::keywordCut(const std::string& keyword)
{
    // A UTF-8 byte count is never below the UTF-16 unit count, so text of at most kMaxKeywordUnits
    // bytes needs no cut. Longer text is cut to that many UTF-16 units.
    if (keyword.size() <= kMaxKeywordUnits)
        return keyword;
    return base::utf16Substr(keyword, 0, kMaxKeywordUnits);
}

// ---- placeholders ----------------------------------------------------------------------------

void OVSearchBaseController::showLoadFailViewSttle(long style)
{
    auto fail = failView();
    // Raised to the front before it shows, so it covers the list and the other face.
    view()->bringSubviewToFront(fail);
    fail->setFailStyle(style);
    fail->setHidden(false);
}

void OVSearchBaseController::hiddenLoadFailView()
{
    failView()->setHidden(true);
}

void OVSearchBaseController::showWaitingView()
{
    auto waiting = waitingView();
    view()->bringSubviewToFront(waiting);
    waiting->setHidden(false);
}

void OVSearchBaseController::hiddenWaitingView()
{
    waitingView()->setHidden(true);
}

// ---- the page's life ---------------------------------------------------------------------------

void OVSearchBaseController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(rgb(238, 238, 238));
    auto item = navigationItem();
    item->setHidesBackButton(true);
    // The status bar style is set only when the view is already in a window.
    if (ui::Window* window = root->window())
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // Registered here and again in viewWillAppear; viewWillDisappear removes it.
    ViewControllerBase::registerNoti(*this);
    if (auto nav = navigationController()) {
        if (auto bar = nav->navigationBar())
            bar->setBarTintColor(rgb(249, 249, 249));
        nav->setNavigationBarHidden(false, true);
    }
    item->setTitleView(searchBar());
    item->setHidesBackButton(true);
    item->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-11), ui::BarButtonItem::withCustomView(cancleButton())});
    // Added back to front: the white backdrop, the list, the failed face, then the waiting face on
    // top; the show methods raise them again when needed.
    root->addSubview(bgView());
    root->addSubview(keyMatchTableView());
    root->addSubview(failView());
    root->addSubview(waitingView());
}

void OVSearchBaseController::viewWillAppear(bool animated)
{
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    // Keyboard observers live only while the page is showing.
    addKeyBoardObserve();
}

void OVSearchBaseController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    removeKeyBoardObserve();
}

// ---- suggestions -----------------------------------------------------------------------------

void OVSearchBaseController::cancelSearchTask()
{
    if (m_searchTask)
        m_searchTask->cancel();
}

void OVSearchBaseController::showKeyMatchTableView()
{
    auto table = keyMatchTableView();
    // The list shows and comes to the front only with at least one suggestion; reloadData runs
    // either way, so its rows follow the current array.
    if (m_keyMatchArray && !m_keyMatchArray->empty()) {
        table->setHidden(false);
        view()->bringSubviewToFront(table);
    } else {
        table->setHidden(true);
    }
    table->reloadData();
}

void OVSearchBaseController::autoMatchUserInput()
{
    // Drops the previous request, so only the newest keyword's reply is awaited.
    cancelSearchTask();
    const std::string keyword = trimmedKeyword(searchBar()->text());
    // An empty or all-space field hides the list without sending a request.
    if (keyword.empty()) {
        keyMatchTableView()->setHidden(true);
        return;
    }
    // Offline, no request is sent, and the list stays as it is.
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The reply handler holds the page weakly and does nothing once the page is gone.
    m_searchTask = CommonNetwork::requestMatchingResultsWithKeyword(keyword, [weak](std::optional<base::Value> reply) {
        auto page = std::dynamic_pointer_cast<OVSearchBaseController>(weak.lock());
        if (!page)
            return;
        // a failed, cancelled or malformed reply lists nothing; only texts are listed
        std::vector<std::string> keys;
        if (reply && reply->is_array())
            for (const auto& entry : *reply)
                if (entry.is_string())
                    keys.push_back(entry.get<std::string>());
        page->setKeyMatchArray(std::move(keys));
        page->showKeyMatchTableView();
    });
}

int OVSearchBaseController::numberOfRowsInSection(ui::TableView&, int)
{
    if (!m_keyMatchArray)
        return 0;
    // At most kMaxSuggestionRows rows, even when the reply holds more.
    return int(std::min(m_keyMatchArray->size(), kMaxSuggestionRows));
}

std::shared_ptr<ui::TableViewCell> OVSearchBaseController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<OVSearchKeyMatchCell>(
        tableView.dequeueReusableCell(OVSearchKeyMatchCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<OVSearchKeyMatchCell>();
    // A row index outside the array leaves the reused cell's old text.
    if (m_keyMatchArray && indexPath.row >= 0 && size_t(indexPath.row) < m_keyMatchArray->size())
        cell->setKeyString((*m_keyMatchArray)[size_t(indexPath.row)]);
    return cell;
}

double OVSearchBaseController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return key("search_matchCell_height");
}

void OVSearchBaseController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!m_keyMatchArray || indexPath.row < 0 || size_t(indexPath.row) >= m_keyMatchArray->size())
        return;
    // The suggestion is cut like a typed keyword before use.
    const std::string keyword = keywordCut((*m_keyMatchArray)[size_t(indexPath.row)]);
    // Holds the page for the rest of the method, so the steps after the result calls still run on
    // a live object.
    auto keep = shared_from_this();
    showSearchResultVCByKeyWord(keyword);
    requestSearchResultByKeyWord(keyword);
    // Clears the suggestions and hides the list only after the keyword is handed off, then drops
    // any request still on its way.
    m_keyMatchArray.reset();
    searchBar()->resignFirstResponder();
    keyMatchTableView()->setHidden(true);
    cancelSearchTask();
    changeCancleButtonTitle();
}

// ---- the search bar ----------------------------------------------------------------------------

void OVSearchBaseController::searchBarTextDidBeginEditing(ui::SearchBar&)
{
    changeCancleButtonTitle();
    OVLogsObject::sendActionLogEventType(kEditEvent);
}

void OVSearchBaseController::searchBarTextDidChange(ui::SearchBar&, const std::string& text)
{
    autoMatchUserInput();
    changeCancleButtonTitle();
    // An empty text after a change is logged as a clear.
    if (text.empty())
        OVLogsObject::sendActionLogEventType(kClearEvent);
}

void OVSearchBaseController::searchBarTextDidEndEditing(ui::SearchBar&)
{
    changeCancleButtonTitle();
}

void OVSearchBaseController::searchBarSearchButtonClicked(ui::SearchBar& bar)
{
    cancelSearchTask();
    const std::string keyword = trimmedKeyword(bar.text());
    if (keyword.empty()) {
        // the keyboard stays for another try
        ui::TopMessage::show(kPlaceholder, ui::TopMessageType::Message);
        return;
    }
    auto keep = shared_from_this();
    bar.resignFirstResponder();
    // Unlike picking a suggestion, this clears the list before the results are shown and
    // requested.
    m_keyMatchArray.reset();
    keyMatchTableView()->setHidden(true);
    cancelSearchTask();
    changeCancleButtonTitle();
    showSearchResultVCByKeyWord(keyword);
    requestSearchResultByKeyWord(keyword);
    OVLogsObject::sendActionLogEventType(kSearchEvent);
}

void OVSearchBaseController::cancleButtonAction()
{
    cancelSearchTask();
    // The request is dropped before the page's own cancel reaction runs.
    cancleButtonActionEvent();
}

// ---- the keyboard ------------------------------------------------------------------------------

void OVSearchBaseController::addKeyBoardObserve()
{
    // Removes first, so a second call doesn't register each notification twice.
    removeKeyBoardObserve();
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Every handler resolves the page through the weak reference and skips the call if the page is
    // gone.
    auto page = [weak] { return std::dynamic_pointer_cast<OVSearchBaseController>(weak.lock()); };
    center.addObserver(this, ui::kKeyboardWillChangeFrameNotification, nullptr, [page](const base::Notification& n) {
        if (auto p = page())
            p->keyboardWillChange(n);
    });
    center.addObserver(this, ui::kKeyboardWillShowNotification, nullptr, [page](const base::Notification& n) {
        if (auto p = page())
            p->keyboardWillShow(n);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, nullptr, [page](const base::Notification&) {
        if (auto p = page())
            p->keyboardWillHidden();
    });
}

void OVSearchBaseController::removeKeyBoardObserve()
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::kKeyboardWillChangeFrameNotification);
    center.removeObserver(this, ui::kKeyboardWillShowNotification);
    center.removeObserver(this, ui::kKeyboardWillHideNotification);
}

void OVSearchBaseController::fitViewsAboveKeyboard(double keyboardHeight)
{
    // The list and both faces share one frame that ends at the keyboard's top.
    const ui::Rect frame = pageFrame(keyboardHeight);
    keyMatchTableView()->setFrame(frame);
    failView()->setFrame(frame);
    waitingView()->setFrame(frame);
}

void OVSearchBaseController::keyboardWillShow(const base::Notification& notification)
{
    // The keyboard's end height, cut to whole points; 216.7 becomes 216.
    m_keyBoardHeight = std::trunc(ui::Keyboard::frameEnd(notification).height());
    fitViewsAboveKeyboard(m_keyBoardHeight);
    searchnBaseKeyBoardWillShow();
}

void OVSearchBaseController::keyboardWillChange(const base::Notification& notification)
{
    m_keyBoardHeight = std::trunc(ui::Keyboard::frameEnd(notification).height());
    // the keyboard tells of its new frame after it said it goes as well: a keyboard on its
    // way down leaves the whole page to the views
    fitViewsAboveKeyboard(ui::Keyboard::shared().isVisible() ? m_keyBoardHeight : 0);
    searchnBaseKeyBoardChangeFrame();
}

void OVSearchBaseController::keyboardWillHidden()
{
    // the height is kept for the screen to read
    fitViewsAboveKeyboard(0);
    // The subclass hook runs after the views are fitted back to the full page.
    searchnBaseKeyBoardWillHidden();
}
