/*
 * Maps each action number to the pair of strings reported for it: an action id and an optional act
 * value. A fixed table of 186 entries holds number n at position n - 1, and lookup is the only
 * access to it from outside this file. Every string is a literal with static storage, so the
 * returned pointers stay valid for the whole run and need no freeing. Several numbers share one id
 * and differ only in act, and a few entries have both strings empty.
 */
#include "app/stats/ActionLogEventType.h"

#include <array>

namespace ActionLogEvents {

namespace {

// Events 1 to 186 in order. An id under two numbers without an act value (15 and 122,
// 14 and 127) is sent by two screens as separate events; "yes" and "no" are a switch
// turned on and off or a choice confirmed and declined.
constexpr std::array<Event, 186> kEvents{{
    {"home", ""}, // 1
    {"live", ""}, // 2
    {"news", ""}, // 3
    {"sub", ""}, // 4
    {"mine", ""}, // 5
    {"ch_news_manager", ""}, // 6
    {"ch_news_nav", ""}, // 7
    {"ch_nav", ""}, // 8
    {"ch_add", ""}, // 9
    {"audio_entry", ""}, // 10
    {"tv_guide", ""}, // 11
    {"tv_item", ""}, // 12
    {"tv_all", ""}, // 13
    {"wemedia", ""}, // 14
    {"comment_icon", ""}, // 15
    {"", ""}, // 16
    {"fm_more", ""}, // 17
    {"new_ver", "yes"}, // 18
    {"new_ver", "no"}, // 19
    {"ch_news_close", ""}, // 20
    {"ch_news_item_drag", ""}, // 21
    {"ch_news_item", ""}, // 22
    {"ch_news_edit", "yes"}, // 23
    {"ch_news_edit", "no"}, // 24
    {"ch_close", ""}, // 25
    {"ch_edit", "yes"}, // 26
    {"ch_edit", "no"}, // 27
    {"ch_more", ""}, // 28
    {"ch_my_item", "no"}, // 29
    {"ch_my_item_drag", ""}, // 30
    {"ch_my_item", "yes"}, // 31
    {"ch_rec_item", ""}, // 32
    {"live_tv_item", ""}, // 33
    {"live_tab", ""}, // 34
    {"live_tab_drag", ""}, // 35
    {"live_epg", ""}, // 36
    {"live_epg_close", ""}, // 37
    {"sub_login", ""}, // 38
    {"sub_item", ""}, // 39
    {"sub_all", ""}, // 40
    {"sub_media", ""}, // 41
    {"sub_orvel_all", ""}, // 42
    {"sub_orvel_item", ""}, // 43
    {"sub_rec_more", ""}, // 44
    {"sub_rec_wemedia", ""}, // 45
    {"sub_rec_wemedia_item", ""}, // 46
    {"", ""}, // 47
    {"wemedia_sort_new", ""}, // 48
    {"wemedia_sort_hot", ""}, // 49
    {"my_avatar", ""}, // 50
    {"my_login_text", ""}, // 51
    {"my_history", ""}, // 52
    {"my_cache", ""}, // 53
    {"my_favorite", ""}, // 54
    {"my_sub", ""}, // 55
    {"my_sub_login", ""}, // 56
    {"my_sub_item", ""}, // 57
    {"my_mark", ""}, // 58
    {"", ""}, // 59
    {"my_setting", ""}, // 60
    {"feedback", ""}, // 61
    {"feedback_submit", ""}, // 62
    {"qqgroup", ""}, // 63
    {"tab_video", ""}, // 64
    {"tab_audio", ""}, // 65
    {"my_edit", "yes"}, // 66
    {"my_edit", "no"}, // 67
    {"my_edit_finish", "yes"}, // 68
    {"my_edit_finish", "no"}, // 69
    {"my_choose", "yes"}, // 70
    {"my_choose", "no"}, // 71
    {"my_delete", "yes"}, // 72
    {"my_delete", "no"}, // 73
    {"my_clear", "yes"}, // 74
    {"my_clear", "no"}, // 75
    {"cache_start_all", "yes"}, // 76
    {"cache_start_all", "no"}, // 77
    {"cache_pause_all", "yes"}, // 78
    {"cache_pause_all", "no"}, // 79
    {"set_mobile_cache", "yes"}, // 80
    {"set_mobile_cache", "no"}, // 81
    {"set_mobile_cache", "cancel"}, // 82
    {"set_push", "yes"}, // 83
    {"set_push", "no"}, // 84
    {"set_cache_clear", ""}, // 85
    {"set_check_ver", ""}, // 86
    {"about", ""}, // 87
    {"about_welcome", ""}, // 88
    {"logout", "yes"}, // 89
    {"night", "yes"}, // 90
    {"night", "no"}, // 91
    {"login_reg", ""}, // 92
    {"login_wx", ""}, // 93
    {"login_qq", ""}, // 94
    {"login_sina", ""}, // 95
    {"account_edit", ""}, // 96
    {"account_clear", ""}, // 97
    {"pwd_edit", ""}, // 98
    {"pwd_clear", ""}, // 99
    {"verify_edit", ""}, // 100
    {"verify_clear", ""}, // 101
    {"verify_refresh", ""}, // 102
    {"pwd_forget", ""}, // 103
    {"login_enter", ""}, // 104
    {"reg_protocol", "yes"}, // 105
    {"reg_protocol", "no"}, // 106
    {"reg_protocol_view", ""}, // 107
    {"reg_getsms", ""}, // 108
    {"reg_finish", ""}, // 109
    {"search_edit", ""}, // 110
    {"search_clear", ""}, // 111
    {"search_cancel", ""}, // 112
    {"search", ""}, // 113
    {"", ""}, // 114
    {"search_his_clear", "yes"}, // 115
    {"search_his_clear", "no"}, // 116
    {"", ""}, // 117
    {"", ""}, // 118
    {"search_wemedia_all", ""}, // 119
    {"video_brief", "yes"}, // 120
    {"video_brief", "no"}, // 121
    {"comment_icon", ""}, // 122
    {"share_wx_quick", ""}, // 123
    {"share_wxf_quick", ""}, // 124
    {"share_sina_quick", ""}, // 125
    {"share_qq_quick", ""}, // 126
    {"wemedia", ""}, // 127
    {"wemedia_sub", ""}, // 128
    {"play_item_more", ""}, // 129
    {"reply", ""}, // 130
    {"praise", ""}, // 131
    {"comment_retry", ""}, // 132
    {"comment_input", ""}, // 133
    {"cache", ""}, // 134
    {"collect", ""}, // 135
    {"comment_send", ""}, // 136
    {"mute", "yes"}, // 137
    {"mute", "no"}, // 138
    {"play_ad_detail", ""}, // 139
    {"play_ad_click", ""}, // 140
    {"a_v_switch", "yes"}, // 141
    {"a_v_switch", "no"}, // 142
    {"play_pause", "yes"}, // 143
    {"play_pause", "no"}, // 144
    {"play_retry", ""}, // 145
    {"play_continue", ""}, // 146
    {"progress_drag", ""}, // 147
    {"full_screen", ""}, // 148
    {"volume_drag", ""}, // 149
    {"brightness_drag", ""}, // 150
    {"play_gesture_drag", ""}, // 151
    {"def", ""}, // 152
    {"def_item", ""}, // 153
    {"vr_glass", "yes"}, // 154
    {"vr_glass", "no"}, // 155
    {"vr_move", "yes"}, // 156
    {"vr_move", "no"}, // 157
    {"back_drag", ""}, // 158
    {"episode", ""}, // 159
    {"detail", ""}, // 160
    {"share_wx", ""}, // 161
    {"share_wxf", ""}, // 162
    {"share_sina", ""}, // 163
    {"share_qq", ""}, // 164
    {"share_qqzone", ""}, // 165
    {"share_alipay", ""}, // 166
    {"share_copy", ""}, // 167
    {"h5_browser", ""}, // 168
    {"h5_refresh", ""}, // 169
    {"h5_cancel", ""}, // 170
    {"sina_platform", ""}, // 171
    {"sina_send", ""}, // 172
    {"copy", ""}, // 173
    {"snapshot", ""}, // 174
    {"back", ""}, // 175
    {"search_entry", ""}, // 176
    {"pull_refresh", ""}, // 177
    {"pull_more", ""}, // 178
    {"share", ""}, // 179
    {"wemedia_sub", "yes"}, // 180
    {"wemedia_sub", "no"}, // 181
    {"push", "yes"}, // 182
    {"push", "no"}, // 183
    {"h5_more", ""}, // 184
    {"launch", ""}, // 185
    {"jump_launch_ad", ""}, // 186
}};

} // namespace

// Numbers outside the range and the entries whose strings are both empty return the same pair, so
// the result alone does not tell number 16 from 0 or 200. Paired numbers differ only in act:
// lookup(18) gives "new_ver" with "yes", and lookup(19) gives "new_ver" with "no".
Event lookup(ActionLogEventType event)
{
    // The table size is cast to the signed event type so both bounds compare as signed 32-bit
    // values. Zero, negatives and anything above 186 stop here, and the table's own element count
    // sets the upper bound.
    if (event < 1 || event > static_cast<ActionLogEventType>(kEvents.size()))
        return {"", ""};
    // After the check, event - 1 lies in 0 to 185, so the conversion to size_t keeps its value.
    // lookup(1) reads position 0, {"home", ""}, and lookup(186) reads position 185,
    // {"jump_launch_ad", ""}. The struct is returned by value, which copies the two pointers but
    // not the strings they point to.
    return kEvents[static_cast<size_t>(event - 1)];
}

} // namespace ActionLogEvents
