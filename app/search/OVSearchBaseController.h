#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

namespace net {
class Task;
}
namespace ui {
class Button;
class Image;
class Label;
} // namespace ui
class OVWaitingView;

// One typed-ahead suggestion: the text on one line over a hairline.
class OVSearchKeyMatchCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "keymatchcell";
    explicit OVSearchKeyMatchCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = kReuseIdentifier);
    ~OVSearchKeyMatchCell() override;

    const std::string& keyString() const { return m_keyString; }
    void setKeyString(const std::string& keyString);
    std::shared_ptr<ui::Label> keyLabel();
    std::shared_ptr<ui::View> lineView();

private:
    std::string m_keyString;
    std::shared_ptr<ui::Label> m_keyLabel;
    std::shared_ptr<ui::View> m_lineView;
};

// What the two search screens share: the search bar as the navigation bar's title, a
// button at the bar's right (titled and answered by the screen), the suggestions asked of
// the server on every change of the text, the failure and waiting placeholders, the
// keyboard's room and the keyword history. A screen built on it answers the hooks below;
// every hook but changeCancleButtonTitle may be left alone.
class OVSearchBaseController : public ui::ViewController,
                               public ui::SearchBarDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // The settings entry of the history: keywords, newest first.
    static constexpr const char* kHistoryKey = "searchHistroy";
    static constexpr size_t kHistoryCount = 4;
    static constexpr size_t kMaxSuggestionRows = 10;
    // The longest keyword sent or kept, in UTF-16 units. A query is a phrase: this keeps any
    // title whole several times over, and percent-encoded it stays under a kilobyte, far
    // within the request line every HTTP server takes.
    static constexpr size_t kMaxKeywordUnits = 100;

    OVSearchBaseController();
    ~OVSearchBaseController() override;

    // ---- views, made on first use ----
    std::shared_ptr<ui::SearchBar> searchBar();
    std::shared_ptr<ui::Button> cancleButton();
    std::shared_ptr<ui::TableView> keyMatchTableView();
    std::shared_ptr<OVLoadDataFailView> failView();
    std::shared_ptr<OVWaitingView> waitingView();
    // A plain white view at the bottom of the page, with no frame of its own.
    std::shared_ptr<ui::View> bgView();

    // The suggestions listed now; none when nothing is listed.
    const std::optional<std::vector<std::string>>& keyMatchArray() const { return m_keyMatchArray; }
    void setKeyMatchArray(std::optional<std::vector<std::string>> keys) { m_keyMatchArray = std::move(keys); }
    // The keyboard's height as last announced (kept while it is down).
    double keyBoardHeight() const { return m_keyBoardHeight; }
    std::shared_ptr<net::Task> searchTask() const { return m_searchTask; }
    void setSearchTask(std::shared_ptr<net::Task> task) { m_searchTask = std::move(task); }

    // Puts the keyword, cut to its longest, first in the history (an empty one is ignored),
    // written at once.
    static void saveSearchRecord(const std::string& keyword);
    // The history as stored (empty when there is none).
    static std::vector<std::string> searchHistory();
    // The text without white space at its ends (tabs and every space separator, the
    // full-width and no-break spaces too; line breaks stay), cut to its longest.
    static std::string trimmedKeyword(const std::string& text);
    // The keyword's first kMaxKeywordUnits UTF-16 units (a pair at the cut is left out whole).
    static std::string keywordCut(const std::string& keyword);

    // Shows the suggestion table in front when there are suggestions, else hides it.
    void showKeyMatchTableView();
    // Asks for suggestions for the bar's text.
    void autoMatchUserInput();
    // 0 no network, 1 the load failed.
    void showLoadFailViewSttle(long style);
    void showLoadFailViewForDefault() { showLoadFailViewSttle(0); }
    void showLoadFailViewForRetry() { showLoadFailViewSttle(1); }
    void hiddenLoadFailView();
    void showWaitingView();
    void hiddenWaitingView();
    void addKeyBoardObserve();
    void removeKeyBoardObserve();
    // An image one point wide and `height` high of the colour.
    static std::shared_ptr<ui::Image> GetImageWithColor(const ui::Color& color, double height);

    // ---- hooks the screen answers ----
    // Editing began or ended, the text changed, a keyword was submitted or chosen.
    virtual void changeCancleButtonTitle() = 0;
    // The right-hand button was tapped (the suggestion request is cancelled by then).
    virtual void cancleButtonActionEvent() { }
    // A keyword was submitted or a suggestion chosen: the results screen opens...
    virtual void showSearchResultVCByKeyWord(const std::string& /*keyword*/) { }
    // ...or the results screen searches again in place.
    virtual void requestSearchResultByKeyWord(const std::string& /*keyword*/) { }
    virtual void searchnBaseKeyBoardWillShow() { }
    virtual void searchnBaseKeyBoardChangeFrame() { }
    virtual void searchnBaseKeyBoardWillHidden() { }

    // The right-hand button's action.
    void cancleButtonAction();

    // ---- search bar ----
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidEndEditing(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    // ---- suggestion table ----
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

private:
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillChange(const base::Notification& notification);
    void keyboardWillHidden();
    void fitViewsAboveKeyboard(double keyboardHeight);
    void cancelSearchTask();

    std::shared_ptr<ui::SearchBar> m_searchBar;
    std::shared_ptr<ui::Button> m_cancleButton;
    std::shared_ptr<ui::TableView> m_keyMatchTableView;
    std::optional<std::vector<std::string>> m_keyMatchArray;
    std::shared_ptr<ui::View> m_bgView;
    double m_keyBoardHeight = 0;
    std::shared_ptr<OVLoadDataFailView> m_failView;
    std::shared_ptr<OVWaitingView> m_waitingView;
    std::shared_ptr<net::Task> m_searchTask;
};
