#pragma once

#include <memory>
#include <string>

#include "app/model/ADNormalInfo.h"
#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVADConfigSubInfo;

// The ad server's reply for one ad position: its cache time and its showable ads.
class ADNormalList : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "ADNormalList";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/ADNormalList.def"
    ADNormalInfoList adInfoList() const
    {
        return getObjects<ADNormalInfo>("adInfoList");
    }
    void setAdInfoList(const ADNormalInfoList& ads)
    {
        setObjects("adInfoList", ads);
    }

    // The list of a configured slot (style 0 focus, 1 textbar, 2 banner; more: the
    // follow-up of a placeholder); a first page stamps the slot's cache time. Nothing
    // for anything but a dictionary. Saves.
    static std::shared_ptr<ADNormalList> saveInfo(const base::Value& dict,
                                                  const std::shared_ptr<OVADConfigSubInfo>& slot, int style,
                                                  bool isMore);
    // The ad list of a topic page; each ad takes its own position. Not saved.
    static std::shared_ptr<ADNormalList> saveTopicInfo(const base::Value& dict, int style);

private:
    void takeMaterials(const base::Value& dict, int64_t position, int style);
};
