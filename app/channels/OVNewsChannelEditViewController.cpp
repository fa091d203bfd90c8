#include "app/channels/OVNewsChannelEditViewController.h"

#include "app/foundation/AppState.h"
#include "app/model/NewsChannel.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/webpages/OVNewsViewController.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kChannelEditMargin = 15;
constexpr double kChannelEditArrowWidth = 54;

ui::Color channelEditTextColor()
{
    return ui::Color::rgba255(38, 38, 38);
}

} // namespace

OVNewsChannelEditViewController::OVNewsChannelEditViewController() = default;
OVNewsChannelEditViewController::~OVNewsChannelEditViewController() = default;

void OVNewsChannelEditViewController::install()
{
    OVNewsViewController::setChannelEditorMaker([](const std::shared_ptr<NewsChannel>& current) {
        auto editor = OrvelBaseViewController::initWithBackItem<OVNewsChannelEditViewController>();
        editor->setCurrentShowChannel(current);
        return std::static_pointer_cast<ui::ViewController>(editor);
    });
}

void OVNewsChannelEditViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    auto title = titleLabel();
    title->setText("新闻频道");
    navigationItem()->setTitleView(title);
    m_channels = NewsChannel::getChannels();
    layoutRows();
}

void OVNewsChannelEditViewController::viewWillAppear(bool animated)
{
    OrvelBaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void OVNewsChannelEditViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    if (isMovingFromParentViewController())
        finishEditing();
}

void OVNewsChannelEditViewController::layoutRows()
{
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double width = std::min(screen.width(), screen.height());
    std::weak_ptr<OVNewsChannelEditViewController> weak =
        std::static_pointer_cast<OVNewsChannelEditViewController>(shared_from_this());
    for (size_t i = 0; i < m_channels.size(); ++i) {
        auto row = std::make_shared<ui::View>(ui::Rect(0, double(i) * kRowHeight, width, kRowHeight));
        row->setBackgroundColor(ui::Color::white());
        auto name = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        name->setFrame(
            ui::Rect(kChannelEditMargin, 0, width - 2 * kChannelEditMargin - kChannelEditArrowWidth, kRowHeight));
        name->setTitle(m_channels[i]->name(), ui::ControlStateNormal);
        const bool shown = m_current && m_channels[i]->channelId() == m_current->channelId();
        name->setTitleColor(shown ? ui::Color::rgba255(245, 67, 67) : channelEditTextColor(), ui::ControlStateNormal);
        name->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
        name->addTarget(
            [weak, i](ui::Control&) {
                if (auto self = weak.lock())
                    self->chooseChannel(i);
            },
            ui::ControlEventTouchUpInside);
        row->addSubview(name);
        if (i > 0) {
            auto up = std::make_shared<ui::Button>(ui::ButtonType::Custom);
            up->setFrame(
                ui::Rect(width - kChannelEditMargin - kChannelEditArrowWidth, 0, kChannelEditArrowWidth, kRowHeight));
            up->setTitle("↑", ui::ControlStateNormal);
            up->setTitleColor(ui::Color::rgba255(153, 153, 153), ui::ControlStateNormal);
            up->addTarget(
                [weak, i](ui::Control&) {
                    if (auto self = weak.lock())
                        self->moveChannel(i, i - 1);
                },
                ui::ControlEventTouchUpInside);
            row->addSubview(up);
        }
        auto line = std::make_shared<ui::View>(ui::Rect(0, kRowHeight - 0.5, width, 0.5));
        line->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
        row->addSubview(line);
        view()->addSubview(row);
        m_rows.push_back(row);
    }
}

void OVNewsChannelEditViewController::moveChannel(size_t from, size_t to)
{
    if (from >= m_channels.size() || to >= m_channels.size() || from == to)
        return;
    auto channel = m_channels[from];
    m_channels.erase(m_channels.begin() + long(from));
    m_channels.insert(m_channels.begin() + long(to), channel);
    m_changed = true;
    if (isViewLoaded())
        layoutRows();
}

void OVNewsChannelEditViewController::chooseChannel(size_t index)
{
    if (index >= m_channels.size())
        return;
    m_current = m_channels[index];
    m_chosen = true;
    if (auto nav = navigationController(); nav && nav->topViewController().get() == this)
        nav->popViewControllerAnimated(true);
    else
        finishEditing();
}

void OVNewsChannelEditViewController::finishEditing()
{
    if (m_finished || (!m_changed && !m_chosen))
        return;
    m_finished = true;
    if (m_changed) {
        for (size_t i = 0; i < m_channels.size(); ++i)
            m_channels[i]->setOrderId(int64_t(i));
        base::Settings::standard().setBool(NewsChannel::kHadEditedKey, true);
        OrvelDB::save();
    }
    // by id: the rows the channel was handed in may have been replaced by a newer list since
    long index = long(m_channels.size()) - 1;
    for (size_t i = 0; i < m_channels.size(); ++i)
        if (m_current && m_channels[i]->channelId() == m_current->channelId())
            index = long(i);
    auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
    auto tabs = app ? app->tabViewController : nullptr;
    if (auto news = std::dynamic_pointer_cast<OVNewsViewController>(tabs ? tabs->newsViewController : nullptr))
        news->scrollToSelectChannel(index);
}
