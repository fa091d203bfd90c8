#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/web/WebTypes.h"

class OVNewsWebViewController;

// What the news page's script sees of the script object "orvelPage" in the older web
// view: the three identity values and the four reports.
class OVJSObjectProtocol {
public:
    virtual ~OVJSObjectProtocol() = default;
    virtual std::string getAuthenticationID() = 0;
    virtual std::string getProID() = 0;
    virtual std::string getPublishID() = 0;
    virtual void gotoDetail(const base::Value& object) = 0;
    virtual void addInfoFlowRecord(const base::Value& object) = 0;
    virtual void sendAdvertReq(const base::Value& object) = 0;
    virtual void clickAdCallback(const base::Value& object) = 0;
};

// The script object of one document of the older web view. The document gets it as a
// start-of-document script: the identity values travel in it as JSON data, and each of
// the four reports posts {"call": name, "arg": object} to the handler "orvelPage", which
// the page hands to call(). A report forwards only an object argument, and only while the
// page that placed the object still exists.
class OVJSObject : public base::Object, public OVJSObjectProtocol {
public:
    static constexpr const char* kScriptName = "orvelPage";

    std::weak_ptr<OVNewsWebViewController> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<OVNewsWebViewController> delegate) { m_delegate = std::move(delegate); }

    std::string getAuthenticationID() override;
    std::string getProID() override;
    std::string getPublishID() override;
    void gotoDetail(const base::Value& object) override;
    void addInfoFlowRecord(const base::Value& object) override;
    void sendAdvertReq(const base::Value& object) override;
    void clickAdCallback(const base::Value& object) override;

    // A message of the "orvelPage" handler: runs the named report; anything else is ignored.
    void call(const base::Value& message);

    // The start-of-document script that defines "orvelPage", for the pages of these hosts only.
    static web::UserScript userScript(const std::vector<std::string>& hosts);

private:
    std::weak_ptr<OVNewsWebViewController> m_delegate;
};
