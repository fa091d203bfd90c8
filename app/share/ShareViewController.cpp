#include "app/share/ShareViewController.h"

#include "platform/base/Json.h"

ShareViewController::ShareViewController() = default;

ShareViewController::~ShareViewController() = default;

void ShareViewController::setShareDic(const base::Value& dic)
{
    shareDic = dic;
}

void ShareViewController::showAnimation()
{
    m_shown = true;
}

void ShareViewController::hideAnimation(bool)
{
    m_shown = false;
}

bool ShareViewController::getShareWindowStutas() const
{
    return m_shown;
}
