// The self-media rows and the section header: header styles, the state row's faces, the
// follower lines of the three account views, the see-all row's arrow and the picks rows.
#include <algorithm>
#include <array>
#include <optional>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/wemedia/OVSubAllCell.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/OVSubOrvelCell.h"
#include "app/wemedia/OVSubTableSectionView.h"
#include "app/wemedia/OVSubWeMediaCell.h"
#include "app/wemedia/OVSubWeMediaFailCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

// Adds nothing to WeMediaTest, so each test below runs on that fixture's setup and teardown.
class RowsAndHeaderTest : public WeMediaTest { };

// Splits a 0xRRGGBB value into its three bytes; for example 0xF54343 gives red 245, green 67 and
// blue 67.
ui::Color hex(int rgb)
{
    return ui::Color::rgba255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Fires the button's TouchUpInside actions directly, without a window or a touch, so rows that are
// not on screen can be tapped too.
void tap(const std::shared_ptr<ui::Button>& button)
{
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
}

// Stands in for the delegate of all three row kinds and logs each call as a string in calls, so a
// test can compare both the order and the arguments of what it heard.
class RecordingRowDelegate : public OVSubWeMediaFailCellDelegate,
                             public OVSubWeMediaCellDelegate,
                             public OVSubOrvelCellDelegate {
public:
    // onlyEmpty set to true is logged as "requestAllData YES", which the failure-face tap in
    // StateRowFaces expects.
    void requestAllData(bool onlyEmpty) override { calls.push_back(onlyEmpty ? "requestAllData YES" : "NO"); }
    void userLoginInAction() override { calls.push_back("userLoginInAction"); }
    // Overload for the account row's OVHomeWeMediaInfo; a null object is logged as "show nil"
    // rather than dereferenced.
    void showWeMediaDetialWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& object) override
    {
        calls.push_back("show " + (object ? object->weMediaID() : std::string("nil")));
    }
    // Logs the subscribe button's selected state at the moment of the call, so a test can see
    // whether the row flipped it before telling the delegate.
    void userSubscribeWeMediaAction(OVSubWeMediaCell& cell) override
    {
        calls.push_back(std::string("subscribe ") + (cell.subButton->isSelected() ? "selected" : "plain"));
    }
    // Overload for the OVWeMediaInfo of a picks row; it logs the same "show <id>" text as the
    // account-row overload.
    void showWeMediaDetialWithObject(const std::shared_ptr<OVWeMediaInfo>& object) override
    {
        calls.push_back("show " + (object ? object->weMediaID() : std::string("nil")));
    }
    // Logs the item's index; PicksRows expects 6 + slot for the row it fills with 2.
    void userSubscribeWeMediaWithSubViewAction(OVSubOrvelCellSubView& item) override
    {
        calls.push_back("subscribe item " + std::to_string(item.index));
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(RowsAndHeaderTest, HeaderStyles)
{
    // One header for each style. Only style 0 cases with a totalNum get content: a page whose
    // totalNum is set to that string.
    struct Case {
        unsigned long style;
        std::optional<std::string> totalNum; // content given to a style 0 header
        const char* title;
        bool countShown;
        const char* count;
        bool pairShown; // newest, divider, hottest and the button
        bool linkShown; // hottest (the link) and the button alone
        const char* link;
        bool topLine;
    };
    // Style 0 shows the count. With no content or an empty totalNum, the count stays "0" and the
    // newest/hottest pair is hidden. With "0" the count text is cleared and the pair shown, and
    // 12345 is shown as "1.2万". Styles 1 and 2 show only the link, each with its own text. Style 3
    // and the unknown style 9 show neither and drop the top line.
    const Case cases[] = {
        {0, std::nullopt, "发布视频", true, "0", false, false, "最热", true},
        {0, "", "发布视频", true, "0", false, false, "最热", true},
        {0, "0", "发布视频", true, "", true, false, "最热", true},
        {0, "12345", "发布视频", true, "1.2万", true, false, "最热", true},
        {1, std::nullopt, "推荐", false, "0", false, true, "更多", true},
        {2, std::nullopt, "澜屿卫视", false, "0", false, true, "全部", true},
        {3, std::nullopt, "订阅更新", false, "0", false, false, "", false},
        {9, std::nullopt, "订阅更新", false, "0", false, false, "", false},
    };
    // The left offset is used three times below: as the red mark's x, doubled as the title's x,
    // and as the right margin of the hottest label.
    const double edge = key("Common_left_offset");
    for (const Case& c : cases) {
        // Labels each case with its style and content, for example "0 12345" or "1 none".
        SCOPED_TRACE(std::to_string(c.style) + " " + c.totalNum.value_or("none"));
        auto header =
            std::make_shared<OVSubTableSectionView>(ui::Rect(0, 0, screenWidth(), key("Sub_header_height")), c.style);
        if (c.totalNum) {
            // The page's name and "10" play no part here; only the totalNum set on the next line
            // reaches the header.
            auto info = page("1001", "澜屿新闻眼", "10");
            info->setTotalNum(*c.totalNum);
            header->setContentWithObject(info);
        }
        // Frames are read only after the header is laid out at its own height.
        layOut(*header, key("Sub_header_height"));
        EXPECT_EQ(header->titleLabel->text(), c.title);
        EXPECT_EQ(!header->subTitleLabel->isHidden(), c.countShown);
        EXPECT_EQ(header->subTitleLabel->text(), c.count);
        // The newest label and the divider appear only with the pair, while the hottest label and
        // the button appear with either the pair or the link.
        EXPECT_EQ(!header->newestLabel->isHidden(), c.pairShown);
        EXPECT_EQ(!header->splitLineView->isHidden(), c.pairShown);
        EXPECT_EQ(!header->hotLabel->isHidden(), c.pairShown || c.linkShown);
        EXPECT_EQ(!header->rightButton->isHidden(), c.pairShown || c.linkShown);
        if (c.pairShown || c.linkShown) {
            EXPECT_EQ(header->hotLabel->text(), c.link);
        }
        if (c.linkShown) {
            // The link layout greys its single label to 0x999999.
            EXPECT_EQ(header->hotLabel->textColor(), hex(0x999999));
        }
        // Only styles 0 to 2 keep the top line; the bottom line and the red mark stay in every
        // style.
        EXPECT_EQ(!header->topLineView->isHidden(), c.topLine);
        EXPECT_FALSE(header->bottomLineView->isHidden());
        EXPECT_FALSE(header->smallView->isHidden());
        EXPECT_EQ(header->smallView->backgroundColor(), hex(0xF54343));

        // the red mark, the title beside it, and the button over the right-hand pair
        const double height = key("Sub_header_height");
        // The red mark is centred vertically: its y is (header height - mark height) / 2.
        expectSameRect(
            header->smallView->frame(),
            ui::Rect(edge, (height - key("Sub_small_height")) / 2, key("Sub_small_width"), key("Sub_small_height")));
        EXPECT_DOUBLE_EQ(header->titleLabel->frame().x(), 2 * edge);
        // The frame checks run in every case, even when the labels are hidden, so the layout does
        // not depend on the style.
        EXPECT_DOUBLE_EQ(header->hotLabel->frame().maxX(), screenWidth() - edge);
        // both labels of the pair are as wide as "最新"
        EXPECT_DOUBLE_EQ(header->hotLabel->frame().width(), header->newestLabel->frame().width());
        // The button spans from the newest label's left edge to the hottest label's right edge,
        // covering both labels of the pair.
        EXPECT_DOUBLE_EQ(header->rightButton->frame().x(), header->newestLabel->frame().x());
        EXPECT_DOUBLE_EQ(header->rightButton->frame().maxX(), header->hotLabel->frame().maxX());
        // The count starts one left offset after the end of the title.
        EXPECT_DOUBLE_EQ(header->subTitleLabel->frame().x(), header->titleLabel->frame().maxX() + edge);
    }
}

TEST_F(RowsAndHeaderTest, StateRowFaces)
{
    // faces holds the four faces in the order failure, waiting, login, no data. An absent style
    // means a newly made row that was never styled.
    struct Case {
        const char* name;
        std::optional<unsigned long> style;
        bool offline;
        // failure, waiting, login, no data
        bool faces[4];
        const char* failText;
    };
    // Style 0 is the failure face, 1 loading, 2 login and 3 no data. The failure text differs
    // online and offline, and an empty failText skips the text check.
    const Case cases[] = {
        {"fresh", std::nullopt, false, {false, false, false, false}, ""},
        {"failure online", 0, false, {true, false, false, false}, "加载数据失败，请点击屏幕重试"},
        {"failure offline", 0, true, {true, false, false, false}, "无网络连接，请点击屏幕重试"},
        {"loading", 1, false, {false, true, false, false}, ""},
        {"signed out", 2, false, {false, false, true, false}, ""},
        {"no subscriptions", 3, false, {false, false, false, true}, ""},
    };
    // One row shared across the cases, restyled each time, to check a row that already shows a
    // face.
    auto reused =
        std::make_shared<OVSubWeMediaFailCell>(ui::TableViewCellStyle::Default, OVSubWeMediaFailCell::kReuseIdentifier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reachability is set before the row is made and styled, since the two failure cases
        // differ only in it.
        setNetwork(c.offline ? net::Reachability::NotReachable : net::Reachability::ReachableViaWiFi);
        auto row = std::make_shared<OVSubWeMediaFailCell>(ui::TableViewCellStyle::Default,
                                                          OVSubWeMediaFailCell::kReuseIdentifier);
        if (c.style)
            row->setCellStyle(*c.style);
        // Kept in the same order as c.faces, so index i in a failure message names the face.
        const bool shown[4] = {!row->loadFailView->isHidden(), !row->waitingView->isHidden(),
                               !row->noLoginView->isHidden(), !row->noDataView->isHidden()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shown[i], c.faces[i]) << i;
        if (*c.failText) {
            EXPECT_EQ(row->loadFailView->titleLabel->text(), c.failText);
        }

        // a reused row keeps its face when no style is set, and an unknown one changes nothing
        if (c.style) {
            // The case's style followed by the unknown style 7; the expectations require 7 to
            // leave the first style's face in place.
            reused->setCellStyle(*c.style);
            reused->setCellStyle(7);
            EXPECT_EQ(!reused->loadFailView->isHidden(), c.faces[0]);
            EXPECT_EQ(!reused->noDataView->isHidden(), c.faces[3]);
        }
    }
    // Back online, so the rest of the test reads the online texts.
    setNetwork(net::Reachability::ReachableViaWiFi);

    // the texts and the login prompt's two colours
    auto row =
        std::make_shared<OVSubWeMediaFailCell>(ui::TableViewCellStyle::Default, OVSubWeMediaFailCell::kReuseIdentifier);
    // Asserted first, because the next line dereferences the attributed text.
    ASSERT_TRUE(row->noLoginLabelOne->attributedText());
    const auto& prompt = *row->noLoginLabelOne->attributedText();
    EXPECT_EQ(prompt.text(), "点击登录");
    // The prompt is two-coloured: its first character is 0x999999 and its fourth is 0xF54343.
    EXPECT_EQ(prompt.attributesAt(0).color, hex(0x999999));
    EXPECT_EQ(prompt.attributesAt(3).color, hex(0xF54343));
    EXPECT_EQ(row->noLoginLabelTwo->text(), "查看已订阅内容");
    EXPECT_EQ(row->noDataLabel->text(), "您还没有订阅内容");
    EXPECT_EQ(row->weMediaButton->imageForState(ui::ControlStateNormal), ui::Image::named("sub_noData_button"));

    // taps on the failure face and the login prompt reach a delegate that is there, and
    // nothing else
    startHost();
    // With the row's top at y 100, the tap point at y 120 lands 20 points into the row,
    // horizontally centred.
    row->setFrame(ui::Rect(0, 100, screenWidth(), key("Sub_cell_height")));
    host->window()->addSubview(row);
    auto tapFace = [&](unsigned long style) {
        row->setCellStyle(style);
        host->tap(ui::Point(screenWidth() / 2, 120));
    };
    // These taps come before any delegate is set and must do nothing. The recorder made next only
    // hears the taps after it.
    tapFace(0);
    tapFace(2);
    auto delegate = std::make_shared<RecordingRowDelegate>();
    // Set through the fail-cell interface, which is the one this row's delegate field takes.
    row->delegate = std::static_pointer_cast<OVSubWeMediaFailCellDelegate>(delegate);
    tapFace(0);
    tapFace(2);
    // A tap on the loading face reports nothing, so only the failure and login taps appear below.
    tapFace(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"requestAllData YES", "userLoginInAction"}));
    // Removed from the shared window, so no later test finds it.
    row->removeFromSuperview();
}

TEST_F(RowsAndHeaderTest, StateRowLayoutByScreen)
{
    // Both device profiles: the type is 14 points on 750x1334 and 16 on 1242x2208.
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        const double size = std::string(mode) == "1242x2208" ? 16 : 14;
        auto row = std::make_shared<OVSubWeMediaFailCell>(ui::TableViewCellStyle::Default,
                                                          OVSubWeMediaFailCell::kReuseIdentifier);
        // Style 3 is the no-data face, which holds the text and the button measured below.
        row->setCellStyle(3);
        const double height = key("Sub_cell_height");
        layOut(*row, height);
        EXPECT_DOUBLE_EQ(row->noDataLabel->font().pointSize(), size);
        // the text and the button stand centred together
        const ui::Rect text = frameIn(*row->noDataLabel, *row);
        const ui::Rect button = frameIn(*row->weMediaButton, *row);
        // The gap above the text equals the gap below the button, so the pair sits centred
        // vertically in the row.
        EXPECT_NEAR(text.y() - 0, height - button.maxY(), 1e-6);
        // The button sits under the text, separated by the fail-cell top padding.
        EXPECT_DOUBLE_EQ(button.y(), text.maxY() + key("Sub_failcell_toppadding"));
        EXPECT_NEAR(button.midX(), screenWidth() / 2, 1e-6);
        const ui::Rect first = frameIn(*row->noLoginLabelOne, *row);
        // The two login labels are stacked: the first at the no-login top key, the second below it
        // by the subtitle offset.
        EXPECT_DOUBLE_EQ(first.y(), key("Sub_nologin_title_top"));
        EXPECT_DOUBLE_EQ(frameIn(*row->noLoginLabelTwo, *row).y(), first.maxY() + key("Sub_subTitle_topOffset"));
    }
}

// The follower line of the account row shows "订阅" alone for 0; the picks item and the
// grid cell hide it for 0.
TEST_F(RowsAndHeaderTest, FollowerLinesOfTheThreeAccountViews)
{
    // followNo is absent when the field is null. row is the account row's expected text, and other
    // is the shared expectation for the picks item and the grid cell.
    struct Case {
        std::optional<std::string> followNo;
        std::optional<std::string> row; // account row: the line, or hidden
        std::optional<std::string> other; // picks item and grid cell
    };
    // "0" gives the account row the follow word alone and hides the other two. An empty or null
    // value hides all three lines. 9999 stays as is, 12345 becomes "1.2万", and 123456789 is shown
    // as "999.9万". The non-number "abc" is printed on the account row but hidden on the other two.
    const Case cases[] = {
        {"0", "订阅", std::nullopt},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"9999", "9999订阅", "9999订阅"},
        {"12345", "1.2万订阅", "1.2万订阅"},
        {"123456789", "999.9万订阅", "999.9万订阅"},
        {"abc", "abc订阅", std::nullopt},
    };
    // One view of each kind is reused across all cases, so each case also checks that the previous
    // text is replaced or a hidden line comes back.
    auto row = std::make_shared<OVSubWeMediaCell>(ui::TableViewCellStyle::Default, OVSubWeMediaCell::kReuseIdentifier);
    auto item = std::make_shared<OVSubOrvelCellSubView>();
    auto cell = std::make_shared<OVSubCollectionCell>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followNo.value_or("missing"));
        auto info = page("1001", "澜屿新闻眼", "");
        auto listed = account("1001", "澜屿新闻眼", "");
        if (c.followNo) {
            info->setFollowNo(*c.followNo);
            listed->setFollowNo(*c.followNo);
        } else {
            // The missing case sets the field to null rather than to an empty string, so the two
            // are told apart.
            info->setNull("followNo");
            listed->setNull("followNo");
        }
        row->setContentObject(info);
        // Hidden exactly when no text is expected.
        EXPECT_EQ(row->subTitleLabel->isHidden(), !c.row);
        if (c.row) {
            EXPECT_EQ(row->subTitleLabel->text(), *c.row);
        }
        item->setContentObject(listed);
        cell->setContentObject(listed);
        EXPECT_EQ(item->subTitle->isHidden(), !c.other);
        EXPECT_EQ(cell->subTitle->isHidden(), !c.other);
        if (c.other) {
            EXPECT_EQ(item->subTitle->text(), *c.other);
            EXPECT_EQ(cell->subTitle->text(), *c.other);
        }
    }
}

TEST_F(RowsAndHeaderTest, AccountViewsFollowStateAndReports)
{
    auto row = std::make_shared<OVSubWeMediaCell>(ui::TableViewCellStyle::Default, OVSubWeMediaCell::kReuseIdentifier);
    auto cell = std::make_shared<OVSubCollectionCell>();
    auto followedImage = ui::Image::named("has_sub_icon"), plainImage = ui::Image::named("sub_icon");
    // true, false, true: the third pass flips the state back, to catch a view that only ever sets
    // it one way.
    for (bool followed : {true, false, true}) {
        // When followed, the page's name is empty, so the same loop checks that an empty name
        // hides the title.
        row->setContentObject(page("1001", followed ? "" : "澜屿新闻眼", "10", followed));
        cell->setContentObject(account("1001", "澜屿新闻眼", "10", followed));
        for (const auto& button : {row->subButton, cell->subButton}) {
            EXPECT_EQ(button->isSelected(), followed);
            // The normal and highlighted images match, both following the followed state.
            EXPECT_EQ(button->imageForState(ui::ControlStateNormal), followed ? followedImage : plainImage);
            EXPECT_EQ(button->imageForState(ui::ControlStateHighlighted), followed ? followedImage : plainImage);
        }
        // an empty name hides the name and leaves the follower line in place
        EXPECT_EQ(row->titleLabel->isHidden(), followed);
    }
    // no delegate: nothing; a delegate hears the row and the button, the image unchanged
    tap(row->cellButton);
    auto delegate = std::make_shared<RecordingRowDelegate>();
    row->delegate = std::static_pointer_cast<OVSubWeMediaCellDelegate>(delegate);
    // The last content set was followed, so the delegate hears "subscribe selected" and the button
    // stays selected. The row does not flip it before reporting.
    tap(row->cellButton);
    tap(row->subButton);
    EXPECT_TRUE(row->subButton->isSelected());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"show 1001", "subscribe selected"}));

    // the row button covers the row up to the subscribe button
    layOut(*row, key("Sub_wemedia_cell_height"));
    EXPECT_DOUBLE_EQ(row->cellButton->frame().maxX(), row->subButton->frame().x());
    EXPECT_DOUBLE_EQ(row->subButton->frame().maxX(), screenWidth() - key("Common_left_offset"));
}

TEST_F(RowsAndHeaderTest, SeeAllArrowFollowsTheText)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // Type size by profile, as in StateRowLayoutByScreen.
        const double size = std::string(mode) == "1242x2208" ? 16 : 14;
        auto row = std::make_shared<OVSubAllCell>(ui::TableViewCellStyle::Default, OVSubAllCell::kReuseIdentifier);
        EXPECT_DOUBLE_EQ(row->button->titleLabel()->font().pointSize(), size);
        EXPECT_EQ(row->button->titleForState(ui::ControlStateNormal), "查看全部");
        EXPECT_EQ(row->button->titleColorForState(ui::ControlStateHighlighted), hex(0x598CCB));
        // four Chinese characters, each as wide as the type size
        const double width = 4 * size;
        const ui::EdgeInsets title = row->button->titleEdgeInsets(), image = row->button->imageEdgeInsets();
        // The insets swap title and arrow. The title moves 16 points left in both profiles, and
        // the image moves right by the text width plus one, for example 57 at size 14.
        EXPECT_DOUBLE_EQ(title.left, -16);
        EXPECT_DOUBLE_EQ(title.right, 16);
        EXPECT_DOUBLE_EQ(image.left, width + 1);
        EXPECT_DOUBLE_EQ(image.right, -(width + 1));
        // Laid out at the Home_new_toast height, which the button fills; the hairline is half a
        // point tall.
        layOut(*row, key("Home_new_toast"));
        EXPECT_DOUBLE_EQ(row->lineViewOne->frame().height(), 0.5);
        EXPECT_DOUBLE_EQ(row->button->frame().height(), key("Home_new_toast"));
        // the hairline lies over the button's top edge
        const auto& parts = row->contentView()->subviews();
        // A later index in the subviews means the hairline is drawn over the button.
        EXPECT_GT(std::find(parts.begin(), parts.end(), row->lineViewOne) - parts.begin(),
                  std::find(parts.begin(), parts.end(), row->button) - parts.begin());
    }
}

TEST_F(RowsAndHeaderTest, PicksRows)
{
    // Three accounts for the slots, only "b" followed; the second slot is tapped at the end.
    const std::vector<std::shared_ptr<OVWeMediaInfo>> picks = {account("a", "甲", "10"), account("b", "乙", "20", true),
                                                               account("c", "丙", "30")};
    // One row reused across the three cases, as a table would reuse it.
    auto row = std::make_shared<OVSubOrvelCell>(ui::TableViewCellStyle::Default, OVSubOrvelCell::kReuseIdentifier);
    auto delegate = std::make_shared<RecordingRowDelegate>();
    row->delegate = std::static_pointer_cast<OVSubOrvelCellDelegate>(delegate);
    const double inset = key("Sub_orvelcell_subView_left"), footer = key("Sub_footer_height");
    const double rowHeight = key("Sub_orvelcell_height");
    struct Case {
        size_t count;
        bool last;
    };
    // the same row reused: last with three, then not last with one, then last with two
    for (const Case& c : {Case{3, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.last ? " last" : ""));
        // Footer and line are set by the caller before the content, not by setFirstContent.
        row->footerView->setHidden(!c.last);
        row->lineView->setHidden(!c.last);
        // Slots past the count get null, which setFirstContent must treat as empty.
        auto at = [&](size_t i) { return i < c.count ? picks[i] : nullptr; };
        // With 2 as the last argument, filled items must carry index 6 + slot and empty ones -1.
        row->setFirstContent(at(0), at(1), at(2), 2);
        // The last row is taller by the footer height.
        const double height = rowHeight + (c.last ? footer : 0);
        layOut(*row, height);
        const std::array<std::shared_ptr<OVSubOrvelCellSubView>, 3> items{row->firstView, row->secondView,
                                                                          row->threeView};
        const std::array<std::shared_ptr<ui::Button>, 3> areas{row->firstBtn, row->secondBtn, row->threeBtn};
        for (size_t slot = 0; slot < 3; ++slot) {
            const bool filled = slot < c.count;
            EXPECT_EQ(items[slot]->isHidden(), !filled) << slot;
            EXPECT_EQ(areas[slot]->isHidden(), !filled) << slot;
            // Empty slots go back to -1 even when a previous case filled them.
            EXPECT_EQ(items[slot]->index, filled ? int32_t(6 + slot) : -1) << slot;
            // the items end above the footer on the last row, above the row's bottom elsewhere
            EXPECT_NEAR(items[slot]->frame().maxY(), height - inset - (c.last ? footer : 0), 1e-6) << slot;
            // the tap area leaves the subscribe strip free
            EXPECT_NEAR(areas[slot]->frame().maxY(), items[slot]->frame().maxY() - key("Sub_button_height"), 1e-6);
        }
        // The line's bottom meets the footer's top.
        EXPECT_NEAR(row->lineView->frame().maxY(), row->footerView->frame().y(), 1e-6);
        EXPECT_NEAR(row->secondView->frame().midX(), screenWidth() / 2, 1e-6);
        // The middle item is centred on the screen, with the padding key as the gap after the
        // first item.
        EXPECT_NEAR(row->secondView->frame().x() - row->firstView->frame().maxX(), key("Sub_orvelcell_subView_padding"),
                    1e-6);
    }
    // a tap on an area opens its slot's account; a subscribe button reports its item
    tap(row->secondBtn);
    tap(row->secondView->subButton);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"show b", "subscribe item 7"}));
    // b was followed, so its button stays selected after the report.
    EXPECT_TRUE(row->secondView->subButton->isSelected());
    // Fixed tags: 201 on the second item's subscribe button and 102 on the third tap area.
    EXPECT_EQ(row->secondView->subButton->tag(), 201);
    EXPECT_EQ(row->threeBtn->tag(), 102);
}
