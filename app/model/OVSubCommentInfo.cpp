/*
 * Reads the five text fields of a quoted parent comment from a reply dictionary. It never returns
 * nullptr: a non-dictionary still gives an object with every field empty.
 */
#include "app/model/OVSubCommentInfo.h"
#include "platform/base/Json.h"

std::shared_ptr<OVSubCommentInfo> OVSubCommentInfo::subCommentWithDictionary(const base::Value& dict)
{
    auto sub = std::make_shared<OVSubCommentInfo>();
    if (!dict.is_object())
        return sub;
    sub->uname = base::getString(dict, "uname");
    sub->user_id = base::getString(dict, "user_id");
    sub->comment_contents = base::getString(dict, "comment_contents");
    sub->ip_from = base::getString(dict, "ip_from");
    sub->ext2 = base::getString(dict, "ext2");
    return sub;
}
