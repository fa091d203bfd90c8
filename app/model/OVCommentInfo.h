#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/JsonMapper.h"
#include "app/model/OVSubCommentInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/ui/gfx/Geometry.h"

class OVCommentInfo;
using OVCommentInfoList = std::vector<std::shared_ptr<OVCommentInfo>>;

// One of the newest comments of a video, with the comments it answers quoted inside
// it. Its text is measured once when the reply is read, so that the list sizes its rows
// without measuring again.
class OVCommentInfo : public base::Object {
public:
    static const JsonMapper<OVCommentInfo>& jsonMapper();

    // The kept comments of a comment reply ("comments"."newest") in reply order; empty
    // when the reply holds no comment with an id and a text.
    static OVCommentInfoList saveCommentInfo(const base::Value& reply);

    // The width the comment text is laid out in on the running screen.
    static float contentWidth();

    std::string comment_id;
    std::string comment_contents;
    std::string comment_date;
    std::string create_time;
    std::string uname;
    std::string user_id;
    std::string userFace;
    std::string ip_from;
    std::string ext2;
    std::string uptimes;
    // The reply's total comment count and participant count, copied into every comment.
    std::string p_count;
    std::string join_count;
    bool isPraise = false;
    // The quoted parent comments in reply order; nothing when the comment quotes none.
    std::optional<std::vector<std::shared_ptr<OVSubCommentInfo>>> parentArray;
    ui::Size contentSize;
};
