#pragma once

#include <functional>
#include <string>

namespace ui {
class ViewController;
}

// Following a self-media account, from whichever screen shows a follow button. The screen
// itself keeps the button's state and allows one action at a time; this records the tap,
// passes the login guard (which may open the login screen from the screen), sends the
// request and shows its outcome. Main thread only.
namespace ViewControllerBase {

inline constexpr const char* kSubscribeNoNetworkMessage = "无网络连接，请检查您的网络";

// operation true follows, false unfollows. The block gets true once the server made the
// change, false when the guard refuses, without a network or when the request fails.
void userSubscribeWeMediaAction(ui::ViewController& screen, const std::string& weMediaId,
                                const std::string& weMediaName, bool operation, std::function<void(bool)> block);
// The second half, after the guard said yes.
void requestUserSubscribeAction(const std::string& weMediaId, const std::string& weMediaName, bool operation,
                                std::function<void(bool)> block);

} // namespace ViewControllerBase
