/*
 * Turns a comment reply into comment objects for a video's comment list. saveCommentInfo reads the
 * "newest" array and maps each element through the shared mapper. It copies the reply-wide counts
 * into each comment, measures the text once at contentWidth with a fixed font, and attaches any
 * quoted parent comments. Elements that lack an id or a text are dropped.
 */
#include "app/model/OVCommentInfo.h"

#include <limits>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/gfx/Font.h"

namespace {

// The reply's count as text, "0" when it has none.
std::string countText(const base::Value& reply, const char* key)
{
    // A count given as a number, string or boolean becomes text; an absent key, or an object,
    // array or null value, gives "0".
    const base::Value* v = base::find(reply, key);
    if (!v || !(v->is_number() || v->is_string() || v->is_boolean()))
        return "0";
    return base::asString(*v);
}

} // namespace

const JsonMapper<OVCommentInfo>& OVCommentInfo::jsonMapper()
{
    // Built once on first use and shared by every later parse; each key fills the member named
    // beside it.
    static const auto mapper = JsonMapper<OVCommentInfo>()
                                   .text("comment_id", &OVCommentInfo::comment_id)
                                   .text("comment_contents", &OVCommentInfo::comment_contents)
                                   .text("comment_date", &OVCommentInfo::comment_date)
                                   .text("create_time", &OVCommentInfo::create_time)
                                   .text("uname", &OVCommentInfo::uname)
                                   .text("user_id", &OVCommentInfo::user_id)
                                   .text("userFace", &OVCommentInfo::userFace)
                                   .text("ip_from", &OVCommentInfo::ip_from)
                                   .text("ext2", &OVCommentInfo::ext2)
                                   .text("uptimes", &OVCommentInfo::uptimes)
                                   .text("p_count", &OVCommentInfo::p_count)
                                   .text("join_count", &OVCommentInfo::join_count)
                                   .boolean("isPraise", &OVCommentInfo::isPraise);
    return mapper;
}

float OVCommentInfo::contentWidth()
{
    const base::DeviceProfile& screen = base::DeviceProfile::current();
    // Width before the left offset depends on the screen: 346 on a three-times screen, 310 on the
    // two listed resolutions, 270 otherwise. With an offset of 15, a 750x1334 screen gives 295.
    double base = 270;
    if (ScreenMode::isThreeTimes(screen))
        base = 346;
    else if (ScreenMode::isMode(screen, 750, 1334) || ScreenMode::isMode(screen, 1125, 2001))
        base = 310;
    return static_cast<float>(base - OrvelLayoutSize::sizeForKey("Common_left_offset"));
}

OVCommentInfoList OVCommentInfo::saveCommentInfo(const base::Value& reply)
{
    OVCommentInfoList comments;
    const base::Value* section = base::getObject(reply, "comments");
    const base::Value* newest = section ? base::getArray(*section, "newest") : nullptr;
    if (!newest || newest->empty())
        return comments;

    // These are read from the top of the reply, not from each element, so they overwrite any
    // p_count or join_count an element carried.
    const std::string total = countText(reply, "count");
    const std::string joined = countText(reply, "join_count");
    const ui::Font font = ui::Font::named("AvenirNext-Medium", 15);
    const float width = contentWidth();
    for (const auto& element : *newest) {
        auto comment = JsonModel::modelWithDictionary<OVCommentInfo>(element);
        if (!comment)
            continue;
        comment->p_count = total;
        comment->join_count = joined;
        if (comment->comment_id.empty() || comment->comment_contents.empty())
            continue;
        // The height is unbounded, so the size is the full wrapped height of the text at the given
        // width.
        comment->contentSize = GeneralUtils::getTextSizeWithFont(font, width, std::numeric_limits<float>::max(),
                                                                 comment->comment_contents);
        // An absent or empty parent array leaves parentArray unset rather than holding an empty
        // vector.
        if (const base::Value* parents = base::getArray(element, "parent"); parents && !parents->empty()) {
            std::vector<std::shared_ptr<OVSubCommentInfo>> quoted;
            for (const auto& entry : *parents)
                quoted.push_back(OVSubCommentInfo::subCommentWithDictionary(entry));
            comment->parentArray = std::move(quoted);
        }
        comments.push_back(std::move(comment));
    }
    return comments;
}
