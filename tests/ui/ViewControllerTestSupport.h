#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

namespace uitest {

// A headless screen (750x1334 profile, fixed text metrics) around each test, and every
// process-wide piece of the controller layer put back afterwards.
class ScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        host = std::make_unique<ui::HeadlessHost>(*base::DeviceProfile::named("750x1334"));
    }
    void TearDown() override
    {
        ui::endEditingEverywhere(true);
        ui::Keyboard::shared().reset();
        ui::alertwindow::reset();
        ui::TopMessage::reset();
        ui::Orientation::shared().reset();
        host.reset();
        ui::Screen::main().reset();
        AppTest::TearDown();
    }

public:
    std::shared_ptr<ui::Window> window() const { return host->window(); }
    void setRoot(const std::shared_ptr<ui::ViewController>& vc)
    {
        window()->setRootViewController(vc);
        host->settle();
    }
    // Lets time pass on the manual clock and settles the screen.
    void wait(double seconds) { host->advance(seconds); }
    // The centre of a view, in screen points.
    static ui::Point centerOf(const ui::View& v)
    {
        ui::Rect r = v.convertRectTo(v.bounds(), nullptr);
        return {r.midX(), r.midY()};
    }

    ui::ScopedTextMeasurer measurer{std::make_shared<ui::FixedTextMeasurer>()};
    std::unique_ptr<ui::HeadlessHost> host;
};

// A controller that writes its life cycle into a shared log as "name.call".
class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : m_name(std::move(name))
        , m_log(std::move(log))
    {
    }
    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    const std::string& name() const { return m_name; }

private:
    void note(const char* call) { m_log->push_back(m_name + "." + call); }
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_log;
};

} // namespace uitest
