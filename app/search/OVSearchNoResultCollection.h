#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"

namespace ui {
class Button;
class CollectionViewFlowLayout;
} // namespace ui

// The grid shown in place of the results when a search found nothing: a head with the
// no-result picture and text (and the section head "搜索推荐" when there are keywords),
// then at most six recommended keywords, two a row. A tap on one hands the keyword to
// selectBlock. It is its own data source and delegate.
class OVSearchNoResultCollection : public ui::CollectionView,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kCellIdentifier = "SearchResult_Recommend_Cell";
    static constexpr const char* kHeadIdentifier = "SearchResult_NO_Head";
    static constexpr const char* kFootIdentifier = "SearchResult_Recommend_Foot";
    static constexpr size_t kMaxKeywords = 6;

    // The grid with the host's layout, wired to itself.
    static std::shared_ptr<OVSearchNoResultCollection> make(const ui::Rect& frame,
                                                            std::shared_ptr<ui::CollectionViewLayout> layout);
    // The layout its host gives it: half-width items of "search_item_Height", no spacing.
    static std::shared_ptr<ui::CollectionViewFlowLayout> keywordLayout();

    OVSearchNoResultCollection(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);
    ~OVSearchNoResultCollection() override;

    std::vector<std::string> recommendKeys;
    void setRecommendKeys(const std::vector<std::string>& keys) { recommendKeys = keys; }
    std::function<void(const std::string&)> selectBlock;
    void setSelectBlock(std::function<void(const std::string&)> block) { selectBlock = std::move(block); }
    // The full keyword of each shortened chip, by the chip's tag: two keywords that look
    // alike on their chips each keep their own.
    const std::map<long, std::string>& keyCacheDictionary() const { return m_keyCacheDictionary; }

    // Forgets the shortened chips' keywords and shows recommendKeys again.
    void reloadDataNoResultCollection();
    void selectkeyWordAction(ui::Button& button);

    // The collection's own questions stay reachable beside the data source's answers.
    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;
    ui::Size referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    ui::Size referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;

private:
    std::map<long, std::string> m_keyCacheDictionary;
};
