#pragma once

#include <string>

#include "app/stats/LogItem.h"
#include "platform/base/Object.h"

// Values of one play record ("v"), worked out from whatever item was played. The
// player fills it when a play-log span ends, sends it and resets it with initData().
class VideoLogInfo : public base::Object {
public:
    std::string ID; // id of the played item
    std::string channel; // channel path, marked for some item kinds
    std::string name; // title written into the record
    std::string lengthType; // "s" up to 300 s, "l" above, empty for live
    float playTime = 0; // seconds played in this span
    std::string playType; // "rv", "ra" (audio mode), "lv", "la" (audio mode), "fm"
    std::string downloadPlay = "no"; // "yes" for a downloaded copy
    std::string firstPage = "no"; // "yes" once the first frame was shown
    std::string SP; // content provider
    std::string BN; // stalls, empty when none
    std::string tag; // "relate", "topic", empty, or the audio tab's tag
    std::string VID; // short id (push-tag check)
    std::string VGUID; // guid (push-tag check and play count)
    std::string weMediaId;
    std::string weMediaName;
    std::string intelName; // title for the recommendation-engine log
    std::string editorChannelID;
    double ynwait = 0; // seconds waited for the first frame
    std::string vlength; // the item's duration as text

    void initData();
    // Sets downloadPlay from the flag, then fills the record.
    void setLogInfo(const LogItem& item, float progress, bool firstFrame, bool isDownload, const std::string& tagTab);
    // Fills the record from the item (by its class), the progress in seconds, the play
    // context and the application state.
    void setLogInfo(const LogItem& item, float progress, bool firstFrame, const std::string& tagTab);
};
