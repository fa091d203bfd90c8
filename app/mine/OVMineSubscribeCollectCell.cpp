#include "app/mine/OVMineSubscribeCollectCell.h"

#include "app/accounts/OVImgTextView.h"
#include "app/model/OVWeMediaInfo.h"
#include "platform/ui/Button.h"

OVMineSubscribeCollectCell::OVMineSubscribeCollectCell()
    : OVMineSubscribeCollectCell(ui::Rect())
{
}

OVMineSubscribeCollectCell::OVMineSubscribeCollectCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame)
{
}

OVMineSubscribeCollectCell::~OVMineSubscribeCollectCell() = default;

void OVMineSubscribeCollectCell::build() { }

std::shared_ptr<OVImgTextView> OVMineSubscribeCollectCell::imgTextView()
{
    if (!m_imgTextView)
        m_imgTextView = std::make_shared<OVImgTextView>();
    return m_imgTextView;
}

std::shared_ptr<ui::Button> OVMineSubscribeCollectCell::subscribeButton()
{
    if (!m_subscribeButton)
        m_subscribeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    return m_subscribeButton;
}

void OVMineSubscribeCollectCell::setWeMediaInfo(const std::shared_ptr<OVWeMediaInfo>& info)
{
    m_weMediaInfo = info;
}

void OVMineSubscribeCollectCell::subscribeAction()
{
    if (auto delegate = subscribeDelegate.lock())
        delegate->mineSubscribeCollectCell(*this, m_weMediaInfo);
}
