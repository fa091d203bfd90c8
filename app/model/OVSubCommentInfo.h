#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// One parent comment quoted inside a comment; every text is "" when the reply lacks it.
class OVSubCommentInfo : public base::Object {
public:
    static std::shared_ptr<OVSubCommentInfo> subCommentWithDictionary(const base::Value& dict);

    std::string uname;
    std::string user_id;
    std::string comment_contents;
    std::string ip_from;
    std::string ext2;
};
