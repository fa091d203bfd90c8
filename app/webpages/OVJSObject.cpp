/*
 * Implements the script object of the older web view. A start-of-document script defines a frozen
 * window.orvelPage. Its getters return the identity values embedded as JSON, and its report
 * functions post {call, arg} messages to the "orvelPage" handler. call() dispatches such a message
 * to one of the four report methods. Each report method forwards an object argument to the page
 * controller held by weak reference.
 */
#include "app/webpages/OVJSObject.h"

#include "app/foundation/DeviceInfo.h"
#include "app/webpages/OVNewsWebViewController.h"
#include "platform/base/Json.h"

namespace {

// The script object. The identity values come in as one JSON object (data, never script
// text); a report passes on only an object argument.
constexpr const char* kOVJSObjectSource =
    "(function(d){var w=window.webkit&&window.webkit.messageHandlers;"
    "function report(n){return function(o){var h=w&&w.orvelPage;"
    "if(h&&o!==null&&typeof o==='object'&&!Array.isArray(o))h.postMessage({call:n,arg:o});};}"
    "var p={getAuthenticationID:function(){return d.key;},getProID:function(){return d.pro;},"
    "getPublishID:function(){return d.pub;},gotoDetail:report('gotoDetail'),"
    "addInfoFlowRecord:report('addInfoFlowRecord'),sendAdvertReq:report('sendAdvertReq'),"
    "clickAdCallback:report('clickAdCallback')};"
    "Object.defineProperty(window,'orvelPage',{value:Object.freeze(p),writable:false,configurable:false});"
    "})(";

} // namespace

std::string OVJSObject::getAuthenticationID()
{
    return DeviceInfo::GetUserKey();
}

std::string OVJSObject::getProID()
{
    return OVNewsWebViewController::kProductId;
}

std::string OVJSObject::getPublishID()
{
    return OVNewsWebViewController::kPublishId;
}

void OVJSObject::gotoDetail(const base::Value& object)
{
    // The argument is checked again because these methods are public and can be called without
    // going through call(). If the page has been destroyed, the lock fails and the report is
    // dropped.
    if (auto page = m_delegate.lock(); page && object.is_object())
        page->jsGotoDetailPage(object);
}

void OVJSObject::addInfoFlowRecord(const base::Value& object)
{
    if (auto page = m_delegate.lock(); page && object.is_object())
        page->jsAddInfoFlowRecord(object);
}

void OVJSObject::sendAdvertReq(const base::Value& object)
{
    if (auto page = m_delegate.lock(); page && object.is_object())
        page->jsSendAdvertReq(object);
}

void OVJSObject::clickAdCallback(const base::Value& object)
{
    if (auto page = m_delegate.lock(); page && object.is_object())
        page->jsClickAdCallback(object);
}

void OVJSObject::call(const base::Value& message)
{
    // A message that is not an object is dropped before its name is read.
    if (!message.is_object())
        return;
    const std::string name = base::getString(message, "call");
    auto arg = message.find("arg");
    // A missing "arg" becomes a default Value, which the report methods reject unless it is an
    // object.
    const base::Value& object = arg != message.end() ? *arg : base::Value();
    // Names other than these four are ignored.
    if (name == "gotoDetail")
        gotoDetail(object);
    else if (name == "addInfoFlowRecord")
        addInfoFlowRecord(object);
    else if (name == "sendAdvertReq")
        sendAdvertReq(object);
    else if (name == "clickAdCallback")
        clickAdCallback(object);
}

web::UserScript OVJSObject::userScript(const std::vector<std::string>& hosts)
{
    // A delegate-less instance, used only to read the three identity values.
    OVJSObject values;
    const base::Value data{
        {"key", values.getAuthenticationID()}, {"pro", values.getProID()}, {"pub", values.getPublishID()}};
    web::UserScript script;
    // ASCII-only JSON: no character in it can end the literal or the line.
    script.source = std::string(kOVJSObjectSource) + data.dump(-1, ' ', true) + ");";
    // Injecting at document start defines orvelPage before the page's own scripts run. Frames
    // inside the page do not get it.
    script.time = web::InjectionTime::DocumentStart;
    script.mainFrameOnly = true;
    for (const auto& host : hosts) {
        script.allowList.push_back("http://" + host + "/*");
        script.allowList.push_back("https://" + host + "/*");
    }
    return script;
}
