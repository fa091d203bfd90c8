#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/search/OVSearchBaseController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {
class AlertView;
class Button;
} // namespace ui

// The page a search entry opens: the bar, and under it the user's recent keywords
// ("历史搜索", with a clear button) and the server's hot words ("搜索推荐") as chips.
// A chip, a suggestion or a submitted keyword opens the results page and goes into the
// history.
class OVSearchViewController : public OVSearchBaseController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout,
                               public OVLoadDataFailViewDelegate,
                               public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kPageId = "search";
    static constexpr const char* kCellIdentifier = "searchKeyCellID";
    static constexpr const char* kHeadIdentifier = "searchSectionHeadID";
    static constexpr const char* kFootIdentifier = "searchSectionFootID";
    static constexpr size_t kMaxSections = 6;
    static constexpr size_t kMaxChips = 6;

    OVSearchViewController();
    ~OVSearchViewController() override;

    std::shared_ptr<ui::CollectionView> searchCollectView();
    std::vector<std::string> historyKeys;
    std::vector<std::string> recommentKeys;
    std::vector<std::vector<std::string>> collectArray;
    // The full keyword of each shortened chip, by the chip's tag: chips that look alike
    // each search their own keyword.
    const std::map<long, std::string>& keyCacheDictionary() const { return m_keyCacheDictionary; }
    std::shared_ptr<ui::AlertView> alertView;

    // ---- hooks of the base ----
    bool searchBarHasValidInputString();
    void changeCancleButtonTitle() override;
    void cancleButtonActionEvent() override;
    void showSearchResultVCByKeyWord(const std::string& keyword) override;
    void searchnBaseKeyBoardWillShow() override;
    void searchnBaseKeyBoardChangeFrame() override;
    void searchnBaseKeyBoardWillHidden() override;

    void reqeustRecommentHotKeys();
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void reloadSearchCollectView();
    void selectkeyWordAction(ui::Button& button);
    void clearHistoryAction();
    void swipGestureAction();
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;

    int numberOfSectionsInCollectionView(ui::CollectionView&) override;
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;
    ui::Size referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    ui::Size referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // firstLoad: a good answer brings the keyboard up.
    void requestHotKeys(bool firstLoad);
    void setDragBack();

    std::shared_ptr<ui::CollectionView> m_searchCollectView;
    std::map<long, std::string> m_keyCacheDictionary;
};
