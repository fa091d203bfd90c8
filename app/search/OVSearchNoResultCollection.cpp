/*
 * Shows recommended keywords as chips, two per row, under a head that shows only when there are
 * keywords. make builds the grid and makes it its own data source and delegate, and keywordLayout
 * gives the layout it is sized for. Each cell shows the text shownKeyword gives and tags its
 * button with the item index. When that text differs from the keyword, the full keyword is kept
 * under the index so a tap can recover it. A tap logs the index and hands the keyword to
 * selectBlock.
 */
#include "app/search/OVSearchNoResultCollection.h"

#include "app/search/OVResultNoView.h"
#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"

using namespace SearchLook;

namespace {
constexpr int kRecommendKeyEvent = 117;
}

// The delegate is set through the flow-layout interface, so this same object answers the header
// and footer size calls below.
std::shared_ptr<OVSearchNoResultCollection> OVSearchNoResultCollection::make(
    const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
{
    auto grid = std::make_shared<OVSearchNoResultCollection>(frame, std::move(layout));
    grid->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(grid));
    grid->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(grid)));
    return grid;
}

std::shared_ptr<ui::CollectionViewFlowLayout> OVSearchNoResultCollection::keywordLayout()
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // Each item is half the screen wide and spacing and insets are zero, so exactly two chips fill
    // a row: on a 375-point screen each is 187.5 wide.
    layout->setItemSize(ui::Size(screenW() * 0.5, key("search_item_Height")));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset(ui::EdgeInsets{0, 0, 0, 0});
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    return layout;
}

OVSearchNoResultCollection::OVSearchNoResultCollection(const ui::Rect& frame,
                                                       std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout))
{
    setBackgroundColor(rgb(238, 238, 238));
    setAlwaysBounceVertical(true);
    registerClass<OVSearchKeyCell>(kCellIdentifier);
    registerSupplementaryClass<OVSearchNoResultHeadView>(ui::CollectionElementKindSectionHeader, kHeadIdentifier);
    registerSupplementaryClass<OVSearchSectionFootView>(ui::CollectionElementKindSectionFooter, kFootIdentifier);
}

OVSearchNoResultCollection::~OVSearchNoResultCollection() = default;

void OVSearchNoResultCollection::reloadDataNoResultCollection()
{
    // The kept keywords belong to the old recommendKeys; clearing them first keeps a tap after the
    // reload from reaching a keyword at an index that now holds another key.
    m_keyCacheDictionary.clear();
    reloadData();
}

int OVSearchNoResultCollection::numberOfItemsInSection(ui::CollectionView&, int)
{
    // Keys past kMaxKeywords get no cell.
    return int(std::min(recommendKeys.size(), kMaxKeywords));
}

std::shared_ptr<ui::CollectionViewCell> OVSearchNoResultCollection::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<OVSearchKeyCell>(collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell)
        return collectionView.dequeueReusableCell(kCellIdentifier, indexPath);
    const long tag = indexPath.item();
    std::string shown;
    // An index without a key leaves the text empty, and setKeyWord then hides the chip.
    if (tag >= 0 && size_t(tag) < recommendKeys.size()) {
        const std::string& keyword = recommendKeys[size_t(tag)];
        shown = shownKeyword(keyword);
        // The entry is erased when the text is the keyword itself, so a reused index does not keep
        // a previous key.
        if (shown != keyword)
            m_keyCacheDictionary[tag] = keyword;
        else
            m_keyCacheDictionary.erase(tag);
    }
    cell->setKeyWord(shown);
    auto button = cell->keyWordBotton();
    // Cells are reused, so old targets go first; otherwise one tap would run the action once for
    // each time the cell was filled.
    button->removeAllTargets();
    // The action holds the grid weakly, so the grid's own buttons do not keep it alive; once the
    // grid is gone a tap does nothing.
    std::weak_ptr<base::Object> weak = weak_from_this();
    button->addTarget(
        [weak](ui::Control& sender) {
            auto grid = std::dynamic_pointer_cast<OVSearchNoResultCollection>(weak.lock());
            if (auto* pressed = dynamic_cast<ui::Button*>(&sender); grid && pressed)
                grid->selectkeyWordAction(*pressed);
        },
        ui::ControlEventTouchUpInside);
    // selectkeyWordAction reads this tag to find the kept keyword and to log the tap.
    button->setTag(tag);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> OVSearchNoResultCollection::viewForSupplementaryElementOfKind(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath)
{
    if (kind == ui::CollectionElementKindSectionHeader) {
        auto head = std::dynamic_pointer_cast<OVSearchNoResultHeadView>(
            collectionView.dequeueReusableSupplementaryView(kind, kHeadIdentifier, indexPath));
        if (!head)
            return nullptr;
        auto section = head->headView();
        section->setSectionTitle(std::string("搜索推荐"));
        section->setSectionType(OVSectionHeadView::Nothing);
        section->setShowSeparterLine(false);
        section->setHeadVertical(OVSectionHeadView::Bottom);
        // without keywords only the picture and the text show, on white
        const bool keywords = !recommendKeys.empty();
        section->setHidden(!keywords);
        head->setBackgroundColor(keywords ? rgb(238, 238, 238) : ui::Color::white());
        return head;
    }
    // The foot is returned as registered, grey strip included; any other kind gets no view.
    if (kind == ui::CollectionElementKindSectionFooter)
        return collectionView.dequeueReusableSupplementaryView(kind, kFootIdentifier, indexPath);
    return nullptr;
}

ui::Size OVSearchNoResultCollection::referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                     int)
{
    return ui::Size(screenW(), key("search_noresult_headHeight"));
}

ui::Size OVSearchNoResultCollection::referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                     int)
{
    return ui::Size(screenW(), key("search_search_footHeight"));
}

void OVSearchNoResultCollection::selectkeyWordAction(ui::Button& button)
{
    // A button with no title yields an empty keyword.
    const std::string title = button.currentTitle().value_or(std::string());
    std::string keyword = title;
    if (isShortenedTitle(title)) {
        // the chip's own keyword, never that of another chip showing the same title
        auto found = m_keyCacheDictionary.find(button.tag());
        if (found != m_keyCacheDictionary.end())
            keyword = found->second;
    }
    // The log carries the chip's index, not its text; the keyword reaches selectBlock only when
    // one is set.
    OVLogsObject::sendActionLogEventType(kRecommendKeyEvent, int64_t(button.tag()));
    if (selectBlock)
        selectBlock(keyword);
}
